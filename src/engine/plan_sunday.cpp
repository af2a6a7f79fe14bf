/*
 * Lays out the Sunday exam as blocks that follow each other without a gap, then hands them to
 * dailyStudyPlan to become a day. The exam type chooses between the fixed two-exam layout and a
 * three-block one whose start comes from the first window.
 */
#include "engine/plan_sunday.h"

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
    // "TYT" and any type not named above end here.
    return {165, 20, 60};
}

PlacedBlock titled(int start, int minutes, BlockLabel title, StudyType studyType)
{
    return {start, minutes, -1, {title, studyType}, studyType == StudyType::breakTime};
}

// Each start is the previous start plus its minutes, from 540 to the end at 1185; changing one
// length means shifting all later starts.
DayBlocks combinedSundayBlocks()
{
    using L = BlockLabel;
    using T = StudyType;
    return {titled(540, 165, L::tytGeneralExam, T::generalExam), titled(705, 30, L::breakTime, T::breakTime),
            titled(735, 45, L::tytExamReview, T::examReview),    titled(780, 150, L::breakTime, T::breakTime),
            titled(930, 180, L::aytGeneralExam, T::generalExam), titled(1110, 30, L::breakTime, T::breakTime),
            titled(1140, 45, L::aytExamReview, T::examReview)};
}

} // namespace

DayBlocks sundayGeneralExamBlocks(const QString &examType, const QList<TimeWindow> &windows)
{
    if (examType == u"TYT + AYT"_s)
        return combinedSundayBlocks();
    const int first = windows.isEmpty() ? 1140 : windows.first().start;
    // Adding 14 before the division rounds up: 547 becomes 555, while 540 stays 540.
    const int start = (first + 14) / 15 * 15;
    const SundayDurations d = durationsFor(examType);
    return {titled(start, d.exam, BlockLabel::generalExam, StudyType::generalExam),
            titled(start + d.exam, d.pause, BlockLabel::breakTime, StudyType::breakTime),
            titled(start + d.exam + d.pause, d.analysis, BlockLabel::examReview, StudyType::examReview)};
}

DailyStudyPlan buildSundayGeneralExamDay(const QString &examType, const QList<TimeWindow> &windows)
{
    return dailyStudyPlan(6, sundayGeneralExamBlocks(examType, windows), {});
}

DailyStudyPlan buildCombinedSundayGeneralExamDay()
{
    return dailyStudyPlan(6, combinedSundayBlocks(), {});
}

} // namespace planengine
