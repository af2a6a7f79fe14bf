/*
 * Checks the form on which a coach puts together a week by hand, from the first default values to
 * the plan that saving produces. Fixture shows the page, works its combos, steppers and buttons by
 * object name, records each student handed out and returns it through setStudent, so the cards
 * read afterwards come from the returned data. Adding and deleting hand up a student with a
 * changed block list, while saving also fills generatedPlan, which one test opens in the weekly
 * page. Questions go through ChoiceDialog, whose scripted answers are shared between tests and
 * cleared after each. The last test stops the staged build halfway to swap the student.
 */
#include "pages/panel/module_pages.h"
#include "pages/programme/manual_program_page.h"
#include "pages/programme/program_form_fields.h"
#include "pages/programme/weekly_program_page.h"
#include "support/page_test_support.h"
#include "support/ui_test_support.h"
#include "support/weekly_program_test_support.h"
#include "widgets/choice_dialog.h"
#include "widgets/panel_card.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using weekly_testing::manualBlock;

// Makes the block type known to Qt's meta-type system, so that a list of blocks can serve as a
// column in the data-driven test. The macro belongs at global scope, ahead of the first use.
Q_DECLARE_METATYPE(ManualProgramBlock)

namespace {

const DateTime kStart = DateTime::fromParts(2026, 12, 16, 11, 30);

// The page with a stand-in for the panel: every change is recorded and handed back.
struct Fixture {
    // Declared before the page and so destroyed after it, which keeps the clock alive for as long
    // as the page may use it.
    page_testing::SteppingClock clock{kStart};
    QList<CoachStudent> handed;
    std::unique_ptr<ManualProgramPage> page;

    explicit Fixture(const CoachStudent &student)
    {
        page = std::make_unique<ManualProgramPage>(
            student,
            [this](const CoachStudent &changed) {
                handed.append(changed);
                page->setStudent(changed);
            },
            nullptr, clock);
        page->resize(1366, 768);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // As the coach sees the page a few frames on, its week made.
        StagedBuild::finishAll(page.get());
    }

    // A missing widget ends the whole run with its name in the message, which is easier to trace
    // than a null pointer used somewhere later.
    template <class T> T *get(const QString &name) const
    {
        T *found = page->findChild<T *>(name);
        if (!found)
            qFatal("missing %s", qPrintable(name));
        return found;
    }
    void click(const QString &name) const
    {
        auto *button = get<QAbstractButton>(name);
        // Checked first because a click on a button the page has hidden would tell nothing about
        // what a coach can do.
        QVERIFY2(button->isVisibleTo(page.get()), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    void choose(const QString &comboName, const QString &value) const
    {
        auto *combo = get<QComboBox>(comboName);
        // Looks for the stored value and not the visible text, matching shown(), which reads
        // currentData.
        const int index = program_form::comboIndexOfValue(combo, value);
        QVERIFY2(index >= 0, qPrintable(value));
        // Selecting in code emits currentIndexChanged but not activated, and nothing at all when
        // the index is already the current one. The page's reaction is tested through that first
        // signal.
        combo->setCurrentIndex(index);
    }
    QString shown(const QString &comboName) const { return get<QComboBox>(comboName)->currentData().toString(); }
    QString stepper(const QString &name) const
    {
        return get<QWidget>(name)->findChild<QLabel *>(u"stepperValue"_s)->text();
    }
    void step(const QString &stepperName, const QString &button, int times = 1) const
    {
        auto *arrow = get<QWidget>(stepperName)->findChild<QToolButton *>(button);
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(arrow, Qt::LeftButton);
    }
    // Gives an empty string both when there is no bar and when it is hidden, so a message counts
    // only while it can be read.
    QString snack() const
    {
        SnackBar *bar = SnackBar::of(page.get());
        return bar && bar->isVisible() ? bar->text() : QString();
    }
    // Joins the parts of a card with " | ", as in "Matematik | Temel Kavramlar | 18:00 - 18:50 ·
    // Soru çözümü | 40 soru". The last part is left out when the card has no question chip.
    QStringList cards(const QString &day) const
    {
        QStringList out;
        for (ManualBlockCard *card : page->cardsOf(day))
            out.append(card->heading() + u" | "_s + card->detail() + u" | "_s + card->timing() +
                       (card->questionChip().isEmpty() ? QString() : u" | "_s + card->questionChip()));
        return out;
    }
    // Needs at least one handed student, so check handed.size() first where a change might not
    // have come. The reference goes stale once another student is appended.
    const CoachStudent &last() const { return handed.constLast(); }
};

CoachStudent tytWith(const QList<ManualProgramBlock> &blocks, std::optional<WeeklyStudyPlan> plan = std::nullopt)
{
    CoachStudent student = page_testing::student(u"TYT"_s);
    student.manualBlocks = blocks;
    student.generatedPlan = std::move(plan);
    return student;
}

// A week with a single study block on Tuesday. The tests vary only the coachEdited mark, since
// that decides whether saving has to ask before replacing the plan.
WeeklyStudyPlan plan(bool coachEdited)
{
    WeeklyStudyPlan::Changes marks;
    marks.coachEdited = coachEdited;
    return weekly_testing::week({{u"Salı"_s,
                                  {weekly_testing::block(u"19:00"_s, 50, u"Fizik - Konu tekrarı"_s,
                                                         u"Konu tekrarı"_s)}}})
        .copyWith(marks);
}

} // namespace

class ManualProgramPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }
    // Runs after each test, failed ones too. Answers and recorded titles live in ChoiceDialog
    // itself and not in the fixture, so without the reset they would reach the next test.
    void cleanup() { ChoiceDialog::resetScript(); }

