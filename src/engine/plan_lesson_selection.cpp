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

template <class Keep> Candidates filtered(const Candidates &list, Keep keep)
{
    Candidates out;
    for (int index : list)
        if (keep(index))
            out.append(index);
    return out;
}

Candidates orFallback(Candidates narrowed, const Candidates &previous)
{
    return narrowed.isEmpty() ? previous : narrowed;
}

// The light lessons' one support slot a week, spread over the weekdays in their order and forced
// into a day's last slot when it falls due.
Candidates forcedSupportCandidatesForSlot(const Candidates &list, const QList<LessonPlanInfo> &lessons,
                                          const std::vector<LessonTraits> &traits, const SlotContext &slot)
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
    LessonSet dueNames;
    bool anyDue = false;
    for (int position : unplacedPositions) {
        const int dueDay = int(std::floor(double(position) / double(support.size()) * 6.0));
        if (urgent || slot.dayIndex >= dueDay) {
            dueNames.insert(traits[std::size_t(support[position])].nameId);
            anyDue = true;
        }
    }
    if (!anyDue)
        return {};
    return filtered(list, [&](int i) { return dueNames.contains(traits[std::size_t(i)].nameId); });
}

// Guaranteed slots that the rest of the week could no longer hold.
Candidates forcedMinimumCandidatesForSlot(const Candidates &list, const QList<LessonPlanInfo> &lessons,
                                          const SlotContext &slot)
{
    const Candidates owing = filtered(list, [&lessons](int i) {
        const LessonPlanInfo &lesson = lessons[i];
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

std::optional<int> selectLessonForSlot(const SlotContext &slot, const QList<LessonPlanInfo> &lessons,
                                       const std::vector<LessonTraits> &traits)
{
    Candidates eligible;
    for (int i = 0; i < lessons.size(); ++i) {
        const LessonPlanInfo &lesson = lessons[i];
        if (slot.usedNames.contains(traits[std::size_t(i)].nameId))
            continue;
        if (lesson.isLight && (lesson.targetMinutes < 1 || lesson.slotsUsed >= lesson.targetSlots))
            continue;
        eligible.append(i);
    }

    Candidates bySize = eligible;
    if (slot.slotMinutes >= 240)
        bySize = orFallback(filtered(eligible, [&lessons](int i) { return !lessons[i].isLight; }), eligible);

    Candidates list = filtered(bySize, [&lessons](int i) {
        const LessonPlanInfo &lesson = lessons[i];
        if (lesson.slotsUsed >= lesson.maxSlots)
            return false;
        const bool capReached = lesson.assignedMinutes >= lesson.weeklyCap();
        return !(capReached && (lesson.isLight || lesson.slotsUsed >= lesson.targetSlots));
    });
    list = orFallback(list, bySize);
    if (list.isEmpty())
        return std::nullopt;

    list = orFallback(
        filtered(list, [&lessons](int i) { return lessons[i].slotsUsed < lessons[i].targetSlots; }), list);

    const Candidates support = forcedSupportCandidatesForSlot(list, lessons, traits, slot);
    if (!support.isEmpty()) {
        list = support;
    } else {
        const Candidates minimum = forcedMinimumCandidatesForSlot(list, lessons, slot);
        if (!minimum.isEmpty())
            list = minimum;
    }

    if (slot.slotMinutes == 180)
        list = orFallback(filtered(list,
                                   [&](int i) {
                                       const LessonPlanInfo &l = lessons[i];
                                       return traits[std::size_t(i)].name->backbone && !l.isLight &&
                                              l.assignedMinutes < l.baseTargetMinutes;
                                   }),
                          list);

    if (slot.lastStudyFamily) {
        const StudyFamily lastFamily = *slot.lastStudyFamily;
        list = orFallback(filtered(list, [&](int i) { return traits[std::size_t(i)].family != lastFamily; }),
                          list);
    }

    if (slot.slotMinutes == 180) {
        const int expected = estimatedStudyMinutesForSlot(slot.slotMinutes, slot.postBreak);
        list = orFallback(filtered(list,
                                   [&lessons, expected](int i) {
                                       return lessons[i].assignedMinutes + expected <= lessons[i].weeklyCap();
                                   }),
                          list);
    }

    // The highest score wins, the earlier candidate on a tie: what a stable sort by falling score
    // puts first. A score that is no number leaves the order to that sort itself.
    QVarLengthArray<std::pair<double, int>, 16> scored;
    bool comparable = true;
    for (int index : list) {
        const double score = slotLessonScore(slot, lessons[index], traits[std::size_t(index)]);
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

ExamGroup preferredCombinedExamGroup(const QList<LessonPlanInfo> &lessons,
                                     const std::vector<LessonTraits> &traits, int dayIndex)
{
    int missing[3] = {0, 0, 0};
    int target[3] = {0, 0, 0};
    bool present[3] = {false, false, false};
    for (qsizetype i = 0; i < lessons.size(); ++i) {
        const std::size_t group = std::size_t(traits[std::size_t(i)].name->group);
        present[group] = true;
        missing[group] += std::max(lessons[i].targetMinutes - lessons[i].assignedMinutes, 0);
        target[group] += lessons[i].targetMinutes;
    }
    const std::size_t tytGroup = std::size_t(ExamGroup::tyt);
    const std::size_t aytGroup = std::size_t(ExamGroup::ayt);
    if (!present[tytGroup] || !present[aytGroup])
        return ExamGroup::none;
    const auto need = [&](std::size_t group) {
        return target[group] == 0 ? 0.0 : double(missing[group]) / double(target[group]);
    };
    const double tyt = need(tytGroup);
    const double ayt = need(aytGroup);
    if (std::abs(tyt - ayt) < 0.04)
        return dayIndex % 2 == 1 ? ExamGroup::tyt : ExamGroup::ayt;
    return ayt > tyt ? ExamGroup::ayt : ExamGroup::tyt;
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

double slotLessonScore(const SlotContext &slot, const LessonPlanInfo &lesson, const LessonTraits &traits)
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
    const double extraShare = traits.extraShareScore;
    const int rank = lesson.priorityRank;

    double c = 4.8 * double(minuteDeficit) + 760.0 * double(slotDeficit) + 900.0 * extraShare;
    if (minimumDeficit >= 1)
        c += 3500.0 + 900.0 * double(minimumDeficit) + 4.0 * double(baseDeficit);

    c += 120.0 * traits.slotWeight + 90.0 * lesson.priority + 650.0 * fill +
         double(daysSinceLast) * (lesson.isCore ? 26.0 : 10.0);

    if (lesson.placementCount == 0)
        c += lesson.isCore ? 130.0 : 70.0;

    c -= weeklySpreadPenalty(d, lesson, slotDeficit);

    if (s >= 180) {
        const bool large = s >= 240;
        c += traits.slotPriorityScore * (large ? 1800.0 : 360.0) - double(rank) * (large ? 45.0 : 10.0);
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

    if (slot.preferredGroup != ExamGroup::none && traits.name->group == slot.preferredGroup)
        c += 600.0;

    const StudyFamily family = traits.family;
    if (slot.lastStudyFamily) {
        if (*slot.lastStudyFamily == family)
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
