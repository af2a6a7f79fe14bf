#pragma once

#include "base/clock.h"
#include "models/coach_resource.h"

#include <QString>

#include <optional>

// The texts and state tones that a student's resource record shows. Numbers are plain decimals.

// The resource's total when it is above 0; a total of 0 or less counts as no total everywhere a
// record is shown or checked.
std::optional<int> positiveTotal(const CoachResource &resource);

// The state a record is drawn in. An overdue record is `overdue` whatever its status; any other
// takes its status's tone. Archiving plays no part here (the row greys archived records itself).
enum class ResourceTone { overdue, notStarted, inProgress, completed, stopped };
ResourceTone resourceTone(const StudentResourceProgress &record, const Clock &clock = Clock::system());

// The status tag: "Arşivlendi" for an archived record, else "Gecikti" when overdue, else the
// status's label.
QString resourceStatusTagText(const StudentResourceProgress &record, const Clock &clock = Clock::system());

// "4-8 test aralığı" with both ends, "Hedef: 8 test" with only the end, "Başlangıç: 4 test" with
// only the start, none with neither.
std::optional<QString> weeklyTargetText(const StudentResourceProgress &record, CoachResourceUnit unit);

// The card's units: "12 / 72 test" with a total, "12 test tamamlandı" without.
QString resourceUnitsText(const StudentResourceProgress &record, const CoachResource &resource);
// The details' progress: "12 / 72 test" with a total, "12 test" without.
QString resourceProgressDetailText(const StudentResourceProgress &record, const CoachResource &resource);

// "%" and the value times 100 rounded to the nearest whole number, halves away from zero: "%46".
QString resourcePercentText(double value);