    void aNewPageForATytStudent()
    {
        Fixture f(tytWith({}));
        QCOMPARE(f.shown(u"dayField"_s), u"Pazartesi"_s);
        QCOMPARE(f.shown(u"typeField"_s), u"Konu anlatımı"_s);
        QCOMPARE(f.shown(u"lessonField"_s), u"Türkçe"_s);
        QCOMPARE(f.shown(u"topicField"_s), u"Sözcükte Anlam"_s);
        QCOMPARE(f.stepper(u"hourStepper"_s), u"18"_s);
        QCOMPARE(f.stepper(u"minuteStepper"_s), u"00"_s);
        QCOMPARE(f.stepper(u"durationStepper"_s), u"50 dk"_s);
        // The question target appears only for types that count questions; the default type is not
        // one of them.
        QVERIFY(!f.get<QWidget>(u"questionTargetField"_s)->isVisible());
        QCOMPARE(f.get<PanelCard>(u"manualBlocksCard"_s)->subtitle(), u"0 blok"_s);
        QVERIFY(!f.get<QPushButton>(u"saveManualProgramButton"_s)->isEnabled());
        // One label for each day of the week, as no day has a block yet. Saving is disabled for
        // the same reason.
        QCOMPARE(f.page->findChildren<QLabel *>(u"emptyDayLabel"_s).size(), 7);
        ui_testing::saveScreenshot(f.page.get(), u"manual_program_empty"_s);
    }

    // The steppers run in a circle and do not affect each other. Six hours on from 18 gives 00,
    // one back gives 23, and the minutes go from 00 back to 45 without taking an hour away. Five
    // steps on from 50 dk arrive at 30 dk, past the end of the range.
    void steppersWrapAround()
    {
        Fixture f(tytWith({}));
        f.step(u"hourStepper"_s, u"incrementButton"_s, 6);
        QCOMPARE(f.stepper(u"hourStepper"_s), u"00"_s);
        f.step(u"hourStepper"_s, u"decrementButton"_s);
        QCOMPARE(f.stepper(u"hourStepper"_s), u"23"_s);
        f.step(u"minuteStepper"_s, u"decrementButton"_s);
        QCOMPARE(f.stepper(u"minuteStepper"_s), u"45"_s);
        QCOMPARE(f.stepper(u"hourStepper"_s), u"23"_s);
        f.step(u"durationStepper"_s, u"incrementButton"_s, 5);
        QCOMPARE(f.stepper(u"durationStepper"_s), u"30 dk"_s);
    }

