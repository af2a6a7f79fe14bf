/*
 * Builds the widgets of the exam analysis page: small labels, cards of saved analyses, and topic
 * rows with two hand-painted chips. A record card is made for one fixed state, open or closed, so
 * opening or closing it means building another card. A topic row works the other way: it is built
 * once and then restyled through setIssue, which also switches its chips. Clicks change nothing
 * here. The cards pass them to the callbacks they were given, the chips just emit clicked, and the
 * owner answers with a new card or a new setIssue.
 */
#include "pages/performance/exam_analysis_cards.h"

#include "base/formatters.h"
#include "catalog/topic_presentation_service.h"
#include "performance/exam_analysis_figures.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/notice_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace exam_analysis_ui;

namespace {

// The break width handed to the row's BreakingRowLayout, which holds the topic name and the chips.
constexpr int kTopicRowBreak = 620;

// A tinted count badge with an object name, so that the four figures of a card head can be found
// apart from each other. The name is read as Latin-1, so it has to stay plain ASCII or Latin-1
// text.
QLabel *recordMetric(const QString &label, int count, const QColor &color, const char *name, QWidget *parent)
{
    QLabel *tag = tintedBadge(labelled(label, count), color, parent);
    tag->setObjectName(QString::fromLatin1(name));
    return tag;
}

// Builds the block of one lesson inside an open card. The counted topics are gathered first, and
// both the badges and the lines below are made from that one list, so the figures in the head
// agree with the lines shown.
QWidget *lessonRecordDetail(const LessonAnalysis &lesson, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"lessonDetail"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    auto *name = new ElidedLabel(lesson.lessonName, 1, box);
    name->setStyleSheet(u"color: %1; font-weight: 800; font-size: 13px;"_s.arg(kDarkText.name()));
    head->addWidget(name, 1);
    QList<TopicIssue> marked;
    for (const TopicIssue &topic : lesson.selectedTopics)
        if (isCountedTopic(topic))
            marked.append(topic);
    // The two counts are independent, so a topic with both flags is in each of them. One wrong
    // topic, one blank topic and one that is both give Konu 3, Yanlış 2, Boş 2.
    const auto wrong = std::count_if(marked.begin(), marked.end(), [](const TopicIssue &t) { return t.wrong; });
    const auto blank = std::count_if(marked.begin(), marked.end(), [](const TopicIssue &t) { return t.blank; });
    head->addWidget(tintedBadge(labelled(u"Konu"_s, marked.size()), kNeutralColor, box));
    head->addWidget(tintedBadge(labelled(u"Yanlış"_s, wrong), kWrongColor, box));
    head->addWidget(tintedBadge(labelled(u"Boş"_s, blank), kBlankColor, box));
    column->addLayout(head);
    for (const TopicIssue &topic : marked) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(4, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(plainLabel(u"-"_s, u"color: %1; font-weight: 700;"_s.arg(kNeutralColor.name()), box));
        auto *topicName = new ElidedLabel(TopicPresentationService::displayName(lesson.lessonName, topic.topicName), 1, box);
        topicName->setObjectName(u"issueLine"_s);
        topicName->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(kDarkText.name()));
        line->addWidget(topicName, 1);
        // Two separate tests and not an else: a topic with both flags gets both badges on its
        // line.
        if (topic.wrong)
            line->addWidget(tintedBadge(u"Yanlış"_s, kWrongColor, box));
        if (topic.blank)
            line->addWidget(tintedBadge(u"Boş"_s, kBlankColor, box));
        column->addLayout(line);
    }
    return box;
}

} // namespace

// Also used by the page in its delete question, so the card and the question name an analysis in
// the same words.
QString exam_analysis_ui::recordTitle(const ExamAnalysisRecord &record)
{
    return record.examDisplayName() + u" · "_s + formatDate(record.createdAt);
}

QString exam_analysis_ui::labelled(const QString &label, qsizetype count) { return label + u' ' + QString::number(count); }

