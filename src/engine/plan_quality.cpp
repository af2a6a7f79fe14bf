#include "engine/plan_quality.h"

#include "engine/plan_slots.h"
#include "engine/plan_text.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

const QString kSunday = u"Pazar"_s;

bool isWeekday(const DailyStudyPlan &day)
{
    return day.dayName != kSunday;
}

QList<StudyPlanBlock> studyBlocks(const DailyStudyPlan &day)
{
    QList<StudyPlanBlock> out;
    for (const StudyPlanBlock &block : day.blocks)
        if (!block.isBreak)
            out.append(block);
    return out;
}

// The lesson minutes of the study blocks of one day, in the order the day meets the lessons.
OrderedMap<int> dayMinutesByLesson(const DailyStudyPlan &day)
{
    OrderedMap<int> minutes;
    for (const StudyPlanBlock &block : studyBlocks(day)) {
        const QString lesson = block.lessonName();
        if (!lesson.isEmpty())
            minutes.insert(lesson, minutes.value(lesson, 0) + block.durationMinutes);
    }
    return minutes;
}

int weeklySum(const OrderedMap<int> &weekly)
{
    int sum = 0;
    for (const auto &entry : weekly)
        sum += entry.second;
    return sum;
}

bool branchExamHasAnalysis(const QList<StudyPlanBlock> &blocks, qsizetype index)
{
    return index + 1 < blocks.size() && blocks[index + 1].lessonName() == blocks[index].lessonName() &&
           blocks[index + 1].studyType == studytype::mistakes;
}

} // namespace

double scorePlan(int dailyMinutes, const QList<LessonPlanInfo> &lessons, const WeeklyStudyPlan &plan,
                 const UserStudyProfile &profile)
{
    double score = scoreLessonBalance(plan, lessons) + scoreFocusIntegrity(plan, dailyMinutes) +
                   scoreVariety(plan) + scoreExamWeightAlignment(plan, lessons) +
                   scoreSpacedReview(plan, lessons) + scoreSustainability(plan, dailyMinutes) +
                   scorePedagogicalFlow(plan) + scoreSupportCap(plan, lessons);
    if (!validateDailyLimits(plan, profile))
        score -= 25.0;
    if (!validatePedagogicalFlow(plan))
        score -= 18.0;
    if (!sundayIsOnlyGeneralExam(plan))
        score -= 30.0;
    for (const LessonPlanInfo &lesson : lessons)
        if (lesson.isLight && !planHasLightRequiredFlow(plan, lesson.lessonName))
            score -= 10.0;
    return std::clamp(score, 0.0, 100.0);
}

double scoreLessonBalance(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons)
{
    if (lessons.isEmpty())
        return 0;
    const OrderedMap<int> weekly = calculateWeeklyMinutesByLesson(plan);
    const double count = double(lessons.size());

    int covered = 0;
    int coreCount = 0;
    double coreFulfilment = 0;
    int supportCount = 0;
    int supportCounted = 0;
    for (const LessonPlanInfo &lesson : lessons) {
        const int planned = weekly.value(lesson.lessonName, 0);
        if (planned > 0)
            ++covered;
        if (lesson.isCore) {
            ++coreCount;
            const int required = roundHalfAway(0.72 * double(lesson.targetMinutes));
            coreFulfilment += std::min(double(planned) / double(std::max(required, 20)), 1.0);
        } else {
            ++supportCount;
            const bool counts =
                lesson.topicsCompleted ? planned > 0 : planHasLightRequiredFlow(plan, lesson.lessonName);
            if (counts)
                ++supportCounted;
        }
    }
    const double coverage = double(covered) / count * 7.0;
    const double core = coreCount == 0 ? 8.0 : coreFulfilment / double(coreCount) * 8.0;
    const double support = supportCount == 0 ? 5.0 : double(supportCounted) / double(supportCount) * 5.0;
    return std::clamp(coverage + core + support, 0.0, 20.0);
}

double scoreFocusIntegrity(const WeeklyStudyPlan &plan, int dailyMinutes)
{
    const int allowed = dailyMinutes < 180 ? 1 : (dailyMinutes <= 300 ? 2 : 3);
    double score = 15.0;
    for (const DailyStudyPlan &day : plan.days) {
        if (!isWeekday(day))
            continue;
        QStringList seen;
        QString previous;
        for (const StudyPlanBlock &block : studyBlocks(day)) {
            const QString lesson = block.lessonName();
            if (lesson.isEmpty())
                continue;
            if (lesson != previous && seen.contains(lesson))
                score -= 4.0;
            if (!seen.contains(lesson))
                seen.append(lesson);
            previous = lesson;
        }
        if (seen.size() > allowed)
            score -= 3.0 * double(seen.size() - allowed);
    }
    return std::clamp(score, 0.0, 15.0);
}

