/*
 * Builds a page on which a coach follows and sets the status of a student's topics, lesson by
 * lesson. The constructor puts up the banner and two empty cards, and a StagedBuild then makes the
 * summary, the lesson tiles, the topic tools and the topic list in that order, the list stage
 * building on the tools stage. Lesson, status filter and search text are page state from which the
 * refresh methods work out what is shown. A chosen status does not alter the page's own student: a
 * changed copy goes out through the callback, and setStudent brings new data in. Refreshes can
 * come before a part is made, so its pointer being null means "not built yet".
 */
#include "pages/performance/topics_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/app_info_banner.h"
#include "widgets/choice_chip.h"
#include "widgets/column_grid.h"
#include "widgets/layout_support.h"
#include "widgets/notice_box.h"
#include "widgets/page_symbols.h"
#include "widgets/panel_card.h"
#include "widgets/responsive_columns.h"
#include "widgets/rounded_panel.h"
#include "widgets/scroll_surface.h"
#include "widgets/scrollable_window.h"
#include "widgets/staged_build.h"
#include "widgets/staged_list.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Text colour, background and symbol of one status, shared by the row marks, pills, chips and bulk
// menu entries so that a status looks the same in each of them.
struct StatusStyle {
    QColor color;
    QColor background;
    PageSymbol symbol;
};

// Compares the status text itself. The filter's "all" value has a look here too, since the filter
// chips are styled through the same function as the topic statuses.
StatusStyle statusStyle(const QString &status)
{
    if (status == topic_status::working)
        return {QColor(u"#2563EB"_s), QColor(u"#EFF6FF"_s), PageSymbol::NotePencil};
    if (status == topic_status::repeat)
        return {QColor(u"#D97706"_s), QColor(u"#FFF7E8"_s), PageSymbol::Replay};
    if (status == topic_status::done)
        return {QColor(u"#16876C"_s), QColor(u"#ECF8F4"_s), PageSymbol::TickCircle};
    if (status == topic_status::all)
        return {QColor(u"#2563EB"_s), QColor(u"#EFF6FF"_s), PageSymbol::List};
    // Reached by the not started status and equally by a text that matches none of the above, so
    // an unknown status still gets a valid look.
    return {QColor(u"#64748B"_s), QColor(u"#F8FAFC"_s), PageSymbol::EmptyCircle};
}

// Works on a copy, so the caller's colour keeps its own alpha. alpha runs from 0 (clear) to 1
// (solid).
QColor tint(const QColor &color, double alpha)
{
    QColor tinted = color;
    tinted.setAlphaF(float(alpha));
    return tinted;
}

// Plain text format is set because a label otherwise guesses the format: a lesson or topic name
// with markup characters in it would be shown as rich text.
QLabel *plainLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

QLabel *symbolLabel(PageSymbol symbol, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The pixmap is made for the parent's pixel ratio so that it stays sharp on a scaled screen;
    // without a parent the ratio is 1.
    label->setPixmap(pageSymbolPixmap(symbol, color, size, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}

// A topic row is a few dozen widgets: one a stage, so that a turn makes as many as its budget holds.
constexpr int kTopicRowsPerStage = 1;

// Both limits belong to the narrower side: 1051 gives four columns, 1050 gives two, 681 gives two
// and 680 gives one.
int summaryColumns(int width) { return width > 1050 ? 4 : width > 680 ? 2 : 1; }

} // namespace

// One figure of the summary strip, tinted with its colour.
class TopicSummaryMetric : public QFrame {
public:
    // The number and caption start empty and get their text from setFigures. key ends up in the
    // style sheet's selector, so it has to be usable as part of a name there.
    TopicSummaryMetric(const QString &key, const QString &label, const QColor &color, PageSymbol symbol,
                       QWidget *parent)
        : QFrame(parent)
    {
        // Must come before the style sheet, which reads objectName() for its selector. The
        // selector keeps the border and background off the labels inside, as QLabel is a QFrame
        // too.
        setObjectName(u"summaryMetric_"_s + key);
        // HexArgb writes the alpha into the colour text; the default name format would drop it and
        // paint the full colour instead of a light tint.
        setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                          .arg(objectName(), tint(color, 0.07).name(QColor::HexArgb),
                               tint(color, 0.22).name(QColor::HexArgb)));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(label, QStringLiteral("color: %1; font-weight: 700; font-size: 13px;").arg(color.name()), this));
        m_caption = plainLabel(QString(), u"color: #64748B; font-size: 12px;"_s, this);
        m_caption->setObjectName(u"metricCaption"_s);
        texts->addWidget(m_caption);
        m_number = plainLabel(QString(), QStringLiteral("color: %1; font-weight: 800; font-size: 24px;").arg(color.name()), this);
        m_number->setObjectName(u"metricNumber"_s);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 16, 12);
        row->setSpacing(10);
        row->addWidget(symbolLabel(symbol, color, 22, this), 0, Qt::AlignVCenter);
        row->addLayout(texts, 1);
        row->addWidget(m_number, 0, Qt::AlignVCenter | Qt::AlignRight);
    }

    // Can be called again at each refresh, as it replaces both texts and makes no widgets.
    void setFigures(int number, const QString &caption)
    {
        m_number->setText(QString::number(number));
        m_caption->setText(caption);
    }

private:
    // Both labels belong to the metric through Qt's parent ownership; the pointers are kept for
    // setFigures.
    QLabel *m_number = nullptr;
    QLabel *m_caption = nullptr;
};

