#include "performance/net_analysis_service.h"

#include "catalog/exam_config_service.h"
#include "base/formatters.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kCombined = QStringLiteral("TYT + AYT");
const QString kAyt = QStringLiteral("AYT");

std::int64_t dayNumber(const DateTime &date) { return daysFromCivil(date.year(), date.month(), date.day()); }

} // namespace

NetAnalysisPageState NetAnalysisPageState::initialFor(const CoachStudent &student)
{
    NetAnalysisPageState state;
    state.activeExamType = student.examType == kCombined ? u"TYT"_s : student.examType;
    return state;
}

std::optional<QString> NetAnalysisPageState::field(const CoachStudent &student) const
{
    if (activeExamType == kAyt)
        return student.selectedField;
    return std::nullopt;
}

QList<NetRecord> NetAnalysisPageState::records(const CoachStudent &student) const
{
    const std::optional<QString> examField = field(student);
    QList<NetRecord> chosen;
    // The student's list is newest first; walking it backwards puts a day's records in the order
    // they were entered before the stable sort by day.
    for (auto it = student.netRecords.crbegin(); it != student.netRecords.crend(); ++it) {
        if (it->examType != activeExamType)
            continue;
        if (activeExamType == kAyt && it->field != examField)
            continue;
        chosen.append(*it);
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const NetRecord &a, const NetRecord &b) { return dayNumber(a.date) < dayNumber(b.date); });
    return chosen;
}

QList<NetAnalysisLessonRow> NetAnalysisPageState::lessonRows(const CoachStudent &student) const
{
    QList<NetAnalysisLessonRow> rows;
    for (const ExamLessonConfig &lesson : ExamConfigService::getLessonsForExamAndField(activeExamType, field(student)))
        rows.append({lesson.name, lesson.maxNet});
    return rows;
}

double NetAnalysisPageState::examMaximum(const CoachStudent &student) const
{
    return ExamConfigService::getTotalMaxNetForExamAndField(activeExamType, field(student));
}

std::optional<NetAnalysisLessonRow> NetAnalysisPageState::chosenLesson(const CoachStudent &student) const
{
    const QList<NetAnalysisLessonRow> rows = lessonRows(student);
    if (rows.isEmpty())
        return std::nullopt;
    if (selectedLesson) {
        for (const NetAnalysisLessonRow &row : rows)
            if (row.name == *selectedLesson)
                return row;
    }
    return rows.first();
}

void NetAnalysisPageState::switchExam(const QString &examType)
{
    activeExamType = examType;
    selectedLesson.reset();
}

QString NetAnalysisService::signedNet(double value)
{
    if (!std::isfinite(value) || std::abs(value) < 1e-9)
        value = 0;
    return value > 0 ? u"+"_s + formatNet(value) : formatNet(value);
}

QString NetAnalysisService::pointLabel(const DateTime &date)
{
    return QString::number(date.day()) + u"."_s + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
}

QList<NetChartPoint> NetAnalysisService::totalPoints(const QList<NetRecord> &records)
{
    QList<NetChartPoint> points;
    for (const NetRecord &record : records)
        points.append({pointLabel(record.date), record.totalNet()});
    return points;
}

QList<NetChartPoint> NetAnalysisService::lessonPoints(const QList<NetRecord> &records, const QString &lesson)
{
    QList<NetChartPoint> points;
    for (const NetRecord &record : records)
        if (const double *net = record.scores.find(lesson))
            points.append({pointLabel(record.date), *net});
    return points;
}

NetSeriesSummary NetAnalysisService::summarize(const QList<NetChartPoint> &points)
{
    if (points.isEmpty())
        return {};
    double sum = 0;
    for (const NetChartPoint &point : points)
        sum += point.value;
    return {points.first().value, sum / double(points.size()), points.last().value};
}

std::optional<double> NetAnalysisService::lastChange(const QList<NetRecord> &records)
{
    if (records.size() < 2)
        return std::nullopt;
    return records.last().totalNet() - records.at(records.size() - 2).totalNet();
}
