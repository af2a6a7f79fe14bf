#include "engine/plan_targets.h"

#include "catalog/exam_config_service.h"
#include "engine/plan_text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

struct ShareRow {
    QStringList keys;
    double maximum;
    double minimum;
};

struct ShareTable {
    QList<ShareRow> rows;
    double otherMaximum;
    double otherMinimum;
};

std::optional<ShareTable> shareTableFor(const QString &examType, const std::optional<QString> &field)
{
    if (examType == u"LGS"_s)
        return ShareTable{
            {{{u"matematik"_s}, 0.34, 0.22}, {{u"turkce"_s}, 0.30, 0.18}, {{u"fen"_s}, 0.30, 0.18}},
            0.16,
            0.08};
    if (examType == u"TYT"_s)
        return ShareTable{{{{u"matematik"_s}, 0.32, 0.24},
                           {{u"turkce"_s}, 0.30, 0.22},
                           {{u"fen"_s}, 0.22, 0.14},
                           {{u"sosyal"_s}, 0.20, 0.12}},
                          0.16,
                          0.08};
    if (examType == u"KPSS"_s)
        return ShareTable{{{{u"matematik"_s}, 0.30, 0.22},
                           {{u"turkce"_s}, 0.30, 0.22},
                           {{u"tarih"_s}, 0.26, 0.18},
                           {{u"cografya"_s}, 0.20, 0.12}},
                          0.16,
                          0.08};
    if (examType == u"AYT"_s && field == u"Sayısal"_s)
        return ShareTable{{{{u"matematik"_s}, 0.36, 0.30},
                           {{u"fizik"_s}, 0.24, 0.18},
                           {{u"kimya"_s, u"biyoloji"_s}, 0.21, 0.14}},
                          0.16,
                          0.08};
    if (examType == u"AYT"_s && field == u"Eşit Ağırlık"_s)
        return ShareTable{
            {{{u"matematik"_s}, 0.36, 0.30}, {{u"edebiyat"_s}, 0.32, 0.25}, {{u"tarih"_s}, 0.18, 0.10}},
            0.16,
            0.08};
    if (examType == u"AYT"_s && field == u"Sözel"_s)
        return ShareTable{
            {{{u"edebiyat"_s}, 0.32, 0.25}, {{u"tarih"_s}, 0.30, 0.22}, {{u"cografya"_s}, 0.26, 0.18}},
            0.18,
            0.08};
    return std::nullopt;
}

struct ShareBounds {
    double maximum;
    double minimum;
};

ShareBounds shareBounds(const UserStudyProfile &profile, const LessonPlanInfo &info)
{
    QString examType = profile.examType;
    if (examType == u"TYT + AYT"_s)
        examType = info.lessonName.startsWith(u"AYT "_s) ? u"AYT"_s : u"TYT"_s;
    const std::optional<ShareTable> table = shareTableFor(examType, profile.selectedField);
    if (!table) {
        const double maximum = std::max(info.maxWeeklyPercent, info.isCore ? 0.24 : 0.16);
        return {maximum, info.isCore ? 0.16 : 0.08};
    }
    const QString name = normalizedLessonName(info.lessonName);
    for (const ShareRow &row : table->rows)
        for (const QString &key : row.keys)
            if (name.contains(key))
                return {row.maximum, row.minimum};
    return {table->otherMaximum, table->otherMinimum};
}

// Orders the indices from high to low by the key; equal keys keep their order.
template <class Key> void orderByFalling(QList<int> &indices, Key key)
{
    QList<std::pair<double, int>> keyed;
    keyed.reserve(indices.size());
    for (int index : indices)
        keyed.append({key(index), index});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        indices[i] = keyed[i].second;
}

// The first of the indices that `eligible` accepts, in the order orderByFalling gives them (the
// highest key, the earlier index on a tie); -1 when it accepts none. The keys are found by one pass
// instead of a sort, unless one of them is no number, which only the sort itself can place.
template <class Key, class Eligible> int firstByFallingKey(const QList<int> &indices, Key key, Eligible eligible)
{
    QVarLengthArray<double, 16> keys;
    bool comparable = true;
    for (const int index : indices) {
        keys.append(key(index));
        comparable = comparable && !std::isnan(keys.back());
    }
    if (!comparable) {
        QList<int> order = indices;
        orderByFalling(order, key);
        const auto found = std::find_if(order.begin(), order.end(), eligible);
        return found == order.end() ? -1 : *found;
    }
    int best = -1;
    double bestKey = 0;
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (!eligible(indices[i]))
            continue;
        if (best < 0 || keys[i] > bestKey) {
            best = indices[i];
            bestKey = keys[i];
        }
    }
    return best;
}