// The box above the cards: the completion over all lessons and four figures.
class TopicSummaryStrip : public QFrame {
public:
    // Lays out the heading row with its bar and percentage above a grid of metrics. No figures are
    // shown until setStats is called.
    explicit TopicSummaryStrip(QWidget *parent) : QFrame(parent)
    {
        setObjectName(u"topicSummaryStrip"_s);
        setStyleSheet(u"QFrame#topicSummaryStrip { background: white; border: 1px solid #E2E8F0; border-radius: 14px; }"_s);
        const QColor green(u"#16876C"_s);
        auto *heading = plainLabel(u"Konu özeti"_s, u"color: #0F172A; font-weight: 800; font-size: 15px;"_s, this);
        m_bar = new ProgressLine(this);
        m_bar->setObjectName(u"summaryProgress"_s);
        m_percent = plainLabel(QString(), QStringLiteral("color: %1; font-weight: 800; font-size: 28px;").arg(green.name()), this);
        m_percent->setObjectName(u"summaryPercent"_s);
        auto *middle = new QVBoxLayout;
        middle->setSpacing(8);
        middle->addWidget(heading);
        middle->addWidget(m_bar);
        auto *head = new QHBoxLayout;
        head->setSpacing(14);
        auto *symbol = symbolLabel(PageSymbol::Checklist, QColor(u"#2563EB"_s), 22, this);
        symbol->setFixedSize(42, 42);
        symbol->setAlignment(Qt::AlignCenter);
        symbol->setStyleSheet(u"background: #EFF6FF; border-radius: 10px;"_s);
        head->addWidget(symbol, 0, Qt::AlignVCenter);
        head->addLayout(middle, 1);
        head->addSpacing(6);
        head->addWidget(m_percent, 0, Qt::AlignVCenter);

        // Made in the grid that holds them: moved there from elsewhere they would take their look again.
        auto *grid = new QWidget(this);
        m_total = new TopicSummaryMetric(u"total"_s, u"Toplam"_s, QColor(u"#2563EB"_s), PageSymbol::Books, grid);
        m_done = new TopicSummaryMetric(u"done"_s, topic_status::done, green, PageSymbol::TickCircle, grid);
        m_repeat = new TopicSummaryMetric(u"repeat"_s, topic_status::repeat, QColor(u"#D97706"_s), PageSymbol::Replay, grid);
        m_notStarted = new TopicSummaryMetric(u"notStarted"_s, topic_status::notStarted, QColor(u"#64748B"_s),
                                              PageSymbol::EmptyCircle, grid);
        // summaryColumns picks the column count from the width. The last argument is four metrics
        // of 240 with three gaps of 10 between them: 960 + 30 = 990.
        auto *gridLayout = new ColumnGridLayout(&summaryColumns, 10, 4 * 240 + 3 * 10, grid);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        for (QWidget *metric : {static_cast<QWidget *>(m_total), static_cast<QWidget *>(m_done),
                                static_cast<QWidget *>(m_repeat), static_cast<QWidget *>(m_notStarted)})
            gridLayout->addWidget(metric);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(18, 16, 18, 18);
        layout->setSpacing(16);
        layout->addLayout(head);
        layout->addWidget(grid);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    // The working count has no metric of its own and goes into the done metric's caption. With 40
    // topics, 10 done and 5 working, the done metric shows 10 with "5 çalışılıyor" under it.
    void setStats(const LessonTopicStats &stats, int lessonCount)
    {
        m_bar->setProgress(stats.completionRate(), QColor(u"#16876C"_s));
        m_percent->setText(TopicTrackingService::percentText(stats.completionRate()));
        m_total->setFigures(stats.total, QString::number(lessonCount) + u" ders"_s);
        m_done->setFigures(stats.done, QString::number(stats.working) + u" çalışılıyor"_s);
        m_repeat->setFigures(stats.repeat, u"yeniden bakılacak"_s);
        m_notStarted->setFigures(stats.notStarted, u"bekleyen konu"_s);
    }

private:
    // Children of the strip or of its grid, deleted with them; kept here so that setStats can fill
    // them again.
    ProgressLine *m_bar = nullptr;
    QLabel *m_percent = nullptr;
    TopicSummaryMetric *m_total = nullptr;
    TopicSummaryMetric *m_done = nullptr;
    TopicSummaryMetric *m_repeat = nullptr;
    TopicSummaryMetric *m_notStarted = nullptr;
};

// One lesson of the lesson card, painted as a whole; a click selects its lesson.
class LessonProgressTile : public QAbstractButton {
public:
    // Starts as not current and with default stats; refreshLessons calls setState right after
    // making the tiles.
    LessonProgressTile(const QString &lesson, QWidget *parent) : QAbstractButton(parent), m_lesson(lesson)
    {
        setObjectName(u"lessonTile"_s);
        setProperty("lessonName", lesson);
        // paintEvent draws m_lesson and not this text. The text still gives the button a name for
        // accessibility tools.
        setText(lesson);
        setCursor(Qt::PointingHandCursor);
        // paintEvent places everything at fixed heights: the count pills start at 60 and are 22
        // high, which leaves 12 below them in a height of 94. A change here needs the painting
        // changed with it.
        setFixedHeight(94);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    const QString &lesson() const { return m_lesson; }
    bool isCurrent() const { return m_current; }
    const LessonTopicStats &stats() const { return m_stats; }

    // Keeps a copy of the stats and asks for a repaint. The percentText property carries the same
    // text that paintEvent draws, so it can be read without looking at pixels.
    void setState(const LessonTopicStats &stats, bool current)
    {
        m_stats = stats;
        m_current = current;
        setProperty("percentText", TopicTrackingService::percentText(stats.completionRate()));
        update();
    }

    QSize sizeHint() const override { return {260, 94}; }

protected:
    // Draws in layers: box, icon, percentage, name, progress track, then the count pills. Pen,
    // brush and font carry over from one step to the next, so each step sets the ones it depends
    // on.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor blue(u"#2563EB"_s);
        const QColor muted(u"#64748B"_s);
        const QColor accent = m_current ? blue : muted;
        // Half a pixel in on each side, so that a 1 wide border centred on the edge falls on whole
        // pixels and is not cut off by the widget's bounds.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(m_current ? u"#93C5FD"_s : u"#E2E8F0"_s), m_current ? 1.5 : 1.0));
        p.setBrush(QColor(m_current ? u"#EFF6FF"_s : u"#F8FAFC"_s));
        p.drawRoundedRect(box, 12, 12);

        const double rate = m_stats.completionRate();
        const QString percent = TopicTrackingService::percentText(rate);
        paintAppIcon(p, AppIcon::Book, QRectF(14, 13, 20, 20), accent);
        // Pixel sizes are used for the fonts because the rectangles they are drawn into are fixed
        // in pixels as well.
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(14);
        QFont rateFont = bold;
        rateFont.setPixelSize(15);
        rateFont.setWeight(QFont::ExtraBold);
        // Measured before the name is drawn, as the name gets the width the percentage leaves
        // free.
        const int rateWidth = QFontMetrics(rateFont).horizontalAdvance(percent);
        p.setFont(rateFont);
        p.setPen(accent);
        p.drawText(QRectF(width() - 14 - rateWidth, 10, rateWidth + 1, 26), Qt::AlignRight | Qt::AlignVCenter, percent);
        p.setFont(bold);
        p.setPen(QColor(u"#0F172A"_s));
        // In a tile 260 wide with a percentage 40 wide, the percentage starts at 206 and the name
        // gets 260 - 44 - 40 - 24 = 152, from 42 to 194. That leaves 12 between them; a longer
        // name is cut with an ellipsis.
        const int nameWidth = width() - 44 - rateWidth - 24;
        p.drawText(QRectF(42, 10, nameWidth, 26), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(bold).elidedText(m_lesson, Qt::ElideRight, nameWidth));

        const QRectF track(14, 42, width() - 28, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(u"#E2E8F0"_s));
        p.drawRoundedRect(track, 3.5, 3.5);
        // At a rate of 0 the track stays empty. Above it the filled part is at least as wide as
        // the track is high, so its round ends keep their shape: on a track of 232, a rate of 0.01
        // would give 2.32 and is drawn 7 wide, while 0.5 gives 116.
        if (rate > 0) {
            QRectF filled = track;
            filled.setWidth(std::max(track.height(), track.width() * rate));
            p.setBrush(m_current ? blue : QColor(u"#16876C"_s));
            p.drawRoundedRect(filled, 3.5, 3.5);
        }

        struct Chip {
            QString letter;
            int count;
            QColor color;
        };
        // Order of the pills from left to right: not started, working, repeat, done. The colours
        // match those of statusStyle for the same statuses.
        const Chip chips[] = {{u"B"_s, m_stats.notStarted, muted},
                              {u"Ç"_s, m_stats.working, blue},
                              {u"T"_s, m_stats.repeat, QColor(u"#D97706"_s)},
                              {u"✓"_s, m_stats.done, QColor(u"#16876C"_s)}};
        QFont small = font();
        small.setPixelSize(12);
        small.setBold(true);
        p.setFont(small);
        const QFontMetrics metrics(small);
        double x = 14;
        // Each pill is as wide as its text plus 16, and x then moves on by that width and a gap of
        // 6. A text 30 wide gives a pill of 46, so the pill after the first starts at 14 + 46 + 6
        // = 66.
        for (const Chip &chip : chips) {
            const QString text = chip.letter + u" "_s + QString::number(chip.count);
            const double w = metrics.horizontalAdvance(text) + 16;
            const QRectF pill(x, 60, w, 22);
            p.setPen(Qt::NoPen);
            p.setBrush(tint(chip.color, 0.12));
            p.drawRoundedRect(pill, 11, 11);
            p.setPen(chip.color);
            p.drawText(pill, Qt::AlignCenter, text);
            x += w + 6;
        }
    }

private:
    QString m_lesson;
    LessonTopicStats m_stats;
    bool m_current = false;
};

namespace {

// The topic row's two parts: the content at the left and the status chips in a 390 wide area at
// its right from a row width of 760, else the chips under the content. The chips keep to the right
// end either way, where the coach's eye finds them in every row.
class TopicRowLayout final : public ComputedLayout {
public:
    // Compared with the row's full width, margins included, and also the width the layout asks
    // for.
    static constexpr int kWideRow = 760;
    static constexpr int kChipArea = 390;
    // Space between content and chips when they stand side by side; the stacked form uses its own
    // gap of 10.
    static constexpr int kGap = 12;

protected:
    // Works out both places and returns the height needed at this width. With apply false it just
    // measures and moves nothing, so both uses share the same arithmetic and cannot drift apart.
    int arrange(const QRect &rect, bool apply) const override
    {
        // The items are told apart by their order: content first, chips second. Until both are
        // added there is nothing to arrange.
        if (m_items.size() < 2)
            return 0;
        QLayoutItem *content = m_items.at(0);
        QLayoutItem *chips = m_items.at(1);
        const QMargins margins = contentsMargins();
        // rect is the area inside the margins, so they are added back before comparing. With
        // margins of 12 at each side, a rect of 736 is a row of 760 and still counts as wide.
        const bool wide = rect.width() + margins.left() + margins.right() >= kWideRow;
        if (wide) {
            // For a rect of 776 this leaves 776 - 390 - 12 = 374 for the content. Height is asked
            // for at that width because the topic name wraps.
            const int contentWidth = rect.width() - kChipArea - kGap;
            const int contentHeight = itemHeightAt(content, contentWidth);
            const int chipsHeight = itemHeightAt(chips, kChipArea);
            const int height = std::max(contentHeight, chipsHeight);
            // The taller part sets the height and the lower one is centred against it.
            if (apply) {
                content->setGeometry(QRect(rect.x(), rect.y() + (height - contentHeight) / 2, contentWidth, contentHeight));
                // QRect::right() is the last pixel inside the rectangle, one less than x plus
                // width; the + 1 makes the chip area end flush with the right edge.
                chips->setGeometry(QRect(rect.right() + 1 - kChipArea, rect.y() + (height - chipsHeight) / 2, kChipArea,
                                         chipsHeight));
            }
            return height;
        }
        // Stacked form: both parts get the full width, and the returned height has to count the
        // same gap of 10 that the chips are moved down by.
        const int contentHeight = itemHeightAt(content, rect.width());
        const int chipsHeight = itemHeightAt(chips, rect.width());
        if (apply) {
            content->setGeometry(QRect(rect.x(), rect.y(), rect.width(), contentHeight));
            chips->setGeometry(QRect(rect.x(), rect.y() + contentHeight + 10, rect.width(), chipsHeight));
        }
        return contentHeight + 10 + chipsHeight;
    }

