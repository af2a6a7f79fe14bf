/*
 * Supplies the overview's table pieces, its two-column row, a painted share bar and the panels for
 * topic progress and lesson performance. The panels' setters compare new data with what is shown:
 * equal data leaves the widgets alone, and different rows are cleared from the layout and built
 * anew by the local row functions. The summary strip goes further and rewrites its numbers in
 * place while their count stays the same. Ratios travel unrounded to PillBar, which limits them
 * itself, and through wholePercent to the labels.
 */
#include "pages/performance/overview_panels.h"

#include "base/formatters.h"
#include "pages/performance/overview_charts.h"
#include "pages/performance/recurring_topics_panel.h"
#include "widgets/column_grid.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/notice_box.h"
#include "widgets/page_pieces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor kTrack = overview_colors::track;
const QColor kDarkText = overview_colors::darkText;
const QColor kMuted = state_colors::grey;

// Both the fixed height of a row and the unit from which setRows computes the height of a short
// table.
constexpr int kTopicRowHeight = 48;
// Shared by the header and the rows; this and the equal side margins of 10 keep captions above
// their columns.
constexpr int kCountColumn = 76;
constexpr int kPercentColumn = 45;

// A lesson of the topic table: its name over its bar, its count and its percent.
QWidget *topicTableRow(const TopicProgressRowData &row, QWidget *parent)
{
    // One colour for bar and percent. It depends on the lesson's name, so the performance grid,
    // which asks in the same way, shows the lesson in the same colour.
    const QColor color = OverviewService::lessonColor(row.lessonName);
    auto *box = new QWidget(parent);
    box->setObjectName(u"topicTableRow"_s);
    // Keeps the full name on the row, as the label may show it shortened.
    box->setProperty("lessonName", row.lessonName);
    box->setFixedHeight(kTopicRowHeight);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *cells = new QHBoxLayout;
    cells->setContentsMargins(10, 0, 10, 0);
    cells->setSpacing(0);
    auto *nameAndBar = new QVBoxLayout;
    nameAndBar->setContentsMargins(0, 0, 12, 0);
    nameAndBar->setSpacing(6);
    auto *name = new ElidedLabel(row.lessonName, 1, box);
    name->setObjectName(u"topicRowLesson"_s);
    name->setStyleSheet(u"color: #0F172A; font-size: 13px; font-weight: 700;"_s);
    auto *bar = new PillBar(5, kTrack, box);
    bar->setObjectName(u"topicRowBar"_s);
    bar->setParts({{row.ratio(), color}});
    // Equal stretches above and below hold the name and its bar together in the middle of the row.
    nameAndBar->addStretch(1);
    nameAndBar->addWidget(name);
    nameAndBar->addWidget(bar);
    nameAndBar->addStretch(1);
    cells->addLayout(nameAndBar, 1);
    // Reads as completed over total: 12 of 40 topics give "12/40".
    QLabel *count = tableCell(QString::number(row.completedTopics) + u'/' + QString::number(row.topics),
                                kCountColumn, Qt::AlignHCenter, kDarkText, QFont::DemiBold, box);
    count->setObjectName(u"topicRowCount"_s);
    cells->addWidget(count);
    // The number stands without a sign because the column's header already shows "%"; the
    // performance rows have no header and add it themselves.
    QLabel *percent = tableCell(QString::number(OverviewService::wholePercent(row.ratio())), kPercentColumn,
                                  Qt::AlignRight, color, QFont::ExtraBold, box);
    percent->setObjectName(u"topicRowPercent"_s);
    cells->addWidget(percent);
    column->addLayout(cells, 1);
    // The line takes the last of the 48 px, leaving 47 for the cells, so neighbouring rows need no
    // spacing.
    column->addWidget(dividerLine(box));
    return box;
}

