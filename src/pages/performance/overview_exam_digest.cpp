/*
 * Shows saved exam analyses as totals, a bar of wrong against blank, a table whose rows open to
 * show lessons and topics, and a list of recurring topics. New data goes through setRecords and
 * setRecurring, which rebuild rows or lines only when the listed part has changed. Rows come from
 * a staged list that asks showRows's two callbacks which old rows may stay and how to make a new
 * one. A tap does not open a row directly: it goes through onTap to the overview, which changes
 * the shared state and then brings the existing rows in line with it. That state holds at most one
 * open record and outlives the rows, so a row made later can start open.
 */
#include "pages/performance/overview_exam_digest.h"

#include "pages/performance/overview_panels.h"
#include "pages/performance/recurring_topics_panel.h"
#include "widgets/elided_label.h"
#include "widgets/notice_box.h"
#include "widgets/page_pieces.h"
#include "widgets/staged_list.h"

#include <QEasingCurve>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace exam_analysis_ui;

namespace {

const QColor kDarkText = overview_colors::darkText;
const QColor kMuted = state_colors::grey;
const QColor kTrack = overview_colors::track;
const QColor kWrongBackground(0xFF, 0xF0, 0xF0);
const QColor kBlankBackground(0xF3, 0xF0, 0xFF);

// The header and the rows both take their widths from these constants, so a change here moves
// both. The exam column has no width of its own: it stretches over what the others leave.
constexpr int kDateColumn = 52;
constexpr int kLessonColumn = 44;
constexpr int kCountColumn = 30;
constexpr int kArrowColumn = 24;
// A row is a dozen widgets, each with its own style: one row takes a couple of milliseconds to be
// made and take its look.
constexpr int kRowsPerStage = 1;

QLabel *dot(const QColor &color, int size, QWidget *parent)
{
    auto *mark = new QLabel(parent);
    mark->setFixedSize(size, size);
    // Half the size as corner radius turns the square into a disc; the integer division gives 4
    // for sizes 8 and 9 alike.
    mark->setStyleSheet(u"background: %1; border-radius: %2px; border: none;"_s.arg(color.name()).arg(size / 2));
    return mark;
}

// Small bold text in its colour on its background.
QLabel *issueBadge(const QString &text, const QColor &color, const QColor &background, QWidget *parent)
{
    auto *badge = new QLabel(text, parent);
    badge->setObjectName(u"issueBadge"_s);
    // Plain text keeps a label that happens to contain markup from being rendered as rich text.
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(u"QLabel { color: %1; background: %2; border: none; border-radius: 8px; padding: 2px 8px;"
                         " font-size: 11px; font-weight: 700; }"_s.arg(color.name(), background.name()));
    // A fixed policy holds the badge at its size hint, so in a narrow row the stretching name
    // beside it gives way.
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

// One lesson of an opened analysis: a header tinted in the lesson's colour, then its topics.
QWidget *expandedLessonGroup(const AnalysisLessonGroup &group, QWidget *parent)
{
    const QColor color = OverviewService::lessonColor(group.lessonName);
    auto *box = new QWidget(parent);
    box->setObjectName(u"expandedLessonGroup"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *header = new QFrame(box);
    header->setObjectName(u"lessonGroupHeader"_s);
    // The object name in the selector matters: style sheets cascade to children and QLabel derives
    // from QFrame, so a bare QFrame rule would draw this border around the labels inside as well.
    header->setStyleSheet(u"QFrame#lessonGroupHeader { background: %1; border: 1px solid %2; border-radius: 9px; }"_s.arg(
        tint(color, 0.08).name(), tint(color, 0.45).name()));
    auto *headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(10, 6, 8, 6);
    headRow->setSpacing(8);
    headRow->addWidget(dot(color, 8, header), 0, Qt::AlignVCenter);
    auto *name = new ElidedLabel(group.lessonName, 1, header);
    name->setObjectName(u"lessonGroupName"_s);
    name->setStyleSheet(u"color: #0F172A; font-size: 13px; font-weight: 800; background: transparent; border: none;"_s);
    headRow->addWidget(name, 1);
    if (group.wrongCount() > 0)
        headRow->addWidget(issueBadge(QString::number(group.wrongCount()) + u" yanlış"_s, state_colors::red,
                                      kWrongBackground, header));
    if (group.blankCount() > 0)
        headRow->addWidget(issueBadge(QString::number(group.blankCount()) + u" boş"_s, state_colors::purple,
                                      kBlankBackground, header));
    column->addWidget(header);

    for (const AnalysisTopicDetail &detail : group.details) {
        auto *line = new QWidget(box);
        line->setObjectName(u"lessonGroupTopic"_s);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(12, 0, 4, 0);
        row->setSpacing(8);
        row->addWidget(styledLabel(u"-"_s, 13, QFont::Black, color, line));
        auto *topic = new ElidedLabel(detail.displayName, 2, line);
        topic->setObjectName(u"lessonGroupTopicName"_s);
        topic->setStyleSheet(u"color: #334155; font-size: 12px; font-weight: 600;"_s);
        row->addWidget(topic, 1);
        // The two flags are tested separately, so a topic that was both wrong and blank gets both
        // badges.
        if (detail.wrong)
            row->addWidget(issueBadge(u"Yanlış"_s, state_colors::red, kWrongBackground, line));
        if (detail.blank)
            row->addWidget(issueBadge(u"Boş"_s, state_colors::purple, kBlankBackground, line));
        column->addWidget(line);
    }
    return box;
}

QWidget *examTableHeader(QWidget *parent)
{
    QFrame *band = tableHeaderBand(u"examTableHeader"_s, parent);
    auto *cells = new QHBoxLayout(band);
    cells->setContentsMargins(8, 7, 8, 7);
    cells->setSpacing(6);
    cells->addWidget(tableCell(u"Tarih"_s, kDateColumn, Qt::AlignLeft, kMuted, QFont::Bold, band));
    cells->addWidget(tableCell(u"Sınav"_s, 0, Qt::AlignLeft, kMuted, QFont::Bold, band), 1);
    cells->addWidget(tableCell(u"Ders"_s, kLessonColumn, Qt::AlignHCenter, kMuted, QFont::Bold, band));
    cells->addWidget(tableCell(u"Y"_s, kCountColumn, Qt::AlignHCenter, kMuted, QFont::Bold, band));
    cells->addWidget(tableCell(u"B"_s, kCountColumn, Qt::AlignHCenter, kMuted, QFont::Bold, band));
    cells->addSpacing(kArrowColumn);
    return band;
}

QWidget *recurringLine(const ExamTopicRecurrence &topic, QWidget *parent)
{
    // Red marks a topic with inRecent set and blue the others; the dot and the count share the
    // colour.
    const QColor color = topic.inRecent ? state_colors::red : state_colors::blue;
    auto *line = new QWidget(parent);
    line->setObjectName(u"recurringTopicLine"_s);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(9);
    row->addWidget(dot(color, 8, line), 0, Qt::AlignVCenter);
    auto *text = new ElidedLabel(topic.lesson + u" · "_s + topic.topic, 1, line);
    text->setObjectName(u"recurringTopicText"_s);
    text->setStyleSheet(u"color: #475569; font-size: 12px; font-weight: 600;"_s);
    row->addWidget(text, 1);
    QLabel *count = styledLabel(QString::number(topic.count) + u" kez"_s, 12, QFont::ExtraBold, color, line);
    count->setObjectName(u"recurringTopicCount"_s);
    row->addWidget(count);
    return line;
}

} // namespace

void ExamAnalysisOverviewState::toggle(const QString &id)
{
    // Only one id is held, so opening a second record replaces the first: after "a", toggling "b"
    // leaves "b" open, and toggling "b" again leaves none. An unset id equals no record id.
    if (expandedRecordId == id)
        expandedRecordId.reset();
    else
        expandedRecordId = id;
}

ExamAnalysisTableRow::ExamAnalysisTableRow(const ExamAnalysisRecord &record, bool expanded, QWidget *parent)
    : QFrame(parent), m_recordId(record.id)
{
    setObjectName(u"examAnalysisTableRow"_s);
    setProperty("recordId", record.id);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new ClickableFrame(this);
    head->setObjectName(u"examRowLine"_s);
    head->setStyleSheet(u"QFrame#examRowLine { background: transparent; border: none; }"
                        " QFrame#examRowLine:hover { background: #F8FAFC; }"_s);
    auto *cells = new QHBoxLayout(head);
    cells->setContentsMargins(8, 10, 8, 10);
    cells->setSpacing(6);
    const IssueOverview issues = OverviewService::issueOverview(record);
    QLabel *date = tableCell(OverviewService::dayMonthDate(record.createdAt), kDateColumn, Qt::AlignLeft, kDarkText,
                        QFont::Bold, head);
    date->setObjectName(u"examRowDate"_s);
    cells->addWidget(date);
    auto *exam = new ElidedLabel(record.examDisplayName(), 1, head);
    exam->setObjectName(u"examRowExam"_s);
    exam->setStyleSheet(u"color: #0F172A; font-size: 12px; font-weight: 700;"_s);
    cells->addWidget(exam, 1, Qt::AlignVCenter);
    QLabel *lessons = tableCell(QString::number(record.lessons.size()), kLessonColumn, Qt::AlignHCenter, kMuted,
                           QFont::Bold, head);
    lessons->setObjectName(u"examRowLessons"_s);
    cells->addWidget(lessons);
    QLabel *wrong = tableCell(QString::number(issues.wrongCount), kCountColumn, Qt::AlignHCenter, state_colors::red,
                         QFont::ExtraBold, head);
    wrong->setObjectName(u"examRowWrong"_s);
    cells->addWidget(wrong);
    QLabel *blank = tableCell(QString::number(issues.blankCount), kCountColumn, Qt::AlignHCenter, state_colors::purple,
                         QFont::ExtraBold, head);
    blank->setObjectName(u"examRowBlank"_s);
    cells->addWidget(blank);
    m_arrow = new QLabel(head);
    m_arrow->setObjectName(u"examRowArrow"_s);
    m_arrow->setFixedSize(kArrowColumn, 18);
    m_arrow->setAlignment(Qt::AlignCenter);
    cells->addWidget(m_arrow);
    // The row does not change itself on a click, since the overview must also close whichever
    // other row is open. onTap is assigned after construction, so it is looked up at the click and
    // may be unset.
    head->onClick = [this] {
        if (onTap)
            onTap();
    };
    column->addWidget(head);

    m_body = new QFrame(this);
    m_body->setObjectName(u"examRowBody"_s);
    m_body->setStyleSheet(u"QFrame#examRowBody { background: #F8FAFC; border: none; border-radius: 10px; }"_s);
    // Only the data is prepared here; setExpanded() turns it into widgets on the first opening and
    // then empties the list.
    m_lessonGroups = OverviewService::analysisLessonGroups(record);
    auto *groups = new QVBoxLayout(m_body);
    groups->setContentsMargins(10, 10, 10, 10);
    groups->setSpacing(10);
    // Without lessons the margins go too, so an opened body has no height instead of 20 pixels of
    // blank space.
    if (m_lessonGroups.isEmpty())
        groups->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body);
    column->addWidget(dividerLine(this));

    // The layout gives the body no more than its maximum height, so animating that property slides
    // it open or shut and moves the rows below along with it.
    m_animation = new QPropertyAnimation(m_body, "maximumHeight", this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // A run that is stopped part-way does not emit finished, so only one that reached its end
    // settles the body. The handler reads m_expanded when it fires, not when it was connected.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_expanded)
            m_body->setMaximumHeight(QWIDGETSIZE_MAX); // an open body follows its content again
        else
            m_body->hide();
    });
    // This has to stay last: it uses the arrow, the body, its layout and the animation made above.
    setExpanded(expanded, false);
}

