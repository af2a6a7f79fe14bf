/*
 * Checks how PreferenceRiskService::assess() rates a programme for a student. The service weighs
 * the newest ranked years into one reference rank, divides the student's rank by it, picks a level
 * from the ratio and raises that level one step when the quota has shrunk by a tenth or more. One
 * table covers the levels with the sentence that explains them, the other the cases where the
 * student has no usable rank.
 */
#include "counselling/preference_risk_service.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Stats = QList<YearlyProgramStat>;

// The default quota of 50 equals the one in kThreeYears, so a row meets the quota rule only when
// it sets quotas of its own.
PreferenceProgram programWith(const Stats &stats, int currentQuota = 50, YksScoreType type = YksScoreType::say)
{
    PreferenceProgram p;
    p.code = u"100000001"_s;
    p.scoreType = type;
    p.currentQuota = currentQuota;
    p.stats = stats;
    return p;
}

// A given value is stored even when it is 0 or negative; only an absent one leaves the SAY entry
// out. Both cases are needed below.
PreferenceStudentProfile profileWith(std::optional<int> sayRank)
{
    PreferenceStudentProfile profile;
    profile.studentId = u"s1"_s;
    profile.examYear = 2026;
    if (sayRank)
        profile.rankings.insert(YksScoreType::say, *sayRank);
    return profile;
}

// The reference is 10000 × 0.6 + 12000 × 0.3 + 15000 × 0.1 = 11100, the number most limit cases
// below are built on.
const Stats kThreeYears{{2025, 50, 10000, std::nullopt}, {2024, 50, 12000, std::nullopt}, {2023, 50, 15000, std::nullopt}};
const QString kBehind = u"öğrencinin sırası referans sırasının gerisinde"_s;
const QString kAhead = u"öğrencinin sırası referans sırasından daha iyi"_s;
// Begins with a space because it is appended to the reference sentence.
const QString kQuota = u" Kontenjan en az %10 azaldığı için risk bir kademe artırıldı."_s;

// The number is written without a thousands separator, as 11100, unlike the ranks in the printed
// report.
QString reference(int value, const QString &words)
{
    return u"Son yılların ağırlıklı referansı "_s + QString::number(value) + u"; "_s + words + u"."_s;
}

} // namespace

// Lets QTest keep these types as cells of its data tables, which hold values through Qt's
// meta-type system.
Q_DECLARE_METATYPE(PreferenceProgram)
Q_DECLARE_METATYPE(PreferenceRiskLevel)

