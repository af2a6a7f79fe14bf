/*
 * Draws the symbols, badges and width-dependent row layout shared by the exam analysis widgets,
 * then builds two of those widgets: a toolbar that picks the range of records, and a fold-out card
 * of recurring topics. The toolbar reports a click through onChange and takes its shown state back
 * through setState, which does not fire the callback again. In the card, setTopics and setOpen
 * store their value and both end in rebuildBody, which derives the body from m_open and m_topics.
 * Open and with topics, it groups them by lesson, turns the groups into framed lists of rows and
 * refills one scroll window.
 */
#include "pages/performance/recurring_topics_panel.h"

#include "catalog/topic_presentation_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/notice_box.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace exam_analysis_ui {

namespace {

// Symbols with a shared app icon are handed to paintAppIcon; the others are drawn here as strokes
// on a 24 by 24 grid stretched to the box. A symbol that neither switch handles paints nothing.
void paintSymbol(QPainter &p, Symbol symbol, const QRectF &box, const QColor &color)
{
    switch (symbol) {
    case Symbol::Target:
        paintAppIcon(p, AppIcon::Target, box, color);
        return;
    case Symbol::Calendar:
        paintAppIcon(p, AppIcon::Calendar, box, color);
        return;
    case Symbol::Subject:
        paintAppIcon(p, AppIcon::Book, box, color);
        return;
    case Symbol::Analytics:
        paintAppIcon(p, AppIcon::Analytics, box, color);
        return;
    case Symbol::Bin:
        paintAppIcon(p, AppIcon::Trash, box, color);
        return;
    default:
        break;
    }
    // The translation, scale, pen and hint set below belong to this symbol alone; the matching
    // restore gives the caller its painter back as it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // The pen is scaled with the grid, so lines stay in proportion: in a box of 18 the width of
    // 2.0 becomes 2 * 18 / 24 = 1.5.
    p.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case Symbol::Cross:
        p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
        break;
    case Symbol::Minus:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    case Symbol::Save: {
        QPainterPath disk;
        disk.moveTo(5, 4);
        disk.lineTo(16, 4);
        disk.lineTo(20, 8);
        disk.lineTo(20, 20);
        disk.lineTo(4, 20);
        disk.lineTo(4, 5);
        disk.closeSubpath();
        p.drawPath(disk);
        p.drawRect(QRectF(8, 4, 7, 5));
        p.drawRect(QRectF(7.5, 13, 9, 7));
        break;
    }
    case Symbol::ChevronUp:
        p.drawPolyline(QPolygonF({QPointF(6, 15), QPointF(12, 9), QPointF(18, 15)}));
        break;
    case Symbol::ChevronDown:
        p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(12, 15), QPointF(18, 9)}));
        break;
    case Symbol::Filter: {
        QPainterPath funnel;
        funnel.moveTo(4, 5);
        funnel.lineTo(20, 5);
        funnel.lineTo(14, 12.5);
        funnel.lineTo(14, 19);
        funnel.lineTo(10, 17);
        funnel.lineTo(10, 12.5);
        funnel.closeSubpath();
        p.drawPath(funnel);
        break;
    }
    default:
        break;
    }
    p.restore();
}

// Paints the symbol anew for whatever rectangle the icon is asked for, so no size is stored. The
// colour is fixed when the engine is made; an icon in another colour needs a new engine.
class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(Symbol symbol, QColor color) : m_symbol(symbol), m_color(color) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        // A disabled icon is the same shape with its colour mixed towards white, keeping 45
        // percent of its distance from white; the other modes use the plain colour.
        if (mode == QIcon::Disabled)
            color = tint(m_color, 0.45);
        paintSymbol(*painter, m_symbol, rect, color);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new QPixmap has undefined content, so it must be cleared before the strokes are drawn
        // or the gaps between them would show leftovers.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    // Needed when QIcon has to separate a shared icon; the symbol and colour are the whole state,
    // so a new engine from them is a full copy.
    QIconEngine *clone() const override { return new SymbolEngine(m_symbol, m_color); }

