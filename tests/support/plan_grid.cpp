#include "support/plan_grid.h"

#include "catalog/exam_config_service.h"
#include "support/plan_test_support.h"

#include <cstdint>
#include <random>

using namespace Qt::StringLiterals;

namespace plan_testing {

namespace {

// std::mt19937_64 is specified bit for bit; the distributions of <random> are not, so the draws
// below map its raw output themselves.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : m_engine(seed) {}
    // 0 to bound - 1.
    int below(int bound) { return int(m_engine() % std::uint64_t(bound)); }
    bool chance(int percent) { return below(100) < percent; }
    // A multiple of `step` from 0 to `top`.
    double steps(double top, double step) { return step * below(int(top / step) + 1); }

private:
    std::mt19937_64 m_engine;
};

QStringList randomWindows(Draw &draw)
{
    static const QString known[] = {u"Sabah"_s, u"Öğleden sonra"_s, u"Akşam"_s};
    QStringList times;
    const int count = draw.below(5);
    for (int i = 0; i < count; ++i)
        times.append(draw.chance(10) ? u"Gece"_s : known[draw.below(3)]);
    return times;
}

UserStudyProfile randomProfile(Draw &draw, const ExamChoice &exam)
{
    UserStudyProfile profile;
    profile.examType = exam.examType;
    profile.selectedField = exam.field;
    const double total = ExamConfigService::getTotalMaxNetForExamAndField(exam.examType, exam.field);
    profile.targetNet = draw.steps(total * 1.2, 0.25);
    if (draw.chance(20))
        profile.tytTargetNet = draw.steps(120, 0.5);
    if (draw.chance(20))
        profile.aytTargetNet = draw.steps(80, 0.5);
    const QList<ExamLessonConfig> lessons = ExamConfigService::getLessonsForExamAndField(exam.examType, exam.field);
    for (const ExamLessonConfig &lesson : lessons) {
        if (draw.chance(85))
            profile.currentNets.insert(lesson.name, draw.steps(lesson.maxNet * 1.1, 0.25) - (draw.chance(5) ? 3 : 0));
        if (draw.chance(70))
            profile.lessonTopicsCompleted.insert(lesson.name, draw.chance(50));
    }
    // Nets recorded under the papers of a merged analysis lesson, and under a name nobody plans.
    if (draw.chance(15))
        profile.currentNets.insert(u"AYT Tarih-1"_s, draw.steps(10, 0.25));
    if (draw.chance(10))
        profile.currentNets.insert(u"Almanca"_s, draw.steps(20, 0.5));
    profile.dailyStudyHours = draw.chance(10) ? draw.steps(14, 0.25) : draw.steps(10, 0.5);
    profile.availableTimes = randomWindows(draw);
    static const QString styles[] = {u"Orta bloklar"_s, u"Kısa bloklar"_s, u"Uzun bloklar"_s};
    profile.studyStyle = styles[draw.below(3)];
    return profile;
}

} // namespace

std::vector<GridStudent> planGrid()
{
    std::vector<GridStudent> out;
    out.reserve(kRegularGridSize + kRandomGridSize);
    const QList<ExamChoice> exams = examChoices();
    for (const double netShare : {0.0, 0.4, 1.0})
        for (const ExamChoice &exam : exams)
            for (int halfHours = 2; halfHours <= 20; ++halfHours)
                for (const QStringList &times : windowChoices())
                    out.push_back({profileFor(exam, halfHours / 2.0, times, netShare), std::nullopt});

    Draw draw(20260105);
    for (int i = 0; i < kRandomGridSize; ++i) {
        const ExamChoice &exam = exams[draw.below(int(exams.size()))];
        GridStudent student{randomProfile(draw, exam), std::nullopt};
        // Half of them come with an earlier profile; a tenth of those of another exam.
        if (draw.chance(50)) {
            const ExamChoice &earlier = draw.chance(10) ? exams[draw.below(int(exams.size()))] : exam;
            student.previous = randomProfile(draw, earlier);
        }
        out.push_back(std::move(student));
    }
    return out;
}

} // namespace plan_testing
