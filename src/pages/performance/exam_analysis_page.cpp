/*
 * Lets a coach mark the topics a student got wrong or left blank, saves the marks as an analysis,
 * and lists the saved analyses beside the entry card. Unsaved marks are held in m_issues by lesson
 * and topic, and save turns them into a record at the head of the student's analyses. Every change
 * follows one pattern: set the members first, then call refreshEntry or refreshResults, which
 * bring the widgets in line with them. Saving and deleting replace m_student before reporting it
 * through the callback, and then check that the page still exists. Topic rows and record cards are
 * built in stages through the one m_build.
 */
#include "pages/performance/exam_analysis_page.h"

#include "pages/performance/exam_analysis_cards.h"
#include "pages/performance/recurring_topics_panel.h"
#include "performance/exam_analysis_figures.h"
#include "base/formatters.h"
#include "catalog/topic_presentation_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/notice_box.h"
#include "widgets/panel_card.h"
#include "widgets/responsive_columns.h"
#include "widgets/scroll_surface.h"
#include "widgets/scrollable_window.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace exam_analysis_ui;


namespace {

constexpr int kTopicWindowHeight = 535;

} // namespace

// The analysis date starts as the clock's current time. Once a date is picked, it is built from
// year, month and day only.
ExamAnalysisPage::ExamAnalysisPage(const CoachStudent &student, StudentChangedCallback onStudentChanged,
                                   QWidget *parent, const Clock &clock)
    : ModulePage(parent), m_student(student), m_onStudentChanged(std::move(onStudentChanged)), m_clock(clock),
      m_analysisDate(clock.now())
{
    setObjectName(u"examAnalysisPage"_s);
    // Without any lessons this gives an empty name, which stands for no lesson in the rest of the
    // page: the topic area shows its notice and toggleIssue does nothing.
    m_lessonName = m_student.examLessonNames().value(0);

    // The cards are made in their places (a part moved in from elsewhere takes its look again);
    // the topic rows and the analyses come in stages.
    m_build = new StagedBuild(this);
    m_surface = new ScrollSurface(nullptr, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
    auto *columns = new ResponsiveColumns(m_surface->content());
    buildEntryCard(columns);
    // m_build has to exist before this call, because the staged list of record cards is created
    // with it.
    buildResultsCard(columns);
    columns->setCards(m_entryCard, m_resultsCard);
    m_surface->setChild(columns);

    // The cards hold no data until now. Both refreshes need the widgets made above, so they come
    // last.
    refreshEntry();
    refreshResults();
}

// Takes over a new state of the student. The chosen lesson is kept if it still exists, and
// otherwise the first one is taken. Unsaved marks, the date, the range and the open record are
// left alone, so an update from outside does not lose an entry in progress.
void ExamAnalysisPage::setStudent(const CoachStudent &student)
{
    m_student = student;
    const QStringList lessons = m_student.examLessonNames();
    if (!lessons.contains(m_lessonName))
        m_lessonName = lessons.value(0);
    refreshEntry();
    refreshResults();
}

// Counting keys is enough, because toggleIssue removes a topic's key as soon as its last mark is
// gone.
int ExamAnalysisPage::selectedCountForLesson(const QString &lessonName) const
{
    if (lessonName.isEmpty())
        return 0;
    // The separator belongs to the prefix. Without it, the count for Kimya would also take in the
    // keys of a lesson called Kimya 2.
    const QString prefix = lessonName + u"::"_s;
    const QStringList keys = m_issues.keys();
    return int(std::count_if(keys.begin(), keys.end(), [&prefix](const QString &key) { return key.startsWith(prefix); }));
}

// ---- entry card --------------------------------------------------------------------------------

void ExamAnalysisPage::buildEntryCard(QWidget *parent)
{
    const AppColors &colors = appColors();
    // The button is made before the card because the card's constructor takes it.
    m_saveButton = new QPushButton;
    m_saveButton->setObjectName(u"saveButton"_s);
    m_saveButton->setProperty(kThemeRoleProperty, u"primary"_s);
    m_saveButton->setIcon(symbolIcon(Symbol::Save, Qt::white));
    m_saveButton->setCursor(Qt::PointingHandCursor);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });

    m_entryCard = new PanelCard(u"Deneme Girişi"_s, u"Yanlış ve boş bırakılan konuları işaretle"_s, nullptr,
                                m_saveButton, parent);
    m_entryCard->setObjectName(u"entryCard"_s);
    auto *body = new QWidget(m_entryCard);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    m_dateButton = new QPushButton(body);
    m_dateButton->setObjectName(u"dateButton"_s);
    m_dateButton->setIcon(appIcon(AppIcon::Calendar, colors.primary));
    m_dateButton->setCursor(Qt::PointingHandCursor);
    connect(m_dateButton, &QPushButton::clicked, this, [this] { pickDate(); });
    header->addWidget(m_dateButton);
    header->addStretch(1);
    m_compactMetric = new QLabel(body);
    m_compactMetric->setObjectName(u"compactMetric"_s);
    // Needed for the bold number that refreshEntry writes into this label.
    m_compactMetric->setTextFormat(Qt::RichText);
    m_compactMetric->setStyleSheet(u"color: %1; font-size: 13px;"_s.arg(colors.mutedText.name()));
    header->addWidget(m_compactMetric);
    column->addLayout(header);

    auto *lessonLabel = plainLabel(u"Ders"_s, QString(), body);
    lessonLabel->setProperty(kThemeRoleProperty, u"fieldLabel"_s);
    column->addWidget(lessonLabel);
    m_lessonField = new QComboBox(body);
    m_lessonField->setObjectName(u"lessonField"_s);
    // activated is only emitted when the user picks an entry, so filling the box or setting its
    // index from code does not come back here as a choice.
    connect(m_lessonField, &QComboBox::activated, this,
            [this](int index) { chooseLesson(m_lessonField->itemText(index)); });
    column->addWidget(m_lessonField);

    // Stays empty until refreshTopicArea fills it. That method casts the layout to QVBoxLayout
    // without a check, so the type of layout set here must not change.
    m_topicArea = new QWidget(body);
    m_topicArea->setObjectName(u"topicArea"_s);
    auto *area = new QVBoxLayout(m_topicArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(10);
    column->addWidget(m_topicArea);
    m_entryCard->setChild(body);
}

