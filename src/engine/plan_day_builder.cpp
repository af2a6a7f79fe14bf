#include "engine/plan_day_builder.h"

#include "engine/plan_lesson_selection.h"
#include "engine/plan_text.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

StudyPlanBlock breakBlock(int start)
{
    return timedBlock(start, 10, studytype::breakTime, studytype::breakTime, true);
}

QList<ActivityStep> completedTurkishSteps(int blockCount)
{
    const ActivityStep paragraph{studytype::paragraph, studytype::paragraph};
    const ActivityStep timedTest{u"Süreli Türkçe testi"_s, studytype::questions};
    const ActivityStep mistakes{studytype::mistakes, studytype::mistakes};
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

QList<ActivityStep> turkishIncompleteSteps(int blockCount, const LessonPlanInfo &lesson)
{
    const ActivityStep paragraph{studytype::paragraph, studytype::paragraph};
    const ActivityStep grammar{u"Dil bilgisi konu anlatımı"_s, studytype::topicLecture};
    const ActivityStep grammarQuestions{u"Dil bilgisi soru çözümü"_s, studytype::questions};
    switch (blockCount) {
    case 1:
        return {{u"Paragraf + dil bilgisi / soru çözümü"_s, studytype::questions}};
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
    QList<ActivityStep> steps;
    steps.append(QList<ActivityStep>(paragraphs, paragraph));
    steps.append(QList<ActivityStep>(lectures, grammar));
    steps.append(QList<ActivityStep>(questions, grammarQuestions));
    return steps.first(blockCount);
}

QList<ActivityStep> incompleteTopicSteps(int blockCount)
{
    const ActivityStep lecture{studytype::topicLecture, studytype::topicLecture};
    const ActivityStep questions{studytype::questions, studytype::questions};
    switch (blockCount) {
    case 1:
        return {{u"Konu anlatımı / soru çözümü"_s, studytype::questions}};
    case 2:
        return {lecture, questions};
    case 3:
        return {lecture, questions, {u"Pekiştirme / yanlış analizi"_s, studytype::mistakes}};
    default:
        return {lecture, lecture, questions, questions};
    }
}

QList<ActivityStep> completedTopicSteps(int blockCount, int dailyMinutes, const LessonPlanInfo &lesson)
{
    const int branchExamLimit = dailyMinutes > 359 ? 2 : 1;
    const bool branchExam = blockCount >= 2 && lesson.branchExamCount < branchExamLimit;
    if (blockCount == 1)
        return {{u"Konu tekrarı / süreli soru çözümü"_s, studytype::review}};
    if (blockCount >= 4) {
        if (branchExam)
            return {{studytype::branchExam, studytype::branchExam},
                    {studytype::mistakes, studytype::mistakes},
                    {studytype::review, studytype::review},
                    {studytype::questions, studytype::questions}};
        return {{studytype::questions, studytype::questions},
                {studytype::mistakes, studytype::mistakes},
                {studytype::review, studytype::review},
                {u"Pekiştirme testi"_s, studytype::questions}};
    }
    static const QList<ActivityStep> reviewCycle{{studytype::review, studytype::review},
                                                 {u"Süreli soru çözümü"_s, studytype::questions},
                                                 {u"Karma test"_s, studytype::questions},
                                                 {studytype::shortReview, studytype::shortReview}};
    QList<ActivityStep> steps;
    if (branchExam)
        steps = {{studytype::branchExam, studytype::branchExam}, {studytype::mistakes, studytype::mistakes}};
    for (qsizetype i = 0; steps.size() < blockCount; ++i)
        steps.append(reviewCycle[i % reviewCycle.size()]);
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

DayBuilder::DayBuilder(int dailyLimit, QList<TimeWindow> windows)
    : dailyLimit(dailyLimit), windows(std::move(windows))
{
    dayStart = this->windows.isEmpty() ? 540 : this->windows.first().start;
    cursor = dayStart;
}

std::optional<QString> DayBuilder::lastStudyLessonName() const
{
    for (auto it = blocks.crbegin(); it != blocks.crend(); ++it) {
        const QString lesson = it->lessonName();
        if (!lesson.isEmpty())
            return lesson;
    }
    return std::nullopt;
}

std::optional<int> DayBuilder::findGroupPlacement(int windowIndex, int requiredMinutes) const
{
    QList<TimeWindow> candidates = windows;
    if (windowIndex >= 0 && windowIndex < windows.size())
        candidates = {windows[windowIndex]};
    for (const TimeWindow &window : candidates) {
        if (window.end < cursor)
            continue;
        const int start = roundUpToQuarterHour(std::max(cursor, window.start));
        if (start + requiredMinutes <= window.end)
            return start;
    }
    return std::nullopt;
}

bool DayBuilder::tryAddFocusGroup(const QList<PlannedActivity> &activities, bool postBreak, int windowIndex)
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
        blocks.append(timedBlock(t, activity.minutes, activity.title, activity.studyType, false));
        usedMinutes += activity.minutes;
        t += activity.minutes;
        if (i + 1 < activities.size() || postBreak) {
            blocks.append(breakBlock(t));
            usedMinutes += 10;
            t += 10;
        }
    }
    cursor = t;
    return true;
}

void DayBuilder::dropLastBlock()
{
    usedMinutes -= blocks.last().durationMinutes;
    blocks.removeLast();
    cursor = blocks.isEmpty() ? dayStart : parseTimeToMinutes(blocks.last().endTime);
}

void DayBuilder::removeInvalidEnding()
{
    while (!blocks.isEmpty() && blocks.last().isBreak)
        dropLastBlock();
    while (!blocks.isEmpty() && (blocks.last().studyType == studytype::topicLecture ||
                                 blocks.last().studyType == studytype::branchExam)) {
        dropLastBlock();
        while (!blocks.isEmpty() && blocks.last().isBreak)
            dropLastBlock();
    }
}

QList<int> fixedHourlyStudyMinutes(int blockCount, int studyMinutes)
{
    if (blockCount == 1)
        return {floorToFive(studyMinutes)};
    QList<int> minutes(blockCount - 1, 50);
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

QList<ActivityStep> stepsForLessonSlot(int blockCount, int dailyMinutes, const LessonPlanInfo &lesson)
{
    const bool turkish = isTurkishLesson(lesson.lessonName);
    if (!lesson.topicsCompleted)
        return turkish ? turkishIncompleteSteps(blockCount, lesson) : incompleteTopicSteps(blockCount);
    return turkish ? completedTurkishSteps(blockCount)
                   : completedTopicSteps(blockCount, dailyMinutes, lesson);
}

QList<PlannedActivity> buildSlotActivitiesForLesson(bool postBreak, int dailyMinutes,
                                                    const LessonPlanInfo &lesson, int slotMinutes)
{
    int blockCount = blockCountForSlot(slotMinutes);
    while (blockCount > 1 && slotMinutes - 10 * (blockCount - 1) < 25 * blockCount)
        --blockCount;
    const int studyMinutes = slotMinutes - 10 * (blockCount - 1) - (postBreak ? 10 : 0);
    if (studyMinutes < 20)
        return {};
    const QList<ActivityStep> steps = stepsForLessonSlot(blockCount, dailyMinutes, lesson);
    const QList<int> minutes = fixedHourlyStudyMinutes(blockCount, studyMinutes);
    QList<PlannedActivity> activities;
    for (int i = 0; i < blockCount; ++i) {
        const ActivityStep &step = steps[i % steps.size()];
        activities.append({lesson.lessonName + u" - "_s + step.label, step.studyType, minutes[i]});
    }
    return activities;
}

void commitSlotLesson(const QList<PlannedActivity> &activities, int dayIndex, LessonPlanInfo &lesson,
                      QStringList &usedLessonNames, int slotIndex)
{
    if (!usedLessonNames.contains(lesson.lessonName))
        usedLessonNames.append(lesson.lessonName);
    for (const PlannedActivity &activity : activities)
        lesson.assignedMinutes += activity.minutes;
    lesson.slotsUsed += 1;
    lesson.placementCount += 1;
    lesson.lastDayIndex = dayIndex;
    if (slotIndex == 0) {
        lesson.firstSlotCount += 1;
        lesson.lastFirstSlotDay = dayIndex;
    }
    if (isTurkishLesson(lesson.lessonName) && !lesson.topicsCompleted && activities.size() == 2) {
        const bool paragraphOnly =
            std::all_of(activities.begin(), activities.end(),
                        [](const PlannedActivity &a) { return a.studyType == studytype::paragraph; });
        if (paragraphOnly)
            lesson.paragraphOnlyTurkishSlots += 1;
        else
            lesson.mixedTurkishSlots += 1;
    }
    const auto hasType = [&activities](const QString &type) {
        return std::any_of(activities.begin(), activities.end(),
                           [&type](const PlannedActivity &a) { return a.studyType == type; });
    };
    if (hasType(studytype::shortReview))
        lesson.shortReviewCount += 1;
    if (hasType(studytype::branchExam))
        lesson.branchExamCount += 1;
}

DailyStudyPlan buildCandidateStudyDay(int dailyMinutes, int dayIndex, QList<LessonPlanInfo> &lessons,
                                      const QList<TimeWindow> &windows)
{
    DayBuilder day(dailyMinutes, windows);
    const int windowCount = int(windows.size());
    const QList<int> durations = dailyLessonSlotDurations(dailyMinutes, windows);
    const int slotCount = int(durations.size());
    QStringList usedLessonNames;
    std::optional<QString> firstGroup;
    std::optional<QString> lastGroup;
    bool switched = false;

    for (int i = 0; i < slotCount; ++i) {
        const int minutes = durations[i];
        if (minutes < 25)
            continue;
        const bool postBreak = isPostBreakSlot(dailyMinutes, windowCount, i);

        std::optional<QString> group = preferredCombinedExamGroup(lessons, dayIndex);
        if (group && i > 0) {
            if (switched)
                group = lastGroup;
            else if (firstGroup == u"TYT"_s)
                group = u"AYT"_s;
            else if (firstGroup == u"AYT"_s)
                group = u"TYT"_s;
        }

        SlotContext slot;
        slot.dayIndex = dayIndex;
        slot.slotIndex = i;
        slot.slotCount = slotCount;
        slot.slotMinutes = minutes;
        slot.postBreak = postBreak;
        slot.preferredGroup = group;
        slot.lastStudyLessonName = day.lastStudyLessonName();
        slot.usedLessonNames = usedLessonNames;
        const std::optional<int> chosen = selectLessonForSlot(slot, lessons);
        if (!chosen)
            break;
        LessonPlanInfo &lesson = lessons[*chosen];

        const QList<PlannedActivity> activities =
            buildSlotActivitiesForLesson(postBreak, dailyMinutes, lesson, minutes);
        if (activities.isEmpty())
            continue;
        if (!day.tryAddFocusGroup(activities, postBreak, windowIndexForSlot(i, slotCount, windowCount)))
            continue;
        commitSlotLesson(activities, dayIndex, lesson, usedLessonNames, i);

        const std::optional<QString> committedGroup = examGroupOfLesson(lesson.lessonName);
        if (!committedGroup)
            continue;
        if (!firstGroup)
            firstGroup = committedGroup;
        if (lastGroup && lastGroup != committedGroup)
            switched = true;
        lastGroup = committedGroup;
    }

    day.removeInvalidEnding();
    return DailyStudyPlan{dayNameForIndex(dayIndex), day.blocks};
}

} // namespace planengine