private:
    Symbol m_symbol;
    QColor m_color;
};

} // namespace

// The QIcon takes ownership of the engine, so nobody else deletes it.
QIcon symbolIcon(Symbol symbol, const QColor &color) { return QIcon(new SymbolEngine(symbol, color)); }

QLabel *symbolLabel(Symbol symbol, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    // Set before the painter opens, so that painting uses logical units and the box below can be
    // given as `size` rather than in device pixels.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintSymbol(painter, symbol, QRectF(0, 0, size, size), color);
    // Painting has to be finished before the label gets its copy of the pixmap.
    painter.end();
    label->setPixmap(pixmap);
    label->setFixedSize(size, size);
    return label;
}

// Writes the colour for a style sheet, its own alpha multiplied by the opacity after that is
// clamped to 0..1. An opaque 0xD64545 at 0.14 gives "rgba(214, 69, 69, 0.140)". The plain %4
// marker keeps a decimal point whatever the locale, as style sheets require.
QString cssColor(const QColor &color, double opacity)
{
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red()).arg(color.green()).arg(color.blue()).arg(
        std::clamp(opacity, 0.0, 1.0) * color.alphaF(), 0, 'f', 3);
}

// Mixes the colour with white and returns it opaque, ignoring any alpha: 0 gives white, 1 the
// colour itself. For 0xD64545 at 0.12 red becomes 255 - 41 * 0.12, rounded to 250, and green and
// blue 255 - 186 * 0.12, rounded to 233. The opacity is not clamped, so callers must pass 0..1.
QColor tint(const QColor &color, double opacity)
{
    const auto mix = [opacity](int channel) { return int(std::lround(255 + (channel - 255) * opacity)); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

QLabel *tintedBadge(const QString &text, const QColor &color, QWidget *parent)
{
    auto *badge = new QLabel(text, parent);
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(u"QLabel { color: %1; background: %2; border: none; border-radius: 8px; padding: 2px 8px; "
                         "font-size: 11px; font-weight: 700; }"_s.arg(color.name(), tint(color, 0.12).name()));
    // Fixed in both directions, so the badge hugs its text and follows it when the text is set
    // later, as the panel head does with badges it creates empty.
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

// Remembers whether the latest press was the left button. Pressing another button while the left
// one is held therefore cancels the click. Accepting the event keeps the press from going on to
// the parent.
void ClickableFrame::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only if the left button went down here and comes up inside the frame;
    // dragging out before letting go cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // The callback comes last, after the press state is reset and the event accepted, so nothing
    // of the frame is used once it has run.
    if (click && onClick)
        onClick();
}

// Empties a layout along with its widgets and nested layouts, leaving the layout itself ready to
// be filled again. takeAt hands over each item and returns null at the end, which stops the loop.
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Later, not now: the click that caused the rebuild may still be inside one of them.
        if (QWidget *widget = item->widget()) {
            // Deletion waits for the event loop, so without hiding, the old widget would stay
            // visible among its replacements until then.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *child = item->layout()) {
            // A nested layout is its own item: its content goes first, then the delete below
            // removes the layout itself. A widget's item, by contrast, does not own the widget,
            // which is why that is scheduled separately.
            clearLayout(child);
        }
        delete item;
    }
}

