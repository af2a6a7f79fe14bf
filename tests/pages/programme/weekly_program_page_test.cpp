#include "pages/panel/module_pages.h"
#include "pages/programme/program_block_dialog.h"
#include "pages/programme/program_form_fields.h"
#include "pages/programme/weekly_program_page.h"
#include "support/async_support.h"
#include "support/await_task.h"
#include "support/pdf_test_support.h"
#include "support/ui_test_support.h"
#include "support/weekly_program_test_support.h"
#include "widgets/choice_dialog.h"
#include "widgets/notice_box.h"
#include "widgets/panel_card.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace weekly_testing;
using pdf_testing::CapturingPdfPrinter;

namespace {

const FixedClock kNow(DateTime::fromParts(2026, 12, 16, 11, 30));

// Monday: mathematics 09:00-09:50 and Turkish 10:00-10:50 in the morning; Tuesday: physics in the
// evening and a long afternoon block; the other days empty.
WeeklyStudyPlan samplePlan()
{
    return week({{u"Pazartesi"_s,
                  {block(u"09:00"_s, 50, u"Matematik - Konu anlatımı"_s, u"Konu anlatımı"_s, u"Türev"_s),
                   block(u"10:00"_s, 50, u"Türkçe - Soru çözümü"_s, u"Soru çözümü"_s, QString(), 40)}},
                 {u"Salı"_s,
                  {block(u"14:00"_s, 210, u"Fizik - Konu tekrarı"_s, u"Konu tekrarı"_s),
                   block(u"19:00"_s, 50, u"Kimya - Soru çözümü"_s, u"Soru çözümü"_s)}}});
}

// Calls `seen` for each event of `type` the widget takes while it lives.
class EventWatch final : public QObject {
public:
    EventWatch(QWidget *widget, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

struct Fixture {
    QList<CoachStudent> changed;
    QList<CoachModule> opened;
    std::shared_ptr<CapturingPdfPrinter> printer = std::make_shared<CapturingPdfPrinter>();
    std::unique_ptr<WeeklyProgramPage> page;

    explicit Fixture(const CoachStudent &student)
    {
        page = std::make_unique<WeeklyProgramPage>(
            student, [this](const CoachStudent &s) { changed.append(s); }, [this](CoachModule m) { opened.append(m); });
        page->setPrinter(printer);
        page->setClock(kNow);
        page->resize(1500, 1000);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        StagedBuild::finishAll(page.get());
    }

    template <class T> T *get(const QString &name) const { return page->findChild<T *>(name); }
    void click(const QString &name) const
    {
        auto *button = page->findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isVisibleTo(page.get()), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // Lets the rebuilt grid come whole and take its geometry, as the next frames would.
    void settle() const
    {
        StagedBuild::finishAll(page.get());
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    const WeeklyStudyPlan &working() const { return *page->state().workingPlan(); }
    TimeSectionArea *section(const QString &dayName, ProgramTimePeriod period) const
    {
        return sectionOf(page->grid(), dayName, period);
    }
    QString snack() const
    {
        SnackBar *bar = SnackBar::of(page.get());
        return bar && bar->isVisible() ? bar->text() : QString();
    }
    // Drops the block with the title on `target` (a section), over the card whose title starts with
    // `onCard`, or into the section's free space below its cards.
    void drop(const QString &fromDay, const QString &title, TimeSectionArea *target, const QString &onCard = {})
    {
        const StudyPlanBlock *found = nullptr;
        for (const StudyPlanBlock &each : day(working(), fromDay).blocks)
            if (each.title == title)
                found = &each;
        QVERIFY2(found, qPrintable(title));
        QVERIFY(target);
        QPoint point(target->width() / 2, target->height() - 4);
        if (!onCard.isEmpty()) {
            BlockCard *card = cardOf(target, onCard);
            QVERIFY2(card, qPrintable(onCard));
            point = card->mapTo(target, card->rect().center());
        }
        dragOver(target, DraggedProgramBlock{fromDay, found->id()}, point, true);
    }
};

QStringList titlesOf(const QList<StudyPlanBlock> &blocks)
{
    QStringList out;
    for (const StudyPlanBlock &each : blocks)
        out.append(each.startTime + u' ' + each.title);
    return out;
}

ProgramBlockDialog *openDialog(const Fixture &f)
{
    ProgramBlockDialog *dialog = nullptr;
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired() && !((dialog = f.page->findChild<ProgramBlockDialog *>()) && dialog->isVisible()))
        QTest::qWait(10);
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

} // namespace

class WeeklyProgramPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }
    void cleanup() { ChoiceDialog::resetScript(); }

    void aStudentWithoutAPlanIsSentToTheSmartAnalysis()
    {
        Fixture f(studentWith(std::nullopt));
        auto *empty = f.get<PanelCard>(u"emptyProgramCard"_s);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->subtitle(), u"Henüz otomatik program yok"_s);
        QVERIFY(!f.get<PanelCard>(u"programCard"_s)->isVisible());
        QVERIFY(!f.get<PanelCard>(u"distributionCard"_s)->isVisible());
        for (const QString &name : {u"printButton"_s, u"editButton"_s, u"regenerateButton"_s})
            QVERIFY(!f.get<QPushButton>(name)->isVisible());
        f.click(u"openSmartAnalysisButton"_s);
        QCOMPARE(f.opened, QList<CoachModule>{CoachModule::smartAnalysis});
    }

