/*
 * Exercises the exam analysis page through simulated clicks in a shown window and compares the
 * widgets with the student value that the page hands back. Driver owns the page, records what the
 * page reports in handed and returns it through setStudent, so a save or delete runs the full
 * loop: click, callback, refresh, redrawn cards. Because the page adds widgets in stages, the
 * lookups for rows, cards and visible widgets settle it first. The clock is fixed, which makes ids
 * and dates predictable, and dialogs answer from a script that must be set before the click that
 * opens them. The last tests bypass Driver to check the module factory, the lesson colours and the
 * height of the recurring topics window.
 */
#include "pages/performance/exam_analysis_page.h"
#include "performance/exam_analysis_figures.h"
#include "pages/panel/module_pages.h"
#include "pages/performance/recurring_topics_panel.h"
#include "catalog/topic_presentation_service.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/panel_card.h"
#include "widgets/scroll_surface.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// The saved record's id is this moment's epoch microseconds, and the date button starts with its
// day, so changing the value changes the expected texts below.
const DateTime kNow = DateTime::fromParts(2026, 3, 14, 10, 30);

// Starts from an empty student, so a test adds just the records it needs. Without a field,
// selectedField stays nullopt, which the TYT tests rely on when they check that the saved record
// has no field either.
CoachStudent studentOf(const QString &examType, std::optional<QString> field = std::nullopt)
{
    CoachStudent student = CoachStudent::empty(FixedClock(kNow));
    student.id = u"s1"_s;
    student.name = u"Ayşe"_s;
    student.examType = examType;
    student.examYear = 2026;
    student.selectedField = field;
    return student;
}

// The day falls in February 2026 at noon, before kNow, so a record saved during a test is newer
// than the ones prepared here. The tests list their records newest first, the order in which the
// cards are expected.
ExamAnalysisRecord analysis(const QString &id, int day, const QList<LessonAnalysis> &lessons,
                            const QString &examType = u"TYT"_s, std::optional<QString> field = std::nullopt)
{
    return ExamAnalysisRecord{id, examType, field, DateTime::fromParts(2026, 2, day, 12, 0), lessons};
}

// The flags after the topic are wrong, blank and a third one that adds to none of the four card
// metrics. Both of the first two may be set on one issue.
TopicIssue wrong(const QString &topic) { return TopicIssue{topic, true, false, false}; }
TopicIssue blank(const QString &topic) { return TopicIssue{topic, false, true, false}; }

// The callback captures this, so a Driver has to stay where it was constructed; the tests create
// it as a local and never move it. The page is declared last and is therefore destroyed first,
// while the clock and the handed list still exist.
struct Driver {
    FixedClock clock{kNow};
    QList<CoachStudent> handed;
    bool refreshOnChange = true;
    std::unique_ptr<ExamAnalysisPage> page;

    explicit Driver(const CoachStudent &student, QSize size = QSize(1366, 768))
    {
        // The callback runs inside the click that saves or deletes. It appends to handed before it
        // refreshes the page, so the reported value is on record even if the refresh goes wrong.
        page = std::make_unique<ExamAnalysisPage>(
            student,
            [this](const CoachStudent &changed) {
                handed.append(changed);
                // The panel hands the changed student straight back, as it does after every change.
                if (refreshOnChange)
                    page->setStudent(changed);
            },
            nullptr, clock);
        page->resize(size);
        page->show();
        // Mouse events and isVisible checks need a window that is really shown. QVERIFY returns
        // from the constructor on failure, not from the test that called it.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        settle();
    }

    // Finds hidden widgets too and returns null when the name does not exist. Use visible() when
    // the check is about what the user can see.
    template <class T> T *get(const QString &name) const { return page->findChild<T *>(name); }
    QPushButton *saveButton() const { return get<QPushButton>(u"saveButton"_s); }