// Measures and places in one routine, so the height reported for a width cannot differ from the
// one used in placing. With `apply` false nothing moves. Only the first two items count, the lead
// and the trail; no items give 0, and a lone lead takes the full width.
int BreakingRowLayout::arrange(const QRect &rect, bool apply) const
{
    if (m_items.isEmpty())
        return 0;
    QLayoutItem *lead = m_items.at(0);
    QLayoutItem *trail = m_items.size() > 1 ? m_items.at(1) : nullptr;
    if (!trail) {
        const int h = itemHeightAt(lead, rect.width());
        if (apply)
            lead->setGeometry(QRect(rect.x(), rect.y(), rect.width(), h));
        return h;
    }
    const QSize trailSize = trail->sizeHint();
    const int trailWidth = std::min(trailSize.width(), rect.width());
    // Wide enough for one line: the trail keeps its preferred width at the right edge and the lead
    // gets the rest, both centred vertically. With a width of 500, a trail of 200 and a gap of 8,
    // the lead is 292 wide and the trail starts at 300.
    if (rect.width() >= m_threshold) {
        const int leadWidth = std::max(0, rect.width() - trailWidth - m_gap);
        const int leadHeight = itemHeightAt(lead, leadWidth);
        const int height = std::max(leadHeight, trailSize.height());
        if (apply) {
            lead->setGeometry(QRect(rect.x(), rect.y() + (height - leadHeight) / 2, leadWidth, leadHeight));
            // QRect::right() is the last pixel inside the rectangle, one less than x plus width,
            // hence the + 1.
            trail->setGeometry(QRect(rect.right() + 1 - trailWidth, rect.y() + (height - trailSize.height()) / 2,
                                     trailWidth, trailSize.height()));
        }
        return height;
    }
    // Too narrow: the lead takes the full width and the trail goes below it at the left edge, with
    // the gap now counted in the height.
    const int leadHeight = itemHeightAt(lead, rect.width());
    if (apply) {
        lead->setGeometry(QRect(rect.x(), rect.y(), rect.width(), leadHeight));
        trail->setGeometry(QRect(rect.x(), rect.y() + leadHeight + m_gap, trailWidth, trailSize.height()));
    }
    return leadHeight + m_gap + trailSize.height();
}

} // namespace exam_analysis_ui

using namespace exam_analysis_ui;

// Picks a colour from the name alone, so a lesson keeps it whatever else is listed. The UTF-16
// units are summed and taken modulo the palette size: "AB" gives 65 + 66 = 131, and 131 % 6 = 5,
// the last entry. Different lessons may share a colour. The 6 must match the palette's length.
QColor repeatLessonColor(const QString &lessonName)
{
    static const QColor palette[] = {QColor(0x2563EB), QColor(0x16876C), QColor(0xD97706),
                                     QColor(0x7455C3), QColor(0x0891B2), QColor(0xDB2777)};
    unsigned sum = 0;
    for (QChar unit : lessonName)
        sum += unit.unicode();
    return palette[sum % 6];
}

// Groups topics by lesson without sorting: lessons stand in order of first appearance and topics
// keep their order within one. Topics of lessons A, B, A give A with two topics, then B with one.
QList<std::pair<QString, QList<ExamTopicRecurrence>>> groupRecurrences(const QList<ExamTopicRecurrence> &topics)
{
    QList<std::pair<QString, QList<ExamTopicRecurrence>>> groups;
    for (const ExamTopicRecurrence &topic : topics) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&topic](const auto &group) { return group.first == topic.lesson; });
        if (it == groups.end())
            groups.append({topic.lesson, {topic}});
        else
            it->second.append(topic);
    }
    return groups;
}

// Estimates the window height from the counts instead of measuring the rows, then limits it to
// 160..440. One topic in one group gives 68 + 24 + 54 = 146, raised to 160; three topics in two
// groups give 336; five in two give 472, cut to 440, and the rest is reached by scrolling.
int repeatedTopicsWindowHeight(int topicCount, int groupCount)
{
    return std::clamp(68 * topicCount + 24 + 54 * groupCount, 160, 440);
}

// ---- AnalysisRangeToolbar ----------------------------------------------------------------------

namespace {

// The width from which the count and the range buttons share a line; below it the buttons move
// under the count.
constexpr int kToolbarBreak = 470;

QString countText(int shown, int relevant)
{
    return QString::number(shown) + u" / "_s + QString::number(relevant) + u" kayıt"_s;
}

} // namespace

