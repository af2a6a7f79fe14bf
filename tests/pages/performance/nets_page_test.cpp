/*
 * Drives the net entry page through its widgets, found by object name, and compares what it shows
 * with the student it hands up. A test builds a Panel from a student and the shared clock, types
 * and clicks, then reads back labels, page state or the records in panel.handed. History lines and
 * lesson cards are built in stages, so historyCards and switchPart finish that work before a test
 * looks at them. Dialogs never wait for a person: their answers are queued in static state before
 * the click that asks, and cleared again after each test.
 */
#include "pages/performance/net_history_list.h"
#include "pages/performance/nets_page.h"

#include "support/page_test_support.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"
#include "widgets/choice_dialog.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/panel_card.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using page_testing::PanelStandIn;
using page_testing::typeInto;
using testing_support::at;

namespace {

using Panel = PanelStandIn<NetsPage>;


// Reads the second QLabel below the named widget, which carries the figure, so the widget must
// hold at least two labels. A name that is not found gives "<missing>", which makes the comparison
// fail with a readable text instead of crashing on a null pointer.
QString metric(QWidget *root, const QString &name)
{
    auto *widget = root->findChild<QWidget *>(name);
    return widget ? widget->findChildren<QLabel *>().value(1)->text() : u"<missing>"_s;
}

// The lines of the history, all made and laid out (new lines come in stages and have their size
// only after the layout ran).
QList<NetHistoryCard *> historyCards(Panel &panel)
{
    StagedBuild::finishAll(panel.page.get());
    return panel.page->findChild<NetHistoryList *>()->cards();
}

// Switches the entry to the exam part and looks at the page as the coach sees it a few frames on
// (the cards of lessons not shown before come in stages).
void switchPart(Panel &panel, const QString &exam)
{
    panel.click(u"examSegment_"_s + exam);
    StagedBuild::finishAll(panel.page.get());
}

// Builds a record with a net for Türkçe alone and no details, so its total equals the given net
// and the history has no counts of correct, wrong and blank answers to show for it. Tests that
// need more add it to the returned record.
NetRecord savedRecord(const QString &id, const QString &exam, const DateTime &date, double net)
{
    NetRecord record;
    record.id = id;
    record.examType = exam;
    record.date = date;
    record.scores.insert(u"Türkçe"_s, net);
    return record;
}

} // namespace

// The clock member is shared by the tests of this object and starts at 5 March 2026, 14:30. The
// date a new form shows and the dates expected in the tests depend on that start.
class NetsPageTest : public QObject {
    Q_OBJECT

    page_testing::SteppingClock m_clock{at(2026, 3, 5, 14, 30)};

private slots:
    void initTestCase() { ui_testing::applyTheme(); }
    // Qt Test runs this after every test function and every data row. The scripts are static, so
    // an answer left over or a title already asked would otherwise leak into the next test.
    void cleanup()
    {
        ChoiceDialog::resetScript();
        DatePickerDialog::resetScript();
    }

    // Türkçe of TYT has 40 questions, and correct plus wrong may not exceed them. The field edited
    // last is the one cut: with 5 wrong, a typed 45 becomes 40 - 5 = 35, and then 10 wrong becomes
    // 40 - 35 = 5.
    void typedCountsStayWithinTheQuestionCount()
    {
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        QLineEdit *correct = panel.field(u"correct_Türkçe"_s);
        QLineEdit *wrong = panel.field(u"wrong_Türkçe"_s);
        typeInto(wrong, u"5"_s);
        typeInto(correct, u"45"_s);
        QCOMPARE(correct->text(), u"35"_s);
        typeInto(wrong, u"10"_s);
        QCOMPARE(wrong->text(), u"5"_s);
        // Cutting the text rewrites the field, so the cursor has to end up behind the one digit
        // left.
        QCOMPARE(wrong->cursorPosition(), 1);
        // Characters other than digits must not get in, not even the minus sign, so the count
        // cannot become negative.
        QTest::keyClicks(correct, u"x-"_s);
        QCOMPARE(correct->text(), u"35"_s);
    }