    int preferredWidth() const override { return kWideRow; }
};

} // namespace

// One topic: its status mark, shown name and status pill, and the four status chips.
class TopicRow : public RoundedPanel {
public:
    // Builds the widgets without a status: mark, pill text and chip selection are set by
    // setStatus, which whoever makes a row calls next. row.name is the key reported back on a
    // choice, while row.displayName is just what the label shows.
    TopicRow(const TopicListRow &row, std::function<void(const QString &topic, const QString &status)> onChoose,
             QWidget *parent)
        : RoundedPanel(Qt::white, QColor(0xE2, 0xE8, 0xF0), 12, parent), m_topic(row.name)
    {
        setObjectName(u"topicRow"_s);
        setProperty("topic", row.name);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

        auto *content = new QWidget(this);
        m_mark = new QLabel(content);
        m_mark->setFixedSize(34, 34);
        m_mark->setAlignment(Qt::AlignCenter);
        m_name = plainLabel(row.displayName, u"color: #0F172A; font-weight: 700; font-size: 13px;"_s, content);
        m_name->setObjectName(u"topicName"_s);
        m_name->setWordWrap(true);
        m_pill = new QLabel(content);
        m_pill->setObjectName(u"statusPill"_s);
        m_pill->setTextFormat(Qt::PlainText);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(5);
        texts->addWidget(m_name);
        texts->addWidget(m_pill, 0, Qt::AlignLeft);
        auto *contentRow = new QHBoxLayout(content);
        contentRow->setContentsMargins(0, 0, 0, 0);
        contentRow->setSpacing(10);
        contentRow->addWidget(m_mark, 0, Qt::AlignTop);
        contentRow->addLayout(texts, 1);

        auto *chips = new QWidget(this);
        chips->setObjectName(u"statusButtonGroup"_s);
        auto *flow = new FlowLayout(6, Qt::AlignRight, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        // One chip for each status a topic can have. The filter's "all" value is added separately
        // in the page's tools and is not offered here.
        for (const QString &status : topic_status::statuses()) {
            const StatusStyle style = statusStyle(status);
            auto *chip = new ChoiceChip(status, style.color, style.background, QColor(u"#F8FAFC"_s), chips);
            chip->setObjectName(u"statusChip"_s);
            chip->setCompact(true);
            chip->setKeepsTickRoom(true);
            // onChoose is copied into each chip's connection, so it outlives this constructor. A
            // choice is passed on with the row's topic; this handler does not touch the row's own
            // mark or pill.
            QObject::connect(chip, &ChoiceChip::chosen, this,
                             [this, onChoose](const QString &chosen) { onChoose(m_topic, chosen); });
            flow->addWidget(chip);
            m_chips.append(chip);
        }

        // Content has to be added before the chips, as TopicRowLayout goes by position.
        auto *layout = new TopicRowLayout;
        layout->setContentsMargins(12, 10, 12, 10);
        setLayout(layout);
        layout->addWidget(content);
        layout->addWidget(chips);
    }

    const QString &topic() const { return m_topic; }

    // Brings mark, pill and chips into line with one status and can be repeated at will. A status
    // that statusStyle does not know gets the not started look, but the pill still shows its text.
    void setStatus(const QString &status)
    {
        const StatusStyle style = statusStyle(status);
        m_mark->setPixmap(pageSymbolPixmap(style.symbol, style.color, 18, devicePixelRatioF()));
        m_mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 9px;").arg(style.background.name()));
        m_pill->setText(status);
        m_pill->setStyleSheet(QStringLiteral("color: %1; background: %2; font-weight: 700; font-size: 11px;"
                                             " border-radius: 8px; padding: 2px 8px;")
                                  .arg(style.color.name(), style.background.name()));
        // Relies on a chip's text being the status itself. Changing the chip's wording apart from
        // the status value would leave no chip selected.
        for (ChoiceChip *chip : m_chips)
            chip->setSelected(chip->text() == status);
    }

private:
    // The topic's key, not the shown name; setStatus calls of the page look the status up by it.
    QString m_topic;
    QLabel *m_mark = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_pill = nullptr;
    // The chips belong to their group widget; this list just refers to them.
    QList<ChoiceChip *> m_chips;
};

// Defined here, where staged_list.h is included: destroying the StagedList held by m_topicRowList
// needs its complete type.
TopicsPage::~TopicsPage() = default;

// Keeps its own copy of the student and takes over the callback, which may be empty: the methods
// that use it check first.
TopicsPage::TopicsPage(const CoachStudent &student, StudentChangedCallback onStudentChanged, QWidget *parent)
    : ModulePage(parent), m_student(student), m_onStudentChanged(std::move(onStudentChanged))
{
    setObjectName(u"topicsPage"_s);
    const QStringList lessons = m_student.examLessonNames();
    // An empty lesson name stands for "no lesson" throughout the page; the topic methods test for
    // it before asking the student for topics.
    m_lessonName = lessons.isEmpty() ? QString() : lessons.first();

    // Every part is made in its place: a part moved in from elsewhere takes its look again. The
    // banner and the two cards with their titles come at once; the summary and each card's body
    // a stage each, as together they hold the window for more than a frame.
    auto *surface = new ScrollSurface(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);
    auto *body = new QWidget(surface->content());
    auto *column = pageColumn(body, 18);

    m_banner = new AppInfoBanner(u"Konu Takibi"_s, QString(), AppIcon::Checklist, nullptr, body);
    column->addWidget(m_banner);

    auto *columns = new ResponsiveColumns(body);
    m_lessonCard = new PanelCard(u"Dersler"_s, QString(), nullptr, nullptr, columns);
    m_lessonCard->setObjectName(u"lessonCard"_s);

    // Made without a parent because the card that takes it as an argument is created further down.
    m_bulkMenu = new QToolButton;
    m_bulkMenu->setObjectName(u"topicBulkMenu"_s);
    m_bulkMenu->setProperty(kThemeRoleProperty, u"icon"_s);
    m_bulkMenu->setToolTip(u"Toplu işlem"_s);
    m_bulkMenu->setIcon(pageSymbolIcon(PageSymbol::Dots, QColor(u"#334155"_s)));
    m_bulkMenu->setIconSize(QSize(20, 20));
    m_bulkMenu->setPopupMode(QToolButton::InstantPopup);
    m_bulkMenu->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
    auto *menu = new QMenu(m_bulkMenu);
    menu->setObjectName(u"topicBulkEntries"_s);
    // Each pair is the status to set and the text of its menu entry.
    const std::pair<QString, QString> entries[] = {
        {topic_status::working, u"Görünenleri çalışılıyor yap"_s},
        {topic_status::repeat, u"Görünenleri tekrar yap"_s},
        {topic_status::done, u"Görünenleri tamamlandı yap"_s},
        {topic_status::notStarted, u"Görünenleri başlanmadı yap"_s},
    };
    for (const auto &[status, text] : entries) {
        const StatusStyle style = statusStyle(status);
        QAction *action = menu->addAction(pageSymbolIcon(style.symbol, style.color), text);
        // The visible topics are worked out when the entry is triggered, not when the menu is
        // built, so the entry acts on the search and filter of that moment.
        connect(action, &QAction::triggered, this, [this, status] { setVisibleTopics(visibleTopics(), status); });
    }
    m_bulkMenu->setMenu(menu);
    m_topicCard = new PanelCard(u"Konular"_s, QString(), nullptr, m_bulkMenu, columns);
    m_topicCard->setObjectName(u"topicCard"_s);
    // The cards' bodies wrap (chips): let their height follow the width they get.
    for (PanelCard *card : {m_lessonCard, m_topicCard})
        card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    columns->setCards(m_lessonCard, m_topicCard);
    column->addWidget(columns);
    surface->setChild(body);

    m_build = new StagedBuild(this);
    // Each stage can have a function that makes the widgets and one that fills them. The order
    // counts: the topic list stage uses the body and layout that the tools stage leaves behind.
    m_build->add(
        [this, body, column] {
            m_summary = new TopicSummaryStrip(body);
            // The banner and the cards are in the column already, so the strip is inserted at
            // index 1, between them, and not appended.
            column->insertWidget(1, m_summary);
        },
        [this] {
            // Asked from m_student each time and not captured, since setStudent may have replaced
            // the student by the time this runs.
            const QStringList lessons = m_student.examLessonNames();
            m_summary->setStats(TopicTrackingService::statsForLessons(m_student, lessons), int(lessons.size()));
        });
    m_build->add([this] { buildLessonBody(); },
                 [this] {
                     m_lessonCard->setSubtitle(m_student.displayExamName() + u" konu durumu"_s);
                     refreshLessons(m_student.examLessonNames());
                 });
    // The topic card in two stages: its tools, then its list with the rows' first look.
    m_build->add([this] { buildTopicTools(); });
    m_build->add([this] { buildTopicList(); }, [this] { refreshTopics(); });
    // The banner is not part of a stage, so it gets its text here directly.
    refreshBanner();
}

// Makes the notice and the scrolling window for the tiles, but no tiles; refreshLessons adds
// those. A set m_lessonWindow tells refreshLessons that this body exists.
void TopicsPage::buildLessonBody()
{
    auto *lessonBody = new QWidget(m_lessonCard);
    auto *lessonColumn = new QVBoxLayout(lessonBody);
    lessonColumn->setContentsMargins(0, 0, 0, 0);
    m_noLessons = new NoticeBox(u"Bu öğrenci için ders bulunamadı."_s, lessonBody);
    m_noLessons->setObjectName(u"noLessonsNotice"_s);
    auto *tileHolder = new QWidget;
    m_lessonList = new QVBoxLayout(tileHolder);
    m_lessonList->setContentsMargins(10, 10, 16, 10);
    m_lessonList->setSpacing(10);
    // Keeps a short list of tiles at the top. It has to stay the last item, as refreshLessons
    // inserts tiles just before it.
    m_lessonList->addStretch(1);
    m_lessonWindow = new ScrollableWindow(540, tileHolder, lessonBody);
    m_lessonWindow->setObjectName(u"lessonWindow"_s);
    lessonColumn->addWidget(m_noLessons);
    lessonColumn->addWidget(m_lessonWindow);
    m_lessonCard->setChild(lessonBody);
}

// Makes the search field, the progress badge and the filter chips. Once m_search is set,
// clearSearch also empties the field; the topic window is still missing, so refreshTopics does
// nothing until the next stage.
void TopicsPage::buildTopicTools()
{
    auto *topicBody = new QWidget(m_topicCard);
    // Kept for buildTopicList, which adds the list to the same body.
    m_topicBody = topicBody;
    auto *topicColumn = new QVBoxLayout(topicBody);
    topicColumn->setContentsMargins(0, 0, 0, 0);
    topicColumn->setSpacing(14);
    m_noTopics = new NoticeBox(u"Bu ders için konu listesi bulunamadı."_s, topicBody);
    m_noTopics->setObjectName(u"noTopicsNotice"_s);
    topicColumn->addWidget(m_noTopics);
    m_tools = new QWidget(topicBody);
    m_tools->setObjectName(u"topicTools"_s);
    auto *toolsColumn = new QVBoxLayout(m_tools);
    toolsColumn->setContentsMargins(0, 0, 0, 0);
    toolsColumn->setSpacing(12);
    m_search = new QLineEdit(m_tools);
    m_search->setObjectName(u"topicSearchField"_s);
    m_search->setPlaceholderText(u"Konu ara"_s);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    m_search->addAction(pageSymbolIcon(PageSymbol::Search, QColor(u"#64748B"_s)), QLineEdit::LeadingPosition);
    // Typing between this stage and the list's stage is not lost: refreshTopics returns early, but
    // m_searchQuery keeps the text and the list's first refresh applies it.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchQuery = text;
        refreshTopics();
    });
    auto *badge = new QFrame(m_tools);
    badge->setObjectName(u"topicProgressBadge"_s);
    badge->setStyleSheet(u"QFrame#topicProgressBadge { background: #ECF8F4; border-radius: 10px; }"_s);
    m_badgePercent = plainLabel(QString(), u"color: #16876C; font-weight: 800; font-size: 16px;"_s, badge);
    m_badgePercent->setObjectName(u"badgePercent"_s);
    m_badgePercent->setAlignment(Qt::AlignCenter);
    m_badgeCount = plainLabel(QString(), u"color: #64748B; font-size: 11px;"_s, badge);
    m_badgeCount->setObjectName(u"badgeCount"_s);
    m_badgeCount->setAlignment(Qt::AlignCenter);
    auto *badgeColumn = new QVBoxLayout(badge);
    badgeColumn->setContentsMargins(12, 4, 12, 4);
    badgeColumn->setSpacing(0);
    badgeColumn->addWidget(m_badgePercent);
    badgeColumn->addWidget(m_badgeCount);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(10);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(badge);
    toolsColumn->addLayout(searchRow);
    auto *filters = new QWidget(m_tools);
    filters->setObjectName(u"statusFilters"_s);
    auto *filterFlow = new FlowLayout(8, Qt::AlignLeft, filters);
    filterFlow->setContentsMargins(0, 0, 0, 0);
    // The "all" chip comes first, followed by the same statuses that the rows offer.
    QStringList filterTexts{topic_status::all};
    filterTexts += topic_status::statuses();
    for (const QString &status : filterTexts) {
        const StatusStyle style = statusStyle(status);
        auto *chip = new ChoiceChip(status, style.color, style.background, Qt::white, filters);
        chip->setObjectName(u"filterChip"_s);
        connect(chip, &ChoiceChip::chosen, this, &TopicsPage::setStatusFilter);
        filterFlow->addWidget(chip);
        m_filterChips.append(chip);
    }
    toolsColumn->addWidget(filters);
    topicColumn->addWidget(m_tools);
    // Shown as the list's stage will show them, so that the card keeps its face when the list comes.
    const bool hasTopics = !m_lessonName.isEmpty() && !m_student.topicsForLesson(m_lessonName).isEmpty();
    m_noTopics->setVisible(!hasTopics);
    m_tools->setVisible(hasTopics);
    m_topicCard->setChild(topicBody);
}