    void aDropOntoASectionIsOneUndoStep()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        QVERIFY(f.page->state().isEditing());
        QCOMPARE(f.get<PanelCard>(u"programCard"_s)->subtitle(), u"Düzenleme modu"_s);
        QVERIFY(!f.get<QToolButton>(u"undoButton"_s)->isEnabled());
        const WeeklyStudyPlan atStart = f.working();

        f.drop(u"Pazartesi"_s, u"Matematik - Konu anlatımı"_s, f.section(u"Çarşamba"_s, ProgramTimePeriod::morning));
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        // The same part of another, empty day: the block keeps its time.
        QCOMPARE(titlesOf(studyBlocks(f.working(), u"Çarşamba"_s)), QStringList{u"09:00 Matematik - Konu anlatımı"_s});
        QCOMPARE(titlesOf(studyBlocks(f.working(), u"Pazartesi"_s)), QStringList{u"10:00 Türkçe - Soru çözümü"_s});
        QVERIFY(f.get<QToolButton>(u"undoButton"_s)->isEnabled());

        f.click(u"undoButton"_s);
        QCOMPARE(f.working(), atStart);
        QVERIFY(f.page->state().undoStack().isEmpty());
        QVERIFY(!f.get<QToolButton>(u"undoButton"_s)->isEnabled());
    }