AnalysisRangeToolbar::AnalysisRangeToolbar(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"rangeToolbar"_s);
    const AppColors &colors = appColors();
    setStyleSheet(u"QFrame#rangeToolbar { background: #F8FAFC; border: 1px solid %1; border-radius: 12px; }"
                  "QFrame#rangeToolbar QLabel { background: transparent; border: none; }"_s.arg(colors.border.name()));

    auto *lead = new QWidget(this);
    auto *leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(8);
    leadRow->addWidget(symbolLabel(Symbol::Filter, colors.mutedText, 16, lead));
    m_count = new QLabel(lead);
    m_count->setObjectName(u"rangeCount"_s);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setStyleSheet(u"color: %1; font-size: 12px; font-weight: 600;"_s.arg(colors.mutedText.name()));
    leadRow->addWidget(m_count);
    leadRow->addStretch(1);

    auto *segments = new QFrame(this);
    segments->setObjectName(u"rangeSegments"_s);
    segments->setStyleSheet(
        u"QFrame#rangeSegments { background: white; border: 1px solid %1; border-radius: 10px; }"
        "QFrame#rangeSegments QPushButton { border: none; border-radius: 8px; padding: 6px 14px; color: %2; "
        "background: transparent; font-weight: 700; }"
        "QFrame#rangeSegments QPushButton:hover { background: %3; }"
        "QFrame#rangeSegments QPushButton:checked { background: %4; color: %5; }"_s.arg(
            colors.border.name(), colors.text.name(), colors.subtleFill.name(), colors.primaryContainer.name(),
            colors.onPrimaryContainer.name()));
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(3, 3, 3, 3);
    segmentRow->setSpacing(2);
    m_segments = new QButtonGroup(this);
    m_segments->setExclusive(true);
    const std::pair<ExamAnalysisRange, QString> choices[] = {
        {ExamAnalysisRange::all, u"Tümü"_s}, {ExamAnalysisRange::last5, u"Son 5"_s}, {ExamAnalysisRange::last10, u"Son 10"_s}};
    // Parallel to `choices`: the running index pairs each button with its object name, so both
    // lists must keep the same order and length.
    const char *names[] = {"rangeAll", "rangeLast5", "rangeLast10"};
    int index = 0;
    for (const auto &[range, label] : choices) {
        auto *button = new QPushButton(label, segments);
        button->setObjectName(QString::fromLatin1(names[index++]));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        segmentRow->addWidget(button);
        // The range's integer value is the button's id, which lets the click handler cast it back
        // and setState find the button. QButtonGroup reads -1 as a request to assign an id itself,
        // so no range may have that value.
        m_segments->addButton(button, int(range));
    }
    // idClicked comes from clicks and not from setChecked, so setState cannot set off onChange.
    // Clicking the range already chosen does report it again.
    connect(m_segments, &QButtonGroup::idClicked, this, [this](int id) {
        if (onChange)
            onChange(ExamAnalysisRange(id));
    });

    auto *layout = new BreakingRowLayout(kToolbarBreak, 8, this);
    layout->setContentsMargins(12, 8, 8, 8);
    layout->addWidget(lead);
    layout->addWidget(segments);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width, since a narrow toolbar needs a second line for the buttons.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Shows the counts, such as "5 / 12 kayıt", and marks the range's button; the exclusive group
// unchecks the previous one. A range without a button leaves the selection as it is.
void AnalysisRangeToolbar::setState(ExamAnalysisRange range, int shownCount, int relevantCount)
{
    m_count->setText(countText(shownCount, relevantCount));
    if (QAbstractButton *button = m_segments->button(int(range)))
        button->setChecked(true);
}

// ---- RepeatedTopicsPanel -----------------------------------------------------------------------