// Needs buildTopicTools to have run, as it takes m_topicBody and its layout from there. The rows
// themselves come through refreshTopics.
void TopicsPage::buildTopicList()
{
    // The cast is unchecked and holds because buildTopicTools gives the body a QVBoxLayout.
    auto *topicColumn = static_cast<QVBoxLayout *>(m_topicBody->layout());
    auto *rowHolder = new QWidget;
    m_topicList = new QVBoxLayout(rowHolder);
    m_topicList->setContentsMargins(10, 10, 16, 10);
    m_topicList->setSpacing(8);
    // The rows (a few per turn, the list being long) and after them the notice for an empty list.
    m_noMatches = new NoticeBox(u"Bu arama veya filtre için konu bulunamadı."_s, rowHolder);
    m_noMatches->setObjectName(u"noMatchesNotice"_s);
    m_topicList->addWidget(m_noMatches);
    m_topicList->addStretch(1);
    m_topicRowList = std::make_unique<StagedList>(m_build, m_topicList, kTopicRowsPerStage);
    // Set before the first setItems call. It reads the topic rows anew from the layout, so
    // m_topicRows follows the order on screen and drops pointers to rows that were taken out.
    m_topicRowList->onRowsChanged = [this] {
        m_topicRows.clear();
        for (int i = 0; i < m_topicList->count(); ++i)
            if (auto *row = dynamic_cast<TopicRow *>(m_topicList->itemAt(i)->widget()))
                m_topicRows.append(row);
    };
    // From here on refreshTopics does its work, and new rows find their parent through this
    // window's content().
    m_topicWindow = new ScrollableWindow(560, rowHolder, m_topicBody);
    m_topicWindow->setObjectName(u"topicWindow"_s);
    topicColumn->addWidget(m_topicWindow);
}

