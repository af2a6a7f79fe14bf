#include "pages/performance/smart_analysis_page.h"
#include "performance/smart_analysis_form.h"

#include "support/page_test_support.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using page_testing::PanelStandIn;
using page_testing::typeInto;
using testing_support::at;

namespace {

using Panel = PanelStandIn<SmartAnalysisPage>;


// Gives an empty text when there is no snack bar, so a missing message fails the comparison
// instead of dereferencing a null pointer.
QString snack(Panel &panel)
{
    SnackBar *bar = SnackBar::of(panel.page.get());
    return bar ? bar->text() : QString();
}

NetRecord tytRecord(const QString &id, const DateTime &date, double turkish)
{
    NetRecord record;
    record.id = id;
    record.examType = u"TYT"_s;
    record.date = date;
    record.scores.insert(u"Türkçe"_s, turkish);
    return record;
}

} // namespace

// The clock is a member, so it is shared by the tests that pass it to their page. It is built with
// a fixed time to keep results independent of the real date.
class SmartAnalysisPageTest : public QObject {
    Q_OBJECT

    page_testing::SteppingClock m_clock{at(2026, 3, 5, 14, 30)};

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void opensWithTheStudentsValues()
    {
        CoachStudent student = page_testing::student(u"TYT"_s);
        student.targetNet = 85.4;
        student.dailyStudyHours = 2.74;
        // The repeated time must collapse to one entry in the page's list.
        student.availableTimes = {u"Sabah"_s, u"Sabah"_s};
        student.netRecords = {tytRecord(u"r"_s, at(2026, 3, 1), 31.5)};
        student.smartAnalysisNets.insert(u"Matematik"_s, 18.25);
        Panel panel(student, m_clock);
        // Target and hours are rounded for display: 85.4 shows as 85 and 2.74 as 2.7.
        QCOMPARE(panel.field(u"targetField"_s)->text(), u"85"_s);
        QCOMPARE(panel.field(u"dailyHoursField"_s)->text(), u"2.7"_s);
        QCOMPARE(panel.page->availableTimes(), QStringList{u"Sabah"_s});
        QVERIFY(panel.page->findChild<QPushButton *>(u"timeChip_Sabah"_s)->isChecked());
        QVERIFY(!panel.page->findChild<QPushButton *>(u"timeChip_Akşam"_s)->isChecked());
        // The three nets come by three ways: Türkçe from the TYT record, Matematik from the stored
        // analysis nets, and Fen Bilimleri, which has neither, falls back to 0.
        QCOMPARE(panel.field(u"net_Türkçe"_s)->text(), u"31.5"_s);
        QCOMPARE(panel.field(u"net_Matematik"_s)->text(), u"18.25"_s);
        QCOMPARE(panel.field(u"net_Fen Bilimleri"_s)->text(), u"0"_s);
        // Filling the fields on opening must not count as an edit, or merely looking at the page
        // would change the student.
        QVERIFY(panel.handed.isEmpty());

        panel.page.reset();
        // A target of 0 means no target and leaves the field empty, rather than showing "0".
        student.targetNet = 0;
        Panel empty(student, m_clock);
        QCOMPARE(empty.field(u"targetField"_s)->text(), QString());
    }

