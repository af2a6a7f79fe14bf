#include "engine/study_plan_generator.h"

#include "engine/plan_day_builder.h"
#include "engine/plan_lesson_info.h"
#include "engine/plan_quality.h"
#include "engine/plan_slots.h"
#include "engine/plan_sunday.h"
#include "engine/plan_targets.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace planengine;

namespace {

struct CandidatePlanResult {
    WeeklyStudyPlan plan;
    double score = 0;
};

QList<LessonPlanInfo> buildLessonInfos(const SmartStudyAnalysis &analysis)
{
    QList<LessonPlanInfo> infos;
    for (int rank = 0; rank < analysis.priorities.size(); ++rank) {
        const LessonPriority &row = analysis.priorities[rank];
        LessonPlanInfo info;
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
        infos.append(info);
    }
    return infos;
}

// One week built on fresh copies of the targeted infos, so that the week's counters start at zero.
CandidatePlanResult generateCandidatePlan(const SmartStudyAnalysis &analysis,
                                          const QList<LessonPlanInfo> &infos, int dailyMinutes,
                                          const QList<TimeWindow> &windows, const Clock &clock)
{
    QList<LessonPlanInfo> lessons;
    for (const LessonPlanInfo &info : infos)
        lessons.append(info.freshCopy());
    std::stable_sort(lessons.begin(), lessons.end(), [](const LessonPlanInfo &a, const LessonPlanInfo &b) {
        return a.priorityRank < b.priorityRank;
    });

    QList<DailyStudyPlan> days;
    for (int dayIndex = 0; dayIndex < 6; ++dayIndex)
        days.append(buildCandidateStudyDay(dailyMinutes, dayIndex, lessons, windows));
    days.append(buildSundayGeneralExamDay(analysis.profile.examType, windows));

    WeeklyStudyPlan plan(analysis.profile, days, QString(), true, WeeklyStudyPlan::Extras(), clock);
    const double score = scorePlan(dailyMinutes, lessons, plan, analysis.profile);
    return {plan, score};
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
    const int dailyMinutes = dailyMinutesForHours(profile.dailyStudyHours);
    const QList<TimeWindow> windows = buildWindows(profile.availableTimes);
    QList<LessonPlanInfo> infos = buildLessonInfos(analysis);
    buildWeeklyTargetDistribution(dailyMinutes, infos, profile, windows);

    const CandidatePlanResult candidate =
        generateCandidatePlan(analysis, infos, dailyMinutes, windows, clock);
    WeeklyStudyPlan::Extras extras;
    extras.qualityScore = candidate.score;
    return WeeklyStudyPlan(profile, candidate.plan.days, buildWhyText(profile), true, extras, clock);
}

bool StudyPlanGenerator::validateDailyLimits(const WeeklyStudyPlan &plan, const UserStudyProfile &profile)
{
    return planengine::validateDailyLimits(plan, profile);
}

OrderedMap<int> StudyPlanGenerator::calculateWeeklyMinutesByLesson(const WeeklyStudyPlan &plan)
{
    return ::calculateWeeklyMinutesByLesson(plan);
}