// Entry point for changed data. The chosen lesson is kept or replaced as lessonAfterChange
// decides, and the page is refreshed either way, since statuses may differ under the same lesson.
void TopicsPage::setStudent(const CoachStudent &student)
{
    m_student = student;
    const QString lesson = TopicTrackingService::lessonAfterChange(m_student, m_lessonName);
    if (lesson != m_lessonName) {
        m_lessonName = lesson;
        // Filter and search start over when another lesson takes the place. If no lesson is left,
        // they stay as they are.
        if (!lesson.isEmpty()) {
            m_statusFilter = topic_status::all;
            clearSearch();
        }
    }
    refresh();
}

// Uses the same inputs as refreshTopics, so a bulk change covers the topics that the list stands
// for, including rows not made yet.
QStringList TopicsPage::visibleTopics() const
{
    const QStringList topics = m_lessonName.isEmpty() ? QStringList() : m_student.topicsForLesson(m_lessonName);
    return TopicTrackingService::filteredTopics(m_student, m_lessonName, topics, m_statusFilter, m_searchQuery);
}

// Filter and search are reset first, without a refresh of their own, so that the single refresh at
// the end sees the whole new state. Selecting the current lesson again resets them as well.
void TopicsPage::selectLesson(const QString &lessonName)
{
    m_lessonName = lessonName;
    m_statusFilter = topic_status::all;
    clearSearch();
    refresh();
}

