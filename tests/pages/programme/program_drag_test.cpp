#include "pages/programme/program_drag.h"

#include <QMimeData>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class ProgramDragTest : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_GUILESS_MAIN(ProgramDragTest)
#include "program_drag_test.moc"