void ExamAnalysisTableRow::setExpanded(bool expanded, bool animate)
{
    // Set before the animation starts, because its finished handler decides by this flag whether
    // to release or hide the body.
    m_expanded = expanded;
    // The lessons are made when the row first opens: most rows stay closed.
    if (expanded && !m_lessonGroups.isEmpty()) {
        // The constructor gave the body a QVBoxLayout, which is what makes this static cast valid.
        auto *groups = static_cast<QVBoxLayout *>(m_body->layout());
        for (const AnalysisLessonGroup &group : std::as_const(m_lessonGroups))
            groups->addWidget(expandedLessonGroup(group, m_body));
        // The empty list also marks the groups as built; without this, a second opening would add
        // them all again.
        m_lessonGroups.clear();
    }
    // The pixmap is rendered for the widget's device pixel ratio, so the arrow stays sharp on
    // scaled screens.
    m_arrow->setPixmap(symbolIcon(expanded ? Symbol::ChevronUp : Symbol::ChevronDown, kMuted)
                           .pixmap(QSize(16, 16), devicePixelRatioF()));
    // An earlier run must end before the limits are set, or it would go on overwriting the maximum
    // height.
    m_animation->stop();
    if (!animate) {
        m_body->setMaximumHeight(expanded ? QWIDGETSIZE_MAX : 0);
        m_body->setVisible(expanded);
        return;
    }
    // Starting from the present height lets a tap in mid-run reverse smoothly: a body caught at 80
    // of 200 closes from 80 to 0 instead of jumping to 200 first.
    const int start = m_body->isVisible() ? m_body->height() : 0;
    // The size hint comes from the layout and is not cut by the maximum height, so it gives the
    // full height even while the body is still closed. It must be read after the lesson groups are
    // added.
    const int end = expanded ? m_body->sizeHint().height() : 0;
    // The limit is set before showing, so that the body does not flash up at full height.
    m_body->setMaximumHeight(start);
    m_body->show();
    m_animation->setStartValue(start);
    m_animation->setEndValue(end);
    m_animation->start();
}

