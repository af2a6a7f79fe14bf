#include "pages/programme/weekly_program_grid.h"
#include "support/ui_test_support.h"
#include "support/weekly_program_test_support.h"

#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace weekly_testing;

Q_DECLARE_METATYPE(Tone)

namespace {

QStringList sectionSummary(const QList<TimeSection> &sections)
{
    QStringList out;
    for (const TimeSection &section : sections) {
        QStringList starts;
        for (const StudyPlanBlock &each : section.blocks)
            starts.append(each.startTime);
        out.append(section.label + u": "_s + starts.join(u' '));
    }
    return out;
}

Tone tone(const char *background, const char *border, const char *accent)
{
    return {QColor::fromString(QLatin1StringView(background)), QColor::fromString(QLatin1StringView(border)),
            QColor::fromString(QLatin1StringView(accent))};
}

} // namespace

class WeeklyProgramGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void blocksFallIntoSectionsByTheirStart()
    {
        const QList<StudyPlanBlock> blocks{block(u"11:59"_s, 20, u"A"_s, u"x"_s), block(u"12:00"_s, 20, u"B"_s, u"x"_s),
                                           block(u"18:00"_s, 20, u"C"_s, u"x"_s), block(u"09:00"_s, 20, u"D"_s, u"x"_s)};
        QCOMPARE(sectionSummary(timeSections(blocks, false)),
                 (QStringList{u"Sabah: 11:59 09:00"_s, u"Öğleden sonra: 12:00"_s, u"Akşam: 18:00"_s}));
        QCOMPARE(sectionSummary(timeSections({blocks.at(1)}, false)), QStringList{u"Öğleden sonra: 12:00"_s});
        QCOMPARE(sectionSummary(timeSections({}, true)),
                 (QStringList{u"Sabah: "_s, u"Öğleden sonra: "_s, u"Akşam: "_s}));
    }

    void tonesFollowTheLessonFamily_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<Tone>("expected");
        const Tone orange = tone("#FFF7ED", "#FED7AA", "#EA580C");
        const Tone blue = tone("#EFF6FF", "#BFDBFE", "#2563EB");
        const Tone pink = tone("#FDF2F8", "#FBCFE8", "#DB2777");
        const Tone violet = tone("#F5F3FF", "#DDD6FE", "#7C3AED");
        const Tone slate = tone("#F8FAFC", "#E2E8F0", "#475569");
        QTest::newRow("mathematics is blue") << u"Matematik - Konu anlatımı"_s << u"Konu anlatımı"_s << blue;
        QTest::newRow("a trial of mathematics is orange") << u"Matematik - Deneme"_s << u"Branş denemesi"_s << orange;
        QTest::newRow("Turkish in its misread form is pink") << u"TÃ¼rkÃ§e - Soru"_s << u"Soru çözümü"_s << pink;
        QTest::newRow("\"din\" matches inside longer words") << u"Dinleme - Okuma"_s << u"Konu"_s << violet;
        QTest::newRow("anything else is slate") << u"Rehberlik"_s << u"Görüşme"_s << slate;
    }
    void tonesFollowTheLessonFamily()
    {
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(Tone, expected);
        QCOMPARE(toneFor(block(u"09:00"_s, 50, title, type)), expected);
    }

    void breaksAreGrey()
    {
        StudyPlanBlock pause = block(u"09:50"_s, 10, u"Matematik - Mola"_s, u"Mola"_s);
        pause.isBreak = true;
        QCOMPARE(toneFor(pause), tone("#F8FAFC", "#E2E8F0", "#64748B"));
    }

    void textRules()
    {
        QCOMPARE(program_text::normalize(u"TÃ¼rkÃ§e"_s), u"turkce"_s);
        QCOMPARE(program_text::normalize(u"Türkçe"_s), u"turkce"_s);
        QCOMPARE(program_text::normalize(u" İNKILAP Tarihi "_s), u" inkilap tarihi "_s);
        QCOMPARE(program_text::splitBlockTitle(u"Matematik - Konu - Türev"_s).detail, u"Konu - Türev"_s);
        QCOMPARE(program_text::splitBlockTitle(u" - Konu"_s).heading, u" - Konu"_s);
        QCOMPARE(program_text::splitBlockTitle(u"Genel Deneme"_s).detail, QString());
        QVERIFY(program_text::typeAllowsQuestionTarget(u"Paragraf Çözümü"_s));
        QVERIFY(!program_text::typeAllowsQuestionTarget(u"Konu anlatımı"_s));
        QVERIFY(program_text::typeUsesNoLesson(u"Deneme analizi"_s));
        QCOMPARE(program_text::findTurkishLesson({u"Matematik"_s, u"TYT Türkçe"_s}), u"TYT Türkçe"_s);
        QCOMPARE(program_text::findTurkishLesson({u"Matematik"_s}), std::nullopt);
    }

    void aDropGoesToTheInnermostTargetThatTakesIt()
    {
        const DraggedProgramBlock dragged{u"Pazartesi"_s, u"a"_s};
        const auto drop = [&](std::optional<DraggedProgramBlock> card) {
            return resolveProgramDrop(dragged, u"Salı"_s, ProgramTimePeriod::evening, card);
        };
        QCOMPARE(drop(std::nullopt), (ProgramDrop{ProgramDrop::Kind::move, u"Salı"_s, ProgramTimePeriod::evening, {}}));
        QCOMPARE(drop(DraggedProgramBlock{u"Salı"_s, u"b"_s}),
                 (ProgramDrop{ProgramDrop::Kind::swap, u"Salı"_s, ProgramTimePeriod::evening, u"b"_s}));
        // Its own card does not take it; the same id on another day does.
        QCOMPARE(drop(dragged).kind, ProgramDrop::Kind::move);
        QCOMPARE(drop(DraggedProgramBlock{u"Salı"_s, u"a"_s}).kind, ProgramDrop::Kind::swap);
    }

    void theDragImageIsHeldWhereTheCardWasGrabbed()
    {
        QCOMPARE(dragHotSpot(QPoint(40, 12), QSize(165, 40)), QPoint(40, 12));
        QCOMPARE(dragHotSpot(QPoint(190, 70), QSize(165, 40)), QPoint(164, 39));
        QCOMPARE(dragHotSpot(QPoint(-3, 5), QSize(165, 40)), QPoint(0, 5));
    }

    void thePayloadSurvivesOnlyItsOwnShape()
    {
        const DraggedProgramBlock dragged{u"Çarşamba"_s, u"09:00-09:50-Matematik_-_Konu-Konu anlatımı-"_s};
        std::unique_ptr<QMimeData> data(dragged.toMimeData());
        QCOMPARE(DraggedProgramBlock::fromMimeData(data.get()), dragged);
        QMimeData text;
        text.setText(u"Pazartesi"_s);
        QCOMPARE(DraggedProgramBlock::fromMimeData(&text), std::nullopt);
        for (const QByteArray &broken : {QByteArray("{"), QByteArray("[]"), QByteArray(R"({"dayName":1,"blockId":"x"})")}) {
            QMimeData forged;
            forged.setData(DraggedProgramBlock::mimeType(), broken);
            QCOMPARE(DraggedProgramBlock::fromMimeData(&forged), std::nullopt);
        }
    }

    void cardsShowWhatTheirBlockCarries()
    {
        const WeeklyStudyPlan plan = week({{u"Pazartesi"_s,
                                            {block(u"09:00"_s, 50, u"Matematik - Soru çözümü"_s, u"Soru çözümü"_s,
                                                   u"Türev"_s, 40),
                                             block(u"10:00"_s, 50, u"Matematik - Konu anlatımı"_s, u"Konu anlatımı"_s,
                                                   QString(), 40)}}});
        WeeklyProgramGrid grid({});
        grid.setDays(plan.days, false);
        TimeSectionArea *morning = sectionOf(&grid, u"Pazartesi"_s, ProgramTimePeriod::morning);
        QVERIFY(morning);
        QCOMPARE(sectionOf(&grid, u"Salı"_s, ProgramTimePeriod::morning), nullptr); // an empty day shows only its header
        BlockCard *questions = cardOf(morning, u"Matematik - Soru"_s);
        BlockCard *lecture = cardOf(morning, u"Matematik - Konu"_s);
        QCOMPARE(questions->findChild<PillLabel *>(u"questionChip"_s)->text(), u"40 soru"_s);
        QCOMPARE(lecture->findChild<PillLabel *>(u"questionChip"_s), nullptr);
        QCOMPARE(questions->findChild<PillLabel *>(u"blockTimePill"_s)->text(), u"09:00 - 09:50 | 50 dk"_s);
        const QList<BlockCard *> cards = morning->cards();
        QVERIFY(cards.at(1)->objectName() == u"breakStrip"_s);
        QCOMPARE(cards.at(1)->dragData(), std::nullopt);
        QCOMPARE(cards.at(1)->findChild<PillLabel *>(u"breakText"_s)->text(), u"Mola | 09:50 - 10:00 | 10 dk"_s);
        QVERIFY(!morning->acceptDrops());
        QVERIFY(!morning->findChild<QToolButton *>(u"addBlockButton"_s));
    }

    void newDaysWaitUntilTheDragHasEnded()
    {
        const WeeklyStudyPlan plan = week({{u"Pazartesi"_s, {block(u"09:00"_s, 50, u"Matematik - Soru"_s, u"Soru çözümü"_s)}}});
        WeeklyProgramGrid grid({});
        grid.setDays(plan.days, true);
        const QList<DayColumn *> before = grid.columns();
        grid.dragStarted();
        grid.setDays(week({}).days, true);
        QTest::qWait(20);
        // The card under the pointer stays until the drag has ended.
        QCOMPARE(grid.columns(), before);
        QVERIFY(cardOf(sectionOf(&grid, u"Pazartesi"_s, ProgramTimePeriod::morning), u"Matematik"_s));
        grid.dragEnded();
        QTRY_VERIFY(!cardOf(sectionOf(&grid, u"Pazartesi"_s, ProgramTimePeriod::morning), u"Matematik"_s));
    }

    void aDragInProgressLooksFinished()
    {
        const CoachStudent student = generatedStudent();
        WeeklyProgramGrid grid({});
        grid.setDays(student.generatedPlan->days, true);
        grid.resize(1400, 700);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.resize(1400, grid.sizeHint().height());
        QTest::qWait(20);
        TimeSectionArea *from = sectionOf(&grid, u"Salı"_s, ProgramTimePeriod::evening);
        TimeSectionArea *to = sectionOf(&grid, u"Perşembe"_s, ProgramTimePeriod::afternoon);
        BlockCard *source = from->cards().first();
        BlockCard *target = to->cards().first();
        source->setDragSource(true);
        dragOver(to, *source->dragData(), target->mapTo(to, target->rect().center()), false);
        QVERIFY(target->isDropHighlighted());
        QTest::qWait(200); // the outline has faded in
        QImage shot = grid.grab().toImage();
        QPainter painter(&shot);
        const QPixmap image = source->dragImage();
        const QPoint pointer = target->mapTo(&grid, target->rect().center());
        painter.drawPixmap(pointer - dragHotSpot(QPoint(60, 14), image.deviceIndependentSize().toSize()), image);
        painter.end();
        ui_testing::saveImage(shot, u"weekly_program_drag"_s);

        dragOver(to, *source->dragData(), QPoint(to->width() / 2, to->height() - 3), false);
        QVERIFY(to->isDropHighlighted());
        QVERIFY(!target->isDropHighlighted());
        QTest::qWait(200);
        ui_testing::saveScreenshot(&grid, u"weekly_program_drag_section"_s);
    }
};

QTEST_MAIN(WeeklyProgramGridTest)
#include "weekly_program_grid_test.moc"
