#include "engine/study_plan_generator.h"

#include "engine/plan_day_builder.h"
#include "engine/plan_lesson_info.h"
#include "engine/plan_quality.h"
#include "engine/plan_slots.h"
#include "engine/plan_sunday.h"
#include "engine/plan_targets.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace Qt::StringLiterals;
using namespace planengine;

namespace {

QList<LessonPlanInfo> buildLessonInfos(const SmartStudyAnalysis &analysis)
{
    QList<LessonPlanInfo> infos;
    infos.reserve(analysis.priorities.size());
    for (int rank = 0; rank < analysis.priorities.size(); ++rank) {
        const LessonPriority &row = analysis.priorities[rank];
        LessonPlanInfo &info = infos.emplace_back();
        info.lessonName = row.lessonName;
        info.currentNet = row.currentNet;
        info.maxNet = row.maxNet;
        info.impactMultiplier = row.impactMultiplier;
        info.gap = row.gap;
        info.priority = row.priority;
        info.priorityRank = rank;
        info.topicsCompleted = row.topicsCompleted;
        info.minWeeklyMinutes = row.minWeeklyMinutes;
        info.maxWeeklyPercent = row.maxWeeklyPercent;
        info.isCore = row.isCore;
        info.isLight = row.isLight;
        info.kind = row.kind;
    }
    return infos;
}

// One week built on fresh copies of the targeted infos, so that the week's counters start at zero:
// the days in plain values and the week's score, read from them.
struct CandidateWeek {
    std::array<DayBlocks, 7> days;
    std::vector<LessonTraits> traits;
    double score = 0;
};

CandidateWeek generateCandidateWeek(const UserStudyProfile &profile, const QList<LessonPlanInfo> &infos,
                                    const WeekFrame &frame)
{
    QList<LessonPlanInfo> lessons;
    lessons.reserve(infos.size());
    for (const LessonPlanInfo &info : infos)
        lessons.append(info.freshCopy());
    std::stable_sort(lessons.begin(), lessons.end(), [](const LessonPlanInfo &a, const LessonPlanInfo &b) {
        return a.priorityRank < b.priorityRank;
    });

    CandidateWeek week;
    week.traits = lessonTraits(lessons);
    for (int dayIndex = 0; dayIndex < 6; ++dayIndex)
        week.days[std::size_t(dayIndex)] = buildCandidateStudyDay(frame, dayIndex, lessons, week.traits);
    week.days[6] = sundayGeneralExamBlocks(profile.examType, frame.windows);
    week.score = scoreWeek(frame.dailyMinutes, lessons, week.traits, week.days, profile);
    return week;
}

// The explanation that comes with a generated plan, naming the exam (and field where it has one).
QString buildWhyText(const UserStudyProfile &profile)
{
    QString examName = profile.examType;
    if ((profile.examType == u"AYT"_s || profile.examType == u"TYT + AYT"_s) && profile.selectedField)
        examName += u' ' + *profile.selectedField;
    return examName +
           u" programı; core derslerde net açığına ve sınav ağırlığına göre öncelik verilerek, light dersler "
           u"ise "
           u"destek dersi olarak haftada en az bir kez konu anlatımı ve soru çözümü akışıyla yer alacak "
           u"şekilde "
           u"oluşturuldu. Pazar günü yalnızca genel deneme, mola ve deneme analizi için ayrıldı."_s;
}

} // namespace

WeeklyStudyPlan StudyPlanGenerator::generate(const SmartStudyAnalysis &analysis, const Clock &clock)
{
    const UserStudyProfile &profile = analysis.profile;
    const WeekFrame frame(dailyMinutesForHours(profile.dailyStudyHours),
                          buildWindows(profile.availableTimes));
    QList<LessonPlanInfo> infos = buildLessonInfos(analysis);
    buildWeeklyTargetDistribution(frame.dailyMinutes, infos, profile, frame.windows);

    const CandidateWeek week = generateCandidateWeek(profile, infos, frame);
    QList<DailyStudyPlan> days;
    days.reserve(7);
    for (int dayIndex = 0; dayIndex < 7; ++dayIndex)
        days.append(dailyStudyPlan(dayIndex, week.days[std::size_t(dayIndex)], week.traits));
    WeeklyStudyPlan::Extras extras;
    extras.qualityScore = week.score;
    return WeeklyStudyPlan(profile, std::move(days), buildWhyText(profile), true, extras, clock);
}

bool StudyPlanGenerator::validateDailyLimits(const WeeklyStudyPlan &plan, const UserStudyProfile &profile)
{
    return planengine::validateDailyLimits(plan, profile);
}

OrderedMap<int> StudyPlanGenerator::calculateWeeklyMinutesByLesson(const WeeklyStudyPlan &plan)
{
    return ::calculateWeeklyMinutesByLesson(plan);
}
