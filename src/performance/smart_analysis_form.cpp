#include "performance/smart_analysis_form.h"

#include "base/json_support.h"
#include "catalog/exam_config_service.h"
#include "base/formatters.h"
#include "engine/smart_study_analyzer.h"
#include "engine/study_plan_generator.h"
#include "engine/study_profile_adapter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

std::optional<double> readFinite(const QString &text)
{
    QString normalized = text.trimmed();
    normalized.replace(u',', u'.');
    if (normalized.isEmpty())
        return std::nullopt;
    // parseDecimal refuses "inf", "nan" and values beyond the range of a double ("1e999").
    return parseDecimal(toStd(normalized));
}

} // namespace

double SmartAnalysisForm::readQuarterNet(const QString &text)
{
    const std::optional<double> value = readFinite(text);
    if (!value)
        return 0;
    const double quarter = std::round(*value * 4) / 4;
    return std::isfinite(quarter) ? quarter : 0;
}

double SmartAnalysisForm::readDouble(const QString &text, double fallback)
{
    return readFinite(text).value_or(fallback);
}

double SmartAnalysisForm::clampNet(double net, double maxNet)
{
    if (!std::isfinite(net) || net < 0)
        return 0;
    return net > maxNet ? maxNet : net;
}

double SmartAnalysisForm::clampHours(double hours)
{
    if (!std::isfinite(hours))
        return kFallbackDailyHours;
    return std::clamp(hours, kMinDailyHours, kMaxDailyHours);
}

QString SmartAnalysisForm::hoursText(double hours)
{
    if (!std::isfinite(hours))
        return formatFixed(kFallbackDailyHours, 0);
    return hours == std::round(hours) ? formatFixed(hours, 0) : formatFixed(hours, 1);
}

QString SmartAnalysisForm::targetText(double targetNet)
{
    if (targetNet == 0 || !std::isfinite(targetNet))
        return {};
    return formatFixed(std::round(targetNet), 0);
}

bool SmartAnalysisForm::acceptsDailyHoursText(const QString &text)
{
    if (text.isEmpty())
        return true;
    static const QRegularExpression pattern(u"^[0-9]*([,.][0-9]?)?$"_s);
    if (text.startsWith(u'.') || text.startsWith(u',') || !pattern.match(text).hasMatch())
        return false;
    QString number = text;
    number.replace(u',', u'.');
    if (number.endsWith(u'.'))
        number.chop(1);
    return readDouble(number, 0) <= kMaxDailyHours;
}

bool SmartAnalysisForm::acceptsQuarterNetText(const QString &text)
{
    if (text.isEmpty())
        return true;
    static const QRegularExpression pattern(u"^[0-9]*([,.][0-9]{0,2})?$"_s);
    return !text.startsWith(u'.') && !text.startsWith(u',') && pattern.match(text).hasMatch();
}

QList<ExamLessonConfig> SmartAnalysisForm::inputLessons(const CoachStudent &student)
{
    return ExamConfigService::getLessonsForExamAndField(student.examType, student.selectedField);
}

OrderedMap<double> SmartAnalysisForm::initialNets(const CoachStudent &student, const QList<ExamLessonConfig> &lessons)
{
    OrderedMap<double> known = student.currentNets();
    for (const auto &[lesson, net] : student.smartAnalysisNets)
        known.insert(lesson, net);
    OrderedMap<double> nets;
    for (const ExamLessonConfig &lesson : lessons)
        nets.insert(lesson.name, clampNet(known.value(lesson.name, 0), lesson.maxNet));
    return nets;
}

QStringList SmartAnalysisForm::initialTimes(const CoachStudent &student)
{
    QStringList times;
    for (const QString &time : student.availableTimes)
        if (!times.contains(time))
            times.append(time);
    if (times.isEmpty())
        times.append(u"Akşam"_s);
    return times;
}

QStringList SmartAnalysisForm::toggleTime(QStringList times, const QString &time)
{
    if (times.contains(time))
        times.removeAll(time);
    else
        times.append(time);
    if (times.isEmpty())
        times.append(u"Akşam"_s);
    return times;
}

CoachStudent SmartAnalysisForm::generate(const CoachStudent &student, const QStringList &times,
                                         const OrderedMap<double> &nets, double hours, double target,
                                         const Clock &clock)
{
    const double safeTarget = std::isfinite(target) ? target : 0;
    const UserStudyProfile profile = studyProfileForStudent(student, times, nets, clampHours(hours), safeTarget);
    const std::optional<UserStudyProfile> previous = previousProfileForStudent(student);
    const SmartStudyAnalysis analysis = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, previous);
    const WeeklyStudyPlan plan = StudyPlanGenerator::generate(analysis, clock);

    CoachStudent::Changes changes;
    changes.targetNet = profile.targetNet;
    changes.dailyStudyHours = profile.dailyStudyHours;
    changes.availableTimes = profile.availableTimes;
    changes.studyStyle = u"Orta bloklar"_s;
    changes.smartAnalysisNets = nets;
    changes.generatedPlan = plan;
    return student.copyWith(changes, clock);
}