ExamAnalysisOverview::ExamAnalysisOverview(StagedBuild *build, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"examAnalysisOverview"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_summary = new PanelSummaryStrip(this);
    column->addWidget(m_summary);
    column->addSpacing(14);

    auto *legends = new QHBoxLayout;
    legends->setContentsMargins(0, 0, 0, 0);
    legends->setSpacing(8);
    legends->addWidget(dot(state_colors::red, 9, this), 0, Qt::AlignVCenter);
    m_wrongLegend = styledLabel(QString(), 12, QFont::Bold, kDarkText, this);
    m_wrongLegend->setObjectName(u"wrongLegend"_s);
    legends->addWidget(m_wrongLegend);
    legends->addSpacing(14);
    legends->addWidget(dot(state_colors::purple, 9, this), 0, Qt::AlignVCenter);
    m_blankLegend = styledLabel(QString(), 12, QFont::Bold, kDarkText, this);
    m_blankLegend->setObjectName(u"blankLegend"_s);
    legends->addWidget(m_blankLegend);
    legends->addStretch(1);
    column->addLayout(legends);
    column->addSpacing(8);
    m_bar = new PillBar(10, kTrack, this);
    m_bar->setObjectName(u"issueDistributionBar"_s);
    column->addWidget(m_bar);
    column->addSpacing(16);

    column->addWidget(examTableHeader(this));
    m_empty = new NoticeBox(u"Henüz kaydedilmiş deneme analizi yok."_s, this);
    m_empty->setObjectName(u"noAnalysesNotice"_s);
    column->addWidget(spacedBelowHeader(m_empty, this));
    // The rows get a nested layout of their own, so that the staged list can add and remove them
    // between the notice and the text about older analyses without touching either.
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    m_rowList = std::make_unique<StagedList>(build, m_rows, kRowsPerStage);
    m_older = styledLabel(QString(), 11, QFont::DemiBold, kMuted, this);
    m_older->setObjectName(u"olderAnalysesText"_s);
    m_older->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_older);

    // Divider, heading and lines share one widget, so hiding it removes the whole section together
    // with its top margin.
    m_recurringBox = new QWidget(this);
    m_recurringBox->setObjectName(u"recurringTopics"_s);
    auto *recurring = new QVBoxLayout(m_recurringBox);
    recurring->setContentsMargins(0, 14, 0, 0);
    recurring->setSpacing(10);
    recurring->addWidget(dividerLine(m_recurringBox));
    recurring->addWidget(styledLabel(u"Tekrarlayan konular"_s, 13, QFont::ExtraBold, kDarkText, m_recurringBox));
    m_recurringLines = new QVBoxLayout;
    m_recurringLines->setContentsMargins(0, 0, 0, 0);
    m_recurringLines->setSpacing(8);
    recurring->addLayout(m_recurringLines);
    column->addWidget(m_recurringBox);
}