namespace {

// Beyond the words for wrong and blank answers, kWrong colours the head's icon and topic badge
// and, faintly, the line above each row; kNeutral serves the separator dot and the lesson badge.
constexpr auto kWrong = 0xD64545;
constexpr auto kBlank = 0x7455C3;
constexpr auto kNeutral = 0x64748B;

QLabel *smallBold(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1; font-size: 11px; font-weight: 700; background: transparent;"_s.arg(color.name()));
    return label;
}

// Builds two lines: a dash, the topic's display name and the repeat count in the lesson's colour,
// and below them whether the answers were wrong, blank or both.
QWidget *repeatedTopicRow(const ExamTopicRecurrence &topic, const QColor &color, QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(u"repeatedTopicRow"_s);
    // Holds the topic's name as it is in the data, while the label shows what displayName makes of
    // it.
    row->setProperty("topic", topic.topic);
    row->setStyleSheet(u"QFrame#repeatedTopicRow { background: transparent; border: none; border-top: 1px solid %1; }"
                       "QFrame#repeatedTopicRow QLabel { border: none; }"_s.arg(cssColor(QColor(kWrong), 0.14)));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 7, 0, 7);
    column->setSpacing(3);

    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    auto *dash = new QLabel(u"-"_s, row);
    dash->setStyleSheet(u"color: %1; font-weight: 800; background: transparent;"_s.arg(color.name()));
    dash->setFixedWidth(8);
    first->addWidget(dash, 0, Qt::AlignTop);
    auto *name = new ElidedLabel(TopicPresentationService::displayName(topic.lesson, topic.topic), 2, row);
    name->setObjectName(u"repeatedTopicName"_s);
    name->setStyleSheet(u"color: %1; font-size: 13px; font-weight: 600;"_s.arg(appColors().text.name()));
    first->addWidget(name, 1);
    auto *pill = new QLabel(QString::number(topic.count) + u" kez"_s, row);
    pill->setObjectName(u"repeatCount"_s);
    pill->setAlignment(Qt::AlignCenter);
    pill->setMinimumWidth(54);
    pill->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: 9px; padding: 3px 8px; font-weight: 800; "
                        "font-size: 12px; }"_s.arg(color.name(), tint(color, 0.14).name()));
    first->addWidget(pill, 0, Qt::AlignTop);
    column->addLayout(first);

    auto *second = new QHBoxLayout;
    // The indent of 16 equals the dash's width of 8 plus the spacing of 8, so the second line
    // starts under the topic name.
    second->setContentsMargins(16, 0, 0, 0);
    second->setSpacing(0);
    auto *marks = new QWidget(row);
    marks->setObjectName(u"repeatedMarks"_s);
    auto *marksRow = new QHBoxLayout(marks);
    marksRow->setContentsMargins(0, 0, 0, 0);
    marksRow->setSpacing(0);
    // Numbers appear only when both kinds occur: 2 wrong and 1 blank read "2 yanlış  ·  1 boş",
    // whereas wrong answers alone read just "Yanlış".
    const bool both = topic.wrongCount > 0 && topic.blankCount > 0;
    if (topic.wrongCount > 0)
        marksRow->addWidget(smallBold(both ? QString::number(topic.wrongCount) + u" yanlış"_s : u"Yanlış"_s,
                                      QColor(kWrong), marks));
    if (both)
        marksRow->addWidget(smallBold(u"  ·  "_s, QColor(kNeutral), marks));
    if (topic.blankCount > 0)
        marksRow->addWidget(smallBold(both ? QString::number(topic.blankCount) + u" boş"_s : u"Boş"_s,
                                      QColor(kBlank), marks));
    second->addWidget(marks);
    second->addStretch(1);
    column->addLayout(second);
    return row;
}