// Brings the whole entry card in line with the marks, the lesson and the date. It can be called
// after every single click, since the lesson box and the topic rows are only rebuilt when their
// contents differ.
void ExamAnalysisPage::refreshEntry()
{
    const int count = selectedTopicCount();
    m_saveButton->setText(u"Kaydet ("_s + QString::number(count) + u")"_s);
    // With no topic selected the button cannot be pressed; with three it reads Kaydet (3).
    m_saveButton->setEnabled(count > 0);
    m_dateButton->setText(formatDate(m_analysisDate));
    // Only a number and a fixed word: nothing from outside reaches this rich text.
    m_compactMetric->setText(u"<b style=\"color:%1\">%2</b> Konu"_s.arg(kDarkText.name()).arg(count));
    refreshLessonChoice();
    refreshTopicArea();
}

// The box is refilled only if its entries differ from the student's lessons. Its index is set
// every time, since the lesson may have changed while the list did not.
void ExamAnalysisPage::refreshLessonChoice()
{
    const QStringList lessons = m_student.examLessonNames();
    QStringList shown;
    for (int i = 0; i < m_lessonField->count(); ++i)
        shown.append(m_lessonField->itemText(i));
    if (shown != lessons) {
        const QSignalBlocker block(m_lessonField);
        m_lessonField->clear();
        m_lessonField->addItems(lessons);
    }
    // If the lesson is not in the list, indexOf gives -1, and setting that index leaves the box
    // without a selection.
    const QSignalBlocker block(m_lessonField);
    m_lessonField->setCurrentIndex(int(lessons.indexOf(m_lessonName)));
}

