#pragma once

#include "models/coach_student.h"

#include <optional>

// Students and net records of the performance page tests.
namespace net_fixtures {

// A student of the exam (and field) created at the clock's time, exam year 2027.
CoachStudent student(const QString &examType, std::optional<QString> field = std::nullopt,
                     const Clock &clock = FixedClock(DateTime::fromParts(2026, 12, 16, 10, 0)));

// A record of the exam on the date with the given nets; its id is the date's microseconds unless named.
NetRecord record(const QString &exam, const DateTime &date, OrderedMap<double> scores,
                 std::optional<QString> field = std::nullopt, const QString &id = QString());

} // namespace net_fixtures