// The fixed size policy keeps the pill at the size of its text, so a wide row cannot stretch its
// rounded background.
QLabel *exam_analysis_ui::grayPill(const QString &text, QWidget *parent)
{
    auto *pill = new QLabel(text, parent);
    // A QLabel otherwise guesses the format from the text, and a name that looks like markup would
    // be rendered as rich text.
    pill->setTextFormat(Qt::PlainText);
    pill->setStyleSheet(u"QLabel { color: %1; background: #F1F5F9; border-radius: 9px; padding: 3px 9px; "
                        "font-size: 11px; font-weight: 700; }"_s.arg(kNeutralColor.name()));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

// The style may be empty, as for the lesson caption of the entry card, which takes its look from a
// theme role instead.
QLabel *exam_analysis_ui::plainLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

// The parent owns the returned card. Whether it is open is decided by the expanded argument alone
// and is not changed afterwards, so a toggle callback has to lead to a new card. The onDelete
// callback is called without a test and must therefore be set.
QFrame *exam_analysis_ui::analysisRecordCard(const ExamAnalysisRecord &record, bool expanded, std::function<void()> onToggle,
                           std::function<void()> onDelete, QWidget *parent)
{
    auto *card = new RoundedPanel(expanded ? QColor(Qt::white) : QColor(0xF8, 0xFA, 0xFC),
                                  expanded ? QColor(0xBF, 0xDB, 0xFE) : kLineColor, 12, parent);
    card->setObjectName(u"recordCard"_s);
    // The id and the open state are put on the card as dynamic properties, so they can be read
    // without knowing how the card is built. The id is empty for a record that has none.
    card->setProperty("recordId", record.id);
    card->setProperty("expanded", expanded);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new ClickableFrame(card);
    head->setObjectName(u"recordHead"_s);
    // The selector limits the rules to the head itself. Without it, they would also reach the
    // labels and the button inside.
    head->setStyleSheet(u"QFrame#recordHead { background: transparent; border: none; }"_s);
    head->onClick = std::move(onToggle);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(12, 10, 8, 10);
    headRow->setSpacing(10);
    auto *iconBox = new QLabel(head);
    iconBox->setFixedSize(34, 34);
    iconBox->setAlignment(Qt::AlignCenter);
    iconBox->setPixmap(symbolIcon(Symbol::Analytics, appColors().primary).pixmap(20, 20));
    iconBox->setStyleSheet(u"QLabel { background: %1; border-radius: 10px; }"_s.arg(appColors().primaryContainer.name()));
    headRow->addWidget(iconBox, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *title = new ElidedLabel(recordTitle(record), 1, head);
    title->setObjectName(u"recordTitle"_s);
    title->setStyleSheet(u"color: %1; font-weight: 800; font-size: 14px;"_s.arg(kDarkText.name()));
    texts->addWidget(title);
    auto *tags = new QHBoxLayout;
    tags->setSpacing(6);
    tags->addWidget(recordMetric(u"Ders"_s, recordLessonCount(record), kNeutralColor, "metricLessons", head));
    tags->addWidget(recordMetric(u"Konu"_s, recordTopicCount(record), kNeutralColor, "metricTopics", head));
    tags->addWidget(recordMetric(u"Yanlış"_s, recordWrongCount(record), kWrongColor, "metricWrong", head));
    tags->addWidget(recordMetric(u"Boş"_s, recordBlankCount(record), kBlankColor, "metricBlank", head));
    // Takes up the spare width, so the badges stay together on the left.
    tags->addStretch(1);
    texts->addLayout(tags);
    headRow->addLayout(texts, 1);
    auto *arrow = new QLabel(head);
    arrow->setObjectName(u"recordArrow"_s);
    arrow->setProperty("pointsUp", expanded);
    arrow->setPixmap(symbolIcon(expanded ? Symbol::ChevronUp : Symbol::ChevronDown, kNeutralColor).pixmap(18, 18));
    headRow->addWidget(arrow);
    // The button lies inside the clickable head, but a button accepts a left press itself, so
    // deleting does not also count as a click on the head.
    auto *remove = new QToolButton(head);
    remove->setObjectName(u"deleteButton"_s);
    remove->setToolTip(u"Sil"_s);
    remove->setIcon(symbolIcon(Symbol::Bin, kWrongColor));
    remove->setIconSize(QSize(18, 18));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(u"QToolButton { border: none; border-radius: 8px; padding: 5px; background: transparent; }"
                          "QToolButton:hover { background: %1; }"_s.arg(cssColor(kWrongColor, 0.1)));
    // The card is the context object, so the connection ends with the card. The lambda keeps its
    // own copy of the callback, which outlives this function.
    QObject::connect(remove, &QToolButton::clicked, card, [onDelete] { onDelete(); });
    headRow->addWidget(remove);
    column->addWidget(head);

    // The details are only created for an open card, which keeps a long list of closed cards cheap
    // to build.
    if (expanded) {
        auto *divider = new QFrame(card);
        divider->setFixedHeight(1);
        divider->setStyleSheet(u"background: %1; border: none;"_s.arg(kLineColor.name()));
        column->addWidget(divider);
        auto *detail = new QWidget(card);
        detail->setObjectName(u"recordDetail"_s);
        auto *detailColumn = new QVBoxLayout(detail);
        detailColumn->setContentsMargins(14, 12, 14, 14);
        detailColumn->setSpacing(12);
        bool any = false;
        for (const LessonAnalysis &lesson : record.lessons) {
            // A lesson without a counted topic is left out. That includes a lesson with an empty
            // topic list, because none_of is true for an empty range.
            if (std::none_of(lesson.selectedTopics.begin(), lesson.selectedTopics.end(), isCountedTopic))
                continue;
            any = true;
            detailColumn->addWidget(lessonRecordDetail(lesson, detail));
        }
        // Reached when the record has no lessons or all of them were skipped, so that an open card
        // is not left with an empty area.
        if (!any) {
            auto *notice = new NoticeBox(u"Bu kayıtta yanlış veya boş konu yok."_s, detail);
            notice->setObjectName(u"emptyRecordNotice"_s);
            detailColumn->addWidget(notice);
        }
        column->addWidget(detail);
    }
    return card;
}

// ---- issue chip ------------------------------------------------------------------------------

namespace {

// The symbol is square. sizeHint and paintEvent both calculate with these constants, so a change
// here keeps the measured and the painted chip in step.
constexpr int kChipIcon = 14;
// The room a push button keeps between its icon and its text, and where it starts the text.
constexpr int kChipIconGap = 4;
// Smaller than the gap of 4 that the width calculation reserves: the text begins 2 pixels after
// the icon, and the rest of the gap is left on its right.
constexpr int kChipTextAfterIcon = 2;
constexpr int kChipPaddingX = 10;
constexpr int kChipPaddingY = 4;
constexpr int kChipBorder = 1;
constexpr qreal kChipRadius = 9;

} // namespace

// A chip does not switch itself when clicked. It stays as it is until setOn is called, which the
// row does once the topic's marks have changed.
IssueChip::IssueChip(const QString &text, const QColor &color, Symbol symbol, QWidget *parent)
    : QPushButton(text, parent), m_color(color), m_symbol(symbol)
{
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(kChipIcon, kChipIcon));
    setAttribute(Qt::WA_Hover);
    setProperty("on", false);
}

// The state is kept twice: m_on is what paintEvent reads, and the dynamic property shows the same
// value to the outside. Both have to change together.
void IssueChip::setOn(bool on)
{
    m_on = on;
    setProperty("on", on);
    update();
}

// Measures in bold because paintEvent draws in bold; the normal font would give a chip too narrow
// for its text. A text of 40 by 15 pixels gives a width of 14 + 4 + 40 = 58 plus 2 * (10 + 1),
// which is 80, and a height of 15 plus 2 * (4 + 1), which is 25.
QSize IssueChip::sizeHint() const
{
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    // As a push button measures its text.
    const QSize textSize = QFontMetrics(bold).size(Qt::TextShowMnemonic, text());
    const int width = kChipIcon + kChipIconGap + textSize.width();
    const int height = std::max(kChipIcon, textSize.height());
    return {width + 2 * (kChipPaddingX + kChipBorder), height + 2 * (kChipPaddingY + kChipBorder)};
}

// The same as the preferred size, so a layout short of room takes it from the topic name and does
// not cut into the chip.
QSize IssueChip::minimumSizeHint() const
{
    return sizeHint();
}

// Paints the whole chip without calling the base class, in the order box, icon, text, focus ring.
// Whatever a style sheet says about the background or border of buttons therefore has no effect
// here.
void IssueChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = m_on ? m_color : kLineColor;
    QColor fill = Qt::white;
    if (m_on) {
        fill = m_color;
        // Only the fill is made translucent. The border, icon and text of a chip that is on keep
        // the full colour.
        fill.setAlphaF(0.16);
    } else if (underMouse()) {
        fill = QColor(0xF8FAFC);
    }
    // A pen is centred on its path, so the box is moved in by half the pen's width. The one pixel
    // border then lies on whole pixels and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, kChipBorder));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kChipRadius, kChipRadius);

    QFont bold = font();
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    const QFontMetrics metrics(bold);
    const int textWidth = metrics.horizontalAdvance(text());
    // Centres icon and text as one block. At the preferred width of 80 with a text of 40, this
    // gives (80 - 58) / 2 = 11, which is exactly padding plus border.
    const int left = (width() - (kChipIcon + kChipIconGap + textWidth)) / 2;
    // One cached icon per state, since the two differ in colour. It is made on first use and again
    // when the pixel ratio changes, for example after the window moves to a screen with another
    // scale.
    QPixmap &icon = m_on ? m_iconOn : m_iconOff;
    const qreal ratio = devicePixelRatioF();
    if (icon.isNull() || !qFuzzyCompare(icon.devicePixelRatio(), ratio))
        icon = symbolIcon(m_symbol, m_on ? m_color : kNeutralColor).pixmap(QSize(kChipIcon, kChipIcon), ratio);
    painter.drawPixmap(QPoint(left, (height() - kChipIcon) / 2), icon);
    painter.setPen(m_on ? m_color : kDarkText);
    painter.drawText(QRect(left + kChipIcon + kChipTextAfterIcon, 0, textWidth + kChipIconGap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        // The theme's keyboard ring, as the style draws it around any button.
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// The hover fill is picked in paintEvent by underMouse(), so the chip has to be repainted when the
// pointer enters and likewise when it leaves.
void IssueChip::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    update();
}

void IssueChip::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    update();
}

// ---- topic row -------------------------------------------------------------------------------

TopicIssueRow::TopicIssueRow(const QString &lesson, const QString &topic, QWidget *parent)
    : RoundedPanel(Qt::white, kLineColor, 10, parent), m_topic(topic)
{
    // The row gets no colours for its marks here. m_issue starts out empty, so the first setIssue
    // always runs through, and it has to be called before the bar has a colour.
    setObjectName(u"topicRow"_s);
    setProperty("topic", topic);
    auto *row = new QHBoxLayout(this);
    // No left, top or bottom margin, so the coloured bar reaches the edge of the row over its full
    // height. The body brings its own vertical margins.
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(10);
    m_bar = new QFrame(this);
    m_bar->setObjectName(u"topicBar"_s);
    m_bar->setFixedWidth(4);
    row->addWidget(m_bar);

    auto *body = new QWidget(this);
    auto *layout = new BreakingRowLayout(kTopicRowBreak, 8, body);
    layout->setContentsMargins(0, 9, 0, 9);
    // The display name is for reading only. m_topic keeps the name as it was passed in, and that
    // is what the page builds its storage keys from.
    auto *name = new ElidedLabel(TopicPresentationService::displayName(lesson, topic), 2, body);
    name->setObjectName(u"topicName"_s);
    name->setStyleSheet(u"color: %1; font-size: 13px; font-weight: 600; background: transparent;"_s.arg(
        kDarkText.name()));
    layout->addWidget(name);
    auto *chips = new QWidget(body);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    m_wrong = new IssueChip(u"Yanlış"_s, kWrongColor, Symbol::Cross, chips);
    m_wrong->setObjectName(u"wrongChip"_s);
    m_blank = new IssueChip(u"Boş"_s, kBlankColor, Symbol::Minus, chips);
    m_blank->setObjectName(u"blankChip"_s);
    chipRow->addWidget(m_wrong);
    chipRow->addWidget(m_blank);
    layout->addWidget(chips);
    // The height of the body depends on its width. A size policy does not carry that flag by
    // default, so it is set here for the layout outside to ask for the right height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    body->setSizePolicy(policy);
    row->addWidget(body, 1);
}

// An empty m_issue never equals a value, so the early return only applies from the second call on.
void TopicIssueRow::setIssue(const TopicIssue &issue)
{
    if (m_issue == issue)
        return;
    m_issue = issue;
    // Bar and background can show one mark only, and wrong comes before blank. With both flags set
    // the row is coloured as wrong, while both chips are on.
    const QColor bar = issue.wrong ? kWrongColor : issue.blank ? kBlankColor : kLineColor;
    const QColor background = issue.wrong ? QColor(0xFF, 0xF0, 0xF0) : issue.blank ? QColor(0xF3, 0xF0, 0xFF) : QColor(Qt::white);
    QColor border = kLineColor;
    // A counted topic gets a faint border in the colour of its bar; otherwise the border stays the
    // neutral line colour.
    if (isCountedTopic(issue)) {
        border = bar;
        border.setAlphaF(0.34f);
    }
    setColours(background, border);
    m_bar->setStyleSheet(u"QFrame#topicBar { background: %1; border: none; border-radius: 2px; }"_s.arg(bar.name()));
    m_bar->setProperty("barColor", bar.name());
    m_wrong->setOn(issue.wrong);
    m_blank->setOn(issue.blank);
}