// Works in two ways: for another lesson or another topic list it builds the area anew, and
// otherwise it just updates the marks on the rows that are there. A click on a chip takes the
// second way, so the rows and the scroll position stay.
void ExamAnalysisPage::refreshTopicArea()
{
    const QStringList topics = m_lessonName.isEmpty() ? QStringList() : m_student.topicsForLesson(m_lessonName);
    // The flag is for the very first call. A student without lessons has an empty name and an
    // empty list, which equal the initial values of the members, and the notice would never
    // appear.
    if (!m_rowsBuilt || topics != m_rowsTopics || m_lessonName != m_rowsLesson) {
        m_rowsBuilt = true;
        m_rowsLesson = m_lessonName;
        m_rowsTopics = topics;
        // The list and the two pills point to widgets that clearLayout is about to take away, so
        // they are dropped first. In the case without topics they stay empty, which is why
        // refreshRowMarks tests the pill.
        m_rows.clear();
        m_topicPill = nullptr;
        m_selectedPill = nullptr;
        auto *area = static_cast<QVBoxLayout *>(m_topicArea->layout());
        clearLayout(area);
        if (topics.isEmpty()) {
            auto *notice = new NoticeBox(u"Bu ders için konu listesi yok."_s, m_topicArea);
            notice->setObjectName(u"noTopicsNotice"_s);
            area->addWidget(notice);
            return;
        }
        auto *header = new QFrame(m_topicArea);
        header->setObjectName(u"topicListHeader"_s);
        auto *headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        headerRow->setSpacing(8);
        headerRow->addWidget(symbolLabel(Symbol::Subject, appColors().primary, 18, header));
        auto *lessonTitle = new ElidedLabel(m_lessonName, 1, header);
        lessonTitle->setObjectName(u"topicListLesson"_s);
        lessonTitle->setStyleSheet(u"color: %1; font-weight: 800; font-size: 14px;"_s.arg(kDarkText.name()));
        headerRow->addWidget(lessonTitle, 1);
        m_topicPill = grayPill(labelled(u"Konu"_s, topics.size()), header);
        m_topicPill->setObjectName(u"topicPill"_s);
        headerRow->addWidget(m_topicPill);
        // Created without text, because its number changes with the marks. refreshRowMarks fills
        // it in at the end of this method.
        m_selectedPill = grayPill(QString(), header);
        m_selectedPill->setObjectName(u"selectedPill"_s);
        headerRow->addWidget(m_selectedPill);
        area->addWidget(header);

        auto *content = new QWidget;
        content->setObjectName(u"topicRows"_s);
        auto *rows = new QVBoxLayout(content);
        rows->setContentsMargins(10, 10, 14, 10);
        rows->setSpacing(8);
        // Pushes a short list to the top. addTopicRows counts on this stretch being the last item
        // and inserts in front of it.
        rows->addStretch(1);
        auto *window = new ScrollableWindow(kTopicWindowHeight, content, m_topicArea);
        window->setObjectName(u"topicWindow"_s);
        area->addWidget(window);
        // The rows (and the group headers of a grouped lesson) come a few per stage, in order.
        QList<std::pair<QString, qsizetype>> entries;
        // Headers and topics go into one flat list, so that a stage can end anywhere, even within
        // a group. The number tells them apart: a header carries the size of its group and a topic
        // carries -1. A group G with topics A and B becomes (G, 2), (A, -1), (B, -1).
        if (TopicPresentationService::isGroupedLesson(m_lessonName)) {
            const OrderedMap<QStringList> groups = TopicPresentationService::groupedTopics(m_lessonName, topics);
            for (const auto &[group, groupTopics] : groups) {
                entries.append({group, groupTopics.size()});
                for (const QString &topic : groupTopics)
                    entries.append({topic, -1});
            }
        } else {
            for (const QString &topic : topics)
                entries.append({topic, -1});
        }
        // The raised number marks these rows as the current ones. Stages still waiting with a
        // lower number find that out at their start and return.
        addTopicRows(++m_rowsGeneration, content, entries, 0);
    }
    // After a rebuild some rows may not exist yet. Those get their marks in the stage that creates
    // them.
    refreshRowMarks();
}