QWidget *topicTableHeader(QWidget *parent)
{
    QFrame *band = tableHeaderBand(u"topicTableHeader"_s, parent);
    auto *cells = new QHBoxLayout(band);
    cells->setContentsMargins(10, 7, 10, 7);
    cells->setSpacing(0);
    // Width 0 leaves this cell unfixed and the stretch of 1 gives it the remaining space, as for
    // the name in the rows.
    cells->addWidget(tableCell(u"Ders"_s, 0, Qt::AlignLeft, kMuted, QFont::Bold, band), 1);
    cells->addWidget(tableCell(u"Konu"_s, kCountColumn, Qt::AlignHCenter, kMuted, QFont::Bold, band));
    cells->addWidget(tableCell(u"%"_s, kPercentColumn, Qt::AlignRight, kMuted, QFont::Bold, band));
    return band;
}

// A lesson of the performance grid: its name and "net / maximum", its bar and its percent.
QWidget *lessonPerformanceRow(const LessonPerformance &performance, QWidget *parent)
{
    // Built once from the given values; when they change, setPerformances replaces the whole row.
    const QColor color = OverviewService::lessonColor(performance.lessonName);
    auto *box = new QWidget(parent);
    box->setObjectName(u"lessonPerformanceRow"_s);
    box->setProperty("lessonName", performance.lessonName);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *name = new ElidedLabel(performance.lessonName, 1, box);
    name->setObjectName(u"performanceLesson"_s);
    name->setStyleSheet(u"color: #0F172A; font-size: 13px; font-weight: 700;"_s);
    top->addWidget(name, 1);
    QLabel *nets = styledLabel(formatNet(performance.currentNet) + u" / "_s + formatNet(performance.maxNet), 13,
                               QFont::ExtraBold, color, box);
    nets->setObjectName(u"performanceNets"_s);
    top->addWidget(nets);
    column->addLayout(top);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    auto *bar = new PillBar(7, kTrack, box);
    bar->setObjectName(u"performanceBar"_s);
    // A net above the maximum gives a ratio over 1, which the bar shows as full. The label below
    // gets the same ratio without that limit.
    bar->setParts({{performance.ratio(), color}});
    bottom->addWidget(bar, 1, Qt::AlignVCenter);
    QLabel *percent = tableCell(u"%"_s + QString::number(OverviewService::wholePercent(performance.ratio())), 34,
                                  Qt::AlignRight, kMuted, QFont::Bold, box);
    percent->setObjectName(u"performancePercent"_s);
    bottom->addWidget(percent);
    column->addLayout(bottom);
    return box;
}

} // namespace

QFrame *dividerLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: #E2E8F0; border: none;"_s);
    return line;
}

// A width of 0 or less leaves the sizing to the layout. Vertical centring is added here, so
// callers pass a horizontal alignment alone.
QLabel *tableCell(const QString &text, int width, Qt::Alignment alignment, const QColor &color, int weight,
                  QWidget *parent)
{
    QLabel *label = styledLabel(text, 12, weight, color, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

// The object name also becomes the style sheet's selector, which keeps the background and borders
// off the labels inside. It must therefore be usable as an identifier there.
QFrame *tableHeaderBand(const QString &objectName, QWidget *parent)
{
    auto *band = new QFrame(parent);
    band->setObjectName(objectName);
    band->setStyleSheet(u"QFrame#%1 { background: #F8FAFC; border: none; border-top: 1px solid #E2E8F0;"
                        " border-bottom: 1px solid #E2E8F0; }"_s.arg(objectName));
    return band;
}

// Below the threshold both cards take the full width and sideBySide keeps its default, so they
// stack. From the threshold on, the width without the gap is split 7 to 4.
ResponsiveColumnsGeometry dashboardRowGeometry(int width)
{
    ResponsiveColumnsGeometry g;
    if (width < kDashboardRowThreshold) {
        g.leftWidth = width;
        g.rightWidth = width;
        return g;
    }
    g.sideBySide = true;
    // Integer division rounds down: of 1000 px beside the gap the left card gets 7000 / 11 = 636.
    g.leftWidth = (width - kDashboardRowGap) * 7 / 11;
    g.rightX = g.leftWidth + kDashboardRowGap;
    // Taken as the remainder (364 in that case) and not as 4/11, so cards and gap add up to the
    // width without a lost pixel.
    g.rightWidth = width - g.rightX;
    return g;
}

// makeCards is called before this function returns, and the row already exists then, so the cards
// can be made as its children. The first of the pair goes left, or on top when stacked.
QWidget *dashboardRow(QWidget *parent,
                      const std::function<std::pair<QWidget *, QWidget *>(QWidget *row)> &makeCards)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"dashboardRow"_s);
    auto *layout = new TwoColumnLayout(&dashboardRowGeometry, kDashboardRowThreshold, row);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto [first, second] = makeCards(row);
    layout->addWidget(first);
    layout->addWidget(second);
    // Stacked cards need more height than cards side by side, so the row's height depends on its
    // width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    row->setSizePolicy(policy);
    return row;
}