// Minute targets of one pool of lessons (the whole week, or one exam of a combined week) with
// weeklyMinutes to share and a light pool of lightPool minutes.
void assignPoolMinutes(QList<LessonPlanInfo> &infos, const QList<int> &pool, const UserStudyProfile &profile,
                       int supportSlotMinutes, int weeklyMinutes, int lightPool)
{
    QList<int> lights;
    QList<int> mains;
    for (int index : pool)
        (infos[index].isLight ? lights : mains).append(index);

    int given = 0;
    int lightGiven = 0;
    for (int index : lights) {
        const int f = floorToQuarterHour(std::min(supportSlotMinutes, std::max(lightPool - lightGiven, 0)));
        LessonPlanInfo &info = infos[index];
        info.targetMinutes = f;
        info.baseTargetMinutes = f;
        info.capMinutes = f;
        lightGiven += f;
    }
    given += lightGiven;

    const int mainBudget = std::max(weeklyMinutes - lightPool, 0);
    for (int index : mains) {
        LessonPlanInfo &info = infos[index];
        const double m = minimumMainPoolShare(profile, info);
        const double floorShare = info.isCore ? 0.055 : 0.035;
        const double factor = info.isCore ? 0.58 : 0.46;
        const double share = std::min(m, std::max(floorShare, factor * m));
        int t = floorToQuarterHour(roundHalfAway(share * double(mainBudget)));
        if (t == 0 && mainBudget >= 15 * int(mains.size()))
            t = 15;
        const int top =
            floorToQuarterHour(roundHalfAway(maximumMainPoolShare(profile, info) * double(mainBudget)));
        info.targetMinutes = t;
        info.baseTargetMinutes = t;
        info.capMinutes = std::max(t, top);
        given += t;
    }

    int leftover = std::max(weeklyMinutes - given, 0);
    while (leftover >= 15) {
        const int taker = firstByFallingKey(
            mains,
            [&infos](int index) {
                const LessonPlanInfo &info = infos[index];
                const int extra = std::max(info.targetMinutes - info.baseTargetMinutes, 0);
                return netResponsiveMinuteNeed(info) / (1.0 + double(extra) / 60.0);
            },
            [&infos](int index) { return infos[index].weeklyCap() >= infos[index].targetMinutes + 15; });
        if (taker < 0)
            break;
        infos[taker].targetMinutes += 15;
        leftover -= 15;
    }
}

QList<int> lessonsWithPrefix(const QList<LessonPlanInfo> &infos, const QString &prefix)
{
    QList<int> out;
    for (int i = 0; i < infos.size(); ++i)
        if (infos[i].lessonName.startsWith(prefix))
            out.append(i);
    return out;
}

void assignWeeklyMinuteTargets(QList<LessonPlanInfo> &infos, int supportSlotMinutes, const QList<int> &group,
                               const UserStudyProfile &profile, int groupMinutes)
{
    if (group.isEmpty() || groupMinutes < 1)
        return;
    const int lightCount =
        int(std::count_if(group.begin(), group.end(), [&infos](int i) { return infos[i].isLight; }));
    const int lightPool = lightCount == 0 ? 0
                                          : std::min(int(std::floor(0.2 * double(groupMinutes))),
                                                     supportSlotMinutes * lightCount);
    assignPoolMinutes(infos, group, profile, supportSlotMinutes, groupMinutes, lightPool);
}

void buildWeeklySlotTargets(int dailyMinutes, QList<LessonPlanInfo> &infos, const UserStudyProfile &profile,
                            const QList<TimeWindow> &windows)
{
    const int slotsPerDay = int(dailyLessonSlotDurations(dailyMinutes, windows).size());
    const int weeklySlots = 6 * slotsPerDay;
    if (weeklySlots == 0)
        return;
    const int averageSlotMinutes =
        std::max(roundHalfAway(double(estimatedDailyStudyMinutes(dailyMinutes, windows)) /
                               double(std::max(slotsPerDay, 1))),
                 1);

    int lightSlots = 0;
    QList<int> mains;
    for (int i = 0; i < infos.size(); ++i) {
        LessonPlanInfo &info = infos[i];
        if (!info.isLight) {
            mains.append(i);
            continue;
        }
        const int g = info.targetMinutes > 0 ? 1 : 0;
        info.minSlots = info.targetSlots = info.maxSlots = g;
        lightSlots += g;
    }
    const int available = weeklySlots - lightSlots;
    if (mains.isEmpty() || available <= 0)
        return;

    QList<int> ranked = mains;
    orderByFalling(ranked, [&infos](int index) { return infos[index].slotPriorityScore(); });
    const bool everyMainGetsOne = available >= int(mains.size());
    int guaranteed = 0;
    for (int rank = 0; rank < ranked.size(); ++rank) {
        LessonPlanInfo &info = infos[ranked[rank]];
        const int g = everyMainGetsOne || rank < available ? 1 : 0;
        info.minSlots = info.targetSlots = g;
        info.maxSlots = std::max(g, int(std::ceil(maximumMainPoolShare(profile, info) * double(available))));
        guaranteed += g;
    }

    for (int extra = available - guaranteed; extra > 0; --extra) {
        const auto need = [&infos, averageSlotMinutes](int index) {
            return extraSlotNeed(averageSlotMinutes, infos[index]);
        };
        const int taker = firstByFallingKey(
            mains, need, [&infos](int index) { return infos[index].targetSlots + 1 <= infos[index].maxSlots; });
        // When no lesson has room, the first in the order takes one more slot than its bound.
        LessonPlanInfo &info = infos[taker >= 0 ? taker : firstByFallingKey(mains, need, [](int) { return true; })];
        if (taker < 0)
            info.maxSlots += 1;
        info.targetSlots += 1;
    }
}

} // namespace