// Queues one stage, which adds the next few entries and then calls this method again for the rest.
// With 20 entries and 8 to a stage, the stages would cover 0 to 7, 8 to 15 and 16 to 19. The list
// is passed and captured by value because the caller's own list is gone when a later stage runs.
void ExamAnalysisPage::addTopicRows(int generation, QWidget *content, QList<std::pair<QString, qsizetype>> entries,
                                    qsizetype from)
{
    m_build->add([this, generation, content, entries, from] {
        // A lesson chosen meanwhile has rows of its own.
        if (generation != m_rowsGeneration)
            return;
        auto *rows = static_cast<QVBoxLayout *>(content->layout());
        const qsizetype to = std::min(entries.size(), from + kTopicRowsPerStage);
        for (qsizetype i = from; i < to; ++i) {
            const auto &[text, groupSize] = entries.at(i);
            // Before the closing stretch.
            const int at = rows->count() - 1;
            // Tested against zero and not for a positive size, so a group with no topics would
            // still be taken as a header.
            if (groupSize >= 0) {
                auto *groupHeader = new QWidget(content);
                groupHeader->setObjectName(u"topicGroupHeader"_s);
                auto *groupRow = new QHBoxLayout(groupHeader);
                groupRow->setContentsMargins(2, 6, 2, 0);
                auto *groupName = new ElidedLabel(text, 1, groupHeader);
                groupName->setStyleSheet(u"color: %1; font-weight: 800; font-size: 12px;"_s.arg(kDarkText.name()));
                groupRow->addWidget(groupName, 1);
                groupRow->addWidget(plainLabel(QString::number(groupSize) + u" konu"_s,
                                               u"color: %1; font-size: 12px; font-weight: 600;"_s.arg(kNeutralColor.name()),
                                               groupHeader));
                rows->insertWidget(at, groupHeader);
                // A header has no marks, so it is not added to m_rows.
                continue;
            }
            auto *row = new TopicIssueRow(m_lessonName, text, content);
            // The click handlers live as long as the row, while text refers into the list of this
            // stage, so they get a copy of the name.
            const QString name = text;
            // The chip still shows the old state when it is clicked, so the handler asks for the
            // opposite. The chip itself changes later, when toggleIssue refreshes the row. The
            // state is read at the moment of the click and not when the row is built.
            connect(row->wrongChip(), &QPushButton::clicked, this, [this, row, name] {
                toggleIssue(name, u"wrong"_s, !row->wrongChip()->isOn());
            });
            connect(row->blankChip(), &QPushButton::clicked, this, [this, row, name] {
                toggleIssue(name, u"blank"_s, !row->blankChip()->isOn());
            });
            m_rows.append(row);
            rows->insertWidget(at, row);
            // Looked up now and not when the stages were planned: the lesson may have marks from
            // earlier, and marks can change between two stages. No entry means an unmarked topic.
            const TopicIssue *issue = m_issues.find(topicStorageKey(m_lessonName, text));
            row->setIssue(issue ? *issue : TopicIssue{text});
        }
        // The next stage is queued only after this one is done, so the rows keep the order of the
        // list.
        if (to < entries.size())
            addTopicRows(generation, content, entries, to);
    });
}

// Gives every existing row the marks stored for its topic, or an unmarked issue if there are none.
// A row whose marks are the same returns at once from setIssue, so one click restyles one row.
void ExamAnalysisPage::refreshRowMarks()
{
    if (m_selectedPill)
        m_selectedPill->setText(labelled(u"Seçili"_s, selectedCountForLesson(m_lessonName)));
    for (TopicIssueRow *row : std::as_const(m_rows)) {
        const TopicIssue *issue = m_issues.find(topicStorageKey(m_lessonName, row->topic()));
        row->setIssue(issue ? *issue : TopicIssue{row->topic()});
    }
}

// Marks of the lesson being left stay in m_issues. They are there again when the user comes back,
// and one save can cover several lessons.
void ExamAnalysisPage::chooseLesson(const QString &lessonName)
{
    if (lessonName == m_lessonName)
        return;
    m_lessonName = lessonName;
    refreshEntry();
}