class PreferenceRiskServiceTest : public QObject {
    Q_OBJECT

private slots:
    void levels_data()
    {
        QTest::addColumn<PreferenceProgram>("program");
        QTest::addColumn<int>("rank");
        QTest::addColumn<PreferenceRiskLevel>("level");
        QTest::addColumn<QString>("message");
        using L = PreferenceRiskLevel;
        // 8880 / 11100 is exactly 0.80, and the limit itself still belongs to the better level;
        // the same holds for 1.05 (11655) and 1.25 (13875).
        QTest::newRow("a ratio of exactly 0.80 is safe") << programWith(kThreeYears) << 8880 << L::safe << reference(11100, kAhead);
        QTest::newRow("just above 0.80 is realistic") << programWith(kThreeYears) << 8881 << L::realistic << reference(11100, kAhead);
        QTest::newRow("a ratio of exactly 1.05 is realistic") << programWith(kThreeYears) << 11655 << L::realistic << reference(11100, kBehind);
        QTest::newRow("a ratio of exactly 1.25 is risky") << programWith(kThreeYears) << 13875 << L::risky << reference(11100, kBehind);
        QTest::newRow("one past 1.25 is very risky") << programWith(kThreeYears) << 13876 << L::veryRisky << reference(11100, kBehind);
        // The wording turns on the plain comparison and not on the level: a rank up to and
        // including the reference counts as better, a larger one as behind.
        QTest::newRow("a rank equal to the reference is realistic and counts as better")
            << programWith(kThreeYears) << 11100 << L::realistic << reference(11100, kAhead);
        QTest::newRow("statistics out of year order are used newest first")
            << programWith({kThreeYears[2], kThreeYears[0], kThreeYears[1]}) << 8880 << L::safe << reference(11100, kAhead);
        // The 2022 rank of 900000 would push the reference far above 11100 if it were given any
        // weight.
        QTest::newRow("only the newest three ranked years count")
            << programWith(kThreeYears + Stats{{2022, 50, 900000, std::nullopt}}) << 8880 << L::safe << reference(11100, kAhead);
        // The sum is divided by the weights in use: (10000 × 0.6 + 13000 × 0.3) / 0.9 = 11000.
        // Without the division it would be 9900.
        QTest::newRow("two years weigh 0.6 and 0.3")
            << programWith({{2025, 50, 10000, std::nullopt}, {2024, 50, 13000, std::nullopt}}) << 11000 << L::realistic
            << reference(11000, kAhead);
        // A missing rank and a rank of 0 are skipped, so 2023 becomes the newest ranked year and,
        // being alone, gives the reference unchanged.
        QTest::newRow("years without a valid rank are passed over")
            << programWith({{2025, 50, std::nullopt, std::nullopt}, {2024, 50, 0, std::nullopt}, {2023, 50, 20000, std::nullopt}})
            << 16000 << L::safe << reference(20000, kAhead);
        // Going from 100 to 90 places meets the limit exactly. The ratio 16000 / 20000 = 0.80
        // would be safe without it.
        QTest::newRow("a quota down by exactly a tenth raises safe to realistic")
            << programWith({{2025, 100, 20000, std::nullopt}}, 90) << 16000 << L::realistic << reference(20000, kAhead) + kQuota;
        QTest::newRow("a quota down by 9 percent changes nothing")
            << programWith({{2025, 100, 20000, std::nullopt}}, 91) << 16000 << L::safe << reference(20000, kAhead);
        // There is no level above very risky, yet the quota sentence is still added.
        QTest::newRow("very risky stays very risky but tells of the quota")
            << programWith({{2025, 100, 20000, std::nullopt}}, 50) << 40000 << L::veryRisky << reference(20000, kBehind) + kQuota;
        QTest::newRow("the quota looked at is that of the newest ranked year")
            << programWith({{2026, 1000, std::nullopt, std::nullopt}, {2025, 100, 20000, std::nullopt}}, 90) << 16000
            << L::realistic << reference(20000, kAhead) + kQuota;
        // A fall can be measured only against a positive earlier quota; this row and the next
        // leave the level and the message alone although just one place is offered.
        QTest::newRow("a missing quota never raises")
            << programWith({{2025, std::nullopt, 20000, std::nullopt}}, 1) << 16000 << L::safe << reference(20000, kAhead);
        QTest::newRow("a zero quota never raises")
            << programWith({{2025, 0, 20000, std::nullopt}}, 1) << 16000 << L::safe << reference(20000, kAhead);
        // A negative rank is no more valid than a missing one, and the base score of 410 cannot
        // replace a rank.
        QTest::newRow("no ranked year is insufficient, with the student's rank")
            << programWith({{2025, 40, std::nullopt, 410.0}, {2024, 40, -3, std::nullopt}}) << 5000 << L::insufficient
            << u"Program için doğrulanmış başarı sırası bulunmuyor."_s;
        QTest::newRow("no statistics at all is insufficient") << programWith({}) << 5000 << L::insufficient
                                                              << u"Program için doğrulanmış başarı sırası bulunmuyor."_s;
    }
    void levels()
    {
        QFETCH(PreferenceProgram, program);
        QFETCH(int, rank);
        QFETCH(PreferenceRiskLevel, level);
        QFETCH(QString, message);
        const PreferenceRiskResult result = PreferenceRiskService::assess(profileWith(rank), program);
        QCOMPARE(result.level, level);
        QCOMPARE(result.message, message);
        // The rank is reported back even when the programme side leaves the risk insufficient.
        QCOMPARE(result.studentRank, std::optional<int>(rank));
    }

    void withoutARankNothingIsAssessed_data()
    {
        QTest::addColumn<std::optional<int>>("rank");
        QTest::addColumn<YksScoreType>("type");
        QTest::addColumn<QString>("message");
        // The 5000 is stored as a SAY rank, and a rank of one score type is not used for another.
        QTest::newRow("a SÖZ programme without a SÖZ rank") << std::optional<int>(5000) << YksScoreType::soz
                                                            << u"SÖZ başarı sırası girilmediği için risk hesaplanamadı."_s;
        QTest::newRow("no rank at all") << std::optional<int>() << YksScoreType::say
                                        << u"SAY başarı sırası girilmediği için risk hesaplanamadı."_s;
        // Zero and negative ranks are treated as never entered and give the same message as an
        // absent one.
        QTest::newRow("a stored rank of 0") << std::optional<int>(0) << YksScoreType::say
                                            << u"SAY başarı sırası girilmediği için risk hesaplanamadı."_s;
        QTest::newRow("a negative stored rank") << std::optional<int>(-4) << YksScoreType::say
                                                << u"SAY başarı sırası girilmediği için risk hesaplanamadı."_s;
    }
    void withoutARankNothingIsAssessed()
    {
        QFETCH(std::optional<int>, rank);
        QFETCH(YksScoreType, type);
        QFETCH(QString, message);
        // The programme has three ranked years and an unchanged quota, so the student's rank is
        // the only thing that can stop the assessment.
        const PreferenceRiskResult result = PreferenceRiskService::assess(profileWith(rank), programWith(kThreeYears, 50, type));
        QCOMPARE(result.level, PreferenceRiskLevel::insufficient);
        QCOMPARE(result.message, message);
        // An unusable stored rank such as 0 or -4 is not passed on in the result.
        QCOMPARE(result.studentRank, std::nullopt);
    }
};

// Only values are computed here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(PreferenceRiskServiceTest)
#include "preference_risk_service_test.moc"
