/*
 * Shares a week's study minutes among the lessons, then turns those minutes into lesson slots,
 * writing both into the LessonPlanInfo records. buildWeeklyTargetDistribution drives it: it
 * measures the week, looks up each main lesson's share bounds, hands out minutes for one pool or
 * for the two exams of a combined student, and last assigns slots, which depend on the minutes
 * already set. In both stages light lessons are served first, main lessons get a guaranteed part,
 * and the rest goes out step by step to the lesson with the highest current need.
 */
#include "engine/plan_targets.h"

#include "catalog/exam_config_service.h"
#include "engine/plan_text.h"

#include <QVarLengthArray>

#include <array>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

// Bounds for lessons whose normalized name contains the key. They are fractions of the main pool,
// and each matching lesson gets them in full, so two lessons on one row do not divide them.
struct ShareRow {
    // A second key where the row has one.
    QStringView key;
    QStringView otherKey;
    double maximum;
    double minimum;
};

// rowCount tells how many of the four rows are filled. The search must stop there, because an
// unused row has an empty key, and an empty key is contained in every name. Lessons that match no
// row take the two "other" bounds.
struct ShareTable {
    std::array<ShareRow, 4> rows;
    int rowCount;
    double otherMaximum;
    double otherMinimum;
};

constexpr ShareTable kLgs{
    {{{u"matematik", {}, 0.34, 0.22}, {u"turkce", {}, 0.30, 0.18}, {u"fen", {}, 0.30, 0.18}}}, 3, 0.16, 0.08};
constexpr ShareTable kTyt{{{{u"matematik", {}, 0.32, 0.24},
                            {u"turkce", {}, 0.30, 0.22},
                            {u"fen", {}, 0.22, 0.14},
                            {u"sosyal", {}, 0.20, 0.12}}},
                          4,
                          0.16,
                          0.08};
constexpr ShareTable kKpss{{{{u"matematik", {}, 0.30, 0.22},
                             {u"turkce", {}, 0.30, 0.22},
                             {u"tarih", {}, 0.26, 0.18},
                             {u"cografya", {}, 0.20, 0.12}}},
                           4,
                           0.16,
                           0.08};
constexpr ShareTable kAytNumerical{
    {{{u"matematik", {}, 0.36, 0.30}, {u"fizik", {}, 0.24, 0.18}, {u"kimya", u"biyoloji", 0.21, 0.14}}},
    3,
    0.16,
    0.08};
constexpr ShareTable kAytEqualWeight{
    {{{u"matematik", {}, 0.36, 0.30}, {u"edebiyat", {}, 0.32, 0.25}, {u"tarih", {}, 0.18, 0.10}}},
    3,
    0.16,
    0.08};
constexpr ShareTable kAytVerbal{
    {{{u"edebiyat", {}, 0.32, 0.25}, {u"tarih", {}, 0.30, 0.22}, {u"cografya", {}, 0.26, 0.18}}},
    3,
    0.18,
    0.08};

// An AYT profile without a field, or with a field not listed here, gets no table, since an empty
// optional equals none of the names; shareBounds then falls back to general bounds.
const ShareTable *shareTableFor(QStringView examType, const std::optional<QString> &field)
{
    if (examType == u"LGS")
        return &kLgs;
    if (examType == u"TYT")
        return &kTyt;
    if (examType == u"KPSS")
        return &kKpss;
    if (examType == u"AYT" && field == u"Sayısal"_s)
        return &kAytNumerical;
    if (examType == u"AYT" && field == u"Eşit Ağırlık"_s)
        return &kAytEqualWeight;
    if (examType == u"AYT" && field == u"Sözel"_s)
        return &kAytVerbal;
    return nullptr;
}

struct ShareBounds {
    double maximum;
    double minimum;
};