// The summary and the lesson tiles do not depend on the filter, so refreshing the topic card is
// enough.
void TopicsPage::setStatusFilter(const QString &status)
{
    m_statusFilter = status;
    refreshTopics();
}

// Hands a changed student to the callback and leaves m_student alone. Without a callback a choice
// has no effect.
void TopicsPage::setStatus(const QString &lessonName, const QString &topic, const QString &status)
{
    if (m_onStudentChanged)
        m_onStudentChanged(TopicTrackingService::withStatus(m_student, lessonName, topic, status));
}

// Reports all the given topics in one change, so the callback runs once and not once per topic.
void TopicsPage::setVisibleTopics(const QStringList &topics, const QString &status)
{
    const auto changed = TopicTrackingService::withStatusForTopics(m_student, m_lessonName, topics, status);
    // The result can be empty, in which case there is nothing to report and the callback is left
    // out.
    if (changed && m_onStudentChanged)
        m_onStudentChanged(*changed);
}

void TopicsPage::clearSearch()
{
    m_searchQuery.clear();
    // Before the topic card's body is made there is no field yet.
    if (!m_search)
        return;
    // Clearing the field would emit textChanged and start a refresh in the middle of the caller's
    // changes. With signals blocked that handler does not run, which is why m_searchQuery is
    // cleared by hand above.
    const QSignalBlocker blocker(m_search);
    m_search->clear();
}

