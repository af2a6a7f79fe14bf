#include "engine/plan_sunday.h"

#include "engine/plan_day_builder.h"
#include "engine/plan_text.h"

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

struct SundayDurations {
    int exam;
    int pause;
    int analysis;
};

SundayDurations durationsFor(const QString &examType)
{
    if (examType == u"LGS"_s)
        return {155, 20, 45};
    if (examType == u"AYT"_s)
        return {180, 20, 60};
    if (examType == u"KPSS"_s)
        return {130, 15, 60};
    return {165, 20, 60};
}

} // namespace

DailyStudyPlan buildSundayGeneralExamDay(const QString &examType, const QList<TimeWindow> &windows)
{
    if (examType == u"TYT + AYT"_s)
        return buildCombinedSundayGeneralExamDay();
    const int first = windows.isEmpty() ? 1140 : windows.first().start;
    const int start = (first + 14) / 15 * 15;
    const SundayDurations d = durationsFor(examType);
    const QString &exam = studytype::generalExam;
    const QString &pause = studytype::breakTime;
    const QString &analysis = studytype::examReview;
    return DailyStudyPlan{dayNameForIndex(6),
                          {timedBlock(start, d.exam, exam, exam, false),
                           timedBlock(start + d.exam, d.pause, pause, pause, true),
                           timedBlock(start + d.exam + d.pause, d.analysis, analysis, analysis, false)}};
}

DailyStudyPlan buildCombinedSundayGeneralExamDay()
{
    const QString &exam = studytype::generalExam;
    const QString &pause = studytype::breakTime;
    const QString &analysis = studytype::examReview;
    return DailyStudyPlan{
        dayNameForIndex(6),
        {timedBlock(540, 165, u"TYT Genel Deneme"_s, exam, false), timedBlock(705, 30, pause, pause, true),
         timedBlock(735, 45, u"TYT Deneme Analizi"_s, analysis, false),
         timedBlock(780, 150, pause, pause, true), timedBlock(930, 180, u"AYT Genel Deneme"_s, exam, false),
         timedBlock(1110, 30, pause, pause, true),
         timedBlock(1140, 45, u"AYT Deneme Analizi"_s, analysis, false)}};
}

} // namespace planengine
