#pragma once

#include "engine/plan_text.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <vector>

namespace planengine {

// The generator's working record of one lesson: the analysed values, the weekly targets and the
// counters that the week's committed slots raise. -10 in a day index means "not yet this week".
struct LessonPlanInfo {
    QString lessonName;
    double currentNet = 0;
    double maxNet = 0;
    double impactMultiplier = 1;
    double gap = 0;
    double priority = 0;
    int priorityRank = 0;
    bool topicsCompleted = false;
    int minWeeklyMinutes = 0;
    double maxWeeklyPercent = 0;
    bool isCore = false;
    bool isLight = false;
    QString kind;

    int targetMinutes = 0;
    int assignedMinutes = 0;
    int targetSlots = 0;
    int minSlots = 0;
    int maxSlots = 9999;
    int slotsUsed = 0;
    int placementCount = 0;
    int lastDayIndex = -10;
    int firstSlotCount = 0;
    int lastFirstSlotDay = -10;
    int baseTargetMinutes = 0;
    int capMinutes = 9999;
    int shortReviewCount = 0;
    int branchExamCount = 0;
    int paragraphOnlyTurkishSlots = 0;
    int mixedTurkishSlots = 0;

    // The most minutes the lesson may take this week; a light lesson at most 35 over its target.
    int weeklyCap() const;
    // How much a share of the leftover budget suits the lesson; at least 0.04.
    double extraShareScore() const;
    // The lesson's weight in the competition for slots; at least 0.04.
    double slotWeight() const;
    double slotPriorityScore() const;
    // The record with its targets kept and the week's counters reset.
    LessonPlanInfo freshCopy() const;

    bool operator==(const LessonPlanInfo &) const = default;
};

// What the week's steps read from a lesson that stays the same all week: what its name says and
// its fixed weights, found once per week instead of at every slot.
struct LessonTraits {
    std::shared_ptr<const LessonNameFacts> name;
    // The first lesson of the week with the same name: a day takes a name only once.
    int nameId = 0;
    // lessonStudyFamily of the name and kind.
    StudyFamily family = StudyFamily::verbal;
    double extraShareScore = 0;
    double slotWeight = 0;
    double slotPriorityScore = 0;
};
// The traits of the week's lessons, by the same index.
std::vector<LessonTraits> lessonTraits(const QList<LessonPlanInfo> &lessons);

// A set of lessons by their index in the week.
class LessonSet {
public:
    bool contains(int lesson) const { return lesson < m_members.size() && m_members[lesson]; }
    void insert(int lesson)
    {
        while (m_members.size() <= lesson)
            m_members.append(false);
        m_members[lesson] = true;
    }

private:
    QVarLengthArray<bool, 32> m_members;
};

} // namespace planengine