// Defaulted here because deleting through the unique_ptr needs StagedList as a complete type.
ExamAnalysisOverview::~ExamAnalysisOverview() = default;

QList<ExamAnalysisTableRow *> ExamAnalysisOverview::rows() const
{
    return m_rowList->rows<ExamAnalysisTableRow>();
}

void ExamAnalysisOverview::setData(const QList<ExamAnalysisRecord> &records, const IssueOverview &totals,
                                   const QList<ExamTopicRecurrence> &recurring)
{
    setRecords(records, totals);
    setRecurring(recurring);
}

void ExamAnalysisOverview::setRecords(const QList<ExamAnalysisRecord> &records, const IssueOverview &totals)
{
    // The first number counts all the records handed in, including those beyond the listed ones,
    // and the totals are taken from the caller without adding them up again.
    m_summary->setValues({
        {u"Analiz"_s, QString::number(records.size()), state_colors::blue},
        {u"Yanlış"_s, QString::number(totals.wrongCount), state_colors::red},
        {u"Boş"_s, QString::number(totals.blankCount), state_colors::purple},
    });
    m_wrongLegend->setText(u"Yanlış "_s + QString::number(totals.wrongCount));
    m_blankLegend->setText(u"Boş "_s + QString::number(totals.blankCount));
    const int issues = totals.wrongCount + totals.blankCount;
    // The parts are fractions of the issues, so 3 wrong and 1 blank give 0.75 and 0.25. With no
    // issues the division would be 0 by 0, so the bar gets no parts.
    if (issues > 0)
        m_bar->setParts({{double(totals.wrongCount) / issues, state_colors::red},
                         {double(totals.blankCount) / issues, state_colors::purple}});
    else
        m_bar->setParts({});

    const QList<ExamAnalysisRecord> listed = records.mid(0, OverviewService::kListedAnalyses);
    // The notice's parent is switched, not the notice, so the gap around it goes as well. This
    // relies on spacedBelowHeader having put the notice into a wrapper: directly inside this
    // widget, the call would hide the whole overview.
    m_empty->parentWidget()->setVisible(listed.isEmpty());
    // Unchanged records skip the row work; the totals above are refreshed either way.
    if (listed != m_listed)
        showRows(listed);
    // This needs the full count, since the listed part has already been cut.
    const QString older = OverviewService::olderAnalysesText(records.size());
    m_older->setText(older);
    m_older->setVisible(!older.isEmpty());
}