// Sets or clears one mark of a topic in the chosen lesson. Any kind other than "wrong" is treated
// as blank, so callers have to pass one of the two words.
void ExamAnalysisPage::toggleIssue(const QString &topic, const QString &kind, bool value)
{
    if (m_lessonName.isEmpty())
        return;
    const QString key = topicStorageKey(m_lessonName, topic);
    const TopicIssue current = m_issues.value(key, TopicIssue{topic});
    TopicIssue::Changes changes;
    if (kind == u"wrong"_s)
        changes.wrong = value;
    else
        changes.blank = value;
    const TopicIssue next = current.copyWith(changes);
    // Keeps the rule that m_issues holds only topics with at least one mark. Clearing the last
    // mark removes the key, and the counts and the save button depend on that.
    if (next.wrong || next.blank)
        m_issues.insert(key, next);
    else
        m_issues.remove(key);
    refreshEntry();
}

// Runs as a coroutine: it pauses while the dialog is open, and the page goes on working meanwhile.
// The flag stops a second click from opening another dialog.
QCoro::Task<> ExamAnalysisPage::pickDate()
{
    if (m_picking)
        co_return;
    m_picking = true;
    QPointer<ExamAnalysisPage> self(this);
    const QDate initial(m_analysisDate.year(), m_analysisDate.month(), m_analysisDate.day());
    const QDate first(2024, 1, 1);
    const QDate last(2035, 1, 1);
    // The task gets a name of its own before it is awaited, in the same way as the question in
    // deleteRecord.
    auto picker = DatePickerDialog::pick(this, initial, first, last);
    const std::optional<QDate> picked = co_await picker;
    // The page may have been destroyed while the dialog was open. No member may be touched before
    // this test, not even the flag.
    if (!self)
        co_return;
    m_picking = false;
    // A cancelled dialog changes nothing, and a date that arrives after the page was hidden is
    // dropped. The flag has been cleared by then, so the dialog can be opened again.
    if (!picked || !isVisible())
        co_return;
    m_analysisDate = DateTime::fromParts(picked->year(), picked->month(), picked->day());
    refreshEntry();
}

// Groups the marks by lesson, makes one record of them, puts it before the student's other
// analyses and reports the changed student. Without a counted topic it returns early and leaves
// the marks as they are.
void ExamAnalysisPage::save()
{
    if (m_issues.isEmpty())
        return;
    QList<LessonAnalysis> lessons;
    for (const auto &[key, issue] : m_issues) {
        if (!isCountedTopic(issue))
            continue;
        // The lesson is what stands before the first separator. A topic name may therefore contain
        // the separator, but a lesson name must not.
        const QString lesson = key.left(key.indexOf(u"::"_s));
        // Lessons are listed in the order in which they first turn up. The keys Kimya::A,
        // Fizik::B, Kimya::C give Kimya with A and C, then Fizik with B.
        auto it = std::find_if(lessons.begin(), lessons.end(),
                               [&lesson](const LessonAnalysis &entry) { return entry.lessonName == lesson; });
        if (it == lessons.end())
            lessons.append(LessonAnalysis{lesson, {issue}});
        else
            it->selectedTopics.append(issue);
    }
    if (lessons.isEmpty())
        return;

    // Deleting goes by id, so two analyses must never share one: a second save within the same
    // microsecond (or a clock that stands still) takes the next free number.
    std::int64_t micros = m_clock.now().epochMicros();
    const auto taken = [this](const QString &id) {
        return std::any_of(m_student.examAnalyses.begin(), m_student.examAnalyses.end(),
                           [&id](const ExamAnalysisRecord &record) { return record.id == id; });
    };
    // If the clock says 500 and the ids 500 and 501 are in use, the record gets 502.
    while (taken(QString::number(micros)))
        ++micros;

    ExamAnalysisRecord record;
    record.id = QString::number(micros);
    record.examType = m_student.examType;
    record.field = m_student.selectedField;
    // The date chosen on the page, not the time of saving. The id comes from the clock, so an exam
    // entered days later still has an id of its own moment.
    record.createdAt = m_analysisDate;
    record.lessons = lessons;
    // The new record goes first in the stored list. The order on screen does not depend on this,
    // since refreshResults takes the records as the service sorts them.
    QList<ExamAnalysisRecord> analyses{record};
    analyses.append(m_student.examAnalyses);
    CoachStudent::Changes changes;
    changes.examAnalyses = analyses;
    const CoachStudent changed = m_student.copyWith(changes, m_clock);

    // All members are settled before the callback runs, because it may come back into this page,
    // for example through setStudent, and would otherwise find the old marks and the old student.
    // The new record is set as the open one, so its card shows its details.
    m_issues = {};
    m_expandedRecordId = record.id;
    m_student = changed;
    QPointer<ExamAnalysisPage> self(this);
    if (m_onStudentChanged)
        m_onStudentChanged(changed);
    // The receiver of the callback may have removed this page, and in that case nothing below may
    // touch it.
    if (!self)
        return;
    refreshEntry();
    refreshResults();
    SnackBar::showMessage(this, u"Deneme analizi kaydedildi."_s);
}