ShareBounds shareBounds(const UserStudyProfile &profile, const LessonPlanInfo &info)
{
    // A combined student has no table of their own: each lesson is looked up under the exam its
    // name starts with, and every name without the "AYT " prefix counts as TYT.
    QStringView examType = profile.examType;
    if (examType == u"TYT + AYT")
        examType = info.lessonName.startsWith(u"AYT ") ? u"AYT" : u"TYT";
    const ShareTable *table = shareTableFor(examType, profile.selectedField);
    if (!table) {
        // Without a table the lesson's own maxWeeklyPercent may raise the maximum above 0.24 or
        // 0.16, but never lower it.
        const double maximum = std::max(info.maxWeeklyPercent, info.isCore ? 0.24 : 0.16);
        return {maximum, info.isCore ? 0.16 : 0.08};
    }
    // The name below is a reference into these facts, so the shared pointer has to stay alive for
    // the whole search.
    const std::shared_ptr<const LessonNameFacts> facts = lessonNameFacts(info.lessonName);
    const QString &name = facts->normalized;
    for (int i = 0; i < table->rowCount; ++i) {
        const ShareRow &row = table->rows[std::size_t(i)];
        if (name.contains(row.key) || (!row.otherKey.isEmpty() && name.contains(row.otherKey)))
            return {row.maximum, row.minimum};
    }
    return {table->otherMaximum, table->otherMinimum};
}

// Indices into the infos: a week has some fifteen lessons.
using Indices = QVarLengthArray<int, 16>;

// Orders the indices from high to low by the key; equal keys keep their order.
template <class Key> void orderByFalling(Indices &indices, Key key)
{
    // Each key is computed once, before sorting, so the comparisons work on fixed values.
    QVarLengthArray<std::pair<double, int>, 16> keyed;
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
template <class Key, class Eligible> int firstByFallingKey(const Indices &indices, Key key, Eligible eligible)
{
    QVarLengthArray<double, 16> keys;
    bool comparable = true;
    for (const int index : indices) {
        keys.append(key(index));
        comparable = comparable && !std::isnan(keys.back());
    }
    if (!comparable) {
        Indices order = indices;
        orderByFalling(order, key);
        const auto found = std::find_if(order.begin(), order.end(), eligible);
        return found == order.end() ? -1 : *found;
    }
    int best = -1;
    double bestKey = 0;
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (!eligible(indices[i]))
            continue;
        // The strict comparison lets the earlier index win a tie, just as the stable sort does.
        if (best < 0 || keys[i] > bestKey) {
            best = indices[i];
            bestKey = keys[i];
        }
    }
    return best;
}

// The share bounds of every main lesson, by the infos' index (light lessons have none).
using PoolShares = std::vector<ShareBounds>;

// The position (in `positions`) of the highest key among those `eligible` accepts, the earlier
// one on a tie: what orderByFalling puts first; -1 when it accepts none. No key may be NaN.
template <class Eligible> qsizetype firstHighest(const QVarLengthArray<double, 16> &keys, Eligible eligible)
{
    qsizetype best = -1;
    for (qsizetype p = 0; p < keys.size(); ++p)
        if (eligible(p) && (best < 0 || keys[p] > keys[best]))
            best = p;
    return best;
}