    void typedNetsAreStoredAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("afterEnter");
        // Nets go to the nearest quarter: 12.3 × 4 = 49.2, rounded to 49, and 49 / 4 = 12.25. The
        // typed text stays as it is until Enter, which replaces it with the stored value and turns
        // the comma into a point.
        QTest::newRow("12,3 is a quarter net") << u"12,3"_s << u"12,3"_s << 12.25 << u"12.25"_s;
        // The typed 45 stays visible while 40 is already stored; Enter brings the two together.
        QTest::newRow("above the maximum counts as the maximum") << u"45"_s << u"45"_s << 40.0 << u"40"_s;
        QTest::newRow("a third decimal cannot be typed") << u"1.255"_s << u"1.25"_s << 1.25 << u"1.25"_s;
        // Rejected characters are dropped one by one, so just the 7 is left of "-inf7".
        QTest::newRow("letters and signs cannot be typed") << u"-inf7"_s << u"7"_s << 7.0 << u"7"_s;
        QTest::newRow("an emptied field stores 0 and stays empty") << QString() << QString() << 0.0 << QString();
    }
    void typedNetsAreStoredAtOnce()
    {
        QFETCH(QString, typed);
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        QLineEdit *net = panel.field(u"net_Türkçe"_s);
        typeInto(net, typed);
        QTEST(net->text(), "shown");
        QVERIFY(!panel.handed.isEmpty());
        // The default of -1 tells a lesson that was never stored from one stored as 0, which the
        // emptied field needs.
        QTEST(panel.handed.last().smartAnalysisNets.value(u"Türkçe"_s, -1), "stored");
        QTest::keyClick(net, Qt::Key_Return);
        QTEST(net->text(), "afterEnter");
        QTEST(panel.handed.last().smartAnalysisNets.value(u"Türkçe"_s, -1), "stored");
    }

    void dailyHoursAreCheckedOnlyWhenGenerating_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shownHours");
        // The field shows 0.3 once it loses the focus, yet the message still speaks of 0 hours:
        // the check judges what was typed, not the limited value on display.
        QTest::newRow("zero hours")
            << u"0"_s << QStringList{} << u"Günlük süre 0 saatten büyük olmalı."_s << u"0.3"_s;
        QTest::newRow("zero written with a decimal")
            << u"0,0"_s << QStringList{} << u"Günlük süre 0 saatten büyük olmalı."_s << u"0.3"_s;
        // No chip is clicked, so the student's evening stays the one free time. It holds 5 hours,
        // and 5.5 hours is reported as 5 h 30 min.
        QTest::newRow("the evening alone is too short for 5.5 hours")
            << u"5,5"_s << QStringList{}
            << u"Seçili müsait zamanlar 5 sa 30 dk için yetmiyor. Kapasite 5 sa; daha fazla zaman aralığı seç."_s
            << u"5.5"_s;
        // The clicks toggle: morning and afternoon are switched on, then the evening off. The
        // evening has to come last, because a time that is the single one selected cannot be
        // switched off.
        QTest::newRow("eight hours do not split over morning and afternoon")
            << u"8"_s << QStringList{u"Sabah"_s, u"Öğleden sonra"_s, u"Akşam"_s}
            << u"8 sa bu zaman seçimiyle düzgün bölünmüyor. Daha geniş veya ek bir müsait zaman aralığı seç."_s << u"8"_s;
    }
    void dailyHoursAreCheckedOnlyWhenGenerating()
    {
        QFETCH(QString, hours);
        QFETCH(QStringList, chips);
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        // An active window: the click on "Oluştur" takes the focus out of the hours field first,
        // which shows the hours clamped before the check runs.
        panel.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.page.get()));
        for (const QString &chip : chips)
            panel.click(u"timeChip_"_s + chip);
        typeInto(panel.field(u"dailyHoursField"_s), hours);
        panel.click(u"generateButton"_s);
        // Confirms that the click really moved the focus; otherwise the shown hours below would
        // prove nothing about leaving the field.
        QVERIFY(!panel.field(u"dailyHoursField"_s)->hasFocus());
        QTEST(snack(panel), "message");
        QTEST(panel.field(u"dailyHoursField"_s)->text(), "shownHours");
        // A refused plan leaves no trace: neither the chip clicks nor the typed hours reach the
        // panel, and no module is opened.
        QVERIFY(panel.handed.isEmpty());
        QVERIFY(panel.opened.isEmpty());
    }

    void hoursAboveTenCannotBeTyped()
    {
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        QLineEdit *hours = panel.field(u"dailyHoursField"_s);
        typeInto(hours, u"12"_s);
        // The second digit would make 12, above the limit of ten, so it is refused and the 1
        // remains.
        QCOMPARE(hours->text(), u"1"_s);
        typeInto(hours, u"4,25"_s);
        // One decimal is allowed: the 5 of "4,25" is refused, and Enter then writes the comma as a
        // point.
        QCOMPARE(hours->text(), u"4,2"_s);
        QTest::keyClick(hours, Qt::Key_Return);
        QCOMPARE(hours->text(), u"4.2"_s);
    }

    void generatingStoresThePlanAndOpensTheProgramme()
    {
        CoachStudent student = page_testing::student(u"TYT + AYT"_s, u"Sayısal"_s);
        // Starts without a plan, so the one found later must come from this click.
        student.generatedPlan.reset();
        // A net for a lesson outside the student's exams; generating has to drop it.
        student.smartAnalysisNets.insert(u"Eski Ders"_s, 3);
        Panel panel(student, m_clock);
        // With two exams the lesson names carry the exam as a prefix, and the TYT lessons come
        // before the AYT ones.
        QCOMPARE(panel.page->inputLessons().first().name, u"TYT Türkçe"_s);
        QCOMPARE(panel.page->inputLessons().last().name, u"AYT Biyoloji"_s);
        panel.click(u"timeChip_Sabah"_s);
        panel.click(u"timeChip_Öğleden sonra"_s);
        typeInto(panel.field(u"dailyHoursField"_s), u"6"_s);
        typeInto(panel.field(u"targetField"_s), u"92,5"_s);
        typeInto(panel.field(u"net_AYT Matematik"_s), u"20,1"_s);
        // Typing the net has already handed students on. Clearing the list lets the size check
        // below count what generating alone hands on.
        panel.handed.clear();

        panel.click(u"generateButton"_s);
        QCOMPARE(snack(panel), u"7 günlük program oluşturuldu."_s);
        QCOMPARE(panel.opened, QList<CoachModule>{CoachModule::weeklyProgram});
        QCOMPARE(panel.handed.size(), 1);
        const CoachStudent &saved = panel.handed.last();
        QVERIFY(saved.generatedPlan);
        QCOMPARE(saved.generatedPlan->days.size(), 7);
        // The plan starts on Monday, although the clock's date, 5 March 2026, is a Thursday.
        QCOMPARE(saved.generatedPlan->days.first().dayName, u"Pazartesi"_s);
        QCOMPARE(saved.studyStyle, u"Orta bloklar"_s);
        QCOMPARE(saved.targetNet, 92.5);
        QCOMPARE(saved.dailyStudyHours, 6.0);
        // Times keep the order in which they were selected, the preset evening first, not the
        // order of the day.
        QCOMPARE(saved.availableTimes, (QStringList{u"Akşam"_s, u"Sabah"_s, u"Öğleden sonra"_s}));
        // 20.1 goes to the nearest quarter: 80.4 quarters become 80, which is 20.
        QCOMPARE(saved.smartAnalysisNets.value(u"AYT Matematik"_s), 20.0);
        QVERIFY(!saved.smartAnalysisNets.contains(u"Eski Ders"_s));
        // One net is stored for each input lesson, including those nobody typed into.
        QCOMPARE(saved.smartAnalysisNets.size(), panel.page->inputLessons().size());
        QCOMPARE(panel.field(u"net_AYT Matematik"_s)->text(), u"20"_s);
        QCOMPARE(saved.generatedPlan->profile.dailyStudyHours, 6.0);
    }

    // Rows pair typed texts with the values that must be stored. Hours left empty become 3, while
    // a target that is empty, not finite or not a number becomes 0. 1e999 is beyond the largest
    // double, about 1.8e308. A bad number does not stop the plan, unlike hours that were typed as
    // 0.
    void unreadableNumbersFallBackAndAreNeverStored_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<double>("storedTarget");
        QTest::addColumn<double>("storedHours");
        QTest::newRow("an empty target is 0 and empty hours are 3") << QString() << QString() << 0.0 << 3.0;
        QTest::newRow("an infinite target is 0") << u"inf"_s << u"2"_s << 0.0 << 2.0;
        QTest::newRow("a NaN target is 0") << u"nan"_s << u"2"_s << 0.0 << 2.0;
        QTest::newRow("a target beyond range is 0") << u"1e999"_s << u"2"_s << 0.0 << 2.0;
        QTest::newRow("an unreadable target is 0") << u"çok"_s << u"2"_s << 0.0 << 2.0;
    }
    void unreadableNumbersFallBackAndAreNeverStored()
    {
        QFETCH(QString, target);
        QFETCH(QString, hours);
        Panel panel(page_testing::student(u"LGS"_s), m_clock);
        typeInto(panel.field(u"targetField"_s), target);
        typeInto(panel.field(u"dailyHoursField"_s), hours);
        panel.click(u"generateButton"_s);
        // Exactly one student is handed on, by the click; typing a target or hours hands on
        // nothing by itself.
        QCOMPARE(panel.handed.size(), 1);
        QTEST(panel.handed.last().targetNet, "storedTarget");
        QTEST(panel.handed.last().dailyStudyHours, "storedHours");
        // After generating, the field must show the stored hours in the form's own format, also
        // where the fallback of 3 replaced an empty text.
        QCOMPARE(panel.field(u"dailyHoursField"_s)->text(), SmartAnalysisForm::hoursText(panel.handed.last().dailyStudyHours));
    }

    // The evening is the fixture's single time, so this click tries to empty the selection. The
    // page's list and the button's checked state are both tested, since they must not drift apart,
    // and a refused click must not hand a student on.
    void theLastTimeCannotBeDeselected()
    {
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        panel.click(u"timeChip_Akşam"_s);
        QCOMPARE(panel.page->availableTimes(), QStringList{u"Akşam"_s});
        QVERIFY(panel.page->findChild<QPushButton *>(u"timeChip_Akşam"_s)->isChecked());
        QVERIFY(panel.handed.isEmpty());
    }

    // The stored time differs from the three names the other tests click. It must still allow a
    // plan of 4 hours and come back unchanged, not be replaced or removed.
    void anUnknownTimeIsKeptAndHandedOn()
    {
        CoachStudent student = page_testing::student(u"TYT"_s);
        student.availableTimes = {u"Öğle"_s};
        Panel panel(student, m_clock);
        typeInto(panel.field(u"dailyHoursField"_s), u"4"_s);
        panel.click(u"generateButton"_s);
        QCOMPARE(panel.handed.last().availableTimes, QStringList{u"Öğle"_s});
    }

    void aChangedStudentKeepsWhatWasTyped()
    {
        Panel panel(page_testing::student(u"TYT"_s), m_clock);
        // Keyboard focus needs an active window, and the focus checks below depend on it.
        panel.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.page.get()));
        typeInto(panel.field(u"targetField"_s), u"77"_s);
        typeInto(panel.field(u"dailyHoursField"_s), u"4,5"_s);
        QLineEdit *net = panel.field(u"net_Matematik"_s);
        // The trailing comma is an unfinished number. Rewriting the field as "12" at this point
        // would make it impossible to go on typing decimals.
        typeInto(net, u"12,"_s);
        // The third keystroke hands a student on although the value is still 12, so hand-overs
        // follow edits and not changes of value.
        QCOMPARE(panel.handed.size(), 3); // "1", "12", "12,"
        QCOMPARE(net->text(), u"12,"_s);
        QCOMPARE(net->cursorPosition(), 3);
        QVERIFY(net->hasFocus());
        QCOMPARE(panel.field(u"targetField"_s)->text(), u"77"_s);
        // Leaving the hours field wrote its hours in their plain form; nothing else was rewritten.
        QCOMPARE(panel.field(u"dailyHoursField"_s)->text(), u"4.5"_s);
        // An unfinished "12," already counts as 12.
        QCOMPARE(panel.page->student().smartAnalysisNets.value(u"Matematik"_s), 12.0);
    }

    void whatComesWhileTheTilesAreMadeReachesThem()
    {
        // The lesson tiles come a few per turn: a student of another exam handed in meanwhile gets
        // the tiles of its own lessons, with its nets.
        CoachStudent student = page_testing::student(u"TYT"_s);
        // Two hours fit well into the evening's five, so the plan generated at the end is not
        // refused for lack of time.
        student.dailyStudyHours = 2;
        student.availableTimes = {u"Akşam"_s};
        CoachStudent combined = page_testing::student(u"TYT + AYT"_s, u"Sayısal"_s);
        combined.dailyStudyHours = 2;
        combined.availableTimes = {u"Akşam"_s};
        combined.smartAnalysisNets.insert(u"AYT Fizik"_s, 7.5);
        // Declared outside the inner block because both pages report into it through the callback,
        // which holds it by reference.
        QList<CoachStudent> handed;
        const auto record = [&handed](const CoachStudent &changed) { handed.append(changed); };
        const auto shownFields = [](SmartAnalysisPage &page) {
            // Lists lesson names by cutting the four characters of "net_" from the object names.
            // Hidden fields are left out, so tiles that are no longer shown do not count.
            QStringList out;
            for (QLineEdit *field : page.findChildren<QLineEdit *>())
                if (field->objectName().startsWith(u"net_"_s) && field->isVisibleTo(&page))
                    out.append(field->objectName().mid(4));
            return out;
        };
        {
            SmartAnalysisPage page(student, record, {}, nullptr, m_clock);
            page.resize(1366, 768);
            page.show();
            // Right after showing there are no tiles yet, which proves that the next call really
            // arrives in the middle of building.
            QVERIFY(shownFields(page).isEmpty());
            page.setStudent(combined);
            StagedBuild::finishAll(&page);
            QStringList lessons;
            for (const ExamLessonConfig &lesson : page.inputLessons())
                lessons.append(lesson.name);
            // Compares order as well as content: the tiles must follow the input lessons and hold
            // none of the first student's.
            QCOMPARE(shownFields(page), lessons);
            QCOMPARE(page.findChild<QLineEdit *>(u"net_AYT Fizik"_s)->text(), u"7.5"_s);
        }
        // A plan generated before the tiles are all made reads every lesson's net.
        SmartAnalysisPage page(combined, record, {}, nullptr, m_clock);
        page.resize(1366, 768);
        page.show();
        // The tiles are deliberately not finished first. The AYT Fizik net of 7.5 must come from
        // the student's data even if its field does not exist yet.
        page.generatePlan();
        QVERIFY(!handed.isEmpty());
        QCOMPARE(handed.last().smartAnalysisNets.value(u"AYT Fizik"_s), 7.5);
        QVERIFY(handed.last().generatedPlan);
    }

    void theCardGrowsWithItsWrappedRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("beside the panel's rail") << 860;
        QTest::newRow("a whole window") << 1366;
        QTest::newRow("a narrow window") << 600;
    }
    void theCardGrowsWithItsWrappedRows()
    {
        QFETCH(int, width);
        Panel panel(page_testing::student(u"TYT + AYT"_s, u"Sayısal"_s), m_clock);
        panel.page->resize(width, 694);
        QWidget *card = panel.page->findChild<QWidget *>(u"smartAnalysisCard"_s);
        // The height depends on how the rows wrap at this width, and the layout may need a few
        // turns to settle, hence the retrying comparison. A card of fixed height would fail at one
        // of the widths.
        QTRY_COMPARE(card->height(), card->heightForWidth(card->width()));
        // The extra height has to go downwards: the card's top stays at 22 whatever the width.
        QCOMPARE(card->y(), 22);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<std::optional<QString>>("examField");
        // The row names double as the picture names through the current data tag, so renaming a
        // row renames its files. The LGS row passes no field at all, which differs from an empty
        // text.
        QTest::newRow("smart_analysis_tyt_ayt") << u"TYT + AYT"_s << std::optional<QString>(u"Eşit Ağırlık"_s);
        QTest::newRow("smart_analysis_lgs") << u"LGS"_s << std::optional<QString>();
    }
    void screenshots()
    {
        QFETCH(QString, exam);
        QFETCH(std::optional<QString>, examField);
        CoachStudent student = page_testing::student(exam, examField);
        student.targetNet = 95;
        student.dailyStudyHours = 4.5;
        student.availableTimes = {u"Öğleden sonra"_s, u"Akşam"_s};
        Panel panel(student, m_clock);
        QTest::qWait(50);
        ui_testing::saveScreenshot(panel.page.get(), QString::fromLatin1(QTest::currentDataTag()));
        // The module area beside the panel's sidebar and rail is narrower than the window.
        panel.page->resize(940, 768);
        // Lets the page lay itself out again at the new width before the second picture.
        QTest::qWait(300);
        ui_testing::saveScreenshot(panel.page.get(), QString::fromLatin1(QTest::currentDataTag()) + u"_narrow"_s);
    }
};

QTEST_MAIN(SmartAnalysisPageTest)
#include "smart_analysis_page_test.moc"