// Parts whose stage is still to come are left out here; they read the current state when they are
// made.
void TopicsPage::refresh()
{
    refreshBanner();
    m_build->refreshBuilt();
}

void TopicsPage::refreshBanner()
{
    m_banner->setMessage(m_student.displayExamName() + u" derslerinde konu ilerlemesi ve tekrar ihtiyacı."_s);
}

// Makes the tiles anew when the list of lessons has changed and otherwise keeps them, then gives
// each tile its figures and selection.
void TopicsPage::refreshLessons(const QStringList &lessons)
{
    // The lesson card's body refreshes when its stage makes it.
    if (!m_lessonWindow)
        return;
    m_noLessons->setVisible(lessons.isEmpty());
    m_lessonWindow->setVisible(!lessons.isEmpty());
    // Names and order are compared together, so a mere reordering also leads to new tiles.
    QStringList shown;
    for (const LessonProgressTile *tile : std::as_const(m_tiles))
        shown.append(tile->lesson());
    if (shown != lessons) {
        for (LessonProgressTile *tile : std::as_const(m_tiles)) {
            // deleteLater acts after control returns to the event loop. Taking the tile out of the
            // layout and hiding it now keeps it from standing beside its successors until then.
            m_lessonList->removeWidget(tile);
            tile->hide();
            // This can run inside a tile's own clicked signal, through selectLesson and refresh;
            // deleting the tile on the spot would destroy the sender while it is still emitting.
            tile->deleteLater();
        }
        m_tiles.clear();
        QWidget *holder = m_lessonWindow->content();
        for (const QString &lesson : lessons) {
            auto *tile = new LessonProgressTile(lesson, holder);
            connect(tile, &QAbstractButton::clicked, this, [this, lesson] { selectLesson(lesson); });
            // count() - 1 is the place of the stretch. With just the stretch there the first tile
            // goes to 0, the second to 1, and the stretch moves down each time.
            m_lessonList->insertWidget(m_lessonList->count() - 1, tile);
            // A child added to a parent that is already visible starts hidden, so it is shown
            // explicitly.
            tile->show();
            m_tiles.append(tile);
        }
    }
    // Runs for kept tiles too, as the figures or the selected lesson can change while the lessons
    // stay the same.
    for (LessonProgressTile *tile : std::as_const(m_tiles))
        tile->setState(TopicTrackingService::statsForLesson(m_student, tile->lesson()), tile->lesson() == m_lessonName);
}

