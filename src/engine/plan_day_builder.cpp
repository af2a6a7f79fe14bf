#include "engine/plan_day_builder.h"

#include "engine/plan_lesson_selection.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

using L = BlockLabel;
using T = StudyType;

constexpr ActivityStep kBreakStep{L::breakTime, T::breakTime};

ActivitySteps completedTurkishSteps(int blockCount)
{
    const ActivityStep paragraph{L::paragraph, T::paragraph};
    const ActivityStep timedTest{L::timedTurkishTest, T::questions};
    const ActivityStep mistakes{L::mistakes, T::mistakes};
    switch (blockCount) {
    case 1:
        return {paragraph};
    case 2:
        return {paragraph, timedTest};
    case 3:
        return {paragraph, timedTest, mistakes};
    default:
        return {paragraph, paragraph, timedTest, mistakes};
    }
}

ActivitySteps turkishIncompleteSteps(int blockCount, const LessonPlanInfo &lesson)
{
    const ActivityStep paragraph{L::paragraph, T::paragraph};
    const ActivityStep grammar{L::grammarLecture, T::topicLecture};
    const ActivityStep grammarQuestions{L::grammarQuestions, T::questions};
    switch (blockCount) {
    case 1:
        return {{L::paragraphAndGrammar, T::questions}};
    case 2:
        if (shouldUseParagraphOnlyTurkishSlot(lesson))
            return {paragraph, paragraph};
        return {grammar, grammarQuestions};
    case 3:
        return {paragraph, grammar, grammarQuestions};
    default:
        break;
    }
    const int paragraphs = std::max(2, roundHalfAway(0.6 * double(blockCount)));
    const int lectures = std::max(1, (blockCount - paragraphs) / 2);
    const int questions = std::max(1, blockCount - paragraphs - lectures);
    ActivitySteps steps;
    for (int i = 0; i < paragraphs; ++i)
        steps.append(paragraph);
    for (int i = 0; i < lectures; ++i)
        steps.append(grammar);
    for (int i = 0; i < questions; ++i)
        steps.append(grammarQuestions);
    steps.resize(std::min<qsizetype>(steps.size(), blockCount));
    return steps;
}

ActivitySteps incompleteTopicSteps(int blockCount)
{
    const ActivityStep lecture{L::lecture, T::topicLecture};
    const ActivityStep questions{L::questions, T::questions};
    switch (blockCount) {
    case 1:
        return {{L::lectureAndQuestions, T::questions}};
    case 2:
        return {lecture, questions};
    case 3:
        return {lecture, questions, {L::consolidation, T::mistakes}};
    default:
        return {lecture, lecture, questions, questions};
    }
}

ActivitySteps completedTopicSteps(int blockCount, int dailyMinutes, const LessonPlanInfo &lesson)
{
    const int branchExamLimit = dailyMinutes > 359 ? 2 : 1;
    const bool branchExam = blockCount >= 2 && lesson.branchExamCount < branchExamLimit;
    if (blockCount == 1)
        return {{L::reviewAndTimedQuestions, T::review}};
    if (blockCount >= 4) {
        if (branchExam)
            return {{L::branchExam, T::branchExam},
                    {L::mistakes, T::mistakes},
                    {L::review, T::review},
                    {L::questions, T::questions}};
        return {{L::questions, T::questions},
                {L::mistakes, T::mistakes},
                {L::review, T::review},
                {L::consolidationTest, T::questions}};
    }
    static constexpr ActivityStep reviewCycle[] = {{L::review, T::review},
                                                   {L::timedQuestions, T::questions},
                                                   {L::mixedTest, T::questions},
                                                   {L::shortReview, T::shortReview}};
    ActivitySteps steps;
    if (branchExam)
        steps = {{L::branchExam, T::branchExam}, {L::mistakes, T::mistakes}};
    for (std::size_t i = 0; steps.size() < blockCount; ++i)
        steps.append(reviewCycle[i % std::size(reviewCycle)]);
    return steps;
}

int roundUpToQuarterHour(int minute)
{
    return (minute + 14) / 15 * 15;
}

} // namespace

StudyPlanBlock timedBlock(int start, int minutes, const QString &title, const QString &studyType,
                          bool isBreak)
{
    StudyPlanBlock block;
    block.startTime = formatTime(start);
    block.endTime = formatTime(start + minutes);
    block.title = title;
    block.studyType = studyType;
    block.durationMinutes = minutes;
    block.isBreak = isBreak;
    return block;
}

QString dayNameForIndex(int dayIndex)
{
    static const QStringList names{u"Pazartesi"_s, u"Salı"_s,      u"Çarşamba"_s, u"Perşembe"_s,
                                   u"Cuma"_s,      u"Cumartesi"_s, u"Pazar"_s};
    return names.value(dayIndex);
}

DayBuilder::DayBuilder(int dailyLimit, const QList<TimeWindow> &windows)
    : dailyLimit(dailyLimit), windows(windows.begin(), windows.end())
{
    dayStart = windows.isEmpty() ? 540 : windows.first().start;
    cursor = dayStart;
}

