#pragma once

#include <QDateTime>
#include <QString>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A point in time with microsecond precision, held either as local wall-clock time or as UTC.
// The JSON forms of the records use its ISO 8601 text: "2026-03-01T09:30:00.000" for local time,
// "2026-03-01T06:30:00.000Z" for UTC, with three more digits only when microseconds are not zero.
// Equality needs the same instant and the same kind (local or UTC); ordering is by instant.
class DateTime {
public:
    // The years a text may name: well inside what 64-bit microseconds hold, so that no zone offset
    // or fraction read with them can overflow.
    static constexpr int kMinYear = -290'000;
    static constexpr int kMaxYear = 290'000;

    DateTime() = default; // 1970-01-01T00:00:00.000 local

    static DateTime fromParts(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0, int microsecond = 0, bool utc = false);
    // The instant given as microseconds since the Unix epoch, as local time or as UTC.
    static DateTime fromEpochMicros(std::int64_t micros, bool utc = false);
    static DateTime fromEpochMillis(std::int64_t millis, bool utc = false);
    static DateTime fromQDateTime(const QDateTime &value);

    // Reads an ISO 8601 date or date and time: "2026-03-01", "2026-03-01T09:30", "...:00.123456",
    // with "T" or a space, and an optional zone ("Z", "+00:00", "+0300", "+03"). A time with a zone
    // becomes that instant in UTC; without one it is local time. A year outside kMinYear to kMaxYear,
    // and anything else, gives none.
    static std::optional<DateTime> parse(std::string_view text);
    static std::optional<DateTime> parse(const QString &text) { return parse(std::string_view(text.toStdString())); }

    std::string toIsoStd() const;
    // Writes toIsoStd()'s text at `out` and returns its end; room for kIsoTextRoom characters must
    // be there.
    static constexpr std::size_t kIsoTextRoom = 32;
    char *writeIso(char *out) const;
    QString toIso() const { return QString::fromStdString(toIsoStd()); }

    bool isUtc() const { return m_utc; }
    std::int64_t epochMicros() const;
    std::int64_t epochMillis() const;
    DateTime toUtc() const;
    DateTime toLocal() const;
    QDateTime toQDateTime() const;

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int microsecond() const;
    // 1 for Monday to 7 for Sunday.
    int weekday() const;

    // Exact durations, added to the instant. Arithmetic that would leave 64 bits of microseconds
    // (about 292,000 years either side of 1970) stops at the end it runs into.
    DateTime addMicros(std::int64_t micros) const;
    DateTime addSecs(std::int64_t secs) const;
    DateTime addMins(std::int64_t mins) const;
    // Calendar days: the same wall-clock time on another day.
    DateTime addDays(int days) const;
    // Midnight at the start of the same day, same kind.
    DateTime startOfDay() const;
    bool isSameDay(const DateTime &other) const;
    std::int64_t microsTo(const DateTime &other) const;

    bool operator==(const DateTime &other) const { return m_utc == other.m_utc && m_wall == other.m_wall; }
    std::strong_ordering operator<=>(const DateTime &other) const { return epochMicros() <=> other.epochMicros(); }

private:
    DateTime(std::int64_t wall, bool utc) : m_wall(wall), m_utc(utc) {}
    // Microseconds since 1970-01-01T00:00 of the value's own clock (local wall clock or UTC).
    std::int64_t m_wall = 0;
    bool m_utc = false;
};

// Days from civil date (proleptic Gregorian) and back.
std::int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(std::int64_t days, int &year, int &month, int &day);
int daysInMonth(int year, int month);