bool anyNan(const QVarLengthArray<double, 16> &values)
{
    return std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

// Minute targets of one pool of lessons (the whole week, or one exam of a combined week) with
// weeklyMinutes to share and a light pool of lightPool minutes.
void assignPoolMinutes(QList<LessonPlanInfo> &infos, const PoolShares &shares, const Indices &pool,
                       int supportSlotMinutes, int weeklyMinutes, int lightPool)
{
    Indices lights;
    Indices mains;
    for (int index : pool)
        (infos[index].isLight ? lights : mains).append(index);

    int given = 0;
    int lightGiven = 0;
    // Lights are served in pool order until the pool runs out: with a pool of 150 and support
    // slots of 105 minutes, the first gets 105, the second 45 and a third 0. Their cap equals
    // their target.
    for (int index : lights) {
        const int f = floorToQuarterHour(std::min(supportSlotMinutes, std::max(lightPool - lightGiven, 0)));
        LessonPlanInfo &info = infos[index];
        info.targetMinutes = f;
        info.baseTargetMinutes = f;
        info.capMinutes = f;
        lightGiven += f;
    }
    given += lightGiven;

    // The whole light pool is taken off here, even if rounding left part of it unused. That part
    // is not lost: leftover is counted from the minutes really given, so it reaches the main
    // lessons.
    const int mainBudget = std::max(weeklyMinutes - lightPool, 0);
    for (int index : mains) {
        LessonPlanInfo &info = infos[index];
        const double m = shares[std::size_t(index)].minimum;
        const double floorShare = info.isCore ? 0.055 : 0.035;
        const double factor = info.isCore ? 0.58 : 0.46;
        // The base is only part of the minimum share, which leaves minutes to be handed out by
        // need. A core lesson with minimum 0.30 gets 0.58 × 0.30 = 0.174; of 1800 minutes that is
        // 313, cut to 300. A very small minimum is lifted to floorShare, but never above the
        // minimum itself.
        const double share = std::min(m, std::max(floorShare, factor * m));
        int t = floorToQuarterHour(roundHalfAway(share * double(mainBudget)));
        // A share too small for one quarter hour still gets one, provided the budget could give 15
        // minutes to every main lesson.
        if (t == 0 && mainBudget >= 15 * int(mains.size()))
            t = 15;
        const int top =
            floorToQuarterHour(roundHalfAway(shares[std::size_t(index)].maximum * double(mainBudget)));
        info.targetMinutes = t;
        info.baseTargetMinutes = t;
        // The cap never falls below the base, even where the rounded maximum would.
        info.capMinutes = std::max(t, top);
        given += t;
    }

    // The leftover quarter hours, one at a time, each to the first lesson of the leftover order
    // that has room for it.
    int leftover = std::max(weeklyMinutes - given, 0);
    QVarLengthArray<double, 16> needs;
    for (int index : mains)
        needs.append(netResponsiveMinuteNeed(infos[index]));
    // The need is divided by one plus the extra hours already received, so a lesson with need 3.0
    // counts 1.5 after 60 extra minutes. This spreads the leftover instead of filling one lesson
    // to its cap first.
    const auto keyOf = [&](qsizetype p) {
        const LessonPlanInfo &info = infos[mains[p]];
        const int extra = std::max(info.targetMinutes - info.baseTargetMinutes, 0);
        return needs[p] / (1.0 + double(extra) / 60.0);
    };
    const auto hasRoom = [&](qsizetype p) {
        const LessonPlanInfo &info = infos[mains[p]];
        return info.weeklyCap() >= info.targetMinutes + 15;
    };
    // NaN keys cannot be kept in the sorted order used below, so here the taker is searched afresh
    // for every quarter hour. keyOf and hasRoom expect a position in mains, hence the indexOf
    // calls.
    if (anyNan(needs)) {
        while (leftover >= 15) {
            const int taker = firstByFallingKey(
                mains, [&](int index) { return keyOf(mains.indexOf(index)); },
                [&](int index) { return hasRoom(mains.indexOf(index)); });
            if (taker < 0)
                break;
            infos[taker].targetMinutes += 15;
            leftover -= 15;
        }
        return;
    }
    // The lessons with room, kept in the leftover order (key from high to low, earlier position on a
    // tie): only the taker's key changes with its quarter hour, so only the taker moves.
    QVarLengthArray<double, 16> keys;
    QVarLengthArray<qsizetype, 16> order;
    const auto before = [&keys](qsizetype a, qsizetype b) {
        return keys[a] > keys[b] || (keys[a] == keys[b] && a < b);
    };
    for (qsizetype p = 0; p < mains.size(); ++p) {
        keys.append(keyOf(p));
        if (!hasRoom(p))
            continue;
        order.append(p);
        // Insertion step: the new lesson moves forward past those with a lower key.
        for (qsizetype i = order.size() - 1; i > 0 && before(order[i], order[i - 1]); --i)
            std::swap(order[i], order[i - 1]);
    }
    qsizetype head = 0;
    while (leftover >= 15 && head < order.size()) {
        const qsizetype taker = order[head];
        infos[mains[taker]].targetMinutes += 15;
        leftover -= 15;
        keys[taker] = keyOf(taker);
        // Targets only grow in this loop, so a full lesson never regains room and can be left
        // behind head for good.
        if (!hasRoom(taker)) {
            ++head;
            continue;
        }
        // Needs are at least 0.05, so a quarter hour can only lower the taker's key; moving it
        // backward is enough to restore the order. Minutes remain unassigned when every lesson is
        // full.
        for (qsizetype i = head; i + 1 < order.size() && before(order[i + 1], order[i]); ++i)
            std::swap(order[i], order[i + 1]);
    }
}

Indices lessonsWithPrefix(const QList<LessonPlanInfo> &infos, QStringView prefix)
{
    Indices out;
    for (int i = 0; i < infos.size(); ++i)
        if (infos[i].lessonName.startsWith(prefix))
            out.append(i);
    return out;
}

void assignWeeklyMinuteTargets(QList<LessonPlanInfo> &infos, const PoolShares &shares, int supportSlotMinutes,
                               const Indices &group, int groupMinutes)
{
    if (group.isEmpty() || groupMinutes < 1)
        return;
    const int lightCount =
        int(std::count_if(group.begin(), group.end(), [&infos](int i) { return infos[i].isLight; }));
    // Within one exam of a combined week the lights share at most a fifth of the minutes. For 900
    // minutes and two lights at 105, the pool is min(180, 210) = 180, so they get 105 and 75. The
    // single-exam path has no such limit.
    const int lightPool = lightCount == 0 ? 0
                                          : std::min(int(std::floor(0.2 * double(groupMinutes))),
                                                     supportSlotMinutes * lightCount);
    assignPoolMinutes(infos, shares, group, supportSlotMinutes, groupMinutes, lightPool);
}

void buildWeeklySlotTargets(const WeekFrame &week, QList<LessonPlanInfo> &infos, const PoolShares &shares)
{
    const int slotsPerDay = int(week.slotDurations.size());
    const int weeklySlots = 6 * slotsPerDay;
    if (weeklySlots == 0)
        return;
    // Study minutes per slot without breaks: a 240-minute day in one window has 210 study minutes
    // in two slots, so 105. At least 1, because it is used as a divisor.
    const int averageSlotMinutes = std::max(
        roundHalfAway(double(estimatedDailyStudyMinutes(week)) / double(std::max(slotsPerDay, 1))), 1);

    int lightSlots = 0;
    Indices mains;
    for (int i = 0; i < infos.size(); ++i) {
        LessonPlanInfo &info = infos[i];
        if (!info.isLight) {
            mains.append(i);
            continue;
        }
        // A light lesson that received minutes gets exactly one slot a week; one without minutes
        // gets none.
        const int g = info.targetMinutes > 0 ? 1 : 0;
        info.minSlots = info.targetSlots = info.maxSlots = g;
        lightSlots += g;
    }
    const int available = weeklySlots - lightSlots;
    // When the lights use up every slot, the main lessons keep the slot numbers they came with.
    if (mains.isEmpty() || available <= 0)
        return;

    // The ranking matters when there are fewer slots than main lessons: the highest scores then
    // get one slot each and the others start with none.
    Indices ranked = mains;
    orderByFalling(ranked, [&infos](int index) { return infos[index].slotPriorityScore(); });
    const bool everyMainGetsOne = available >= int(mains.size());
    int guaranteed = 0;
    for (int rank = 0; rank < ranked.size(); ++rank) {
        LessonPlanInfo &info = infos[ranked[rank]];
        const int g = everyMainGetsOne || rank < available ? 1 : 0;
        info.minSlots = info.targetSlots = g;
        // Rounded up, so 0.24 of 11 slots allows 3. A lesson with a guaranteed slot always has a
        // maximum of at least 1.
        info.maxSlots =
            std::max(g, int(std::ceil(shares[std::size_t(ranked[rank])].maximum * double(available))));
        guaranteed += g;
    }

    const auto need = [&infos, averageSlotMinutes](int index) {
        return extraSlotNeed(averageSlotMinutes, infos[index]);
    };
    const auto hasRoom = [&infos](int index) {
        return infos[index].targetSlots + 1 <= infos[index].maxSlots;
    };
    // Only the taker's need changes with its slot; the others' are kept from slot to slot.
    QVarLengthArray<double, 16> keys;
    for (int index : mains)
        keys.append(need(index));
    const bool comparable = !anyNan(keys);
    // Each turn places exactly one slot, so the main lessons' targets add up to available at the
    // end. Minutes may stay unassigned, slots may not.
    for (int extra = available - guaranteed; extra > 0; --extra) {
        int taker = -1;
        int first = -1;
        if (comparable) {
            const qsizetype withRoom = firstHighest(keys, [&](qsizetype p) { return hasRoom(mains[p]); });
            taker = withRoom < 0 ? -1 : mains[withRoom];
            if (taker < 0)
                first = mains[firstHighest(keys, [](qsizetype) { return true; })];
        } else {
            taker = firstByFallingKey(mains, need, hasRoom);
            if (taker < 0)
                first = firstByFallingKey(mains, need, [](int) { return true; });
        }
        // When no lesson has room, the first in the order takes one more slot than its bound.
        LessonPlanInfo &info = infos[taker >= 0 ? taker : first];
        // Raised together with the target, so that targetSlots never exceeds maxSlots.
        if (taker < 0)
            info.maxSlots += 1;
        info.targetSlots += 1;
        const int changed = taker >= 0 ? taker : first;
        keys[mains.indexOf(changed)] = need(changed);
    }
}

} // namespace