// The layout makes the notice a child of the box. To remove the notice with its 10 px gap, hide
// the box and not the notice.
QWidget *spacedBelowHeader(QWidget *notice, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->addWidget(notice);
    return box;
}

PillBar::PillBar(int height, const QColor &track, QWidget *parent) : QWidget(parent), m_track(track)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Equal parts cause no repaint, so a refresh with unchanged data costs just the comparison.
void PillBar::setParts(const QList<Part> &parts)
{
    if (parts == m_parts)
        return;
    m_parts = parts;
    update();
}

void PillBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = rect();
    // Half the height as radius turns the ends into half circles.
    const double radius = bar.height() / 2;
    QPainterPath track;
    track.addRoundedRect(bar, radius, radius);
    painter.fillPath(track, m_track);
    // Keeps the fills inside the rounded track; the straight-edged parts would otherwise stick out
    // at its corners.
    painter.setClipPath(track);
    double x = 0;
    for (const Part &part : m_parts) {
        // A ratio of 0 / 0 is not a number and std::clamp would let it through, so such a share
        // counts as 0.
        const double share = std::isfinite(part.share) ? std::clamp(part.share, 0.0, 1.0) : 0.0;
        // Shares are fractions of the whole bar, and a part gets no more than what is left. On a
        // bar of 200 px, shares of 0.7 and 0.5 give 140 and then min(100, 60) = 60.
        const double width = std::min(share * bar.width(), bar.width() - x);
        // Drops empty parts and those that come after the bar is full. They still count in
        // m_parts.size() below, so a part beside an empty one gets straight edges.
        if (width <= 0)
            continue;
        QPainterPath fill;
        // A lone part keeps its rounded end; parts next to each other meet on a straight edge.
        if (m_parts.size() == 1)
            fill.addRoundedRect(QRectF(x, 0, width, bar.height()), radius, radius);
        else
            fill.addRect(QRectF(x, 0, width, bar.height()));
        painter.fillPath(fill, part.color);
        x += width;
    }
}

// Starts with an empty horizontal layout; setValues fills it and relies on its being a
// QHBoxLayout.
PanelSummaryStrip::PanelSummaryStrip(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"panelSummaryStrip"_s);
    setStyleSheet(u"QFrame#panelSummaryStrip { background: #F8FAFC; border: 1px solid #E2E8F0; border-radius: 12px; }"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 10, 8, 10);
    row->setSpacing(0);
}