// The record is taken by value on purpose: the coroutine keeps its copy while the dialog is open.
// The card it came from may be replaced in that time, and a reference would be left dangling.
QCoro::Task<> ExamAnalysisPage::deleteRecord(ExamAnalysisRecord record)
{
    QPointer<ExamAnalysisPage> self(this);
    // Arguments are built before co_await: GCC 12 cannot keep literal temporaries across it.
    const QString title = u"Deneme analizini sil"_s;
    const QString text = recordTitle(record) + u" deneme analizi kalıcı olarak silinsin mi?"_s;
    const QString confirmText = u"Sil"_s;
    auto question = ChoiceDialog::confirm(this, title, text, confirmText, true);
    const bool confirmed = co_await question;
    // The order matters: isVisible() is a call on the page and may only be made once self is known
    // to be alive.
    if (!self || !confirmed || !isVisible())
        co_return;

    // The student as it is now: other changes may have arrived while the dialog was open. Records
    // without an id are told apart by their whole value, so that one delete removes one of them.
    QList<ExamAnalysisRecord> analyses = m_student.examAnalyses;
    if (record.id.isEmpty()) {
        // The record may be gone from the list by now, in which case the index is -1 and there is
        // nothing to take out.
        const auto index = analyses.indexOf(record);
        if (index >= 0)
            analyses.removeAt(index);
    } else {
        analyses.removeIf([&record](const ExamAnalysisRecord &entry) { return entry.id == record.id; });
    }
    CoachStudent::Changes changes;
    changes.examAnalyses = analyses;
    const CoachStudent changed = m_student.copyWith(changes, m_clock);
    // The open record is forgotten together with its card; another open record stays open.
    if (m_expandedRecordId == record.id)
        m_expandedRecordId.reset();
    // As in save, the page holds the new student before anyone else hears of it, and checks
    // afterwards that it still exists.
    m_student = changed;
    if (m_onStudentChanged)
        m_onStudentChanged(changed);
    if (!self)
        co_return;
    // The entry card does not show saved analyses, so it needs no refresh here.
    refreshResults();
    SnackBar::showMessage(this, u"Deneme analizi silindi."_s);
}

// ---- results card ------------------------------------------------------------------------------

void ExamAnalysisPage::buildResultsCard(QWidget *parent)
{
    // Everything in this card is created once. refreshResults then decides what is visible: the
    // notice alone when there are no analyses, and the toolbar, the panel and the list otherwise.
    m_resultsCard = new PanelCard(u"Analiz Sonuçları"_s, QString(), nullptr, nullptr, parent);
    m_resultsCard->setObjectName(u"resultsCard"_s);
    auto *body = new QWidget(m_resultsCard);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_noRecordsNotice = new NoticeBox(u"Henüz deneme analizi yok."_s, body);
    m_noRecordsNotice->setObjectName(u"noRecordsNotice"_s);
    column->addWidget(m_noRecordsNotice);
    m_toolbar = new AnalysisRangeToolbar(body);
    m_toolbar->onChange = [this](ExamAnalysisRange range) { changeRange(range); };
    column->addWidget(m_toolbar);
    m_repeatedPanel = new RepeatedTopicsPanel(body);
    column->addWidget(m_repeatedPanel);
    m_recordsHost = new QWidget(body);
    m_recordsHost->setObjectName(u"recordList"_s);
    auto *records = new QVBoxLayout(m_recordsHost);
    records->setContentsMargins(0, 0, 0, 0);
    records->setSpacing(10);
    // Uses the same staged build as the topic rows, so both sides of the page draw on one queue of
    // work.
    m_records = std::make_unique<StagedList>(m_build, records, kRecordCardsPerStage);
    column->addWidget(m_recordsHost);
    m_resultsCard->setChild(body);
}