    // Widgets a rebuild adds are made in stages and shown once control returns to the event loop.
    void settle() const
    {
        // The stages come first because they create the widgets; the event pass after them then
        // lets pending show and layout events take effect. In the other order the newly made
        // widgets could still count as hidden.
        StagedBuild::finishAll(page.get());
        QCoreApplication::processEvents();
    }
    // Matches the full topic name held in the property, not the text drawn in the row, which may
    // be a shortened display name. Returns null when the topic is not among the visible rows, for
    // example while another lesson is chosen.
    QWidget *row(const QString &topic) const
    {
        settle();
        for (QWidget *row : page->findChildren<QWidget *>(u"topicRow"_s))
            if (row->isVisible() && row->property("topic").toString() == topic)
                return row;
        return nullptr;
    }
    void click(QWidget *widget) const
    {
        // On a null widget this records the failure and leaves the helper before the mouse event
        // would dereference it.
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Presses the chip as a user would, so it toggles: marking the same topic twice with the same
    // chip takes the mark away again. The row is looked up anew for every press rather than kept
    // from an earlier one.
    void mark(const QString &topic, const char *chip) const
    {
        QWidget *r = row(topic);
        QVERIFY2(r, qPrintable(topic));
        click(r->findChild<QPushButton *>(QString::fromLatin1(chip)));
    }
    void chooseLesson(const QString &lesson) const
    {
        auto *combo = get<QComboBox>(u"lessonField"_s);
        const int index = combo->findText(lesson);
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        // Qt sends activated for user choices and not for setCurrentIndex, so the signal is
        // emitted by hand to make this look like a pick from the list.
        emit combo->activated(index);
    }
    QList<QWidget *> cards() const
    {
        settle();
        QList<QWidget *> out;
        // The search begins at the record list and skips hidden cards, so the count agrees with
        // what is on the screen.
        for (QWidget *card : get<QWidget>(u"recordList"_s)->findChildren<QWidget *>(u"recordCard"_s))
            if (card->isVisible())
                out.append(card);
        // findChildren follows the order of the object tree, which need not be the order on
        // screen. Sorting by the vertical position makes cardIds read from top to bottom.
        std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        return out;
    }
    // Returns null when no visible card has the id. Callers ask again after each click instead of
    // keeping a pointer, since a save, delete or range change may redraw the list.
    QWidget *card(const QString &id) const
    {
        for (QWidget *card : cards())
            if (card->property("recordId").toString() == id)
                return card;
        return nullptr;
    }
    QStringList cardIds() const
    {
        QStringList ids;
        for (QWidget *card : cards())
            ids.append(card->property("recordId").toString());
        return ids;
    }
    // A name may belong to either label class, so both are tried. If neither is found, the
    // returned placeholder carries the name, and the comparison fails with a readable message
    // instead of a crash on null.
    QString text(QWidget *scope, const QString &name) const
    {
        if (auto *label = scope->findChild<QLabel *>(name))
            return label->text();
        if (auto *label = scope->findChild<ElidedLabel *>(name))
            return label->text();
        return u"<missing %1>"_s.arg(name);
    }
    // Several widgets can share a name, some of them hidden, so the first visible one is taken.
    // Null means that nothing with this name is showing, which is how the tests check that a
    // notice is absent.
    QWidget *visible(const QString &name) const
    {
        settle();
        for (QWidget *widget : page->findChildren<QWidget *>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
};

// Empty both when the page has no snack bar and when the bar is hidden, so a comparison with a
// message also proves that the bar is showing.
QString snackText(QWidget *page)
{
    SnackBar *bar = SnackBar::of(page);
    return bar && bar->isVisible() ? bar->text() : QString();
}

} // namespace

// Qt Test runs each private slot as a test, except the reserved names and the slots ending in
// _data, which fill the table for the slot of the same name.
class ExamAnalysisPageTest : public QObject {
    Q_OBJECT

private slots:
    // The cast holds because QTEST_MAIN creates a QApplication in a widgets test. The theme is
    // applied once, before the first page is built.
    void initTestCase() { applyAppTheme(*static_cast<QApplication *>(QCoreApplication::instance()), buildAppTheme()); }
    // Runs after every test function and after every table row. The dialog scripts are static, so
    // leftover answers would reach the next test, and the delete test expects exactly one asked
    // title in each row.
    void cleanup()
    {
        ChoiceDialog::resetScript();
        DatePickerDialog::resetScript();
    }

    void startsWithTheFirstLessonAndNothingMarked()
    {
        const CoachStudent student = studentOf(u"TYT"_s);
        Driver d(student);
        QCOMPARE(d.page->lessonName(), u"Türkçe"_s);
        QCOMPARE(d.get<QComboBox>(u"lessonField"_s)->currentText(), u"Türkçe"_s);
        QCOMPARE(d.saveButton()->text(), u"Kaydet (0)"_s);
        QVERIFY(!d.saveButton()->isEnabled());
        QCOMPARE(d.get<QPushButton>(u"dateButton"_s)->text(), u"14.03.2026"_s);
        const QStringList topics = student.topicsForLesson(u"Türkçe"_s);
        // The topic pill counts the topics the lesson offers, while the pill beside it counts the
        // marked ones.
        QCOMPARE(d.get<QLabel>(u"topicPill"_s)->text(), u"Konu "_s + QString::number(topics.size()));
        QCOMPARE(d.get<QLabel>(u"selectedPill"_s)->text(), u"Seçili 0"_s);
        QVERIFY(d.visible(u"noRecordsNotice"_s));
        QVERIFY(!d.visible(u"rangeToolbar"_s));
        // The two numbers are the records shown in the current range and the records relevant to
        // the student. With no records both are 0.
        QCOMPARE(d.get<PanelCard>(u"resultsCard"_s)->subtitle(), u"0 / 0 kayıt"_s);
    }

    // Wrong and blank are flags on a single entry, so one topic can add to both counts: here
    // topics 1, wrong 1 and blank 1. Marks must therefore not be added up to get the number of
    // topics. For the colour bar, wrong takes precedence over blank.
    void bothMarksOnOneTopicMakeOneEntryDrawnAsWrong()
    {
        const CoachStudent student = studentOf(u"TYT"_s);
        const QString topic = student.topicsForLesson(u"Türkçe"_s).at(0);
        Driver d(student);
        d.mark(topic, "wrongChip");
        d.mark(topic, "blankChip");
        QCOMPARE(d.page->selectedTopicCount(), 1);
        QCOMPARE(d.saveButton()->text(), u"Kaydet (1)"_s);
        QWidget *row = d.row(topic);
        QCOMPARE(row->findChild<QFrame *>(u"topicBar"_s)->property("barColor").toString(), u"#d64545"_s);
        QVERIFY(row->findChild<QPushButton *>(u"wrongChip"_s)->property("on").toBool());
        QVERIFY(row->findChild<QPushButton *>(u"blankChip"_s)->property("on").toBool());

        d.click(d.saveButton());
        QCOMPARE(d.handed.size(), 1);
        const ExamAnalysisRecord saved = d.handed.last().examAnalyses.first();
        QCOMPARE(recordTopicCount(saved), 1);
        QCOMPARE(recordWrongCount(saved), 1);
        QCOMPARE(recordBlankCount(saved), 1);
        QCOMPARE(recordLessonCount(saved), 1);
        QWidget *card = d.card(saved.id);
        QVERIFY(card);
        QCOMPARE(d.text(card, u"metricTopics"_s), u"Konu 1"_s);
        QCOMPARE(d.text(card, u"metricWrong"_s), u"Yanlış 1"_s);
        QCOMPARE(d.text(card, u"metricBlank"_s), u"Boş 1"_s);
    }

    // Entries keep the order in which they were marked, and a topic without marks leaves the list.
    // Topic 0 is marked, then topic 1, then topic 0 is cleared and marked again, so the saved
    // order is topic 1, topic 0.
    void clearingBothMarksRemovesTheTopicAndMarkingAgainPutsItLast()
    {
        const CoachStudent student = studentOf(u"TYT"_s);
        const QStringList topics = student.topicsForLesson(u"Türkçe"_s);
        Driver d(student);
        d.mark(topics.at(0), "wrongChip");
        d.mark(topics.at(1), "blankChip");
        QCOMPARE(d.get<QLabel>(u"selectedPill"_s)->text(), u"Seçili 2"_s);
        // The second press on the same chip switches it off. As the topic had no blank mark,
        // nothing remains and its bar returns to the neutral colour.
        d.mark(topics.at(0), "wrongChip");
        QCOMPARE(d.page->selectedTopicCount(), 1);
        QCOMPARE(d.get<QLabel>(u"selectedPill"_s)->text(), u"Seçili 1"_s);
        QCOMPARE(d.saveButton()->text(), u"Kaydet (1)"_s);
        QCOMPARE(d.row(topics.at(0))->findChild<QFrame *>(u"topicBar"_s)->property("barColor").toString(), u"#e2e8f0"_s);
        d.mark(topics.at(0), "blankChip");
        d.click(d.saveButton());
        const LessonAnalysis lesson = d.handed.last().examAnalyses.first().lessons.first();
        QCOMPARE(lesson.selectedTopics, (QList<TopicIssue>{blank(topics.at(1)), blank(topics.at(0))}));
    }

    void marksOfSeveralLessonsAreSavedTogetherAsOneRecord()
    {
        CoachStudent student = studentOf(u"TYT"_s);
        // An older record is already there, so the test can show that saving puts the new one in
        // front and keeps the rest.
        student.examAnalyses = {analysis(u"old"_s, 1, {LessonAnalysis{u"Türkçe"_s, {wrong(u"X"_s)}}})};
        const QString math = student.topicsForLesson(u"Matematik"_s).at(2);
        const QString turkish = student.topicsForLesson(u"Türkçe"_s).at(0);
        Driver d(student);
        d.chooseLesson(u"Matematik"_s);
        d.mark(math, "wrongChip");
        d.chooseLesson(u"Türkçe"_s);
        // This pill counts the current lesson alone, although the mark in Matematik is still held.
        // The save button counts across lessons, hence 2 after the next mark.
        QCOMPARE(d.get<QLabel>(u"selectedPill"_s)->text(), u"Seçili 0"_s);
        d.mark(turkish, "blankChip");
        QCOMPARE(d.saveButton()->text(), u"Kaydet (2)"_s);
        d.click(d.saveButton());

        QCOMPARE(d.handed.size(), 1);
        const CoachStudent &changed = d.handed.first();
        QCOMPARE(changed.examAnalyses.size(), 2);
        QCOMPARE(changed.examAnalyses.at(1).id, u"old"_s);
        const ExamAnalysisRecord &record = changed.examAnalyses.first();
        QCOMPARE(record.id, QString::number(kNow.epochMicros()));
        QCOMPARE(record.examType, u"TYT"_s);
        QVERIFY(!record.field.has_value());
        QCOMPARE(record.createdAt, kNow);
        // The lessons come in the order in which they were first marked: Matematik precedes
        // Türkçe, even though Türkçe is the lesson the page starts with.
        QCOMPARE(record.lessons, (QList<LessonAnalysis>{LessonAnalysis{u"Matematik"_s, {wrong(math)}},
                                                        LessonAnalysis{u"Türkçe"_s, {blank(turkish)}}}));
        QCOMPARE(snackText(d.page.get()), u"Deneme analizi kaydedildi."_s);
        // The marks are gone, the lesson stays, and the new analysis is the first card, open.
        QCOMPARE(d.page->selectedTopicCount(), 0);
        QVERIFY(!d.saveButton()->isEnabled());
        QCOMPARE(d.page->lessonName(), u"Türkçe"_s);
        QCOMPARE(d.cardIds(), (QStringList{record.id, u"old"_s}));
        QCOMPARE(d.page->expandedRecordId(), record.id);
        QVERIFY(d.cards().first()->findChild<QWidget *>(u"recordDetail"_s));
        QCOMPARE(d.get<PanelCard>(u"resultsCard"_s)->subtitle(), u"2 / 2 kayıt"_s);
    }

    // For a combined exam the lesson names carry their exam as a prefix, and the record has to
    // store them that way. Without it, a lesson taught in both parts could not be told apart. The
    // card title shows the exam type and date and leaves out the field, which the record still
    // holds.
    void aCombinedStudentsRecordKeepsThePrefixedLessonNames()
    {
        const CoachStudent student = studentOf(u"TYT + AYT"_s, u"Sayısal"_s);
        const QString topic = student.topicsForLesson(u"AYT Matematik"_s).at(0);
        Driver d(student);
        d.chooseLesson(u"AYT Matematik"_s);
        d.mark(topic, "wrongChip");
        d.click(d.saveButton());
        const ExamAnalysisRecord record = d.handed.last().examAnalyses.first();
        QCOMPARE(record.examType, u"TYT + AYT"_s);
        QCOMPARE(record.field, std::optional<QString>(u"Sayısal"_s));
        QCOMPARE(record.lessons.first().lessonName, u"AYT Matematik"_s);
        QCOMPARE(d.cardIds(), QStringList{record.id});
        QCOMPARE(d.text(d.cards().first(), u"recordTitle"_s), u"TYT + AYT · 14.03.2026"_s);
    }

    // An id taken from the clock alone would be equal for both saves, because the clock stands
    // still. The card lookup goes by id, so equal ids would make the two cards indistinguishable,
    // and the deletion below checks that just the chosen one goes.
    void twoSavesWithAStandingClockGetDifferentIds()
    {
        const CoachStudent student = studentOf(u"TYT"_s);
        const QString topic = student.topicsForLesson(u"Türkçe"_s).at(0);
        Driver d(student);
        d.mark(topic, "wrongChip");
        d.click(d.saveButton());
        d.mark(topic, "wrongChip");
        d.click(d.saveButton());
        const QList<ExamAnalysisRecord> records = d.handed.last().examAnalyses;
        QCOMPARE(records.size(), 2);
        QVERIFY(records.at(0).id != records.at(1).id);
        // Deleting one of them leaves the other.
        ChoiceDialog::scriptAnswers({1});
        d.click(d.card(records.at(1).id)->findChild<QToolButton *>(u"deleteButton"_s));
        QCOMPARE(d.handed.last().examAnalyses, QList<ExamAnalysisRecord>{records.at(0)});
    }

    // The answer is the index of the pressed button: 1 for Sil, 0 for Vazgeç, and nullopt for a
    // dialog closed without a choice. Both of the latter must leave the student untouched.
    void deleteAsksAndRemovesOnlyWhenConfirmed_data()
    {
        QTest::addColumn<QList<std::optional<int>>>("answers");
        QTest::addColumn<bool>("removed");
        QTest::newRow("choosing Sil removes the analysis") << QList<std::optional<int>>{1} << true;
        QTest::newRow("choosing Vazgeç keeps it") << QList<std::optional<int>>{0} << false;
        QTest::newRow("dismissing the dialog keeps it") << QList<std::optional<int>>{std::nullopt} << false;
    }
    void deleteAsksAndRemovesOnlyWhenConfirmed()
    {
        QFETCH(QList<std::optional<int>>, answers);
        QFETCH(bool, removed);
        CoachStudent student = studentOf(u"AYT"_s, u"Sayısal"_s);
        student.examAnalyses = {
            analysis(u"a"_s, 5, {LessonAnalysis{u"Fizik"_s, {wrong(u"Vektörler"_s)}}}, u"AYT"_s, u"Sayısal"_s),
            analysis(u"b"_s, 3, {LessonAnalysis{u"Fizik"_s, {wrong(u"Vektörler"_s)}}}, u"AYT"_s, u"Sayısal"_s)};
        Driver d(student);
        // Card a is opened first so that the last check can tell whether deleting b, or declining
        // to, disturbs the open card.
        d.click(d.card(u"a"_s)->findChild<QWidget *>(u"recordHead"_s));
        QCOMPARE(d.page->expandedRecordId(), u"a"_s);

        ChoiceDialog::scriptAnswers(answers);
        d.click(d.card(u"b"_s)->findChild<QToolButton *>(u"deleteButton"_s));
        QCOMPARE(ChoiceDialog::askedTitles(), QStringList{u"Deneme analizini sil"_s});
        // The question names the record by exam, field and date. Record b was made with day 3, so
        // this also proves that the pressed card was asked about, not the open one.
        QCOMPARE(ChoiceDialog::askedTexts(),
                 QStringList{u"AYT Sayısal · 03.02.2026 deneme analizi kalıcı olarak silinsin mi?"_s});
        if (removed) {
            QCOMPARE(d.handed.size(), 1);
            QCOMPARE(d.handed.first().examAnalyses, QList<ExamAnalysisRecord>{student.examAnalyses.first()});
            QCOMPARE(snackText(d.page.get()), u"Deneme analizi silindi."_s);
            QCOMPARE(d.cardIds(), QStringList{u"a"_s});
        } else {
            // A refusal must not reach the callback at all, not even with an unchanged student,
            // because the callback stands for a change.
            QVERIFY(d.handed.isEmpty());
            QCOMPARE(d.cardIds(), (QStringList{u"a"_s, u"b"_s}));
        }
        // Deleting a closed card leaves the open one open.
        QCOMPARE(d.page->expandedRecordId(), u"a"_s);
    }

    // The expanded id has to be cleared together with its record; otherwise the page would go on
    // naming a card that no longer exists. As this was the last record, the notice for an empty
    // list returns as well.
    void deletingTheOpenCardClosesIt()
    {
        CoachStudent student = studentOf(u"TYT"_s);
        student.examAnalyses = {analysis(u"a"_s, 5, {LessonAnalysis{u"Türkçe"_s, {wrong(u"X"_s)}}})};
        Driver d(student);
        d.click(d.card(u"a"_s)->findChild<QWidget *>(u"recordHead"_s));
        ChoiceDialog::scriptAnswers({1});
        d.click(d.card(u"a"_s)->findChild<QToolButton *>(u"deleteButton"_s));
        QVERIFY(!d.page->expandedRecordId().has_value());
        QVERIFY(d.visible(u"noRecordsNotice"_s));
        QCOMPARE(d.get<PanelCard>(u"resultsCard"_s)->subtitle(), u"0 / 0 kayıt"_s);
    }

    // Opening b closes a, because the page holds a single expanded id. Pressing the head of the
    // open card again clears that id, so having no card open is a valid state.
    void headClicksOpenOneCardAtATime()
    {
        CoachStudent student = studentOf(u"TYT"_s);
        student.examAnalyses = {analysis(u"a"_s, 5, {LessonAnalysis{u"Türkçe"_s, {wrong(u"X"_s)}}}),
                                analysis(u"b"_s, 4, {LessonAnalysis{u"Türkçe"_s, {blank(u"Y"_s)}}})};
        Driver d(student);
        d.click(d.card(u"a"_s)->findChild<QWidget *>(u"recordHead"_s));
        d.click(d.card(u"b"_s)->findChild<QWidget *>(u"recordHead"_s));
        QCOMPARE(d.page->expandedRecordId(), u"b"_s);
        QVERIFY(!d.card(u"a"_s)->property("expanded").toBool());
        QVERIFY(d.card(u"b"_s)->property("expanded").toBool());
        d.click(d.card(u"b"_s)->findChild<QWidget *>(u"recordHead"_s));
        QVERIFY(!d.page->expandedRecordId().has_value());
    }

    // The issue has neither the wrong nor the blank flag, so its lesson counts no more than its
    // topic does. The record still gets a card, and opening it shows a notice in place of an empty
    // detail.
    void aRecordWithOnlyStruggledTopicsCountsNothing()
    {
        CoachStudent student = studentOf(u"TYT"_s);
        student.examAnalyses = {
            analysis(u"a"_s, 5, {LessonAnalysis{u"Türkçe"_s, {TopicIssue{u"Paragraf"_s, false, false, true}}}})};
        Driver d(student);
        QWidget *card = d.card(u"a"_s);
        QCOMPARE(d.text(card, u"metricLessons"_s), u"Ders 0"_s);
        QCOMPARE(d.text(card, u"metricTopics"_s), u"Konu 0"_s);
        QCOMPARE(d.text(card, u"metricWrong"_s), u"Yanlış 0"_s);
        QCOMPARE(d.text(card, u"metricBlank"_s), u"Boş 0"_s);
        d.click(card->findChild<QWidget *>(u"recordHead"_s));
        QVERIFY(d.visible(u"emptyRecordNotice"_s));
    }

    void theRangeLimitsTheCardsAndClosesTheOpenOne()
    {
        CoachStudent student = studentOf(u"TYT"_s);
        // Gives r0 day 20 and so on down to r5 with day 15, newest first. Six records are one more
        // than the range of five can show.
        for (int i = 0; i < 6; ++i)
            student.examAnalyses.append(
                analysis(u"r%1"_s.arg(i), 20 - i, {LessonAnalysis{u"Türkçe"_s, {wrong(u"Paragraf"_s)}}}));
        // Another exam's analysis is not relevant.
        student.examAnalyses.append(analysis(u"lgs"_s, 1, {LessonAnalysis{u"Türkçe"_s, {wrong(u"Paragraf"_s)}}}, u"LGS"_s));
        Driver d(student);
        QCOMPARE(d.cards().size(), 6);
        QCOMPARE(d.text(d.page.get(), u"rangeCount"_s), u"6 / 6 kayıt"_s);
        QVERIFY(d.get<QPushButton>(u"rangeAll"_s)->isChecked());
        // r1 lies within the newest five, so its card stays in the list after the range changes.
        // That it is closed then comes from the range change and not from the card disappearing.
        d.click(d.card(u"r1"_s)->findChild<QWidget *>(u"recordHead"_s));

        d.click(d.get<QPushButton>(u"rangeLast5"_s));
        QCOMPARE(d.page->range(), ExamAnalysisRange::last5);
        QCOMPARE(d.cardIds(), (QStringList{u"r0"_s, u"r1"_s, u"r2"_s, u"r3"_s, u"r4"_s}));
        QCOMPARE(d.text(d.page.get(), u"rangeCount"_s), u"5 / 6 kayıt"_s);
        QCOMPARE(d.get<PanelCard>(u"resultsCard"_s)->subtitle(), u"5 / 6 kayıt"_s);
        QVERIFY(!d.page->expandedRecordId().has_value());

        // A new analysis goes first and pushes the oldest of the five out.
        d.mark(student.topicsForLesson(u"Türkçe"_s).at(0), "wrongChip");
        // The five shown are now the new record and r0 to r3. With r4 and r5 outside the range,
        // the count reads 5 of 7.
        d.click(d.saveButton());
        QCOMPARE(d.cards().size(), 5);
        QCOMPARE(d.cardIds().last(), u"r3"_s);
        QCOMPARE(d.text(d.page.get(), u"rangeCount"_s), u"5 / 7 kayıt"_s);
        QCOMPARE(d.page->range(), ExamAnalysisRange::last5);
    }

    // A topic recurs when it is marked in more than one record. Mol occurs in a, b and d, Gazlar
    // in b and d, and Vektörler in a and c, which makes three topics in two lessons.
    void theRepeatedTopicsPanelOpensAndStaysOpen()
    {
        CoachStudent student = studentOf(u"AYT"_s, u"Sayısal"_s);
        const auto rec = [](const QString &id, int day, const QList<LessonAnalysis> &lessons) {
            return analysis(id, day, lessons, u"AYT"_s, u"Sayısal"_s);
        };
        student.examAnalyses = {
            rec(u"a"_s, 9, {LessonAnalysis{u"Kimya"_s, {wrong(u"Mol"_s)}}, LessonAnalysis{u"Fizik"_s, {blank(u"Vektörler"_s)}}}),
            rec(u"b"_s, 8, {LessonAnalysis{u"Kimya"_s, {wrong(u"Mol"_s), TopicIssue{u"Gazlar"_s, true, true, false}}}}),
            rec(u"c"_s, 7, {LessonAnalysis{u"Fizik"_s, {blank(u"Vektörler"_s)}}}),
            rec(u"d"_s, 6, {LessonAnalysis{u"Kimya"_s, {wrong(u"Mol"_s), wrong(u"Gazlar"_s)}}}),
        };
        Driver d(student);
        QCOMPARE(d.text(d.page.get(), u"repeatedLessonBadge"_s), u"2 ders"_s);
        QCOMPARE(d.text(d.page.get(), u"repeatedTopicBadge"_s), u"3 konu"_s);
        QVERIFY(!d.visible(u"repeatedWindow"_s));
        d.click(d.get<QWidget>(u"repeatedHead"_s));
        QVERIFY(d.visible(u"repeatedWindow"_s));

        // Kimya's topics stay together even though Fizik's topic stands between them in the report.
        QStringList groups;
        for (QWidget *group : d.visible(u"repeatedWindow"_s)->findChildren<QWidget *>(u"repeatedLessonGroup"_s))
            if (group->isVisible())
                groups.append(group->property("lesson").toString());
        QCOMPARE(groups, (QStringList{u"Kimya"_s, u"Fizik"_s}));
        QCOMPARE(d.visible(u"repeatedWindow"_s)->height(), repeatedTopicsWindowHeight(3, 2));

        // Keyed by topic, so the check does not depend on the order of the rows. The parts are the
        // repeat count followed by the pieces of the marks text.
        QHash<QString, QStringList> lines;
        for (QWidget *row : d.page->findChildren<QWidget *>(u"repeatedTopicRow"_s)) {
            if (!row->isVisible())
                continue;
            QStringList parts{row->findChild<QLabel *>(u"repeatCount"_s)->text()};
            for (QLabel *piece : row->findChild<QWidget *>(u"repeatedMarks"_s)->findChildren<QLabel *>())
                parts.append(piece->text());
            lines.insert(row->property("topic").toString(), parts);
        }
        QCOMPARE(lines.value(u"Mol"_s), (QStringList{u"3 kez"_s, u"Yanlış"_s}));
        // Repeats count records, not marks: Gazlar has two wrong marks and one blank mark but
        // occurs in two records. The numbers appear when both kinds are present; with one kind, as
        // for Mol, the bare word is enough.
        QCOMPARE(lines.value(u"Gazlar"_s), (QStringList{u"2 kez"_s, u"2 yanlış"_s, u"  ·  "_s, u"1 boş"_s}));
        QCOMPARE(lines.value(u"Vektörler"_s), (QStringList{u"2 kez"_s, u"Boş"_s}));

        // A range change leaves the panel open; with no recurring topic it shows its notice.
        d.click(d.get<QPushButton>(u"rangeLast5"_s));
        QVERIFY(d.visible(u"repeatedWindow"_s));
        // With one record left, Mol occurs once and no longer recurs. The panel stays open and
        // shows its notice instead of the list.
        student.examAnalyses = {rec(u"a"_s, 9, {LessonAnalysis{u"Kimya"_s, {wrong(u"Mol"_s)}}})};
        d.page->setStudent(student);
        QCOMPARE(d.text(d.page.get(), u"repeatedLessonBadge"_s), u"0 ders"_s);
        QCOMPARE(d.text(d.page.get(), u"repeatedTopicBadge"_s), u"0 konu"_s);
        QVERIFY(d.visible(u"repeatedEmptyNotice"_s));
        QVERIFY(!d.visible(u"repeatedWindow"_s));
        d.click(d.get<QWidget>(u"repeatedHead"_s));
        QVERIFY(!d.visible(u"repeatedEmptyNotice"_s));
    }

    void aNewValueOfTheStudentKeepsThePageState()
    {
        CoachStudent student = studentOf(u"AYT"_s, u"Sayısal"_s);
        student.examAnalyses = {analysis(u"a"_s, 5, {LessonAnalysis{u"Fizik"_s, {wrong(u"Vektörler"_s)}}}, u"AYT"_s,
                                         u"Sayısal"_s)};
        Driver d(student);
        d.chooseLesson(u"Kimya"_s);
        const QString topic = student.topicsForLesson(u"Kimya"_s).at(1);
        d.mark(topic, "wrongChip");
        d.click(d.card(u"a"_s)->findChild<QWidget *>(u"recordHead"_s));
        d.click(d.get<QPushButton>(u"rangeLast10"_s));
        // Changing the range closed the card opened above, so it has to be opened again before the
        // refresh can be shown to keep it.
        d.click(d.card(u"a"_s)->findChild<QWidget *>(u"recordHead"_s));

        CoachStudent::Changes changes;
        changes.name = u"Ayşe Yıldız"_s;
        // Just the name differs, so everything the page holds itself must survive: lesson, marks,
        // open card and range. A refresh that reset them would throw away unsaved marks.
        d.page->setStudent(student.copyWith(changes));
        QCOMPARE(d.page->lessonName(), u"Kimya"_s);
        QCOMPARE(d.page->selectedTopicCount(), 1);
        QVERIFY(d.row(topic)->findChild<QPushButton *>(u"wrongChip"_s)->property("on").toBool());
        QCOMPARE(d.page->expandedRecordId(), u"a"_s);
        QCOMPARE(d.page->range(), ExamAnalysisRange::last10);

        // A lesson the student no longer has gives way to the first one; the marks stay.
        CoachStudent::Changes toTyt;
        toTyt.examType = u"TYT"_s;
        toTyt.clearSelectedField = true;
        // Kimya is not a TYT lesson, so the page has to fall back, yet the mark made there still
        // counts in the save button.
        d.page->setStudent(student.copyWith(toTyt));
        QCOMPARE(d.page->lessonName(), u"Türkçe"_s);
        QCOMPARE(d.saveButton()->text(), u"Kaydet (1)"_s);
    }

    void theDatePickerSetsTheDay()
    {
        const CoachStudent student = studentOf(u"TYT"_s);
        Driver d(student);
        // One answer is used up per opened picker: the first press chooses a day, the second
        // closes the picker without a choice.
        DatePickerDialog::scriptAnswers({QDate(2026, 2, 27), std::nullopt});
        d.click(d.get<QPushButton>(u"dateButton"_s));
        // The chosen day replaces the whole moment, including the 10:30 of the clock. The saved
        // record below takes this value as its creation time.
        QCOMPARE(d.page->analysisDate(), DateTime::fromParts(2026, 2, 27));
        QCOMPARE(d.get<QPushButton>(u"dateButton"_s)->text(), u"27.02.2026"_s);
        // A closed picker changes nothing.
        d.click(d.get<QPushButton>(u"dateButton"_s));
        QCOMPARE(d.page->analysisDate(), DateTime::fromParts(2026, 2, 27));
        const QString topic = student.topicsForLesson(u"Türkçe"_s).at(0);
        d.mark(topic, "wrongChip");
        d.click(d.saveButton());
        QCOMPARE(d.handed.last().examAnalyses.first().createdAt, DateTime::fromParts(2026, 2, 27));
    }

    void aWheelOverTheTopicListMovesOnlyTheList()
    {
        // The low window makes the page taller than its surface, so that the surface could scroll
        // as well. If it had no room to move, the last check would pass for the wrong reason.
        Driver d(studentOf(u"TYT"_s), QSize(1366, 600));
        auto *list = d.get<QScrollArea>(u"topicWindow"_s);
        auto *surface = d.get<QScrollArea>(u"scrollSurface"_s);
        QVERIFY(list && surface);
        QCOMPARE(list->height(), 535);
        QTRY_VERIFY(surface->verticalScrollBar()->maximum() > 0);
        const QPoint at = list->viewport()->rect().center();
        // An angle delta of -120 is one notch of a common wheel, turned downwards. Qt passes a
        // wheel event on to the parent widget when it is not accepted, which is how the surface
        // could move too.
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        QVERIFY(list->verticalScrollBar()->value() > 0);
        QCOMPARE(surface->verticalScrollBar()->value(), 0);
    }

    void groupedLessonsShowTheirSubjectsWithShortNames()
    {
        const CoachStudent student = studentOf(u"TYT"_s);
        Driver d(student);
        d.chooseLesson(u"Sosyal Bilimler"_s);
        QVERIFY(d.visible(u"topicGroupHeader"_s));
        // Rows are found by the full topic name even when the label shows a shorter one, so what
        // is saved does not depend on the display text.
        const QString first = student.topicsForLesson(u"Sosyal Bilimler"_s).at(0);
        QWidget *row = d.row(first);
        QVERIFY(row);
        QCOMPARE(row->findChild<ElidedLabel *>(u"topicName"_s)->text(),
                 TopicPresentationService::displayName(u"Sosyal Bilimler"_s, first));
    }

    // Follows the route the panel uses: create builds the page, refresh passes new inputs to the
    // same widget. The mark made before the refresh must survive, and the save after it must start
    // from the new student, or the changed note would be lost.
    void thePanelBuildsThePageAndRefreshesItInPlace()
    {
        const CoachStudent student = studentOf(u"TYT"_s);
        QList<CoachStudent> handed;
        ModulePageCallbacks callbacks;
        callbacks.onStudentChanged = [&handed](const CoachStudent &changed) { handed.append(changed); };
        ModulePageInputs inputs;
        inputs.student = student;
        const ModulePageFactory factory = modulePageFactory(CoachModule::examAnalysis);
        // Created without a parent, so the unique_ptr is the sole owner. The handed list is
        // declared earlier and outlives the page whose callback refers to it.
        std::unique_ptr<QWidget> widget(factory.create(inputs, callbacks, nullptr));
        auto *page = qobject_cast<ExamAnalysisPage *>(widget.get());
        QVERIFY(page);
        page->toggleIssue(student.topicsForLesson(u"Türkçe"_s).at(0), u"wrong"_s, true);
        CoachStudent::Changes changes;
        changes.note = u"Yeni not"_s;
        inputs.student = student.copyWith(changes);
        factory.refresh(page, inputs);
        QCOMPARE(page->selectedTopicCount(), 1);
        page->findChild<QPushButton *>(u"saveButton"_s)->click();
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().note, u"Yeni not"_s);
    }

    // The sums in the row names are the letters' character codes added up: Kimya is 75 + 105 + 109
    // + 121 + 97 = 507. Türkçe gives 889 and the prefix with its space adds 289, so the prefixed
    // name can get another colour. Different names may share one, as Matematik and Türkçe do.
    void lessonColoursFollowTheName_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("colour");
        QTest::newRow("Matematik sums to 925") << u"Matematik"_s << u"#16876c"_s;
        QTest::newRow("Kimya sums to 507") << u"Kimya"_s << u"#7455c3"_s;
        QTest::newRow("Fizik sums to 509") << u"Fizik"_s << u"#db2777"_s;
        QTest::newRow("the TYT prefix makes another name") << u"TYT Türkçe"_s << u"#d97706"_s;
        QTest::newRow("Türkçe without prefix") << u"Türkçe"_s << u"#16876c"_s;
    }
    void lessonColoursFollowTheName()
    {
        QFETCH(QString, lesson);
        QFETCH(QString, colour);
        QCOMPARE(repeatLessonColor(lesson).name(), colour);
    }