std::optional<int> DayBuilder::lastStudyLesson(const std::vector<LessonTraits> &traits) const
{
    for (auto it = blocks.crbegin(); it != blocks.crend(); ++it)
        if (!it->isBreak && it->lesson >= 0 && !traits[std::size_t(it->lesson)].name->blockLesson.isEmpty())
            return it->lesson;
    return std::nullopt;
}

std::optional<int> DayBuilder::findGroupPlacement(int windowIndex, int requiredMinutes) const
{
    const bool one = windowIndex >= 0 && windowIndex < windows.size();
    const qsizetype first = one ? windowIndex : 0;
    const qsizetype end = one ? windowIndex + 1 : windows.size();
    for (qsizetype i = first; i < end; ++i) {
        const TimeWindow &window = windows[i];
        if (window.end < cursor)
            continue;
        const int start = roundUpToQuarterHour(std::max(cursor, window.start));
        if (start + requiredMinutes <= window.end)
            return start;
    }
    return std::nullopt;
}

bool DayBuilder::tryAddFocusGroup(int lesson, const FocusGroup &activities, bool postBreak, int windowIndex)
{
    if (activities.isEmpty())
        return false;
    int required = 10 * int(activities.size() - 1) + (postBreak ? 10 : 0);
    for (const PlannedActivity &activity : activities)
        required += activity.minutes;
    const std::optional<int> start = findGroupPlacement(windowIndex, required);
    if (!start || usedMinutes + required > dailyLimit)
        return false;

    int t = *start;
    for (qsizetype i = 0; i < activities.size(); ++i) {
        const PlannedActivity &activity = activities[i];
        blocks.append({t, activity.minutes, lesson, activity.step, false});
        usedMinutes += activity.minutes;
        t += activity.minutes;
        if (i + 1 < activities.size() || postBreak) {
            blocks.append({t, 10, -1, kBreakStep, true});
            usedMinutes += 10;
            t += 10;
        }
    }
    cursor = t;
    return true;
}

void DayBuilder::dropLastBlock()
{
    usedMinutes -= blocks.last().minutes;
    blocks.removeLast();
    // Read back from the block's clock text, which holds the day's minutes 0 to 1440.
    cursor = blocks.isEmpty() ? dayStart : std::clamp(blocks.last().start + blocks.last().minutes, 0, 1440);
}

void DayBuilder::removeInvalidEnding()
{
    while (!blocks.isEmpty() && blocks.last().isBreak)
        dropLastBlock();
    while (!blocks.isEmpty() && (blocks.last().step.studyType == StudyType::topicLecture ||
                                 blocks.last().step.studyType == StudyType::branchExam)) {
        dropLastBlock();
        while (!blocks.isEmpty() && blocks.last().isBreak)
            dropLastBlock();
    }
}

QVarLengthArray<int, 4> fixedHourlyStudyMinutes(int blockCount, int studyMinutes)
{
    if (blockCount == 1)
        return {floorToFive(studyMinutes)};
    QVarLengthArray<int, 4> minutes;
    for (int i = 0; i + 1 < blockCount; ++i)
        minutes.append(50);
    minutes.append(floorToFive(std::max(20, studyMinutes - 50 * (blockCount - 1))));
    return minutes;
}

bool shouldUseParagraphOnlyTurkishSlot(const LessonPlanInfo &lesson)
{
    const double a = lesson.paragraphOnlyTurkishSlots;
    const double b = lesson.mixedTurkishSlots;
    const double t = a + b + 1.0;
    return std::abs((a + 1.0) / t - 0.6) <= std::abs(a / t - 0.6);
}

ActivitySteps stepsForLessonSlot(int blockCount, int dailyMinutes, const LessonPlanInfo &lesson,
                                 const LessonTraits &traits)
{
    const bool turkish = traits.name->turkish;
    if (!lesson.topicsCompleted)
        return turkish ? turkishIncompleteSteps(blockCount, lesson) : incompleteTopicSteps(blockCount);
    return turkish ? completedTurkishSteps(blockCount)
                   : completedTopicSteps(blockCount, dailyMinutes, lesson);
}

FocusGroup buildSlotActivitiesForLesson(bool postBreak, int dailyMinutes, const LessonPlanInfo &lesson,
                                        const LessonTraits &traits, int slotMinutes)
{
    int blockCount = blockCountForSlot(slotMinutes);
    while (blockCount > 1 && slotMinutes - 10 * (blockCount - 1) < 25 * blockCount)
        --blockCount;
    const int studyMinutes = slotMinutes - 10 * (blockCount - 1) - (postBreak ? 10 : 0);
    if (studyMinutes < 20)
        return {};
    const ActivitySteps steps = stepsForLessonSlot(blockCount, dailyMinutes, lesson, traits);
    const QVarLengthArray<int, 4> minutes = fixedHourlyStudyMinutes(blockCount, studyMinutes);
    FocusGroup activities;
    for (int i = 0; i < blockCount; ++i)
        activities.append({steps[i % steps.size()], minutes[i]});
    return activities;
}