    void aDropOntoABlockSwapsTheTwoAsOneUndoStep()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        f.drop(u"Pazartesi"_s, u"Matematik - Konu anlatımı"_s, f.section(u"Salı"_s, ProgramTimePeriod::evening), u"Kimya"_s);
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        QCOMPARE(titlesOf(studyBlocks(f.working(), u"Pazartesi"_s)),
                 (QStringList{u"09:00 Kimya - Soru çözümü"_s, u"10:00 Türkçe - Soru çözümü"_s}));
        QCOMPARE(titlesOf(studyBlocks(f.working(), u"Salı"_s)),
                 (QStringList{u"14:00 Fizik - Konu tekrarı"_s, u"19:00 Matematik - Konu anlatımı"_s}));
    }

    void aDropOnItsOwnCardIsAMoveThatKeepsItsTime()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        TimeSectionArea *morning = f.section(u"Pazartesi"_s, ProgramTimePeriod::morning);
        BlockCard *own = cardOf(morning, u"Matematik"_s);
        BlockCard *other = cardOf(morning, u"Türkçe"_s);
        const DraggedProgramBlock dragged = *own->dragData();

        // Held over its own card the section takes it; over another card the card does.
        dragOver(morning, dragged, own->mapTo(morning, own->rect().center()), false);
        QVERIFY(morning->isDropHighlighted());
        QVERIFY(!own->isDropHighlighted());
        dragOver(morning, dragged, other->mapTo(morning, other->rect().center()), false);
        QVERIFY(!morning->isDropHighlighted());
        QVERIFY(other->isDropHighlighted());

        f.drop(u"Pazartesi"_s, u"Matematik - Konu anlatımı"_s, morning, u"Matematik"_s);
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        QCOMPARE(titlesOf(studyBlocks(f.working(), u"Pazartesi"_s)),
                 (QStringList{u"09:00 Matematik - Konu anlatımı"_s, u"10:00 Türkçe - Soru çözümü"_s}));
    }

    void aRefusedMoveShowsTheEditorsMessageAndChangesNothing()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        const WeeklyStudyPlan atStart = f.working();
        // 210 minutes fit nowhere in a morning.
        f.drop(u"Salı"_s, u"Fizik - Konu tekrarı"_s, f.section(u"Cuma"_s, ProgramTimePeriod::morning));
        QTRY_COMPARE(f.snack(), u"Sabah bölümünde bu ders için boş zaman yok."_s);
        QCOMPARE(f.working(), atStart);
        QVERIFY(f.page->state().undoStack().isEmpty());
        QVERIFY(!f.get<QToolButton>(u"undoButton"_s)->isEnabled());
    }

    void aRefusedDialogEditKeepsTheDialogOpenWithTheMessage()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        const WeeklyStudyPlan atStart = f.working();
        QToolButton *add = f.section(u"Pazartesi"_s, ProgramTimePeriod::morning)->findChild<QToolButton *>(u"addBlockButton"_s);
        QCOMPARE(add->toolTip(), u"Sabah bölümüne ders ekle"_s);
        QTest::mouseClick(add, Qt::LeftButton);
        ProgramBlockDialog *dialog = openDialog(f);
        QVERIFY(dialog);
        // The first free 50 minutes of the morning follow the two blocks.
        QCOMPARE(dialog->startMinutes(), 11 * 60);
        // 10:55 starts five minutes after Turkish ends.
        dialog->findChild<ProgramStepperField *>(u"minuteStepper"_s)->findChild<QToolButton *>(u"decrementButton"_s)->click();
        QCOMPARE(dialog->startMinutes(), 10 * 60 + 55);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        auto *error = dialog->findChild<QLabel *>(u"errorBox"_s);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), u"Aynı zaman dilimindeki dersler arasında en az 10 dakika olmalı."_s);
        QCOMPARE(f.working(), atStart);

        // Any change hides the message; back at 11:00 the block is added as one edit.
        dialog->findChild<ProgramStepperField *>(u"minuteStepper"_s)->findChild<QToolButton *>(u"incrementButton"_s)->click();
        QVERIFY(!error->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        QCOMPARE(titlesOf(studyBlocks(f.working(), u"Pazartesi"_s)).last(), u"11:00 Türkçe - Konu anlatımı"_s);
    }

    void noFreeTimeInASectionOpensNoDialog()
    {
        QList<StudyPlanBlock> evening;
        for (int start = 19 * 60; start + 50 <= 24 * 60; start += 60)
            evening.append(block(WeeklyPlanEditorService::formatClockMinutes(start), 50, u"Matematik - Soru çözümü"_s,
                                 u"Soru çözümü"_s));
        evening.append(block(u"18:00"_s, 50, u"Türkçe - Soru çözümü"_s, u"Soru çözümü"_s));
        Fixture f(studentWith(week({{u"Cuma"_s, evening}})));
        f.click(u"editButton"_s);
        QTest::mouseClick(f.section(u"Cuma"_s, ProgramTimePeriod::evening)->findChild<QToolButton *>(u"addBlockButton"_s),
                          Qt::LeftButton);
        QTRY_COMPARE(f.snack(), u"Akşam bölümünde boş zaman yok."_s);
        QVERIFY(!f.page->findChild<ProgramBlockDialog *>());
    }

    void savingMarksThePlanAsCoachEditedAndHandsUpTheStudent()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        f.drop(u"Pazartesi"_s, u"Türkçe - Soru çözümü"_s, f.section(u"Pazar"_s, ProgramTimePeriod::evening));
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        const WeeklyStudyPlan edited = f.working();
        f.click(u"saveEditingButton"_s);

        QVERIFY(!f.page->state().isEditing());
        QCOMPARE(f.changed.size(), 1);
        const WeeklyStudyPlan saved = *f.changed.first().generatedPlan;
        QCOMPARE(saved.days, edited.days);
        QVERIFY(saved.coachEdited);
        QCOMPARE(saved.coachEditedAt, kNow.now());
        QCOMPARE(saved.id, samplePlan().id);
        QCOMPARE(f.changed.first().id, u"student-1"_s);
        QCOMPARE(f.snack(), u"Program düzenlemeleri kaydedildi."_s);
        QCOMPARE(f.get<PanelCard>(u"programCard"_s)->subtitle(), u"Koç tarafından düzenlendi"_s);
        QVERIFY(f.get<QPushButton>(u"editButton"_s)->isVisible());

        // The panel hands the same student back: nothing else changes.
        f.page->setStudent(f.changed.first());
        QCOMPARE(*f.page->visiblePlan(), saved);
    }

    void savingWithoutEditsStillMarksThePlan()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        f.click(u"saveEditingButton"_s);
        QCOMPARE(f.changed.size(), 1);
        QCOMPARE(f.changed.first().generatedPlan->days, samplePlan().days);
        QVERIFY(f.changed.first().generatedPlan->coachEdited);
    }

    void discardingAsksOnlyWhenThereAreEdits()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        f.drop(u"Pazartesi"_s, u"Türkçe - Soru çözümü"_s, f.section(u"Pazar"_s, ProgramTimePeriod::evening));
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);

        ChoiceDialog::scriptAnswers({0}); // "Düzenlemeye Dön"
        f.click(u"cancelEditingButton"_s);
        QTRY_COMPARE(ChoiceDialog::askedTitles(), QStringList{u"Düzenlemelerden vazgeç"_s});
        QCOMPARE(ChoiceDialog::askedTexts(), QStringList{u"Kaydedilmemiş program değişiklikleri silinsin mi?"_s});
        QVERIFY(f.page->state().isEditing());
        QCOMPARE(f.page->state().undoStack().size(), 1);

        ChoiceDialog::scriptAnswers({1}); // "Vazgeç"
        f.click(u"cancelEditingButton"_s);
        QTRY_VERIFY(!f.page->state().isEditing());
        QCOMPARE(*f.page->visiblePlan(), samplePlan());
        QVERIFY(f.changed.isEmpty());

        // Edits that were all undone leave nothing to ask about.
        ChoiceDialog::resetScript();
        f.click(u"editButton"_s);
        f.drop(u"Pazartesi"_s, u"Türkçe - Soru çözümü"_s, f.section(u"Pazar"_s, ProgramTimePeriod::evening));
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        f.click(u"undoButton"_s);
        f.click(u"cancelEditingButton"_s);
        QTRY_VERIFY(!f.page->state().isEditing());
        QVERIFY(ChoiceDialog::askedTitles().isEmpty());
    }

    void enteringAndLeavingEditModeKeepsTheActionsInView()
    {
        Fixture f(studentWith(samplePlan()));
        f.page->resize(1100, 620);
        f.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
        auto *scroll = f.page->findChild<QScrollArea *>();
        QVERIFY(scroll);
        const auto inView = [&](const QString &name) {
            auto *button = f.get<QAbstractButton>(name);
            const QRect area(button->mapTo(scroll->viewport(), QPoint()), button->size());
            return button->isVisible() && scroll->viewport()->rect().contains(area);
        };
        f.click(u"editButton"_s);
        QTest::qWait(30);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        QVERIFY(inView(u"saveEditingButton"_s) && inView(u"cancelEditingButton"_s));
        QVERIFY(f.get<QAbstractButton>(u"saveEditingButton"_s)->hasFocus());
        ui_testing::saveScreenshot(f.page.get(), u"weekly_program_editing_1100x620"_s);

        f.click(u"saveEditingButton"_s);
        QTest::qWait(30);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        QVERIFY(inView(u"editButton"_s));
    }

    void leavingWithUnsavedEditsAsksFirst()
    {
        Fixture f(studentWith(samplePlan()));
        QVERIFY(testing_support::await(f.page->mayLeave()));
        f.click(u"editButton"_s);
        QVERIFY(testing_support::await(f.page->mayLeave()));
        QVERIFY(ChoiceDialog::askedTitles().isEmpty());

        f.click(u"editButton"_s);
        f.drop(u"Pazartesi"_s, u"Türkçe - Soru çözümü"_s, f.section(u"Pazar"_s, ProgramTimePeriod::evening));
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        const WeeklyStudyPlan edited = f.working();
        ChoiceDialog::scriptAnswers({0}); // "Düzenlemeye Dön"
        QVERIFY(!testing_support::await(f.page->mayLeave()));
        QCOMPARE(ChoiceDialog::askedTitles(), QStringList{u"Düzenlemelerden vazgeç"_s});
        QVERIFY(f.page->state().isEditing());
        QCOMPARE(f.working(), edited);
        QCOMPARE(f.page->state().undoStack().size(), 1);

        ChoiceDialog::scriptAnswers({1}); // "Vazgeç"
        QVERIFY(testing_support::await(f.page->mayLeave()));
        QVERIFY(!f.page->state().isEditing());
        QVERIFY(f.changed.isEmpty());
    }

    void theDistributionFollowsTheWorkingCopy()
    {
        Fixture f(studentWith(samplePlan()));
        const auto figures = [&f] {
            QStringList out;
            for (LessonDistributionItem *item : f.get<LessonDistributionGrid>(u"lessonDistributionGrid"_s)->items())
                out.append(item->lessonName() + u' ' + item->shareText() + u' ' + item->minutesText());
            return out;
        };
        // 210 + 45 + 45 + 45 after quarter hours: 210 / 345 is 60.9 %, 45 / 345 is 13.04 %.
        QCOMPARE(figures(), (QStringList{u"Fizik 61% 3 sa 30 dk"_s, u"Matematik 13% 45 dk"_s, u"Türkçe 13% 45 dk"_s,
                                         u"Kimya 13% 45 dk"_s}));

        f.click(u"editButton"_s);
        BlockCard *physics = cardOf(f.section(u"Salı"_s, ProgramTimePeriod::afternoon), u"Fizik"_s);
        QTest::mouseClick(physics, Qt::LeftButton);
        ProgramBlockDialog *dialog = openDialog(f);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Ders Bloğunu Düzenle"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"deleteButton"_s), Qt::LeftButton);
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        QCOMPARE(figures(), (QStringList{u"Matematik 33% 45 dk"_s, u"Türkçe 33% 45 dk"_s, u"Kimya 33% 45 dk"_s}));

        ChoiceDialog::scriptAnswers({1});
        f.click(u"cancelEditingButton"_s);
        QTRY_VERIFY(!f.page->state().isEditing());
        QCOMPARE(figures().first(), u"Fizik 61% 3 sa 30 dk"_s);
    }

    void aPlanWithoutLessonMinutesSaysSo()
    {
        Fixture f(studentWith(week({{u"Pazar"_s, {block(u"10:00"_s, 165, u"TYT Genel Deneme"_s, u"Genel deneme"_s)}}})));
        QVERIFY(f.get<NoticeBox>(u"noticeBox"_s) != nullptr);
        auto *distribution = f.get<PanelCard>(u"distributionCard"_s);
        QVERIFY(distribution->isVisible());
        QVERIFY(!f.get<LessonDistributionGrid>(u"lessonDistributionGrid"_s)->isVisible());
    }

    void aChangedStudentKeepsTheWorkingCopyAndItsUndoSteps()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        f.drop(u"Pazartesi"_s, u"Türkçe - Soru çözümü"_s, f.section(u"Pazar"_s, ProgramTimePeriod::evening));
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        const WeeklyStudyPlan edited = f.working();
        CoachStudent renamed = studentWith(samplePlan());
        renamed.note = u"Yeni not"_s;
        f.page->setStudent(renamed);
        QCOMPARE(f.working(), edited);
        QCOMPARE(f.page->state().undoStack().size(), 1);
        QVERIFY(f.get<QToolButton>(u"undoButton"_s)->isEnabled());
    }

    void editingABlockOfALessonTheExamNoLongerListsKeepsItsLesson()
    {
        // An AYT lesson in a TYT student's plan, as after an exam change.
        WeeklyStudyPlan plan = week({{u"Perşembe"_s, {block(u"19:00"_s, 50, u"Edebiyat - Konu anlatımı"_s,
                                                            u"Konu anlatımı"_s, u"Divan edebiyatı"_s)}}});
        Fixture f(studentWith(plan));
        f.click(u"editButton"_s);
        QTest::mouseClick(cardOf(f.section(u"Perşembe"_s, ProgramTimePeriod::evening), u"Edebiyat"_s), Qt::LeftButton);
        ProgramBlockDialog *dialog = openDialog(f);
        QVERIFY(dialog);
        QCOMPARE(dialog->lessonName(), u"Edebiyat"_s);
        QCOMPARE(dialog->topicName(), u"Divan edebiyatı"_s);
        QCOMPARE(dialog->findChild<QComboBox *>(u"lessonField"_s)->currentText(), u"Edebiyat"_s);
        // A time-only change.
        dialog->findChild<ProgramStepperField *>(u"hourStepper"_s)->findChild<QToolButton *>(u"incrementButton"_s)->click();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        const QList<StudyPlanBlock> blocks = studyBlocks(f.working(), u"Perşembe"_s);
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks.first().title, u"Edebiyat - Konu anlatımı"_s);
        QCOMPARE(blocks.first().topicName, u"Divan edebiyatı"_s);
        QCOMPARE(blocks.first().startTime, u"20:00"_s);
    }

    void movingABlockToAnotherDayInTheDialogIsOneEdit()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"editButton"_s);
        QTest::mouseClick(cardOf(f.section(u"Salı"_s, ProgramTimePeriod::evening), u"Kimya"_s), Qt::LeftButton);
        ProgramBlockDialog *dialog = openDialog(f);
        QVERIFY(dialog);
        auto *days = dialog->findChild<QComboBox *>(u"dayField"_s);
        days->setCurrentIndex(days->findText(u"Cuma"_s));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(f.page->state().undoStack().size(), 1);
        QCOMPARE(titlesOf(studyBlocks(f.working(), u"Salı"_s)), QStringList{u"14:00 Fizik - Konu tekrarı"_s});
        QCOMPARE(titlesOf(studyBlocks(f.working(), u"Cuma"_s)), QStringList{u"19:00 Kimya - Soru çözümü"_s});
    }

    void aTapInViewModeOpensNothing()
    {
        Fixture f(studentWith(samplePlan()));
        QTest::mouseClick(cardOf(f.section(u"Salı"_s, ProgramTimePeriod::evening), u"Kimya"_s), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(!f.page->findChild<ProgramBlockDialog *>());
        QVERIFY(!f.section(u"Salı"_s, ProgramTimePeriod::evening)->acceptDrops());
    }

    void regeneratingAsksOnlyForACoachEditedPlan()
    {
        Fixture plain(studentWith(samplePlan()));
        plain.click(u"regenerateButton"_s);
        QTRY_COMPARE(plain.opened, QList<CoachModule>{CoachModule::smartAnalysis});
        QVERIFY(ChoiceDialog::askedTitles().isEmpty());

        WeeklyStudyPlan::Changes marks;
        marks.coachEdited = true;
        Fixture edited(studentWith(samplePlan().copyWith(marks)));
        ChoiceDialog::scriptAnswers({0});
        edited.click(u"regenerateButton"_s);
        QTRY_COMPARE(ChoiceDialog::askedTitles(), QStringList{u"Programı yeniden oluştur"_s});
        QTest::qWait(20);
        QVERIFY(edited.opened.isEmpty());
        ChoiceDialog::scriptAnswers({1});
        edited.click(u"regenerateButton"_s);
        QTRY_COMPARE(edited.opened, QList<CoachModule>{CoachModule::smartAnalysis});
    }

    void printingHandsThePlanToThePrintDialog()
    {
        Fixture f(studentWith(samplePlan()));
        f.click(u"printButton"_s);
        QTRY_COMPARE(f.printer->jobNames, QStringList{u"ayse_yilmaz_haftalik_ders_programi.pdf"_s});
        QVERIFY(f.printer->documents.first().startsWith("%PDF"));
        QTRY_COMPARE(f.snack(), u"Program yazıcıya gönderildi."_s);
    }

    void aFailedPrintIsReportedWithItsReason()
    {
        Fixture f(studentWith(samplePlan()));
        f.printer->failWith = u"Yazıcı bulunamadı."_s;
        f.click(u"printButton"_s);
        QTRY_COMPARE(f.snack(), u"Yazdırma başlatılamadı: Yazıcı bulunamadı."_s);
        // The page stays as it was and can print again.
        f.printer->failWith.reset();
        f.click(u"printButton"_s);
        QTRY_COMPARE(f.printer->jobNames.size(), 1);
    }

    void thePanelBuildsThePageForItsModuleAndRefreshesItInPlace()
    {
        ModulePageInputs inputs;
        inputs.student = studentWith(samplePlan());
        QList<CoachModule> opened;
        ModulePageCallbacks callbacks;
        callbacks.onOpenModule = [&opened](CoachModule module) { opened.append(module); };
        const ModulePageFactory factory = modulePageFactory(CoachModule::weeklyProgram);
        std::unique_ptr<QWidget> built(factory.create(inputs, callbacks, nullptr));
        auto *page = qobject_cast<WeeklyProgramPage *>(built.get());
        QVERIFY(page);
        page->beginEditing();
        inputs.student.note = u"Yeni not"_s;
        factory.refresh(page, inputs);
        QVERIFY(page->state().isEditing());
        QCOMPARE(page->student().note, u"Yeni not"_s);
    }

    // The week's actions take their size once, when the page first shows: sized with the editing
    // actions beside them at first, they shrank in a later turn and moved the whole week up.
    void theWeeksActionsTakeTheirSizeOnceWhileThePageIsBuilt()
    {
        WeeklyProgramPage page(studentWith(samplePlan()), {}, {});
        QWidget *viewActions = page.findChild<QAbstractButton *>(u"editButton"_s)->parentWidget();
        QList<QSize> sizes;
        EventWatch watch(viewActions, QEvent::Resize, [&] { sizes.append(viewActions->size()); });
        page.resize(1500, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        StagedBuild::finishAll(&page);
        QTest::qWait(30);
        QCOMPARE(sizes.size(), 1);
        QCOMPARE(sizes.first(), viewActions->sizeHint());
    }

    void aGeneratedWeekLooksFinished()
    {
        Fixture f(generatedStudent());
        f.page->resize(1500, 1500);
        QTest::qWait(50);
        ui_testing::saveScreenshot(f.page.get(), u"weekly_program_view"_s);
        ui_testing::saveScreenshot(f.get<PanelCard>(u"programCard"_s), u"weekly_program_view_grid"_s);
        f.click(u"editButton"_s);
        QTest::qWait(50);
        ui_testing::saveScreenshot(f.page.get(), u"weekly_program_editing"_s);
        ui_testing::saveScreenshot(f.get<PanelCard>(u"programCard"_s), u"weekly_program_editing_grid"_s);
        QCOMPARE(f.page->grid()->columns().size(), 7);

        // On a narrow window the week keeps its 1120 pixels and scrolls sideways.
        f.page->resize(900, 900);
        QTest::qWait(50);
        QCOMPARE(f.page->grid()->width(), WeeklyProgramGrid::kMinimumWidth);
        ui_testing::saveScreenshot(f.page.get(), u"weekly_program_narrow"_s);
    }
};

QTEST_MAIN(WeeklyProgramPageTest)
#include "weekly_program_page_test.moc"