double scoreVariety(const WeeklyStudyPlan &plan)
{
    OrderedMap<int> byType;
    int total = 0;
    int repeats = 0;
    for (const DailyStudyPlan &day : plan.days) {
        if (!isWeekday(day))
            continue;
        std::optional<QString> previousType;
        for (const StudyPlanBlock &block : studyBlocks(day)) {
            byType.insert(block.studyType, byType.value(block.studyType, 0) + 1);
            ++total;
            if (previousType == block.studyType)
                ++repeats;
            previousType = block.studyType;
        }
    }
    if (total == 0)
        return 0;
    double score = 8.0 + double(std::min<qsizetype>(byType.size(), 5));
    int most = 0;
    for (const auto &entry : byType)
        most = std::max(most, entry.second);
    const double share = double(most) / double(total);
    if (share > 0.55)
        score -= 5.0;
    if (share > 0.7)
        score -= 4.0;
    // Each repeat costs 1.2, taken off one at a time in the week's order.
    for (int i = 0; i < repeats; ++i)
        score -= 1.2;
    return std::clamp(score, 0.0, 15.0);
}

double scoreExamWeightAlignment(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons)
{
    if (lessons.isEmpty())
        return 0;
    const OrderedMap<int> weekly = calculateWeeklyMinutesByLesson(plan);
    const int planned = weeklySum(weekly);
    int targets = 0;
    for (const LessonPlanInfo &lesson : lessons)
        targets += lesson.targetMinutes;
    if (planned <= 0 || targets <= 0)
        return 0;
    double sum = 0;
    for (const LessonPlanInfo &lesson : lessons)
        sum += std::abs(double(weekly.value(lesson.lessonName, 0)) / double(planned) -
                        double(lesson.targetMinutes) / double(targets));
    const double misalignment = std::clamp(sum / double(lessons.size()), 0.0, 1.0);
    return std::clamp((1.0 - 2.2 * misalignment) * 15.0, 0.0, 15.0);
}

double scoreSpacedReview(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons)
{
    int memorizationCount = 0;
    double sum = 0;
    for (const LessonPlanInfo &lesson : lessons) {
        if (lesson.kind != u"memorization"_s || lesson.isLight)
            continue;
        ++memorizationCount;
        QList<int> studyDays;
        QList<int> reviewDays;
        for (int index = 0; index < plan.days.size(); ++index) {
            const DailyStudyPlan &day = plan.days[index];
            if (!isWeekday(day))
                continue;
            bool studied = false;
            bool reviewed = false;
            for (const StudyPlanBlock &block : studyBlocks(day)) {
                if (block.lessonName() != lesson.lessonName)
                    continue;
                studied = true;
                reviewed = reviewed || block.studyType == studytype::shortReview;
            }
            if (studied)
                studyDays.append(index);
            if (reviewed)
                reviewDays.append(index);
        }
        if (studyDays.isEmpty())
            continue;
        const bool spaced = std::any_of(reviewDays.begin(), reviewDays.end(), [&studyDays](int review) {
            return std::any_of(studyDays.begin(), studyDays.end(),
                               [review](int study) { return review - study == 2 || review - study == 3; });
        });
        sum += spaced ? 1.0 : (!reviewDays.isEmpty() ? 0.55 : 0.25);
    }
    if (memorizationCount == 0)
        return 10.0;
    return std::clamp(sum / double(memorizationCount) * 10.0, 0.0, 10.0);
}

double scoreSustainability(const WeeklyStudyPlan &plan, int dailyMinutes)
{
    const int m = dailyMinutes;
    const int lessonCap = m <= 180 ? 70 : m <= 300 ? 120 : m <= 480 ? 150 : m <= 600 ? 170 : 180;
    const double lowLoadShare = m < 300 ? 0.58 : m < 420 ? 0.68 : m < 540 ? 0.76 : 0.82;
    double score = 15.0;
    for (const DailyStudyPlan &day : plan.days) {
        if (!isWeekday(day))
            continue;
        const int total = day.totalMinutes();
        if (total > m)
            score -= 8.0;
        int heavyLessons = 0;
        for (const auto &entry : dayMinutesByLesson(day)) {
            if (entry.second > lessonCap + 20)
                score -= 3.0;
            if (entry.second >= 45)
                ++heavyLessons;
        }
        if (heavyLessons >= 4)
            score -= 4.0;
        if (m >= 240 && double(total) < lowLoadShare * double(m))
            score -= m < 420 ? 2.0 : 5.0;
    }
    return std::clamp(score, 0.0, 15.0);
}