// Brings title, tools, badge, rows and notices into line with lesson, filter and search. The rows
// are handed over before their statuses are set, so that the loop near the end reaches the rows
// now in the list.
void TopicsPage::refreshTopics()
{
    // The topic card's body refreshes when its last stage makes it.
    if (!m_topicWindow)
        return;
    const QStringList topics = m_lessonName.isEmpty() ? QStringList() : m_student.topicsForLesson(m_lessonName);
    const QStringList visible =
        TopicTrackingService::filteredTopics(m_student, m_lessonName, topics, m_statusFilter, m_searchQuery);
    m_topicCard->setTitle(m_lessonName.isEmpty() ? u"Konular"_s : m_lessonName + u" Konuları"_s);
    // Visible count against the lesson's full count: with 5 of 40 topics passing search and filter
    // it reads "5/40 konu gösteriliyor".
    m_topicCard->setSubtitle(QString::number(visible.size()) + u"/"_s + QString::number(topics.size()) +
                             u" konu gösteriliyor"_s);
    m_bulkMenu->setEnabled(!visible.isEmpty());

    const bool hasTopics = !topics.isEmpty();
    m_noTopics->setVisible(!hasTopics);
    m_tools->setVisible(hasTopics);
    m_topicWindow->setVisible(hasTopics);

    // Taken over the whole lesson, so the badge does not move with the search or the filter.
    const LessonTopicStats stats = TopicTrackingService::statsForLesson(m_student, m_lessonName);
    m_badgePercent->setText(TopicTrackingService::percentText(stats.completionRate()));
    m_badgeCount->setText(QString::number(stats.done) + u"/"_s + QString::number(stats.total));
    for (ChoiceChip *chip : std::as_const(m_filterChips))
        chip->setSelected(chip->text() == m_statusFilter);

    const QList<TopicListRow> rows = TopicTrackingService::buildTopicRows(m_lessonName, visible);
    // A status change that leaves the same rows visible skips this and is handled by the loop
    // below, without going through the row list again.
    if (rows != m_shownRows) {
        m_shownRows = rows;
        showTopicRows(rows);
    }
    // Covers the rows that exist at this moment. Rows made in a later turn get their status from
    // the make function in showTopicRows.
    for (TopicRow *row : std::as_const(m_topicRows))
        row->setStatus(m_student.topicStatus(m_lessonName, row->topic()));
    // Also true for a lesson without topics, but then the whole window is hidden and the notice
    // above the tools speaks instead.
    m_noMatches->setVisible(visible.isEmpty());
}

// Describes the wanted list to the StagedList: a key for each row, a test for whether an existing
// widget can stay, and a function that makes a new one.
void TopicsPage::showTopicRows(const QList<TopicListRow> &rows)
{
    QStringList keys;
    keys.reserve(rows.size());
    // The prefix keeps a group and a topic of the same name apart. The lesson is not part of the
    // key, so equal topic names in two lessons have equal keys.
    for (const TopicListRow &row : rows)
        keys.append((row.kind == TopicListRow::Kind::groupHeader ? u"group:"_s : u"topic:"_s) + row.name);
    // A header's count follows the search and the filter; a topic's row shows the same at any place.
    const auto keeps = [rows](QWidget *widget, qsizetype index) {
        // rows is captured by value here and in make, because both functions may be called in
        // later turns, after this method and its argument are gone.
        const TopicListRow &row = rows.at(index);
        // A header made with a count of 8 is replaced when the filter leaves 3 topics in its
        // group, since its label is not updated in place.
        return row.kind == TopicListRow::Kind::topic || widget->property("count").toInt() == row.count;
    };
    const auto make = [this, rows](qsizetype index) -> QWidget * {
        const TopicListRow &row = rows.at(index);
        QWidget *holder = m_topicWindow->content();
        if (row.kind == TopicListRow::Kind::groupHeader) {
            auto *header = new QWidget(holder);
            header->setObjectName(u"topicGroupHeader"_s);
            header->setProperty("group", row.name);
            // Read back by the keeps test above, so it must hold the same count as the label.
            header->setProperty("count", row.count);
            auto *line = new QHBoxLayout(header);
            line->setContentsMargins(4, 8, 4, 2);
            auto *name = plainLabel(row.name, u"color: #0F172A; font-weight: 800; font-size: 13px;"_s, header);
            name->setObjectName(u"groupName"_s);
            auto *count = plainLabel(QString::number(row.count) + u" konu"_s,
                                     u"color: #64748B; font-weight: 600; font-size: 12px;"_s, header);
            count->setObjectName(u"groupCount"_s);
            line->addWidget(name, 1);
            line->addWidget(count);
            return header;
        }
        // The lesson is read at the time of the click and not captured: a row can be kept when the
        // lesson changes, and a stored name would then point to the old lesson.
        auto *topicRow = new TopicRow(
            row, [this](const QString &topic, const QString &status) { setStatus(m_lessonName, topic, status); },
            holder);
        // A row made in a later turn misses the status loop of refreshTopics, so it reads its
        // status from the current student here.
        topicRow->setStatus(m_student.topicStatus(m_lessonName, topicRow->topic()));
        return topicRow;
    };
    m_topicRowList->setItems(keys, keeps, make);
}
