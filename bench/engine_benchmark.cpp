// Analyzing a student and generating one weekly plan, for every exam type and field. One plan
// should take well under a frame (16 ms).
#include "catalog/exam_config_service.h"
#include "engine/smart_study_analyzer.h"
#include "engine/study_plan_generator.h"

#include <benchmark/benchmark.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Student {
    const char *label;
    QString examType;
    std::optional<QString> field;
};

const Student kStudents[] = {
    {"LGS", u"LGS"_s, std::nullopt},
    {"TYT", u"TYT"_s, std::nullopt},
    {"KPSS", u"KPSS"_s, std::nullopt},
    {"AYT", u"AYT"_s, std::nullopt},
    {"AYT Sayisal", u"AYT"_s, u"Sayısal"_s},
    {"AYT Esit Agirlik", u"AYT"_s, u"Eşit Ağırlık"_s},
    {"AYT Sozel", u"AYT"_s, u"Sözel"_s},
    {"TYT+AYT Sayisal", u"TYT + AYT"_s, u"Sayısal"_s},
    {"TYT+AYT Esit Agirlik", u"TYT + AYT"_s, u"Eşit Ağırlık"_s},
    {"TYT+AYT Sozel", u"TYT + AYT"_s, u"Sözel"_s},
};

// A typical student: six hours a day in the afternoon and evening, nets at 40 % of each maximum.
UserStudyProfile profileOf(const Student &student)
{
    UserStudyProfile profile;
    profile.examType = student.examType;
    profile.selectedField = student.field;
    profile.targetNet =
        0.7 * ExamConfigService::getTotalMaxNetForExamAndField(student.examType, student.field);
    const auto lessons = ExamConfigService::getLessonsForExamAndField(student.examType, student.field);
    for (qsizetype i = 0; i < lessons.size(); ++i) {
        profile.currentNets.insert(lessons[i].name, 0.4 * lessons[i].maxNet);
        profile.lessonTopicsCompleted.insert(lessons[i].name, i % 2 == 0);
    }
    profile.dailyStudyHours = 6;
    profile.availableTimes = {u"Öğleden sonra"_s, u"Akşam"_s};
    return profile;
}

void analyzeAndGenerate(benchmark::State &state)
{
    const Student &student = kStudents[state.range(0)];
    state.SetLabel(student.label);
    const UserStudyProfile profile = profileOf(student);
    const FixedClock clock(DateTime::fromParts(2026, 1, 5, 9));
    for (auto _ : state) {
        const SmartStudyAnalysis analysis =
            SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
        WeeklyStudyPlan plan = StudyPlanGenerator::generate(analysis, clock);
        benchmark::DoNotOptimize(plan);
    }
}

void analyzeOnly(benchmark::State &state)
{
    const Student &student = kStudents[state.range(0)];
    state.SetLabel(student.label);
    const UserStudyProfile profile = profileOf(student);
    for (auto _ : state) {
        SmartStudyAnalysis analysis = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
        benchmark::DoNotOptimize(analysis);
    }
}

} // namespace

BENCHMARK(analyzeAndGenerate)->DenseRange(0, std::size(kStudents) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(analyzeOnly)->DenseRange(0, std::size(kStudents) - 1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