    void aBlockIsAddedWithTheFormsValuesAndTheFieldsEmptied()
    {
        Fixture f(tytWith({}));
        f.choose(u"dayField"_s, u"Salı"_s);
        f.choose(u"typeField"_s, u"Soru çözümü"_s);
        f.choose(u"lessonField"_s, u"Matematik"_s);
        // Changing the lesson also refills the topics and selects the first, so no topic of the
        // former lesson can be left in the form.
        QCOMPARE(f.shown(u"topicField"_s), u"Temel Kavramlar"_s);
        page_testing::typeInto(f.get<QLineEdit>(u"questionTargetField"_s), u"40"_s);
        page_testing::typeInto(f.get<QLineEdit>(u"noteField"_s), u"  mavi kitap "_s);
        f.click(u"addManualBlockButton"_s);
        QCOMPARE(f.handed.size(), 1);
        // This reference points into the newest handed student. The second click below appends
        // another one, so the block must not be read after it.
        const ManualProgramBlock &block = f.last().manualBlocks.constLast();
        QCOMPARE(block.startTime, u"18:00"_s);
        QCOMPARE(block.questionTarget, 40);
        // The blanks typed around the note are cut off before it is stored.
        QCOMPARE(block.note, u"mavi kitap"_s);
        QCOMPARE(f.cards(u"Salı"_s),
                 QStringList{u"Matematik | Temel Kavramlar | 18:00 - 18:50 · Soru çözümü | 40 soru"_s});
        QCOMPARE(f.get<PanelCard>(u"manualBlocksCard"_s)->subtitle(), u"1 blok"_s);
        QVERIFY(f.get<QLineEdit>(u"questionTargetField"_s)->text().isEmpty());
        QVERIFY(f.get<QLineEdit>(u"noteField"_s)->text().isEmpty());
        // Day, type, lesson and time stay for the next block; a target of 0 is none.
        QCOMPARE(f.shown(u"lessonField"_s), u"Matematik"_s);
        page_testing::typeInto(f.get<QLineEdit>(u"questionTargetField"_s), u"0"_s);
        f.click(u"addManualBlockButton"_s);
        QCOMPARE(f.last().manualBlocks.constLast().questionTarget, std::nullopt);
        // The second block has the same day and time as the first and is still accepted. Overlaps
        // are not looked at when adding, only when saving.
        QCOMPARE(f.last().manualBlocks.size(), 2);
    }

    // An exam of this type is stored with empty lesson and topic, although the hidden combos still
    // hold a selection. With a note the card shows it as detail, without one a fixed text takes
    // its place.
    void aGeneralExamNeedsNoLesson()
    {
        Fixture f(tytWith({}));
        f.choose(u"typeField"_s, u"Genel Deneme"_s);
        QVERIFY(!f.get<QComboBox>(u"lessonField"_s)->isVisible());
        QVERIFY(!f.get<QComboBox>(u"topicField"_s)->isVisible());
        f.click(u"addManualBlockButton"_s);
        page_testing::typeInto(f.get<QLineEdit>(u"noteField"_s), u"TYT deneme 4"_s);
        f.click(u"addManualBlockButton"_s);
        const ManualProgramBlock exam = f.last().manualBlocks.first();
        QCOMPARE(exam.lessonName, QString());
        QCOMPARE(exam.topicName, QString());
        QStringList cards = f.cards(u"Pazartesi"_s);
        // Both blocks start at 18:00, so the order of their cards is not something to rely on;
        // sorting makes the comparison independent of it.
        cards.sort();
        QCOMPARE(cards, (QStringList{u"Genel Deneme | Ders ve konuya bağlı değil | 18:00 - 18:50 · Genel Deneme"_s,
                                     u"Genel Deneme | TYT deneme 4 | 18:00 - 18:50 · Genel Deneme"_s}));
    }

