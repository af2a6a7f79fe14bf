#include "pages/programme/program_block_dialog.h"
#include "pages/programme/program_form_fields.h"
#include "support/ui_test_support.h"
#include "support/weekly_program_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace weekly_testing;

namespace {

WeeklyStudyPlan mondayPlan()
{
    return week({{u"Pazartesi"_s,
                  {block(u"14:00"_s, 50, u"Matematik - Soru çözümü"_s, u"Soru çözümü"_s, QString(), 40)}}});
}

struct Driver {
    std::unique_ptr<ProgramBlockDialog> dialog;
    Driver(const CoachStudent &student, const WeeklyStudyPlan &plan, const QString &day,
           std::optional<StudyPlanBlock> edited, std::optional<ProgramTimePeriod> period, std::optional<int> start)
        : dialog(std::make_unique<ProgramBlockDialog>(student, plan, day, edited, period, start))
    {
        dialog->show();
    }
    template <class T> T *get(const QString &name) const { return dialog->findChild<T *>(name); }
    void press(const QString &stepper, bool up, int times = 1) const
    {
        auto *field = get<ProgramStepperField>(stepper);
        for (int i = 0; i < times; ++i)
            field->findChild<QToolButton *>(up ? u"incrementButton"_s : u"decrementButton"_s)->click();
    }
    QString activity() const { return get<QLineEdit>(u"activityField"_s)->text(); }
    QString error() const
    {
        auto *box = get<QLabel>(u"errorBox"_s);
        return box->isVisible() ? box->text() : QString();
    }
    void save() const { QTest::mouseClick(get<QPushButton>(u"saveButton"_s), Qt::LeftButton); }
};

Driver adding(const QString &examType = u"TYT"_s, int start = 15 * 60)
{
    return Driver(studentWith(mondayPlan(), examType), mondayPlan(), u"Pazartesi"_s, std::nullopt,
                  ProgramTimePeriod::afternoon, start);
}

} // namespace

class ProgramBlockDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void aNewBlockOpensWithTheFoundStartAndTheFirstLesson()
    {
        Driver d = adding();
        QCOMPARE(d.dialog->windowTitle(), u"Ders Bloğu Ekle"_s);
        QCOMPARE(d.dialog->startMinutes(), 15 * 60);
        QCOMPARE(d.dialog->durationMinutes(), 50);
        QCOMPARE(d.dialog->studyType(), u"Konu anlatımı"_s);
        QCOMPARE(d.activity(), u"Konu anlatımı"_s);
        QCOMPARE(d.dialog->lessonName(), u"Türkçe"_s);
        QCOMPARE(d.dialog->topicName(), QString());
        QCOMPARE(d.get<QLabel>(u"clockBox"_s)->text(), u"15:00 - 15:50"_s);
        QVERIFY(!d.get<QLineEdit>(u"questionTargetField"_s)->isVisible());
        QVERIFY(!d.get<QPushButton>(u"deleteButton"_s));
        QCOMPARE(d.get<QComboBox>(u"lessonField"_s)->itemText(0), u"Derse bağlı değil"_s);
    }

    void anActivityThatNamesTheTypeFollowsTheType()
    {
        Driver d = adding();
        d.dialog->chooseType(u"Soru çözümü"_s);
        QCOMPARE(d.activity(), u"Soru çözümü"_s);
        QVERIFY(d.get<QLineEdit>(u"questionTargetField"_s)->isVisible());
        QTest::keyClicks(d.get<QLineEdit>(u"activityField"_s), u" ve tekrar"_s);
        d.dialog->chooseType(u"Konu tekrarı"_s);
        QCOMPARE(d.activity(), u"Soru çözümü ve tekrar"_s);
    }

    void paragraphPracticeLocksTheTurkishLesson()
    {
        Driver d = adding();
        d.dialog->chooseLesson(u"Matematik"_s);
        d.dialog->chooseType(u"Paragraf çözümü"_s);
        QCOMPARE(d.dialog->lessonName(), u"Türkçe"_s);
        QVERIFY(!d.get<QComboBox>(u"lessonField"_s)->isEnabled());
        QCOMPARE(d.get<QComboBox>(u"lessonField"_s)->currentText(), u"Türkçe"_s);
        d.dialog->chooseType(u"Konu anlatımı"_s);
        QVERIFY(d.get<QComboBox>(u"lessonField"_s)->isEnabled());
    }

    void generalExamsBelongToNoLesson()
    {
        Driver d = adding();
        d.dialog->chooseType(u"Genel deneme"_s);
        QCOMPARE(d.dialog->lessonName(), QString());
        QVERIFY(!d.get<QComboBox>(u"topicField"_s)->isVisible());
        d.dialog->chooseLesson(u"Matematik"_s);
        QCOMPARE(d.dialog->lessonName(), u"Matematik"_s);
        QVERIFY(d.get<QComboBox>(u"topicField"_s)->isVisible());
    }

    void aTypeWithoutQuestionsDropsTheTarget()
    {
        Driver d = adding();
        d.dialog->chooseType(u"Soru çözümü"_s);
        QTest::keyClicks(d.get<QLineEdit>(u"questionTargetField"_s), u"40"_s);
        d.dialog->chooseType(u"Konu tekrarı"_s);
        QCOMPARE(d.get<QLineEdit>(u"questionTargetField"_s)->text(), QString());
        d.save();
        QVERIFY(d.dialog->result());
        QCOMPARE(d.dialog->result()->block->questionTarget, std::nullopt);
        QCOMPARE(d.dialog->result()->block->title, u"Türkçe - Konu tekrarı"_s);
    }

    void theSteppersWrapAndStop_data()
    {
        QTest::addColumn<QString>("stepper");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("clock");
        QTest::newRow("the hour after 23 is 0") << u"hourStepper"_s << true << 1 << u"00:00 - 00:50"_s;
        QTest::newRow("five minutes up from 15:55 is 16:00") << u"minuteStepper"_s << true << 12 << u"16:00 - 16:50"_s;
        QTest::newRow("five minutes down from 15:00 is 14:55") << u"minuteStepper"_s << false << 1 << u"14:55 - 15:45"_s;
        QTest::newRow("the length stops at 240") << u"durationStepper"_s << true << 60 << u"15:00 - 19:00"_s;
        QTest::newRow("the length stops at 20") << u"durationStepper"_s << false << 20 << u"15:00 - 15:20"_s;
    }
    void theSteppersWrapAndStop()
    {
        QFETCH(QString, stepper);
        QFETCH(bool, up);
        QFETCH(int, presses);
        QFETCH(QString, clock);
        Driver d = adding();
        if (stepper == u"hourStepper"_s)
            d.press(stepper, true, 23 - 15); // to 23:00 first
        d.press(stepper, up, presses);
        QCOMPARE(d.get<QLabel>(u"clockBox"_s)->text(), clock);
    }

    void aBlockMustEndTheSameDay()
    {
        Driver d = adding(u"TYT"_s, 23 * 60 + 30);
        d.press(u"durationStepper"_s, false, 4); // 30 minutes: ends at 24:00
        d.press(u"durationStepper"_s, true);
        d.save();
        QCOMPARE(d.error(), u"Ders aynı gün içinde bitmeli."_s);
        QVERIFY(!d.dialog->result());
        d.press(u"durationStepper"_s, false);
        QVERIFY(d.error().isEmpty());
        d.save();
        QVERIFY(d.dialog->result());
        QCOMPARE(d.dialog->result()->block->endTime, u"24:00"_s);
    }

    void anEmptyActivityIsRefusedInTheDialog()
    {
        Driver d = adding();
        d.get<QLineEdit>(u"activityField"_s)->setText(u"   "_s);
        d.save();
        QCOMPARE(d.error(), u"İçerik veya çalışma adı yazın."_s);
        QVERIFY(d.dialog->isVisible());
    }

    void aBlockWithoutALessonOpensUnbound()
    {
        const StudyPlanBlock exam = block(u"10:00"_s, 165, u"TYT Genel Deneme"_s, u"Genel deneme"_s);
        const WeeklyStudyPlan plan = week({{u"Pazar"_s, {exam}}});
        Driver d(studentWith(plan), plan, u"Pazar"_s, exam, std::nullopt, std::nullopt);
        QCOMPARE(d.dialog->windowTitle(), u"Ders Bloğunu Düzenle"_s);
        QCOMPARE(d.dialog->lessonName(), QString());
        QCOMPARE(d.get<QComboBox>(u"lessonField"_s)->currentText(), u"Derse bağlı değil"_s);
        QCOMPARE(d.activity(), u"TYT Genel Deneme"_s);
        QCOMPARE(d.get<QPushButton>(u"saveButton"_s)->text(), u"Uygula"_s);
        QTest::mouseClick(d.get<QPushButton>(u"deleteButton"_s), Qt::LeftButton);
        QVERIFY(d.dialog->result());
        QVERIFY(d.dialog->result()->deleteRequested);
        QCOMPARE(d.dialog->result()->dayName, u"Pazar"_s);
    }

    void theBlockDialogLooksFinished()
    {
        const WeeklyStudyPlan plan = mondayPlan();
        Driver d(studentWith(plan), plan, u"Pazartesi"_s, studyBlocksOf(plan), std::nullopt, std::nullopt);
        d.press(u"minuteStepper"_s, true, 1);
        d.dialog->chooseDay(u"Pazartesi"_s);
        QTest::qWait(20);
        ui_testing::saveScreenshot(d.dialog.get(), u"program_block_dialog"_s);
        Driver add = adding();
        add.press(u"minuteStepper"_s, false, 12); // 14:00, where mathematics already is
        add.save();
        QCOMPARE(add.error(), u"Ders saatleri birbiriyle çakışıyor."_s);
        QTest::qWait(20);
        ui_testing::saveScreenshot(add.dialog.get(), u"program_block_dialog_refused"_s);
    }

private:
    static StudyPlanBlock studyBlocksOf(const WeeklyStudyPlan &plan) { return studyBlocks(plan, u"Pazartesi"_s).first(); }
};

QTEST_MAIN(ProgramBlockDialogTest)
#include "program_block_dialog_test.moc"