    void leadingZerosGoAndEmptiedFieldsStayEmpty()
    {
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        QLineEdit *correct = panel.field(u"correct_Matematik"_s);
        typeInto(correct, u"07"_s);
        QCOMPARE(correct->text(), u"7"_s);
        // The blank count follows each edit at once: 40 - 7 = 33 here, and an emptied field counts
        // as zero, which gives 40 further down.
        auto *card = panel.page->findChild<QWidget *>(u"lessonCard_Matematik"_s);
        QCOMPARE(metric(card, u"lessonBlank"_s), u"33"_s);
        typeInto(correct, QString());
        QCOMPARE(correct->text(), QString());
        QCOMPARE(metric(card, u"lessonBlank"_s), u"40"_s);
        // An empty field is left empty while the coach types and is turned into a visible 0 only
        // by saving.
        panel.click(u"saveButton"_s);
        QCOMPARE(correct->text(), u"0"_s);
    }

    // The net is correct minus wrong divided by the exam's divider, which is 3 for LGS and 4 for
    // TYT and KPSS. The 17 and 3 of the first row give 17 - 3 / 3 = 16. Only Türkçe is filled in,
    // so the total equals its net, followed by the maximum of the exam.
    void netsFollowTheExamsDivider_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("shownWrong");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("total");
        QTest::newRow("LGS 17 correct and 3 wrong net 16")
            << u"LGS"_s << u"17"_s << u"3"_s << u"3"_s << u"16"_s << u"3 yanlış 1 doğruyu götürür"_s << u"16 / 90"_s;
        // Türkçe of LGS has 20 questions, so 18 correct leave 2 and the typed 3 is cut to 2. The
        // net is then 18 - 2 / 3, shown rounded to two decimals as 17.33.
        QTest::newRow("LGS 18 correct leave room for 2 wrong")
            << u"LGS"_s << u"18"_s << u"3"_s << u"2"_s << u"17.33"_s << u"3 yanlış 1 doğruyu götürür"_s << u"17.33 / 90"_s;
        QTest::newRow("TYT 30 correct and 6 wrong")
            << u"TYT"_s << u"30"_s << u"6"_s << u"6"_s << u"28.5"_s << u"4 yanlış 1 doğruyu götürür"_s << u"28.5 / 120"_s;
        QTest::newRow("TYT 10 correct and 1 wrong")
            << u"TYT"_s << u"10"_s << u"1"_s << u"1"_s << u"9.75"_s << u"4 yanlış 1 doğruyu götürür"_s << u"9.75 / 120"_s;
        QTest::newRow("KPSS counts a quarter too")
            << u"KPSS"_s << u"10"_s << u"4"_s << u"4"_s << u"9"_s << u"4 yanlış 1 doğruyu götürür"_s << u"9 / 120"_s;
    }
    void netsFollowTheExamsDivider()
    {
        QFETCH(QString, exam);
        QFETCH(QString, correct);
        QFETCH(QString, wrong);
        Panel panel(page_testing::student(exam), m_clock);
        // The correct count has to be typed first. In the reverse order the correct field would be
        // the one cut, and shownWrong would no longer fit.
        typeInto(panel.field(u"correct_Türkçe"_s), correct);
        typeInto(panel.field(u"wrong_Türkçe"_s), wrong);
        QTEST(panel.field(u"wrong_Türkçe"_s)->text(), "shownWrong");
        auto *card = panel.page->findChild<QWidget *>(u"lessonCard_Türkçe"_s);
        QTEST(metric(card, u"lessonNet"_s), "net");
        QTEST(panel.page->findChild<PanelCard *>(u"netEntryCard"_s)->subtitle(), "subtitle");
        QTEST(metric(panel.page.get(), u"totalNet"_s), "total");
    }

    // Saving puts the new record in front of the stored ones, shows it opened in the history and
    // leaves the form as it was. The student starts with one older record to prove that it is kept
    // and moves to second place.
    void savingHandsUpARecordInFront()
    {
        CoachStudent student = page_testing::student(u"LGS"_s);
        student.netRecords = {savedRecord(u"old"_s, u"LGS"_s, at(2026, 2, 1), 40)};
        Panel panel(student, m_clock);
        typeInto(panel.field(u"correct_Matematik"_s), u"10"_s);
        typeInto(panel.field(u"wrong_Matematik"_s), u"2"_s);
        typeInto(panel.field(u"noteField"_s), u"  Deneme 3  "_s);
        panel.click(u"saveButton"_s);

        QCOMPARE(panel.handed.size(), 1);
        // This reference and the record taken from it are read only before the second save,
        // because another student is added to panel.handed then. The later checks fetch the last
        // one afresh.
        const CoachStudent &saved = panel.handed.last();
        QCOMPARE(saved.netRecords.size(), 2);
        QCOMPARE(saved.netRecords.at(1).id, u"old"_s);
        const NetRecord &record = saved.netRecords.first();
        QCOMPARE(record.examType, u"LGS"_s);
        // A field is stored only with AYT records, so an LGS record has none.
        QCOMPARE(record.field, std::nullopt);
        // The record gets the note without the spaces around it, while the text in the form keeps
        // them, as checked further down.
        QCOMPARE(record.note, u"Deneme 3"_s);
        QCOMPARE(record.scores.keys().size(), 6);
        QCOMPARE(record.scores.value(u"Matematik"_s), 10 - 2.0 / 3);
        // The figures are correct, wrong, blank and net. Of 20 questions 10 and 2 are answered, so
        // 8 are blank, and the net is 10 - 2 / 3 with full precision, not the rounded value shown
        // on the page.
        QCOMPARE(record.details.value(u"Matematik"_s), (NetLessonResult{10, 2, 8, 10 - 2.0 / 3}));
        // A lesson nobody typed into is still recorded, with zero answers and all 20 questions
        // blank, so a record covers the whole exam.
        QCOMPARE(record.details.value(u"Türkçe"_s), (NetLessonResult{0, 0, 20, 0}));
        QCOMPARE(SnackBar::of(panel.page.get())->text(), u"Net kaydı eklendi."_s);
        QCOMPARE(panel.page->expandedRecordId(), record.id);
        QCOMPARE(historyCards(panel).first()->record().id, record.id);
        QVERIFY(historyCards(panel).first()->isExpanded());

        // The form stays filled; saving again adds another record with a new id and the same date.
        QCOMPARE(panel.field(u"noteField"_s)->text(), u"  Deneme 3  "_s);
        panel.click(u"saveButton"_s);
        const QList<NetRecord> &records = panel.handed.last().netRecords;
        QCOMPARE(records.size(), 3);
        // The id tells records apart, as the date cannot: the form keeps its date between two
        // saves. With equal dates the history lists the record saved last first.
        QVERIFY(records.at(0).id != records.at(1).id);
        QCOMPARE(records.at(0).date, records.at(1).date);
        QCOMPARE(panel.page->expandedRecordId(), records.at(0).id);
        QCOMPARE(historyCards(panel).first()->record().id, records.at(0).id);
    }

    // A TYT + AYT student fills in one part at a time, and a record belongs to the part active
    // when it is saved. Matematik occurs in both parts, so its typed count carries over, while the
    // other lessons of the two parts differ.
    void combinedStudentsSwitchBetweenTheParts()
    {
        Panel panel(page_testing::student(u"TYT + AYT"_s, u"Sayısal"_s), m_clock);
        auto *tyt = panel.page->findChild<QPushButton *>(u"examSegment_TYT"_s);
        QVERIFY(tyt->isVisible());
        QVERIFY(tyt->isChecked());
        typeInto(panel.field(u"correct_Matematik"_s), u"22"_s);
        QVERIFY(panel.page->findChild<QWidget *>(u"lessonCard_Türkçe"_s)->isVisible());
        switchPart(panel, u"AYT"_s);
        QCOMPARE(panel.page->activeExamType(), u"AYT"_s);
        // The card of the part left behind is hidden, not deleted, so it is still found here.
        QVERIFY(!panel.page->findChild<QWidget *>(u"lessonCard_Türkçe"_s)->isVisible());
        QVERIFY(panel.page->findChild<QWidget *>(u"lessonCard_Fizik"_s)->isVisible());
        QCOMPARE(panel.field(u"correct_Matematik"_s)->text(), u"22"_s);
        // The 22 typed under TYT now counts towards the AYT maximum of 80.
        QCOMPARE(metric(panel.page.get(), u"totalNet"_s), u"22 / 80"_s);
        panel.click(u"saveButton"_s);
        // A copy, not a reference, since the test saves again later.
        const NetRecord ayt = panel.handed.last().netRecords.first();
        QCOMPARE(ayt.examType, u"AYT"_s);
        QCOMPARE(ayt.field, std::optional<QString>(u"Sayısal"_s));
        QCOMPARE(ayt.scores.keys(), (QStringList{u"Matematik"_s, u"Fizik"_s, u"Kimya"_s, u"Biyoloji"_s}));
        QCOMPARE(historyCards(panel).first()->titleText(), u"AYT Sayısal · 22 net"_s);
        switchPart(panel, u"TYT"_s);
        panel.click(u"saveButton"_s);
        // The student still has the field Sayısal, but it applies to AYT only and must not reach a
        // TYT record.
        QCOMPARE(panel.handed.last().netRecords.first().field, std::nullopt);
        QCOMPARE(panel.handed.last().netRecords.first().examType, u"TYT"_s);
    }

    // Cards of a part are made when it is first shown, and Matematik is used by both, so the order
    // of creation alone does not give the right tab order. The test follows Tab through AYT and
    // then checks that TYT is in order again after switching back.
    void tabFollowsTheLessonCardsOfEitherPart()
    {
        Panel panel(page_testing::student(u"TYT + AYT"_s, u"Sayısal"_s), m_clock);
        panel.page->activateWindow();
        // Keyboard focus is given only in an active window. Without this wait focusWidget() could
        // be null and the key click would have no target.
        QVERIFY(QTest::qWaitForWindowActive(panel.page.get()));
        switchPart(panel, u"AYT"_s);
        panel.field(u"correct_Matematik"_s)->setFocus();
        QStringList visited;
        // Four lessons have eight fields. Starting from the first, seven steps reach the rest, and
        // each key goes to the field that the step before focused.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, (QStringList{u"wrong_Matematik"_s, u"correct_Fizik"_s, u"wrong_Fizik"_s, u"correct_Kimya"_s,
                                       u"wrong_Kimya"_s, u"correct_Biyoloji"_s, u"wrong_Biyoloji"_s}));
        // Back on the first part, its cards are in order again.
        switchPart(panel, u"TYT"_s);
        panel.field(u"wrong_Türkçe"_s)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"correct_Matematik"_s);
    }

    // Clicks the segments directly instead of using switchPart, which would finish the staged
    // cards and so remove the state under test.
    void partsSwitchedWhileTheirCardsAreComing()
    {
        Panel panel(page_testing::student(u"TYT + AYT"_s, u"Sayısal"_s), m_clock);
        typeInto(panel.field(u"correct_Matematik"_s), u"22"_s);
        // Back before the cards of the other part are made: the first part's cards alone are shown.
        panel.click(u"examSegment_AYT"_s);
        panel.click(u"examSegment_TYT"_s);
        // Finishing only now lets any card still pending from the abandoned AYT part turn up,
        // where it must not be shown.
        StagedBuild::finishAll(panel.page.get());
        QStringList shown;
        // isVisibleTo leaves out cards that were hidden themselves, whatever the state of the
        // window. The name is cut after the 11 characters of "lessonCard_", and the comparison
        // below checks the order of the lessons as well as which ones are shown.
        for (QWidget *card : panel.page->findChildren<QWidget *>())
            if (card->objectName().startsWith(u"lessonCard_"_s) && card->isVisibleTo(panel.page.get()))
                shown.append(card->objectName().mid(11));
        QStringList lessons;
        for (const ExamLessonConfig &lesson : panel.page->lessons())
            lessons.append(lesson.name);
        QCOMPARE(shown, lessons);
        // Saved while they are still coming, a record holds every lesson of the part.
        panel.click(u"examSegment_AYT"_s);
        // Saves without finishing the stages. The scores must come from the lessons of the part
        // and the typed counts, not from the cards that happen to exist, or lessons would be
        // lacking in the record.
        panel.click(u"saveButton"_s);
        const NetRecord ayt = panel.handed.last().netRecords.first();
        QCOMPARE(ayt.scores.keys(), (QStringList{u"Matematik"_s, u"Fizik"_s, u"Kimya"_s, u"Biyoloji"_s}));
        QCOMPARE(ayt.scores.value(u"Matematik"_s), 22.0);
        QCOMPARE(metric(panel.page.get(), u"totalNet"_s), u"22 / 80"_s);
    }

    // AYT alone has no second part, so the switch stays hidden. Without a field the page offers
    // the lessons of all fields, 11 in number, and neither the record nor its title names a field.
    // An untouched form can be saved too and gives 0 net.
    void aytWithoutFieldShowsEveryLesson()
    {
        Panel panel(page_testing::student(u"AYT"_s), m_clock);
        QCOMPARE(panel.page->lessons().size(), 11);
        QVERIFY(!panel.page->findChild<QWidget *>(u"examSegment"_s)->isVisible());
        panel.click(u"saveButton"_s);
        QCOMPARE(panel.handed.last().netRecords.first().field, std::nullopt);
        QCOMPARE(historyCards(panel).first()->titleText(), u"AYT · 0 net"_s);
    }

    // The field selects both the lessons and the maximum: Sözel has 7 lessons whose questions add
    // up to 80.
    void aytSozelMaximumIs80()
    {
        Panel panel(page_testing::student(u"AYT"_s, u"Sözel"_s), m_clock);
        QCOMPARE(panel.page->lessons().size(), 7);
        QCOMPARE(metric(panel.page.get(), u"totalNet"_s), u"0 / 80"_s);
    }

    void aPickedDateIsThatDayAtMidnight()
    {
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        auto *date = panel.page->findChild<QPushButton *>(u"dateButton"_s);
        QCOMPARE(date->text(), u"05.03.2026"_s);
        // Two answers for two clicks, used in order: the first closes the dialog without a date
        // and must leave the button as it was, the second picks a day.
        DatePickerDialog::scriptAnswers({std::nullopt, QDate(2025, 11, 4)});
        panel.click(u"dateButton"_s);
        QCOMPARE(date->text(), u"05.03.2026"_s);
        panel.click(u"dateButton"_s);
        QCOMPARE(date->text(), u"04.11.2025"_s);
        panel.click(u"saveButton"_s);
        // The form starts from the clock's 14:30, but a picked day carries no time of day, so the
        // record is dated at its start.
        QCOMPARE(panel.handed.last().netRecords.first().date, at(2025, 11, 4));
    }

    // The stored order is a, b, c with dates in January, March and February, so the shown order b,
    // c, a can only come from sorting by date. Records of another exam are listed as well, which
    // the LGS record of this TYT student shows.
    void historyIsNewestFirstAndOpensOneRecord()
    {
        CoachStudent student = page_testing::student(u"TYT"_s);
        NetRecord detailed = savedRecord(u"b"_s, u"TYT"_s, at(2026, 3, 1), 30);
        // Astronomi is not a TYT lesson and has a net but no details, so it tests a row that comes
        // from the scores alone.
        detailed.scores.insert(u"Astronomi"_s, 2);
        // Fits the TYT rule: 32 + 8 are the 40 questions, and 32 - 8 / 4 = 30.
        detailed.details.insert(u"Türkçe"_s, NetLessonResult{32, 8, 0, 30});
        detailed.note = u"Özdebir"_s;
        student.netRecords = {savedRecord(u"a"_s, u"TYT"_s, at(2026, 1, 10), 20), detailed,
                              savedRecord(u"c"_s, u"LGS"_s, at(2026, 2, 2), 12.5)};
        Panel panel(student, m_clock);
        QCOMPARE(panel.page->findChild<PanelCard *>(u"netHistoryCard"_s)->subtitle(), u"3 kayıt"_s);
        QList<NetHistoryCard *> cards = historyCards(panel);
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards.at(0)->record().id, u"b"_s);
        QCOMPARE(cards.at(1)->record().id, u"c"_s);
        QCOMPARE(cards.at(2)->record().id, u"a"_s);
        QCOMPARE(cards.at(0)->subtitleText(), u"01.03.2026 · Özdebir"_s);
        QCOMPARE(cards.at(1)->titleText(), u"LGS · 12.5 net"_s);
        QVERIFY(!cards.at(0)->isExpanded());

        QTest::mouseClick(cards.at(0), Qt::LeftButton);
        // Fetched again after each click, so that the checks look at the lines as they stand after
        // the change.
        cards = historyCards(panel);
        QVERIFY(cards.at(0)->isExpanded());
        const QList<QWidget *> rows = cards.at(0)->findChildren<QWidget *>(u"historyDetailRow"_s);
        QCOMPARE(rows.size(), 5); // the four TYT lessons, then the extra lesson of its nets
        const auto value = [](QWidget *row, const QString &label) { return metric(row, u"historyValue_"_s + label); };
        QCOMPARE(value(rows.at(0), u"D"_s), u"32"_s);
        QCOMPARE(value(rows.at(0), u"Net"_s), u"30"_s);
        // Without details the counts are unknown and shown as a dash, not as 0, while the net is
        // known from the scores.
        QCOMPARE(value(rows.at(4), u"D"_s), u"-"_s);
        QCOMPARE(value(rows.at(4), u"B"_s), u"-"_s);
        QCOMPARE(value(rows.at(4), u"Net"_s), u"2"_s);
        // A lesson of the exam that the record has no score for still gets its row, with a net of
        // 0.
        QCOMPARE(value(rows.at(1), u"Net"_s), u"0"_s);

        // At most one record is open: opening the last closes the first, and a click on the open
        // one closes it without opening another.
        QTest::mouseClick(historyCards(panel).at(2), Qt::LeftButton);
        cards = historyCards(panel);
        QVERIFY(!cards.at(0)->isExpanded());
        QVERIFY(cards.at(2)->isExpanded());
        QTest::mouseClick(cards.at(2), Qt::LeftButton);
        QCOMPARE(panel.page->expandedRecordId(), std::nullopt);
    }

    // The new record is dated 2 January, so it stands second although it was stored in front. It
    // must be the one opened, which shows that the page goes by the record's id and not by its
    // position.
    void anEarlierPickedDateStandsBelowNewerRecords()
    {
        CoachStudent student = page_testing::student(u"TYT"_s);
        student.netRecords = {savedRecord(u"new"_s, u"TYT"_s, at(2026, 3, 1), 20)};
        Panel panel(student, m_clock);
        DatePickerDialog::scriptAnswers({QDate(2026, 1, 2)});
        panel.click(u"dateButton"_s);
        panel.click(u"saveButton"_s);
        const QList<NetHistoryCard *> cards = historyCards(panel);
        QCOMPARE(cards.at(0)->record().id, u"new"_s);
        QVERIFY(cards.at(1)->isExpanded());
    }

    // An answer is the index of the pressed button, 0 for Vazgeç and 1 for Sil, and nullopt stands
    // for a dialog closed without a choice. Only index 1 may change anything.
    void deletingAsksFirst_data()
    {
        QTest::addColumn<QList<std::optional<int>>>("answers");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Vazgeç keeps the record") << QList<std::optional<int>>{0} << false;
        QTest::newRow("closing the dialog keeps the record") << QList<std::optional<int>>{std::nullopt} << false;
        QTest::newRow("Sil deletes the record") << QList<std::optional<int>>{1} << true;
    }
    void deletingAsksFirst()
    {
        QFETCH(QList<std::optional<int>>, answers);
        QFETCH(bool, deleted);
        CoachStudent student = page_testing::student(u"TYT"_s);
        student.netRecords = {savedRecord(u"a"_s, u"TYT"_s, at(2026, 3, 5, 9), 20),
                              savedRecord(u"b"_s, u"TYT"_s, at(2026, 3, 1), 30)};
        Panel panel(student, m_clock);
        // The open record is not the one deleted, so it has to stay open whatever the answer is,
        // even when it moves up to the first place.
        QTest::mouseClick(historyCards(panel).at(1), Qt::LeftButton); // open "b"
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is handled.
        ChoiceDialog::scriptAnswers(answers);
        QTest::mouseClick(historyCards(panel).at(0)->deleteButton(), Qt::LeftButton);
        QCOMPARE(ChoiceDialog::askedTitles(), QStringList{u"Net kaydını sil"_s});
        QCOMPARE(ChoiceDialog::askedTexts(), QStringList{u"TYT · 05.03.2026 net kaydı kalıcı olarak silinsin mi?"_s});
        // A refused deletion must not hand up an unchanged student either.
        QCOMPARE(panel.handed.size(), deleted ? 1 : 0);
        QCOMPARE(historyCards(panel).size(), deleted ? 1 : 2);
        QCOMPARE(panel.page->expandedRecordId(), u"b"_s);
        if (deleted) {
            QCOMPARE(panel.handed.last().netRecords.size(), 1);
            QCOMPARE(panel.handed.last().netRecords.first().id, u"b"_s);
            QCOMPARE(SnackBar::of(panel.page.get())->text(), u"Net kaydı silindi."_s);
        }
    }

    // Removing the open record also has to clear its id, or the page would go on naming a record
    // that no longer exists.
    void deletingTheOpenRecordLeavesNoneOpen()
    {
        CoachStudent student = page_testing::student(u"TYT"_s);
        student.netRecords = {savedRecord(u"a"_s, u"TYT"_s, at(2026, 3, 5, 9), 20)};
        Panel panel(student, m_clock);
        QTest::mouseClick(historyCards(panel).at(0), Qt::LeftButton);
        ChoiceDialog::scriptAnswers({1});
        QTest::mouseClick(historyCards(panel).at(0)->deleteButton(), Qt::LeftButton);
        QCOMPARE(panel.page->expandedRecordId(), std::nullopt);
        QCOMPARE(panel.page->findChild<PanelCard *>(u"netHistoryCard"_s)->subtitle(), u"Henüz kayıt yok"_s);
        // Retried because the hint for an empty history need not be there directly after the
        // click.
        QTRY_VERIFY(panel.page->findChild<QWidget *>(u"netHistoryEmpty"_s));
    }

    // The page can be given a new state of the same student while the coach is typing. That must
    // not disturb the entry: text, cursor, focus and note stay as they are, and only the student
    // behind them is replaced.
    void aChangedStudentKeepsWhatWasTyped()
    {
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        panel.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.page.get()));
        QLineEdit *correct = panel.field(u"correct_Fen Bilimleri"_s);
        typeInto(correct, u"12"_s);
        typeInto(panel.field(u"noteField"_s), u"ara"_s);
        correct->setFocus();
        // Position 1 lies between the two digits. QLineEdit::setText would move the cursor to the
        // end, so this notices a field that was rewritten even with the same text.
        correct->setCursorPosition(1);
        CoachStudent renamed = panel.page->student();
        renamed.name = u"Deniz K."_s;
        panel.page->setStudent(renamed);
        QCOMPARE(correct->text(), u"12"_s);
        QCOMPARE(correct->cursorPosition(), 1);
        QVERIFY(correct->hasFocus());
        QCOMPARE(panel.field(u"noteField"_s)->text(), u"ara"_s);
        QCOMPARE(panel.page->student().name, u"Deniz K."_s);
    }

    // A changed exam replaces the lessons, the divider and the maximum, although the student is
    // the same. The typed counts are kept for lessons that exist in both exams.
    void anotherExamOfTheSameStudentBringsItsLessons()
    {
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        typeInto(panel.field(u"correct_Türkçe"_s), u"12"_s);
        CoachStudent changed = panel.page->student();
        changed.examType = u"LGS"_s;
        panel.page->setStudent(changed);
        QCOMPARE(panel.page->activeExamType(), u"LGS"_s);
        QCOMPARE(panel.page->lessons().size(), 6);
        QCOMPARE(panel.page->findChild<PanelCard *>(u"netEntryCard"_s)->subtitle(), u"3 yanlış 1 doğruyu götürür"_s);
        // Türkçe of LGS has 20 questions; what was typed stays and now counts within 20.
        QCOMPARE(panel.field(u"correct_Türkçe"_s)->text(), u"12"_s);
        QCOMPARE(metric(panel.page.get(), u"totalNet"_s), u"12 / 90"_s);
    }

    void theChartButtonOpensNetAnalysis()
    {
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        panel.click(u"analysisButton"_s);
        // Comparing the whole list also shows that one click opens the module exactly once.
        QCOMPARE(panel.opened, QList<CoachModule>{CoachModule::netAnalysis});
    }

    // The two widths cover both arrangements of the cards. Side by side, the shorter card must not
    // be stretched to the height of its neighbour.
    void bothCardsAreAsTallAsTheirContent_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("stacked beside the panel's rail") << 860;
        QTest::newRow("side by side in a whole window") << 1366;
    }
    void bothCardsAreAsTallAsTheirContent()
    {
        QFETCH(int, width);
        CoachStudent student = page_testing::student(u"LGS"_s);
        for (int i = 0; i < 4; ++i)
            student.netRecords.append(savedRecord(QString::number(i), u"LGS"_s, at(2026, 2, 1 + i), 10 + i));
        Panel panel(student, m_clock);
        panel.page->resize(width, 694);
        // Opening a record makes the history taller after the resize, so the height has to be
        // worked out anew.
        QTest::mouseClick(historyCards(panel).at(0), Qt::LeftButton);
        for (const QString &name : {u"netEntryCard"_s, u"netHistoryCard"_s}) {
            QWidget *card = panel.page->findChild<QWidget *>(name);
            // Layouts settle in the event loop, so the height is retried until it equals what the
            // content needs at the card's width.
            QTRY_COMPARE(card->height(), card->heightForWidth(card->width()));
        }
    }

    // The row names double as file names of the images, so they have to be unique and usable as
    // such.
    void screenshots_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<std::optional<QString>>("examField");
        QTest::newRow("nets_tyt_ayt") << u"TYT + AYT"_s << std::optional<QString>(u"Sayısal"_s);
        QTest::newRow("nets_lgs") << u"LGS"_s << std::optional<QString>();
    }
    // Compares nothing and only saves two images for each row, one at the panel's initial size and
    // one narrow. The counts 15 and 3 fit the 20 questions of LGS too, so neither exam cuts them.
    void screenshots()
    {
        QFETCH(QString, exam);
        QFETCH(std::optional<QString>, examField);
        CoachStudent student = page_testing::student(exam, examField);
        NetRecord older = savedRecord(u"o"_s, exam == u"LGS"_s ? u"LGS"_s : u"TYT"_s, at(2026, 2, 14), 27.25);
        // Long on purpose, to show how a note behaves when space is short.
        older.note = u"Kurum denemesi, süre yetmedi ve son sorular boş kaldı"_s;
        student.netRecords = {older};
        Panel panel(student, m_clock);
        typeInto(panel.field(u"correct_Türkçe"_s), u"15"_s);
        typeInto(panel.field(u"wrong_Türkçe"_s), u"3"_s);
        panel.click(u"saveButton"_s);
        // Lets the event loop run before the image is taken, so that the staged lines and the
        // layout can catch up.
        QTest::qWait(50);
        ui_testing::saveScreenshot(panel.page.get(), QString::fromLatin1(QTest::currentDataTag()));
        // The module area beside the panel's sidebar and rail is narrower than the window.
        panel.page->resize(940, 768);
        QTest::qWait(300);
        ui_testing::saveScreenshot(panel.page.get(), QString::fromLatin1(QTest::currentDataTag()) + u"_narrow"_s);
    }
};

// Supplies main() with an application object. The moc file has to be included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(NetsPageTest)
#include "nets_page_test.moc"