// Has two ways: with an unchanged count the number labels get new texts, otherwise the cells are
// rebuilt. Captions and colours are applied in the rebuild alone, so a caller should keep them the
// same for a given count.
void PanelSummaryStrip::setValues(const QList<PanelSummaryValue> &values)
{
    if (values.size() == m_values.size()) {
        // Same figures: only the texts change, in place.
        for (qsizetype i = 0; i < values.size(); ++i)
            m_valueLabels.at(i)->setText(values.at(i).value);
        m_values = values;
        return;
    }
    // The label pointers are dropped together with the cells they belong to; kept, they would
    // point to widgets no longer in the strip.
    exam_analysis_ui::clearLayout(layout());
    m_valueLabels.clear();
    m_values = values;
    auto *row = qobject_cast<QHBoxLayout *>(layout());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const PanelSummaryValue &value = values.at(i);
        // A divider goes before each cell but the first, so three values get two dividers.
        if (i > 0) {
            auto *divider = new QFrame(this);
            divider->setFixedSize(1, 30);
            divider->setStyleSheet(u"background: #E2E8F0; border: none;"_s);
            row->addWidget(divider, 0, Qt::AlignVCenter);
        }
        auto *cell = new QWidget(this);
        cell->setObjectName(u"summaryValue"_s);
        auto *texts = new QVBoxLayout(cell);
        texts->setContentsMargins(4, 0, 4, 0);
        texts->setSpacing(1);
        QLabel *number = styledLabel(value.value, 20, QFont::ExtraBold, value.color, cell);
        number->setObjectName(u"summaryNumber"_s);
        number->setAlignment(Qt::AlignCenter);
        QLabel *caption = styledLabel(value.label, 11, QFont::DemiBold, kMuted, cell);
        caption->setAlignment(Qt::AlignCenter);
        texts->addWidget(number);
        texts->addWidget(caption);
        // Equal stretch gives the cells equal shares of the width, whatever the length of their
        // numbers.
        row->addWidget(cell, 1);
        // Appended in the order of the values, because the in-place update and texts() pair label
        // and value by index.
        m_valueLabels.append(number);
    }
}

// Joins each caption with the number read back from its label, as in "Toplam=40", so the result
// reflects what is on screen.
QStringList PanelSummaryStrip::texts() const
{
    QStringList out;
    for (qsizetype i = 0; i < m_values.size(); ++i)
        out.append(m_values.at(i).label + u'=' + m_valueLabels.at(i)->text());
    return out;
}

// Builds the fixed frame of the panel. The figures come from setTotals and the rows from setRows,
// which do not depend on each other and may be called at different times.
TopicProgressPanel::TopicProgressPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"topicProgressPanel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    m_ring = new ProgressRing(state_colors::green, this);
    m_ring->setFixedSize(82, 82);
    // The layout sits on the ring itself, so the two texts lie over the drawing.
    auto *ringTexts = new QVBoxLayout(m_ring);
    ringTexts->setContentsMargins(0, 0, 0, 0);
    ringTexts->setSpacing(0);
    m_ringPercent = styledLabel(QString(), 17, QFont::Black, kDarkText, m_ring);
    m_ringPercent->setObjectName(u"ringPercent"_s);
    m_ringPercent->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QLabel *general = styledLabel(u"genel"_s, 11, QFont::DemiBold, kMuted, m_ring);
    general->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Both halves have the same stretch; the upper text is aligned down and the lower one up, so
    // they meet at the ring's middle.
    ringTexts->addWidget(m_ringPercent, 1);
    ringTexts->addWidget(general, 1);
    top->addWidget(m_ring, 0, Qt::AlignVCenter);
    m_summary = new PanelSummaryStrip(this);
    top->addWidget(m_summary, 1, Qt::AlignVCenter);
    column->addLayout(top);
    column->addSpacing(14);
    // Stands outside the scroll area and so stays in place while the rows scroll.
    column->addWidget(topicTableHeader(this));

    m_empty = new NoticeBox(u"Takip edilecek konu bulunamadı."_s, this);
    m_empty->setObjectName(u"noTopicsNotice"_s);
    column->addWidget(spacedBelowHeader(m_empty, this));

    m_viewport = new QScrollArea(this);
    m_viewport->setObjectName(u"topicRowsViewport"_s);
    m_viewport->setFrameShape(QFrame::NoFrame);
    // Lets the rows' widget follow the viewport's width, which is why a horizontal scroll bar is
    // not needed.
    m_viewport->setWidgetResizable(true);
    m_viewport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_viewport->verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { width: 8px; margin: 0; background: #F1F5F9; border: none; border-radius: 4px; }"
        " QScrollBar::handle:vertical { background: #CBD5E1; border-radius: 4px; min-height: 32px; }"
        " QScrollBar::handle:vertical:hover { background: #94A3B8; }"
        " QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
        " QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"_s);
    // Made without a parent because setWidget below takes ownership. Its layout is set before that
    // call, as QScrollArea expects.
    m_rowsHost = new QWidget;
    m_rowsHost->setObjectName(u"topicRows"_s);
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_viewport->setWidget(m_rowsHost);
    // Transparent (a scroll area's content), its rows from the top.
    repaintOnlyGrowth(m_rowsHost);
    column->addWidget(m_viewport);
}