// Measured on the last slot of the day: 120 minutes hold 110 of study, rounded to 105, while 180
// hold 160, rounded up to 165. A day without slots counts as one of 60 minutes.
int guaranteedSupportSlotMinutes(const WeekFrame &week)
{
    const int last = week.slotDurations.isEmpty() ? 60 : week.slotDurations.last();
    return roundToNearestQuarterHour(double(estimatedStudyMinutesForSlot(last)));
}

int guaranteedSupportSlotMinutes(int dailyMinutes, const QList<TimeWindow> &windows)
{
    return guaranteedSupportSlotMinutes(WeekFrame(dailyMinutes, windows));
}

double minimumMainPoolShare(const UserStudyProfile &profile, const LessonPlanInfo &info)
{
    return shareBounds(profile, info).minimum;
}

double maximumMainPoolShare(const UserStudyProfile &profile, const LessonPlanInfo &info)
{
    return shareBounds(profile, info).maximum;
}

// A weighted sum in which the gap counts most. The net gap is the missing part of the maximum: 10
// of 40 nets gives 0.75 and adds about 1.01. It is 0 when maxNet is not positive, which also
// avoids the division. The lower bound of 0.05 keeps the need positive, and the order of the
// leftover loop in assignPoolMinutes depends on that.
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

// The weaker exam draws more time. Equal gaps give 0.4, as do empty nets, where both gaps are 1. A
// TYT gap of 1 against an AYT gap of 0.5 gives 0.5, while 0.25 against 1 would give 0.25 and is
// held at 0.3.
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
    // At least 1, so that a total of 0 cannot become a divisor.
    const double aytMaximum =
        std::max(ExamConfigService::getTotalMaxNetForExamAndField(u"AYT"_s, profile.selectedField), 1.0);
    const double tytGap = std::clamp(1.0 - tyt / 120.0, 0.0, 1.0);
    const double aytGap = std::clamp(1.0 - ayt / aytMaximum, 0.0, 1.0);
    return std::clamp(0.4 + 0.2 * (tytGap - aytGap), 0.3, 0.5);
}

