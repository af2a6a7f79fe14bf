#include "engine/plan_lesson_selection.h"

#include "engine/plan_slots.h"
#include "engine/plan_text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

// A week has at most some fifteen lessons: candidate lists stay off the heap.
using Candidates = QVarLengthArray<int, 16>;

template <class Keep>
Candidates filtered(const Candidates &list, const QList<LessonPlanInfo> &lessons, Keep keep)
{
    Candidates out;
    for (int index : list)
        if (keep(lessons[index]))
            out.append(index);
    return out;
}

Candidates orFallback(Candidates narrowed, const Candidates &previous)
{
    return narrowed.isEmpty() ? previous : narrowed;
}

StudyFamily familyOf(const LessonPlanInfo &lesson)
{
    return lessonStudyFamily(lesson.lessonName, lesson.kind);
}

// The light lessons' one support slot a week, spread over the weekdays in their order and forced
// into a day's last slot when it falls due.
Candidates forcedSupportCandidatesForSlot(const Candidates &list, const QList<LessonPlanInfo> &lessons,
                                          const SlotContext &slot)
{
    if (slot.slotIndex != slot.slotCount - 1)
        return {};
    Candidates support;
    for (int i = 0; i < lessons.size(); ++i)
        if (lessons[i].isLight && lessons[i].targetMinutes > 0)
            support.append(i);
    if (support.isEmpty())
        return {};
    Candidates unplacedPositions;
    for (int position = 0; position < support.size(); ++position)
        if (lessons[support[position]].assignedMinutes < 1)
            unplacedPositions.append(position);
    if (unplacedPositions.isEmpty())
        return {};
    const bool urgent = unplacedPositions.size() >= 6 - slot.dayIndex;
    QStringList due;
    for (int position : unplacedPositions) {
        const int dueDay = int(std::floor(double(position) / double(support.size()) * 6.0));
        if (urgent || slot.dayIndex >= dueDay)
            due.append(lessons[support[position]].lessonName);
    }
    return filtered(list, lessons,
                    [&due](const LessonPlanInfo &lesson) { return due.contains(lesson.lessonName); });
}

// Guaranteed slots that the rest of the week could no longer hold.
Candidates forcedMinimumCandidatesForSlot(const Candidates &list, const QList<LessonPlanInfo> &lessons,
                                          const SlotContext &slot)
{
    const Candidates owing = filtered(list, lessons, [](const LessonPlanInfo &lesson) {
        return !lesson.isLight && lesson.minSlots > 0 && lesson.slotsUsed < lesson.minSlots;
    });
    if (owing.isEmpty())
        return {};
    if (slot.slotMinutes >= 180 && slot.dayIndex <= 3)
        return {};
    int owed = 0;
    for (int index : owing)
        owed += std::max(lessons[index].minSlots - lessons[index].slotsUsed, 0);
    const int left = std::max((6 - slot.dayIndex) * slot.slotCount - slot.slotIndex, 1);
    const bool lastSlotOfLateDay =
        (slot.dayIndex == 4 || slot.dayIndex == 5) && slot.slotIndex == slot.slotCount - 1;
    return owed >= left || lastSlotOfLateDay ? owing : Candidates{};
}

} // namespace

