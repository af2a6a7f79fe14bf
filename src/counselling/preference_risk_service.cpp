#include "counselling/preference_risk_service.h"

#include <QList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

PreferenceRiskLevel PreferenceRiskService::raised(PreferenceRiskLevel level)
{
    switch (level) {
    case PreferenceRiskLevel::safe:
        return PreferenceRiskLevel::realistic;
    case PreferenceRiskLevel::realistic:
        return PreferenceRiskLevel::risky;
    case PreferenceRiskLevel::risky:
    case PreferenceRiskLevel::veryRisky:
        return PreferenceRiskLevel::veryRisky;
    case PreferenceRiskLevel::insufficient:
        break;
    }
    return level;
}

PreferenceRiskResult PreferenceRiskService::assess(const PreferenceStudentProfile &profile,
                                                   const PreferenceProgram &program)
{
    const std::optional<int> rank = profile.rankFor(program.scoreType);
    if (!rank || *rank <= 0) {
        return {PreferenceRiskLevel::insufficient,
                YksScoreTypeInfo::label(program.scoreType) + u" başarı sırası girilmediği için risk hesaplanamadı."_s,
                std::nullopt};
    }

    QList<YearlyProgramStat> ranked;
    for (const YearlyProgramStat &stat : program.stats)
        if (stat.successRank && *stat.successRank >= 1)
            ranked.append(stat);
    if (ranked.isEmpty())
        return {PreferenceRiskLevel::insufficient, u"Program için doğrulanmış başarı sırası bulunmuyor."_s, rank};
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const YearlyProgramStat &a, const YearlyProgramStat &b) { return a.year > b.year; });

    static constexpr double kWeights[] = {0.6, 0.3, 0.1};
    double weighted = 0;
    double weights = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, ranked.size()); ++i) {
        weighted += double(*ranked.at(i).successRank) * kWeights[i];
        weights += kWeights[i];
    }
    // std::round takes halves away from zero.
    const auto reference = static_cast<long long>(std::round(weighted / weights));

    const double ratio = double(*rank) / double(reference);
    PreferenceRiskLevel level = PreferenceRiskLevel::veryRisky;
    if (ratio <= 0.80)
        level = PreferenceRiskLevel::safe;
    else if (ratio <= 1.05)
        level = PreferenceRiskLevel::realistic;
    else if (ratio <= 1.25)
        level = PreferenceRiskLevel::risky;

    bool quotaRaised = false;
    const YearlyProgramStat &newest = ranked.constFirst();
    if (newest.quota && *newest.quota >= 1) {
        const double change = double(program.currentQuota - *newest.quota) / double(*newest.quota);
        if (change <= -0.10) {
            level = raised(level);
            quotaRaised = true;
        }
    }

    QString message = u"Son yılların ağırlıklı referansı "_s + QString::number(reference) + u"; "_s
                      + (reference < *rank ? u"öğrencinin sırası referans sırasının gerisinde"_s
                                           : u"öğrencinin sırası referans sırasından daha iyi"_s)
                      + u"."_s;
    if (quotaRaised)
        message += u" Kontenjan en az %10 azaldığı için risk bir kademe artırıldı."_s;
    return {level, message, rank};
}