    // The type overrides a lesson already chosen: Matematik gives way to Türkçe, the topic moves
    // to that lesson's first, and the lesson combo is locked. Another type unlocks it again.
    void paragraphPracticeLocksTheTurkishLesson()
    {
        Fixture f(tytWith({}));
        f.choose(u"lessonField"_s, u"Matematik"_s);
        f.choose(u"typeField"_s, u"Paragraf çözümü"_s);
        QCOMPARE(f.shown(u"lessonField"_s), u"Türkçe"_s);
        QCOMPARE(f.shown(u"topicField"_s), u"Sözcükte Anlam"_s);
        QVERIFY(!f.get<QComboBox>(u"lessonField"_s)->isEnabled());
        QVERIFY(f.get<QWidget>(u"questionTargetField"_s)->isVisible());
        f.choose(u"typeField"_s, u"Konu tekrarı"_s);
        QVERIFY(f.get<QComboBox>(u"lessonField"_s)->isEnabled());
    }

    // Deletion goes by id and not by card. The id "7" stands on Friday and on Sunday, so closing
    // the Friday card removes both and leaves only "8". It happens in one change and without a
    // question.
    void deletingRemovesEveryBlockOfThatIdAtOnce()
    {
        Fixture f(tytWith({manualBlock(u"7"_s, u"Cuma"_s, u"09:00"_s, 50), manualBlock(u"8"_s, u"Cuma"_s, u"11:00"_s, 50),
                           manualBlock(u"7"_s, u"Pazar"_s, u"10:00"_s, 50)}));
        QCOMPARE(f.page->cardsOf(u"Cuma"_s).size(), 2);
        ui_testing::saveScreenshot(f.page.get(), u"manual_program_blocks"_s);
        auto *close = f.page->cardsOf(u"Cuma"_s).first()->findChild<QToolButton *>(u"deleteManualBlockButton"_s);
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(f.handed.size(), 1);
        QCOMPARE(f.last().manualBlocks.size(), 1);
        QCOMPARE(f.last().manualBlocks.first().id, u"8"_s);
        QVERIFY(f.page->cardsOf(u"Pazar"_s).isEmpty());
        QVERIFY(ChoiceDialog::askedTitles().isEmpty());
    }

    // "Bayram" is no day of the week, so no column takes the block. It still belongs to the
    // student, which is why the count and the save button include it.
    void blocksOfNoWeekDayCountButShowNowhere()
    {
        ManualProgramBlock odd = manualBlock(u"1"_s, u"Bayram"_s, u"09:00"_s, 50);
        Fixture f(tytWith({odd}));
        QCOMPARE(f.get<PanelCard>(u"manualBlocksCard"_s)->subtitle(), u"1 blok"_s);
        QCOMPARE(f.page->findChildren<ManualBlockCard *>().size(), 0);
        QVERIFY(f.get<QPushButton>(u"saveManualProgramButton"_s)->isEnabled());
    }