// Updates the ring and the figures. There are three values on each call, so after the first one
// the strip changes its texts in place.
void TopicProgressPanel::setTotals(int completed, int total)
{
    // A student without topics gets 0 instead of a division by zero; 30 of 40 topics give 0.75.
    const double overall = total > 0 ? double(completed) / double(total) : 0.0;
    m_ring->setProgress(overall);
    m_ringPercent->setText(u"%"_s + QString::number(OverviewService::wholePercent(overall)));
    m_summary->setValues({
        {u"Toplam"_s, QString::number(total), state_colors::blue},
        {u"Tamamlanan"_s, QString::number(completed), state_colors::green},
        {u"Kalan"_s, QString::number(std::max(0, total - completed)), state_colors::amber},
    });
}

// Shows either the notice or the table. Leaving equal rows untouched also keeps the scroll
// position across a refresh.
void TopicProgressPanel::setRows(const QList<TopicProgressRowData> &rows)
{
    // Done before the comparison: a first call with no rows equals the initial empty m_shownRows
    // and returns early, yet it must still show the notice and hide the table. The parent is the
    // spacing box made for the notice.
    m_empty->parentWidget()->setVisible(rows.isEmpty());
    m_viewport->setVisible(!rows.isEmpty());
    if (rows == m_shownRows)
        return;
    m_shownRows = rows;
    exam_analysis_ui::clearLayout(m_rows);
    for (const TopicProgressRowData &row : rows)
        m_rows->addWidget(topicTableRow(row, m_rowsHost));
    // Up to kFullRows the table is exactly as high as its rows, so 3 rows take 144 px and no
    // scroll bar. Beyond that the height stays at kRowsBoxHeight and the bar is always visible.
    const bool scrolls = rows.size() > kFullRows;
    m_viewport->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_viewport->setFixedHeight(scrolls ? kRowsBoxHeight : int(rows.size()) * kTopicRowHeight);
}

// The percent as shown, with its sign; empty until setTotals has run.
QString TopicProgressPanel::ringText() const
{
    return m_ringPercent->text();
}

// The grid layout asks columnsFor for its number of columns. It is not kept in a member:
// setPerformances reaches it through layout().
LessonPerformanceGrid::LessonPerformanceGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"lessonPerformanceGrid"_s);
    auto *grid = new ColumnGridLayout(&LessonPerformanceGrid::columnsFor, 18, 650, this);
    grid->setRowGap(13);
    grid->setContentsMargins(0, 0, 0, 0);
    // Fewer columns mean more lines, so the grid's height follows from its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// An unchanged list returns early and keeps the row widgets; a changed one replaces them all in
// the order given. An empty list leaves an empty grid, and the page shows its notice instead.
void LessonPerformanceGrid::setPerformances(const QList<LessonPerformance> &performances)
{
    if (performances == m_shown)
        return;
    m_shown = performances;
    exam_analysis_ui::clearLayout(layout());
    for (const LessonPerformance &performance : performances)
        layout()->addWidget(lessonPerformanceRow(performance, this));
}
