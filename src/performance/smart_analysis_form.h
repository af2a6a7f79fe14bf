#pragma once

#include "base/clock.h"
#include "models/coach_student.h"
#include "catalog/exam_lesson_config.h"
#include "base/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>

// The smart analysis form's readers, input rules and the generation of a weekly plan from it.
// Texts are read locale-free with "," or "." as the decimal point; a text that does not read as a
// finite number counts as the stated fallback and is never stored.
class SmartAnalysisForm {
public:
    static constexpr double kMinDailyHours = 0.25;
    static constexpr double kMaxDailyHours = 10;
    static constexpr double kFallbackDailyHours = 3;

    // The trimmed text rounded to the nearest quarter; 0 when empty or unreadable.
    static double readQuarterNet(const QString &text);
    // The text as a real number, the fallback when it does not read as a finite one.
    static double readDouble(const QString &text, double fallback = 0);
    // A net held within 0..maxNet.
    static double clampNet(double net, double maxNet);
    static double clampHours(double hours);
    // Hours without decimals when whole, else with one decimal ("2.7").
    static QString hoursText(double hours);
    // The target net as the form opens with it: rounded to a whole number, empty for 0.
    static QString targetText(double targetNet);

    // Daily hours as typed: empty, or digits with at most one "," or "." and one digit after it,
    // not starting with the separator, and at most 10.
    static bool acceptsDailyHoursText(const QString &text);
    // A lesson net as typed: empty, or digits with at most one separator and two digits after it,
    // not starting with the separator.
    static bool acceptsQuarterNetText(const QString &text);

    // The lessons of the student's exam and field (prefixed for "TYT + AYT").
    static QList<ExamLessonConfig> inputLessons(const CoachStudent &student);
    // The net each input lesson opens with: the stored smart-analysis net, else the current net of
    // the records, else 0, held within the lesson's range.
    static OrderedMap<double> initialNets(const CoachStudent &student, const QList<ExamLessonConfig> &lessons);
    // The student's times, each once in their order, or "Akşam" alone.
    static QStringList initialTimes(const CoachStudent &student);
    // The time removed when chosen, else added at the end; never empty ("Akşam" comes back).
    static QStringList toggleTime(QStringList times, const QString &time);

    // The student with the form's inputs and a freshly generated plan: the analysis of its profile
    // (hours clamped to 0.25..10) against the previous one, the plan of the generator, the style
    // "Orta bloklar" and the given nets as smart-analysis nets.
    static CoachStudent generate(const CoachStudent &student, const QStringList &times, const OrderedMap<double> &nets,
                                 double hours, double target, const Clock &clock = Clock::system());
};