    void savingMakesThePlanTheWeeklyProgrammeShows()
    {
        // The first block ends at 09:50 and the second starts at 09:55, so they do not overlap and
        // five minutes stay free. The existing plan is not marked as edited by the coach, so
        // saving needs no answer.
        Fixture f(tytWith({manualBlock(u"1"_s, u"Pazartesi"_s, u"09:00"_s, 50), manualBlock(u"2"_s, u"Pazartesi"_s, u"09:55"_s, 45)},
                          plan(false)));
        f.click(u"saveManualProgramButton"_s);
        QVERIFY(ChoiceDialog::askedTitles().isEmpty());
        QCOMPARE(f.handed.size(), 1);
        QCOMPARE(f.snack(), u"Program Haftalık Ders Programı olarak kaydedildi."_s);
        const WeeklyStudyPlan saved = *f.last().generatedPlan;
        QVERIFY(saved.coachEdited);
        QCOMPARE(saved.qualityScore, 100.0);
        // The saved day holds one block more than the two entered. The manual blocks themselves
        // stay as they were, so the form can still be worked on after saving.
        QCOMPARE(weekly_testing::day(saved, u"Pazartesi"_s).blocks.size(), 3);
        QCOMPARE(f.last().manualBlocks.size(), 2);

        // The weekly page gets the handed student as it is. That it shows the same plan and names
        // the coach as editor proves that both pages agree on generatedPlan.
        WeeklyProgramPage weekly(f.last(), {}, {});
        QCOMPARE(weekly.visiblePlan(), saved);
        QCOMPARE(weekly.findChild<PanelCard *>(u"programCard"_s)->subtitle(), u"Koç tarafından düzenlendi"_s);
    }

    void aDayTheEditorWouldRefuseSavesNothingAndIsNamed_data()
    {
        QTest::addColumn<QList<ManualProgramBlock>>("blocks");
        QTest::addColumn<QString>("message");
        // 23:30 plus 60 minutes would end at 00:30 on the next day, which a block of a single day
        // cannot hold.
        QTest::newRow("a block running past midnight")
            << QList<ManualProgramBlock>{manualBlock(u"1"_s, u"Perşembe"_s, u"23:30"_s, 60)}
            << u"Program kaydedilmedi. Perşembe: Geçersiz saat veya süre bulundu."_s;
        // The first block lasts until 19:00 but the second begins at 18:30, half an hour too
        // early.
        QTest::newRow("two overlapping blocks")
            << QList<ManualProgramBlock>{manualBlock(u"1"_s, u"Salı"_s, u"18:00"_s, 60),
                                         manualBlock(u"2"_s, u"Salı"_s, u"18:30"_s, 60)}
            << u"Program kaydedilmedi. Salı: Ders saatleri birbiriyle çakışıyor."_s;
    }
    void aDayTheEditorWouldRefuseSavesNothingAndIsNamed()
    {
        QFETCH(QList<ManualProgramBlock>, blocks);
        QFETCH(QString, message);
        // The old plan is marked as edited by the coach, which would normally bring up the
        // question. That no title was asked shows that the days are checked first and the question
        // comes only for a plan that can be saved.
        Fixture f(tytWith(blocks, plan(true)));
        const int cards = int(f.page->findChildren<ManualBlockCard *>().size());
        f.click(u"saveManualProgramButton"_s);
        QCOMPARE(f.snack(), message);
        QVERIFY(f.handed.isEmpty());
        QVERIFY(ChoiceDialog::askedTitles().isEmpty());
        // A refused save leaves the entries on the page, so the coach can correct the named day
        // and try again.
        QCOMPARE(f.page->student().manualBlocks, blocks);
        QCOMPARE(int(f.page->findChildren<ManualBlockCard *>().size()), cards);
    }

    void replacingACoachEditedPlanAsksFirst()
    {
        Fixture f(tytWith({manualBlock(u"1"_s, u"Cuma"_s, u"09:00"_s, 50)}, plan(true)));
        // Answer 0 declines and answer 1 goes on. The answers are set before the click because the
        // dialog takes them without waiting for anyone.
        ChoiceDialog::scriptAnswers({0});
        f.click(u"saveManualProgramButton"_s);
        QTRY_COMPARE(ChoiceDialog::askedTitles(), QStringList{u"Programı yeniden oluştur"_s});
        QCOMPARE(ChoiceDialog::askedTexts(),
                 QStringList{u"Koç tarafından yapılan düzenlemeler yeni program kaydedildiğinde değiştirilecek. Devam edilsin mi?"_s});
        // Leaves time for a wrong save to arrive. Checking at once could pass only because the
        // change was still on its way.
        QTest::qWait(20);
        QVERIFY(f.handed.isEmpty());

        ChoiceDialog::scriptAnswers({1});
        f.click(u"saveManualProgramButton"_s);
        QTRY_COMPARE(f.handed.size(), 1);
        QCOMPARE(f.snack(), u"Program Haftalık Ders Programı olarak kaydedildi."_s);
        QCOMPARE(weekly_testing::studyBlocks(*f.last().generatedPlan, u"Cuma"_s).size(), 1);
    }