int guaranteedSupportSlotMinutes(int dailyMinutes, const QList<TimeWindow> &windows)
{
    const QList<int> durations = dailyLessonSlotDurations(dailyMinutes, windows);
    const int last = durations.isEmpty() ? 60 : durations.last();
    return roundToNearestQuarterHour(double(estimatedStudyMinutesForSlot(last)));
}

double minimumMainPoolShare(const UserStudyProfile &profile, const LessonPlanInfo &info)
{
    return shareBounds(profile, info).minimum;
}

double maximumMainPoolShare(const UserStudyProfile &profile, const LessonPlanInfo &info)
{
    return shareBounds(profile, info).maximum;
}

double netResponsiveMinuteNeed(const LessonPlanInfo &info)
{
    const double netGap =
        info.maxNet > 0 ? std::clamp((info.maxNet - info.currentNet) / info.maxNet, 0.0, 1.0) : 0.0;
    const double multiplier = std::clamp(info.impactMultiplier, 0.0, 1.5);
    double need = 2.7 * info.gap + 1.35 * netGap + 1.15 * info.priority + 0.35 * multiplier / 1.5 +
                  (info.isCore ? 0.55 : 0.15);
    if (!info.topicsCompleted)
        need += info.isCore ? 0.3 : 0.1;
    return std::max(need, 0.05);
}

double combinedTytShare(const UserStudyProfile &profile)
{
    double tyt = 0;
    double ayt = 0;
    for (const auto &[lesson, net] : profile.currentNets) {
        if (lesson.startsWith(u"TYT "_s))
            tyt += net;
        else if (lesson.startsWith(u"AYT "_s))
            ayt += net;
    }
    const double aytMaximum =
        std::max(ExamConfigService::getTotalMaxNetForExamAndField(u"AYT"_s, profile.selectedField), 1.0);
    const double tytGap = std::clamp(1.0 - tyt / 120.0, 0.0, 1.0);
    const double aytGap = std::clamp(1.0 - ayt / aytMaximum, 0.0, 1.0);
    return std::clamp(0.4 + 0.2 * (tytGap - aytGap), 0.3, 0.5);
}

double extraSlotNeed(int averageSlotMinutes, const LessonPlanInfo &info)
{
    const double coverage = std::max(
        double(info.targetMinutes) / double(std::max(averageSlotMinutes, 1)) - double(info.targetSlots), 0.0);
    const double need = 1.65 * coverage + 2.4 * info.gap + 2.2 * info.extraShareScore() +
                        0.85 * info.priority + 0.25 * info.slotWeight();
    return need / (1.0 + 0.85 * double(std::max(info.targetSlots - info.minSlots, 0)));
}

void buildWeeklyTargetDistribution(int dailyMinutes, QList<LessonPlanInfo> &infos,
                                   const UserStudyProfile &profile, const QList<TimeWindow> &windows)
{
    if (infos.isEmpty() || dailyMinutes <= 0)
        return;
    const int weeklyMinutes = floorToQuarterHour(6 * estimatedDailyStudyMinutes(dailyMinutes, windows));
    if (weeklyMinutes <= 0)
        return;
    const int support = guaranteedSupportSlotMinutes(dailyMinutes, windows);

    if (profile.examType == u"TYT + AYT"_s) {
        const int tytMinutes =
            floorToQuarterHour(roundHalfAway(double(weeklyMinutes) * combinedTytShare(profile)));
        const int aytMinutes = std::max(weeklyMinutes - tytMinutes, 0);
        assignWeeklyMinuteTargets(infos, support, lessonsWithPrefix(infos, u"TYT "_s), profile, tytMinutes);
        assignWeeklyMinuteTargets(infos, support, lessonsWithPrefix(infos, u"AYT "_s), profile, aytMinutes);
    } else {
        QList<int> all(infos.size());
        std::iota(all.begin(), all.end(), 0);
        const int lightCount =
            int(std::count_if(infos.begin(), infos.end(), [](const auto &i) { return i.isLight; }));
        const int lightPool = lightCount == 0 ? 0 : std::min(weeklyMinutes, support * lightCount);
        assignPoolMinutes(infos, all, profile, support, weeklyMinutes, lightPool);
    }
    buildWeeklySlotTargets(dailyMinutes, infos, profile, windows);
}

} // namespace planengine