    // The height grows with topics and lesson groups but stays between 160 and 440. The middle row
    // lies inside these limits and so checks the calculation itself, while the other two check the
    // limits.
    void theWindowHeightIsClamped_data()
    {
        QTest::addColumn<int>("topics");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("height");
        QTest::newRow("one topic is raised to the floor") << 1 << 1 << 160;
        QTest::newRow("four topics in two lessons") << 4 << 2 << 404;
        QTest::newRow("six topics in two lessons stop at the ceiling") << 6 << 2 << 440;
    }
    void theWindowHeightIsClamped()
    {
        QFETCH(int, topics);
        QFETCH(int, groups);
        QFETCH(int, height);
        QCOMPARE(repeatedTopicsWindowHeight(topics, groups), height);
    }

    void screenshot()
    {
        const QByteArray dir = qgetenv("VESTREL_SCREENSHOT_DIR");
        // Writes pictures for a person to look at and compares nothing, so it is skipped unless a
        // target folder is given.
        if (dir.isEmpty())
            QSKIP("set VESTREL_SCREENSHOT_DIR to write the page's pictures");
        CoachStudent student = studentOf(u"AYT"_s, u"Sayısal"_s);
        student.examAnalyses = {
            analysis(u"a"_s, 9, {LessonAnalysis{u"Kimya"_s, {wrong(u"Mol Kavramı"_s), TopicIssue{u"Gazlar"_s, true, true, false}}}},
                     u"AYT"_s, u"Sayısal"_s),
            analysis(u"b"_s, 8, {LessonAnalysis{u"Kimya"_s, {wrong(u"Mol Kavramı"_s), wrong(u"Gazlar"_s)}}}, u"AYT"_s,
                     u"Sayısal"_s),
            analysis(u"c"_s, 7, {LessonAnalysis{u"Fizik"_s, {blank(u"Vektörler"_s)}}}, u"AYT"_s, u"Sayısal"_s),
            analysis(u"d"_s, 6, {LessonAnalysis{u"Fizik"_s, {blank(u"Vektörler"_s)}}}, u"AYT"_s, u"Sayısal"_s)};
        Driver d(student);
        d.mark(student.topicsForLesson(u"Matematik"_s).at(1), "wrongChip");
        d.mark(student.topicsForLesson(u"Matematik"_s).at(2), "blankChip");
        // This topic gets both marks, so the picture shows a wrong row, a blank row and one with
        // both.
        d.mark(student.topicsForLesson(u"Matematik"_s).at(3), "wrongChip");
        d.mark(student.topicsForLesson(u"Matematik"_s).at(3), "blankChip");
        d.click(d.get<QWidget>(u"repeatedHead"_s));
        d.click(d.card(u"a"_s)->findChild<QWidget *>(u"recordHead"_s));
        // Waiting runs the event loop, which lets layout and painting catch up before the page is
        // grabbed. The same wait follows the later size and scroll changes.
        QTest::qWait(50);
        d.page->grab().save(QString::fromLocal8Bit(dir) + u"/exam_analysis_wide.png"_s);
        auto *surface = d.get<QScrollArea>(u"scrollSurface"_s);
        surface->verticalScrollBar()->setValue(surface->verticalScrollBar()->maximum());
        QTest::qWait(50);
        d.page->grab().save(QString::fromLocal8Bit(dir) + u"/exam_analysis_wide_bottom.png"_s);
        d.page->resize(820, 768);
        QTest::qWait(50);
        surface->verticalScrollBar()->setValue(0);
        d.page->grab().save(QString::fromLocal8Bit(dir) + u"/exam_analysis_narrow.png"_s);
        // The panel's content area beside its sidebar and rail.
        d.page->resize(920, 768);
        QTest::qWait(50);
        d.page->grab().save(QString::fromLocal8Bit(dir) + u"/exam_analysis_panel.png"_s);

        d.page->resize(960, 768);
        QTest::qWait(50);
        d.page->grab().save(QString::fromLocal8Bit(dir) + u"/exam_analysis_side_by_side.png"_s);

        Driver empty(studentOf(u"KPSS"_s));
        QTest::qWait(50);
        empty.page->grab().save(QString::fromLocal8Bit(dir) + u"/exam_analysis_empty.png"_s);
    }
};

// The moc include that follows is needed because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(ExamAnalysisPageTest)
#include "exam_analysis_page_test.moc"