    void thePanelBuildsThisPageForTheManualProgramme()
    {
        const ModulePageFactory factory = modulePageFactory(CoachModule::manualProgram);
        ModulePageInputs inputs;
        inputs.student = tytWith({});
        ModulePageCallbacks callbacks;
        std::unique_ptr<QWidget> widget(factory.create(inputs, callbacks, nullptr));
        auto *page = qobject_cast<ManualProgramPage *>(widget.get());
        QVERIFY(page);
        inputs.student = tytWith({manualBlock(u"1"_s, u"Cuma"_s, u"09:00"_s, 50)});
        // Refreshed before the stages are finished, so the days are built from the second student;
        // the first one had no blocks.
        factory.refresh(page, inputs);
        StagedBuild::finishAll(page);
        QCOMPARE(page->cardsOf(u"Cuma"_s).size(), 1);
    }

    void blocksHandedInWhileTheWeekIsBeingBuiltReachTheDaysMadeAndThoseToCome()
    {
        page_testing::SteppingClock clock{kStart};
        ManualProgramPage page(tytWith({manualBlock(u"1"_s, u"Salı"_s, u"09:00"_s, 50)}), nullptr, nullptr, clock);
        page.resize(1366, 768);
        page.show();
        auto *build = page.findChild<StagedBuild *>();
        QVERIFY(build);
        // Limits the build to one part for each turn of the event loop. Otherwise several days
        // could be made at once and there would be no dependable halfway point.
        build->setOneStageATurn(true);
        // A day column a turn: Monday's, then Tuesday's with its card.
        while (page.cardsOf(u"Salı"_s).isEmpty() && build->isBuilding())
            QApplication::processEvents();
        QCOMPARE(page.cardsOf(u"Salı"_s).size(), 1);
        // Friday has to be still to come at this point, or the case of the days made later would
        // go untested.
        QVERIFY(build->isBuilding());

        // Three cases in one change: Monday is already made and gains a card, Tuesday is made and
        // loses its card, and Friday does not exist yet and must be built from this student.
        page.setStudent(tytWith({manualBlock(u"2"_s, u"Pazartesi"_s, u"10:00"_s, 50),
                                 manualBlock(u"3"_s, u"Cuma"_s, u"11:00"_s, 50)}));
        QCOMPARE(page.cardsOf(u"Pazartesi"_s).size(), 1);
        QVERIFY(page.cardsOf(u"Salı"_s).isEmpty());
        StagedBuild::finishAll(&page);
        QCOMPARE(page.cardsOf(u"Cuma"_s).size(), 1);
        QCOMPARE(page.cardsOf(u"Cuma"_s).first()->block().id, u"3"_s);
        QCOMPARE(page.findChild<PanelCard *>(u"manualBlocksCard"_s)->subtitle(), u"2 blok"_s);
        QApplication::processEvents();
        int emptyDays = 0;
        // Hidden labels may remain among the children, so only those still shown count. Seven days
        // less Monday and Friday leave 5.
        for (QLabel *label : page.findChildren<QLabel *>(u"emptyDayLabel"_s))
            emptyDays += label->isVisibleTo(&page) ? 1 : 0;
        QCOMPARE(emptyDays, 5);
    }
};

QTEST_MAIN(ManualProgramPageTest)
#include "manual_program_page_test.moc"