// Coverage is the number of slots the minute target still lacks: 420 minutes at 105 a slot with
// one slot assigned leaves 3. Slots beyond the guaranteed ones dampen the result, the first
// dividing it by 1.85 and the second by 2.7, so extra slots spread over the lessons.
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
    // With no lessons or no budget the records are left untouched, so earlier targets stay in
    // place.
    if (infos.isEmpty() || dailyMinutes <= 0)
        return;
    const WeekFrame week(dailyMinutes, windows);
    // Six weekdays, Sunday excluded. Cut to quarter hours because targets are handed out in that
    // unit.
    const int weeklyMinutes = floorToQuarterHour(6 * estimatedDailyStudyMinutes(week));
    if (weeklyMinutes <= 0)
        return;
    const int support = guaranteedSupportSlotMinutes(week);
    PoolShares shares(std::size_t(infos.size()), ShareBounds{0, 0});
    for (qsizetype i = 0; i < infos.size(); ++i)
        if (!infos[i].isLight)
            shares[std::size_t(i)] = shareBounds(profile, infos[i]);

    if (profile.examType == u"TYT + AYT"_s) {
        // Both parts stay multiples of 15: at a share of 0.4, 1260 minutes give TYT 504, cut to
        // 495, and AYT takes the remaining 765.
        const int tytMinutes =
            floorToQuarterHour(roundHalfAway(double(weeklyMinutes) * combinedTytShare(profile)));
        const int aytMinutes = std::max(weeklyMinutes - tytMinutes, 0);
        assignWeeklyMinuteTargets(infos, shares, support, lessonsWithPrefix(infos, u"TYT "), tytMinutes);
        assignWeeklyMinuteTargets(infos, shares, support, lessonsWithPrefix(infos, u"AYT "), aytMinutes);
    } else {
        Indices all(infos.size());
        std::iota(all.begin(), all.end(), 0);
        const int lightCount =
            int(std::count_if(infos.begin(), infos.end(), [](const auto &i) { return i.isLight; }));
        const int lightPool = lightCount == 0 ? 0 : std::min(weeklyMinutes, support * lightCount);
        assignPoolMinutes(infos, shares, all, support, weeklyMinutes, lightPool);
    }
    buildWeeklySlotTargets(week, infos, shares);
}

} // namespace planengine
