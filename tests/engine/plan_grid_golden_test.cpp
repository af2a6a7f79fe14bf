#include "engine/smart_study_analyzer.h"
#include "engine/study_plan_generator.h"
#include "support/plan_grid.h"

#include <QCryptographicHash>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace plan_testing;

namespace {

// A UTC instant, so that the plans' ids and creation times do not depend on the time zone.
const FixedClock kClock(DateTime::fromParts(2026, 1, 5, 9, 30, 0, 0, 0, true));

// The SHA-256 of every plan's JSON text of the whole grid, each followed by a line break, taken
// when the engine's rules were settled. Any change of a rule, of a sort's order or of a rounding
// shows here; a change that is meant must say so by giving the new digest.
constexpr auto kGridDigest = "a33834a6cf36ac397ce5eccf58e070d7c918cdacb8a514be314eac13bec22325";

} // namespace

class PlanGridGoldenTest : public QObject {
    Q_OBJECT

private slots:
    void everyPlanOfTheGridIsUnchanged()
    {
        const std::vector<GridStudent> grid = planGrid();
        QCOMPARE(int(grid.size()), kRegularGridSize + kRandomGridSize);
        QCryptographicHash digest(QCryptographicHash::Sha256);
        for (const GridStudent &student : grid) {
            const SmartStudyAnalysis analysis =
                SmartStudyAnalyzer().analyzeWithPreviousProfile(student.profile, student.previous);
            const WeeklyStudyPlan plan = StudyPlanGenerator::generate(analysis, kClock);
            const std::string text = jsonio::dump(plan.toJson());
            // The direct writer gives the same text as the JSON tree.
            if (plan.toJsonText() != text)
                QFAIL(qPrintable(u"the plan writer differs for "_s + QString::fromStdString(jsonio::dump(student.profile.toJson()))));
            digest.addData(QByteArrayView(text.data(), qsizetype(text.size())));
            digest.addData("\n");
        }
        QCOMPARE(QString::fromLatin1(digest.result().toHex()), QString::fromLatin1(kGridDigest));
    }
};

QTEST_GUILESS_MAIN(PlanGridGoldenTest)
#include "plan_grid_golden_test.moc"