// Frames one lesson's topics. The colour worked out from the lesson's name is used for the border,
// bar and badge and passed on to the rows, so the whole group matches.
QWidget *repeatedLessonGroup(const QString &lesson, const QList<ExamTopicRecurrence> &topics, QWidget *parent)
{
    const QColor color = repeatLessonColor(lesson);
    auto *group = new QFrame(parent);
    group->setObjectName(u"repeatedLessonGroup"_s);
    group->setProperty("lesson", lesson);
    group->setStyleSheet(u"QFrame#repeatedLessonGroup { background: white; border: 1px solid %1; border-radius: 12px; }"
                         "QFrame#repeatedLessonGroup QLabel { background: transparent; }"_s.arg(cssColor(color, 0.28)));
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(12, 10, 12, 6);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *bar = new QFrame(group);
    bar->setFixedSize(4, 18);
    bar->setStyleSheet(u"background: %1; border: none; border-radius: 2px;"_s.arg(color.name()));
    head->addWidget(bar);
    auto *name = new ElidedLabel(lesson, 1, group);
    name->setObjectName(u"repeatedLessonName"_s);
    name->setStyleSheet(u"color: %1; font-weight: 800; font-size: 13px;"_s.arg(appColors().text.name()));
    head->addWidget(name, 1);
    auto *badge = tintedBadge(QString::number(topics.size()) + u" konu"_s, color, group);
    badge->setObjectName(u"repeatedLessonCount"_s);
    head->addWidget(badge);
    column->addLayout(head);
    for (const ExamTopicRecurrence &topic : topics)
        column->addWidget(repeatedTopicRow(topic, color, group));
    return group;
}

} // namespace