void ExamAnalysisPage::refreshResults()
{
    // The service orders the student's analyses newest first by date, and the report takes its
    // range from that same order, so the cards shown are exactly the analyses the report covers.
    const QList<ExamAnalysisRecord> relevant = ExamRepetitionService::relevantRecords(m_student);
    // For 7 analyses, last5 gives a limit of 5 and the subtitle 5 / 7 kayıt. last10 gives 10,
    // which the next line brings down to the 7 there are. Any other range takes them all.
    const qsizetype limit = m_range == ExamAnalysisRange::last5    ? 5
                            : m_range == ExamAnalysisRange::last10 ? 10
                                                                   : relevant.size();
    const QList<ExamAnalysisRecord> shown = relevant.mid(0, std::min(limit, relevant.size()));
    m_resultsCard->setSubtitle(QString::number(shown.size()) + u" / "_s + QString::number(relevant.size()) +
                               u" kayıt"_s);

    const bool empty = relevant.isEmpty();
    m_noRecordsNotice->setVisible(empty);
    m_toolbar->setVisible(!empty);
    m_repeatedPanel->setVisible(!empty);
    m_recordsHost->setVisible(!empty);
    if (empty) {
        // An empty list of keys removes the cards left over from before.
        m_records->setItems({}, {}, {});
        // Shown again later, the panel starts closed.
        m_repeatedPanel->setOpen(false);
        return;
    }
    m_toolbar->setState(m_range, int(shown.size()), int(relevant.size()));
    // The report gets the full list and the range, not the shortened one, and cuts it down itself.
    m_repeatedPanel->setTopics(ExamRepetitionService::buildReport(relevant, m_range).allTopics());
    // The cards of analyses shown as before stay: opening one makes two cards again, not all.
    QStringList keys;
    QList<bool> open;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Analyses without an id are told apart by their place.
        keys.append(shown.at(i).id.isEmpty() ? u"#"_s + QString::number(i) : shown.at(i).id);
        open.append(m_expandedRecordId == shown.at(i).id);
    }
    // The first function says whether the card under a key was made from the same record in the
    // same open state and can stay; the second makes a card. Both capture copies of the lists,
    // since cards are built in stages and this method has returned by then.
    m_records->setItems(
        keys,
        [this, keys, shown, open](QWidget *, qsizetype i) {
            return m_recordCards.value(keys.at(i)) == std::pair(shown.at(i), open.at(i));
        },
        [this, keys, shown, open](qsizetype i) -> QWidget * {
            const ExamAnalysisRecord &record = shown.at(i);
            // Notes what the card is made from. The comparison above reads this on the next
            // refresh, so the note has to be written whenever a card is made.
            m_recordCards.insert(keys.at(i), {record, open.at(i)});
            const QString id = record.id;
            // The handlers hold their own copies of the id and the record, because they are called
            // long after the lists of this refresh are gone.
            return analysisRecordCard(
                record, open.at(i), [this, id] { toggleRecord(id); }, [this, record] { deleteRecord(record); },
                m_recordsHost);
        });
}

// Only one id is remembered, so opening a card closes the one that was open. A click on the open
// card closes it and leaves none open.
void ExamAnalysisPage::toggleRecord(const QString &id)
{
    if (m_expandedRecordId == id)
        m_expandedRecordId.reset();
    else
        m_expandedRecordId = id;
    refreshResults();
}

// The open card is closed as well, so the page does not remember an open record that the new range
// no longer shows.
void ExamAnalysisPage::changeRange(ExamAnalysisRange range)
{
    m_range = range;
    m_expandedRecordId.reset();
    refreshResults();
}