double scorePedagogicalFlow(const WeeklyStudyPlan &plan)
{
    double score = validatePedagogicalFlow(plan) ? 10.0 : 3.0;
    for (const DailyStudyPlan &day : plan.days) {
        if (!isWeekday(day))
            continue;
        const QList<StudyPlanBlock> blocks = studyBlocks(day);
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            if (blocks[i].studyType == studytype::topicLecture && !topicHasQuestionFollowUp(blocks, i))
                score -= 2.5;
            if (blocks[i].studyType == studytype::branchExam && !branchExamHasAnalysis(blocks, i))
                score -= 2.5;
        }
    }
    return std::clamp(score, 0.0, 10.0);
}

double scoreSupportCap(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons)
{
    QStringList lightNames;
    for (const LessonPlanInfo &lesson : lessons)
        if (lesson.isLight)
            lightNames.append(lesson.lessonName);
    if (lightNames.isEmpty())
        return 5.0;
    const OrderedMap<int> weekly = calculateWeeklyMinutesByLesson(plan);
    const int total = weeklySum(weekly);
    if (total < 1)
        return 0;
    int light = 0;
    for (const auto &entry : weekly)
        if (lightNames.contains(entry.first))
            light += entry.second;
    const double share = double(light) / double(total);
    if (share > 0.2)
        return std::clamp(5.0 - (share - 0.2) * 60.0, 0.0, 5.0);
    return 5.0;
}

bool validateDailyLimits(const WeeklyStudyPlan &plan, const UserStudyProfile &profile)
{
    // Compared as reals so that no stored number of hours can overflow.
    const double budget = std::round(profile.dailyStudyHours * 60.0);
    for (const DailyStudyPlan &day : plan.days) {
        const bool examSunday =
            day.dayName == kSunday &&
            std::any_of(day.blocks.begin(), day.blocks.end(),
                        [](const StudyPlanBlock &b) { return b.studyType == studytype::generalExam; });
        if (examSunday)
            continue;
        if (double(day.totalMinutes()) > budget)
            return false;
    }
    return true;
}

bool topicHasQuestionFollowUp(const QList<StudyPlanBlock> &blocks, qsizetype index)
{
    const QString lesson = blocks[index].lessonName();
    qsizetype next = index + 1;
    while (next < blocks.size() && blocks[next].lessonName() == lesson &&
           blocks[next].studyType == studytype::topicLecture)
        ++next;
    return next < blocks.size() && blocks[next].lessonName() == lesson &&
           blocks[next].studyType == studytype::questions;
}

bool validatePedagogicalFlow(const WeeklyStudyPlan &plan)
{
    for (const DailyStudyPlan &day : plan.days) {
        if (!isWeekday(day)) {
            if (!validSunday(day))
                return false;
            continue;
        }
        const QList<StudyPlanBlock> blocks = studyBlocks(day);
        if (blocks.isEmpty())
            continue;
        if (blocks.last().studyType == studytype::topicLecture ||
            blocks.last().studyType == studytype::branchExam)
            return false;
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const QString &type = blocks[i].studyType;
            if (type == studytype::generalExam)
                return false;
            if (type == studytype::topicLecture && !topicHasQuestionFollowUp(blocks, i))
                return false;
            if (type == studytype::branchExam && !branchExamHasAnalysis(blocks, i))
                return false;
        }
    }
    return true;
}

bool sundayIsOnlyGeneralExam(const WeeklyStudyPlan &plan)
{
    for (const DailyStudyPlan &day : plan.days)
        if (day.dayName == kSunday)
            return validSunday(day);
    return validSunday(DailyStudyPlan{kSunday, {}});
}

bool validSunday(const DailyStudyPlan &day)
{
    const QList<StudyPlanBlock> &b = day.blocks;
    const auto examGroupAt = [&b](qsizetype first) {
        return b[first].studyType == studytype::generalExam && b[first + 1].isBreak &&
               b[first + 2].studyType == studytype::examReview;
    };
    switch (b.size()) {
    case 7:
        return b[0].studyType == studytype::generalExam && b[4].studyType == studytype::generalExam &&
               b[2].studyType == studytype::examReview && b[6].studyType == studytype::examReview &&
               b[1].isBreak && b[3].isBreak && b[5].isBreak;
    case 3:
        return examGroupAt(0);
    case 6:
        return examGroupAt(0) && examGroupAt(3);
    default:
        return false;
    }
}

bool planHasLightRequiredFlow(const WeeklyStudyPlan &plan, const QString &lessonName)
{
    for (const DailyStudyPlan &day : plan.days) {
        if (!isWeekday(day))
            continue;
        std::optional<QString> previousType;
        for (const StudyPlanBlock &block : studyBlocks(day)) {
            if (block.lessonName() != lessonName)
                continue;
            if (previousType == studytype::topicLecture && block.studyType == studytype::questions)
                return true;
            previousType = block.studyType;
        }
    }
    return false;
}

} // namespace planengine