// Builds the head, divider and body once; the body's content is left to rebuildBody. The badges
// stay blank until setTopics is first called.
RepeatedTopicsPanel::RepeatedTopicsPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"repeatedPanel"_s);
    const AppColors &colors = appColors();
    setStyleSheet(u"QFrame#repeatedPanel { background: white; border: 1px solid %1; border-radius: 12px; }"
                  "QFrame#repeatedPanel QLabel { background: transparent; border: none; }"_s.arg(colors.border.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new ClickableFrame(this);
    head->setObjectName(u"repeatedHead"_s);
    head->setStyleSheet(u"QFrame#repeatedHead { background: transparent; border: none; }"_s);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(14, 11, 12, 11);
    headRow->setSpacing(8);
    headRow->addWidget(symbolLabel(Symbol::Target, QColor(kWrong), 18, head));
    auto *title = new ElidedLabel(u"Tekrarlayan Konular"_s, 1, head);
    title->setStyleSheet(u"color: %1; font-weight: 800; font-size: 14px;"_s.arg(colors.text.name()));
    headRow->addWidget(title, 1);
    m_lessonBadge = tintedBadge(QString(), QColor(kNeutral), head);
    m_lessonBadge->setObjectName(u"repeatedLessonBadge"_s);
    headRow->addWidget(m_lessonBadge);
    m_topicBadge = tintedBadge(QString(), QColor(kWrong), head);
    m_topicBadge->setObjectName(u"repeatedTopicBadge"_s);
    headRow->addWidget(m_topicBadge);
    m_arrow = new QLabel(head);
    m_arrow->setObjectName(u"repeatedArrow"_s);
    m_arrow->setFixedSize(18, 18);
    headRow->addWidget(m_arrow);
    head->onClick = [this] { setOpen(!m_open); };
    column->addWidget(head);

    m_divider = new QFrame(this);
    m_divider->setFixedHeight(1);
    m_divider->setStyleSheet(u"background: %1; border: none;"_s.arg(colors.border.name()));
    column->addWidget(m_divider);

    m_body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(12, 12, 12, 12);
    column->addWidget(m_body);

    // Must come last: it uses the arrow, the divider and the body with its layout, all of which
    // have to exist by then.
    setOpen(false);
}

// Stores the state, turns the arrow and rebuilds the body. Opening thus builds the list from the
// topics set last, even if they arrived while the card was closed.
void RepeatedTopicsPanel::setOpen(bool open)
{
    m_open = open;
    const Symbol arrow = open ? Symbol::ChevronUp : Symbol::ChevronDown;
    m_arrow->setPixmap(symbolIcon(arrow, appColors().mutedText).pixmap(18, 18));
    m_arrow->setProperty("pointsUp", open);
    rebuildBody();
}

// Updates the badges even when the card is closed, since the head stays visible; the list is made
// only if it is open. Three topics from two lessons read "2 ders" and "3 konu".
void RepeatedTopicsPanel::setTopics(const QList<ExamTopicRecurrence> &topics)
{
    m_topics = topics;
    QStringList lessons;
    for (const ExamTopicRecurrence &topic : topics)
        if (!lessons.contains(topic.lesson))
            lessons.append(topic.lesson);
    m_lessonBadge->setText(QString::number(lessons.size()) + u" ders"_s);
    m_topicBadge->setText(QString::number(topics.size()) + u" konu"_s);
    rebuildBody();
}

// Brings the body to one of three states: closed, open with the notice, or open with the scroll
// window. The notice is made on first need and then kept, hidden or shown, while the window is
// thrown away whenever it has nothing to show.
void RepeatedTopicsPanel::rebuildBody()
{
    m_divider->setVisible(m_open);
    m_body->setVisible(m_open);
    auto *bodyColumn = static_cast<QVBoxLayout *>(m_body->layout());
    // Only a window that stays shown keeps its place; a closed or empty panel drops it, so it starts
    // at the top when it comes back.
    if (!m_open || m_topics.isEmpty()) {
        if (m_window) {
            m_window->hide();
            m_window->deleteLater();
            // Cleared at once although deletion comes later: the null pointer makes the next
            // filled rebuild create a new window instead of reusing the one about to go.
            m_window = nullptr;
        }
    }
    if (!m_open)
        return;
    if (m_topics.isEmpty()) {
        if (!m_notice) {
            m_notice = new NoticeBox(u"Seçilen kayıtlarda en az iki kez tekrarlayan konu yok."_s, m_body);
            m_notice->setObjectName(u"repeatedEmptyNotice"_s);
            bodyColumn->addWidget(m_notice);
        }
        m_notice->show();
        return;
    }
    if (m_notice)
        m_notice->hide();

    const auto groups = groupRecurrences(m_topics);
    if (!m_window) {
        m_window = new QScrollArea(m_body);
        m_window->setObjectName(u"repeatedWindow"_s);
        m_window->setWidgetResizable(true);
        m_window->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Always shown, so the bar takes the same room for short and long lists and the rows do
        // not change width when topics are added.
        m_window->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_window->setStyleSheet(
            u"QScrollArea#repeatedWindow { background: #F8FAFC; border: 1px solid %1; border-radius: 12px; }"
            "QScrollArea#repeatedWindow > QWidget > QWidget { background: transparent; }"
            "QScrollBar:vertical { width: 9px; margin: 6px 3px 6px 0; background: transparent; }"
            "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 28px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"_s.arg(
                appColors().border.name(), appColors().outline.name()));
        // Lets the window's own light background and rounded border show behind the groups.
        m_window->viewport()->setAutoFillBackground(false);
        auto *content = new QWidget;
        content->setObjectName(u"repeatedWindowContent"_s);
        auto *contentColumn = new QVBoxLayout(content);
        contentColumn->setContentsMargins(10, 10, 14, 10);
        contentColumn->setSpacing(10);
        // The scroll area takes ownership of the content, which is why that was made without a
        // parent. QScrollArea needs the layout to be in place before this call.
        m_window->setWidget(content);
        // Transparent by the rule above.
        repaintOnlyGrowth(content);
        bodyColumn->addWidget(m_window);
    }
    // Refill the same content widget, so the scroll position survives while the range stays valid.
    QWidget *content = m_window->widget();
    auto *contentColumn = static_cast<QVBoxLayout *>(content->layout());
    // This also removes the stretch of the previous fill, so it has to be added anew after the
    // groups.
    clearLayout(contentColumn);
    for (const auto &[lesson, topics] : groups)
        contentColumn->addWidget(repeatedLessonGroup(lesson, topics, content));
    // Keeps the groups at the top at their natural height when they are shorter than the window,
    // instead of spreading them over it.
    contentColumn->addStretch(1);
    // Set on every refill, because the number of topics and groups may have changed while the
    // window was kept.
    m_window->setFixedHeight(repeatedTopicsWindowHeight(int(m_topics.size()), int(groups.size())));
}