void ExamAnalysisOverview::setRecurring(const QList<ExamTopicRecurrence> &recurring)
{
    const QList<ExamTopicRecurrence> named = recurring.mid(0, OverviewService::kListedRecurringTopics);
    if (named != m_recurring)
        rebuildRecurring(named);
    // Set outside the condition, because a first empty list equals the empty m_recurring and
    // triggers no rebuild, yet the box still has to be hidden.
    m_recurringBox->setVisible(!named.isEmpty());
}

void ExamAnalysisOverview::showRows(const QList<ExamAnalysisRecord> &listed)
{
    // A row made for an analysis that is listed again unchanged stays, open or closed.
    QHash<QString, ExamAnalysisRecord> shown;
    // The old records are copied out before m_listed is overwritten, so that keeps can compare old
    // with new.
    for (const ExamAnalysisRecord &record : std::as_const(m_listed))
        shown.insert(record.id, record);
    m_listed = listed;
    QStringList keys;
    for (const ExamAnalysisRecord &record : listed)
        keys.append(record.id);
    // Both callbacks capture by value, so they stay valid if the staged list calls them after this
    // method has returned; the Qt containers share their data, so the copies are cheap. If A and B
    // were shown and the new list is a changed A, B and C, only B may stay, while A and C are
    // made.
    const auto keeps = [shown, listed](QWidget *, qsizetype index) {
        const auto found = shown.constFind(listed.at(index).id);
        return found != shown.constEnd() && *found == listed.at(index);
    };
    const auto make = [this, listed](qsizetype index) -> QWidget * {
        const ExamAnalysisRecord &record = listed.at(index);
        // The state is read when the row is made, not when the list was set, so a tap in between
        // is respected, and an analysis that changed while open is remade open. Nothing here
        // clears the id of a record that drops off the list, so it also returns open.
        auto *row = new ExamAnalysisTableRow(record, m_state.expandedRecordId == record.id, this);
        // The id is copied into the handler, because the record is a reference into a list that
        // the row may outlive.
        row->onTap = [this, id = record.id] { toggle(id); };
        return row;
    };
    m_rowList->setItems(keys, keeps, make);
}

void ExamAnalysisOverview::rebuildRecurring(const QList<ExamTopicRecurrence> &recurring)
{
    m_recurring = recurring;
    // The lines hold no state of their own, so they are all remade rather than compared one by
    // one.
    clearLayout(m_recurringLines);
    for (const ExamTopicRecurrence &topic : recurring)
        m_recurringLines->addWidget(recurringLine(topic, m_recurringBox));
}

void ExamAnalysisOverview::toggle(const QString &id)
{
    // The state changes first, as the loop below and any row made later both read it.
    m_state.toggle(id);
    const QList<ExamAnalysisTableRow *> made = rows();
    for (ExamAnalysisTableRow *row : made) {
        const bool open = m_state.expandedRecordId == row->recordId();
        // Only rows whose state differs are touched, which is at most the one closing and the one
        // opening. With "a" open, a tap on "b" runs two animations; calling setExpanded on the
        // rest would start a needless one in each.
        if (open != row->isExpanded())
            row->setExpanded(open, true);
    }
}