void commitSlotLesson(const FocusGroup &activities, int dayIndex, LessonPlanInfo &lesson,
                      const LessonTraits &traits, LessonSet &usedNames, int slotIndex)
{
    usedNames.insert(traits.nameId);
    for (const PlannedActivity &activity : activities)
        lesson.assignedMinutes += activity.minutes;
    lesson.slotsUsed += 1;
    lesson.placementCount += 1;
    lesson.lastDayIndex = dayIndex;
    if (slotIndex == 0) {
        lesson.firstSlotCount += 1;
        lesson.lastFirstSlotDay = dayIndex;
    }
    const auto hasType = [&activities](StudyType type) {
        return std::any_of(activities.begin(), activities.end(),
                           [type](const PlannedActivity &a) { return a.step.studyType == type; });
    };
    if (traits.name->turkish && !lesson.topicsCompleted && activities.size() == 2) {
        const bool paragraphOnly =
            std::all_of(activities.begin(), activities.end(),
                        [](const PlannedActivity &a) { return a.step.studyType == StudyType::paragraph; });
        if (paragraphOnly)
            lesson.paragraphOnlyTurkishSlots += 1;
        else
            lesson.mixedTurkishSlots += 1;
    }
    if (hasType(StudyType::shortReview))
        lesson.shortReviewCount += 1;
    if (hasType(StudyType::branchExam))
        lesson.branchExamCount += 1;
}

DayBlocks buildCandidateStudyDay(const WeekFrame &week, int dayIndex, QList<LessonPlanInfo> &lessons,
                                 const std::vector<LessonTraits> &traits)
{
    const int dailyMinutes = week.dailyMinutes;
    DayBuilder day(dailyMinutes, week.windows);
    const int windowCount = int(week.windows.size());
    const QList<int> &durations = week.slotDurations;
    const int slotCount = int(durations.size());
    ExamGroup firstGroup = ExamGroup::none;
    ExamGroup lastGroup = ExamGroup::none;
    bool switched = false;

    SlotContext slot;
    slot.dayIndex = dayIndex;
    slot.slotCount = slotCount;
    for (int i = 0; i < slotCount; ++i) {
        const int minutes = durations[i];
        if (minutes < 25)
            continue;
        const bool postBreak = isPostBreakSlot(dailyMinutes, windowCount, i);

        ExamGroup group = preferredCombinedExamGroup(lessons, traits, dayIndex);
        if (group != ExamGroup::none && i > 0) {
            if (switched)
                group = lastGroup;
            else if (firstGroup == ExamGroup::tyt)
                group = ExamGroup::ayt;
            else if (firstGroup == ExamGroup::ayt)
                group = ExamGroup::tyt;
        }

        slot.slotIndex = i;
        slot.slotMinutes = minutes;
        slot.postBreak = postBreak;
        slot.preferredGroup = group;
        slot.lastStudyFamily = std::nullopt;
        if (const std::optional<int> last = day.lastStudyLesson(traits))
            slot.lastStudyFamily = traits[std::size_t(*last)].name->blockLessonNumeric ? StudyFamily::numeric
                                                                                       : StudyFamily::verbal;
        const std::optional<int> chosen = selectLessonForSlot(slot, lessons, traits);
        if (!chosen)
            break;
        LessonPlanInfo &lesson = lessons[*chosen];
        const LessonTraits &lessonTraits = traits[std::size_t(*chosen)];

        const FocusGroup activities =
            buildSlotActivitiesForLesson(postBreak, dailyMinutes, lesson, lessonTraits, minutes);
        if (activities.isEmpty())
            continue;
        if (!day.tryAddFocusGroup(*chosen, activities, postBreak,
                                  windowIndexForSlot(i, slotCount, windowCount)))
            continue;
        commitSlotLesson(activities, dayIndex, lesson, lessonTraits, slot.usedNames, i);

        const ExamGroup committedGroup = lessonTraits.name->group;
        if (committedGroup == ExamGroup::none)
            continue;
        if (firstGroup == ExamGroup::none)
            firstGroup = committedGroup;
        if (lastGroup != ExamGroup::none && lastGroup != committedGroup)
            switched = true;
        lastGroup = committedGroup;
    }

    day.removeInvalidEnding();
    return day.blocks;
}

DailyStudyPlan dailyStudyPlan(int dayIndex, const DayBlocks &blocks, const std::vector<LessonTraits> &traits)
{
    DailyStudyPlan out{dayNameForIndex(dayIndex), {}};
    out.blocks.reserve(blocks.size());
    for (const PlacedBlock &placed : blocks) {
        StudyPlanBlock &block = out.blocks.emplace_back();
        block.startTime = formatTime(placed.start);
        block.endTime = formatTime(placed.start + placed.minutes);
        block.title = placed.lesson >= 0
                          ? traits[std::size_t(placed.lesson)].name->titles[std::size_t(placed.step.label)]
                          : blockLabelText(placed.step.label);
        block.studyType = studyTypeText(placed.step.studyType);
        block.durationMinutes = placed.minutes;
        block.isBreak = placed.isBreak;
    }
    return out;
}

} // namespace planengine