std::optional<int> selectLessonForSlot(const SlotContext &slot, const QList<LessonPlanInfo> &lessons)
{
    Candidates all;
    for (int i = 0; i < lessons.size(); ++i)
        all.append(i);

    const Candidates eligible = filtered(all, lessons, [&slot](const LessonPlanInfo &lesson) {
        if (slot.usedLessonNames.contains(lesson.lessonName))
            return false;
        if (lesson.isLight && (lesson.targetMinutes < 1 || lesson.slotsUsed >= lesson.targetSlots))
            return false;
        return true;
    });

    Candidates bySize = eligible;
    if (slot.slotMinutes >= 240)
        bySize = orFallback(filtered(eligible, lessons, [](const LessonPlanInfo &l) { return !l.isLight; }),
                            eligible);

    Candidates list = filtered(bySize, lessons, [](const LessonPlanInfo &lesson) {
        if (lesson.slotsUsed >= lesson.maxSlots)
            return false;
        const bool capReached = lesson.assignedMinutes >= lesson.weeklyCap();
        return !(capReached && (lesson.isLight || lesson.slotsUsed >= lesson.targetSlots));
    });
    list = orFallback(list, bySize);
    if (list.isEmpty())
        return std::nullopt;

    list = orFallback(
        filtered(list, lessons, [](const LessonPlanInfo &l) { return l.slotsUsed < l.targetSlots; }), list);

    const Candidates support = forcedSupportCandidatesForSlot(list, lessons, slot);
    if (!support.isEmpty()) {
        list = support;
    } else {
        const Candidates minimum = forcedMinimumCandidatesForSlot(list, lessons, slot);
        if (!minimum.isEmpty())
            list = minimum;
    }

    if (slot.slotMinutes == 180)
        list = orFallback(filtered(list, lessons,
                                   [](const LessonPlanInfo &l) {
                                       return isBackboneLessonName(l.lessonName) && !l.isLight &&
                                              l.assignedMinutes < l.baseTargetMinutes;
                                   }),
                          list);

    if (slot.lastStudyLessonName) {
        const StudyFamily lastFamily = lessonStudyFamily(*slot.lastStudyLessonName);
        list =
            orFallback(filtered(list, lessons,
                                [lastFamily](const LessonPlanInfo &l) { return familyOf(l) != lastFamily; }),
                       list);
    }

    if (slot.slotMinutes == 180) {
        const int expected = estimatedStudyMinutesForSlot(slot.slotMinutes, slot.postBreak);
        list = orFallback(filtered(list, lessons,
                                   [expected](const LessonPlanInfo &l) {
                                       return l.assignedMinutes + expected <= l.weeklyCap();
                                   }),
                          list);
    }

    // The highest score wins, the earlier candidate on a tie: what a stable sort by falling score
    // puts first. A score that is no number leaves the order to that sort itself.
    QVarLengthArray<std::pair<double, int>, 16> scored;
    bool comparable = true;
    for (int index : list) {
        const double score = slotLessonScore(slot, lessons[index]);
        comparable = comparable && !std::isnan(score);
        scored.append({score, index});
    }
    if (!comparable) {
        std::stable_sort(scored.begin(), scored.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        return scored.front().second;
    }
    const auto best = std::max_element(scored.begin(), scored.end(),
                                       [](const auto &a, const auto &b) { return a.first < b.first; });
    return best->second;
}

std::optional<QString> preferredCombinedExamGroup(const QList<LessonPlanInfo> &lessons, int dayIndex)
{
    const auto hasPrefix = [&lessons](const QString &prefix) {
        return std::any_of(lessons.begin(), lessons.end(),
                           [&prefix](const LessonPlanInfo &l) { return l.lessonName.startsWith(prefix); });
    };
    if (!hasPrefix(u"TYT "_s) || !hasPrefix(u"AYT "_s))
        return std::nullopt;
    const auto need = [&lessons](const QString &prefix) {
        int missing = 0;
        int target = 0;
        for (const LessonPlanInfo &lesson : lessons) {
            if (!lesson.lessonName.startsWith(prefix))
                continue;
            missing += std::max(lesson.targetMinutes - lesson.assignedMinutes, 0);
            target += lesson.targetMinutes;
        }
        return target == 0 ? 0.0 : double(missing) / double(target);
    };
    const double tyt = need(u"TYT "_s);
    const double ayt = need(u"AYT "_s);
    if (std::abs(tyt - ayt) < 0.04)
        return dayIndex % 2 == 1 ? u"TYT"_s : u"AYT"_s;
    return ayt > tyt ? u"AYT"_s : u"TYT"_s;
}

double weeklySpreadPenalty(int dayIndex, const LessonPlanInfo &lesson, int slotDeficit)
{
    if (lesson.placementCount == 0)
        return 0;
    const int used = lesson.slotsUsed;
    const int expected = ((dayIndex + 1) * lesson.targetSlots + 5) / 6;
    double penalty = 0;
    if (used - expected > 0 && slotDeficit > 0)
        penalty = double(used - expected) * (lesson.isCore ? 360.0 : 260.0);
    const int daysApart = lesson.lastDayIndex < 0 ? 6 : dayIndex - lesson.lastDayIndex;
    if (daysApart <= 1) {
        penalty += lesson.isCore ? 420.0 : 300.0;
        if (used >= 2)
            penalty += 260.0;
    }
    if (dayIndex <= 2 && used >= 2)
        penalty += lesson.isCore ? 380.0 : 260.0;
    return penalty;
}

double slotLessonScore(const SlotContext &slot, const LessonPlanInfo &lesson)
{
    const int d = slot.dayIndex;
    const int s = slot.slotMinutes;
    const int e = estimatedStudyMinutesForSlot(s, slot.postBreak);
    const int minuteDeficit = std::max(lesson.targetMinutes - lesson.assignedMinutes, 0);
    const int slotDeficit = std::max(lesson.targetSlots - lesson.slotsUsed, 0);
    const int baseDeficit = std::max(lesson.baseTargetMinutes - lesson.assignedMinutes, 0);
    const int minimumDeficit = std::max(lesson.minSlots - lesson.slotsUsed, 0);
    const int overflow = std::max(e - minuteDeficit, 0);
    const int excess = std::max(lesson.assignedMinutes - lesson.targetMinutes, 0);
    const double fill =
        std::clamp(double(minuteDeficit) / double(std::max(lesson.targetMinutes, 1)), 0.0, 1.8);
    const int daysSinceLast = lesson.lastDayIndex < 0 ? 5 : std::max(d - lesson.lastDayIndex, 0);
    const double extraShare = lesson.extraShareScore();
    const int rank = lesson.priorityRank;

    double c = 4.8 * double(minuteDeficit) + 760.0 * double(slotDeficit) + 900.0 * extraShare;
    if (minimumDeficit >= 1)
        c += 3500.0 + 900.0 * double(minimumDeficit) + 4.0 * double(baseDeficit);

    c += 120.0 * lesson.slotWeight() + 90.0 * lesson.priority + 650.0 * fill +
         double(daysSinceLast) * (lesson.isCore ? 26.0 : 10.0);

    if (lesson.placementCount == 0)
        c += lesson.isCore ? 130.0 : 70.0;

    c -= weeklySpreadPenalty(d, lesson, slotDeficit);

    if (s >= 180) {
        const bool large = s >= 240;
        c += lesson.slotPriorityScore() * (large ? 1800.0 : 360.0) - double(rank) * (large ? 45.0 : 10.0);
        if (lesson.isLight)
            c -= large ? 9000.0 : 450.0;
    }

    if (slotDeficit > 0 && minuteDeficit == 0)
        c += 620.0 * double(slotDeficit) + 360.0 * extraShare;

    if (minuteDeficit == 0 && slotDeficit == 0)
        c -= (lesson.isLight ? 1200.0 : 2600.0) + 8.0 * double(excess);
    else if (overflow > 0)
        c -= double(overflow) * (slotDeficit > 0 ? 0.35 : (baseDeficit > 0 ? 0.8 : 4.0));

    if (lesson.assignedMinutes >= lesson.weeklyCap())
        c -= slotDeficit == 0 ? 5000.0 : 260.0;

    if (lesson.isCore)
        c += 90.0;
    else
        c -= 35.0;

    if (slot.preferredGroup && lesson.lessonName.size() > slot.preferredGroup->size() &&
        lesson.lessonName.startsWith(*slot.preferredGroup) && lesson.lessonName[slot.preferredGroup->size()] == u' ')
        c += 600.0;

    const StudyFamily family = familyOf(lesson);
    if (slot.lastStudyLessonName) {
        if (lessonStudyFamily(*slot.lastStudyLessonName) == family)
            c -= 180.0;
        else
            c += 55.0;
    }

    if (slot.slotIndex == 0) {
        const StudyFamily preferred = d % 2 == 1 ? StudyFamily::verbal : StudyFamily::numeric;
        if (family == preferred)
            c += s < 180 ? 80.0 : 20.0;
        else
            c -= s < 180 ? 35.0 : 10.0;
        c -= 120.0 * double(lesson.firstSlotCount);
        if (lesson.lastFirstSlotDay == d - 1)
            c -= 180.0;
    }

    c -= 0.001 * double(rank);
    return c;
}

} // namespace planengine
