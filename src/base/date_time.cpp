#include "base/date_time.h"

#include <QTimeZone>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <mutex>
#include <vector>

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;
// Julian day number of 1970-01-01.
constexpr std::int64_t kEpochJulianDay = 2'440'588;

// Arithmetic on microseconds that stops at the ends of 64 bits instead of wrapping: a value pushed
// that far is nonsense either way, but it stays on the side it was pushed to.
std::int64_t addSaturating(std::int64_t a, std::int64_t b)
{
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return out;
}

std::int64_t mulSaturating(std::int64_t a, std::int64_t b)
{
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return out;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// Local wall clock to instant and back through the C library's zone rules, as QDateTime's local
// time does it: exact in every case, but each call costs a zone lookup of the C library (which may
// check the zone file on the disk).
std::int64_t slowLocalWallToInstant(std::int64_t wall)
{
    const std::int64_t wallMillis = floorDiv(wall, 1000);
    const std::int64_t restMicros = floorMod(wall, 1000);
    // By day number, not by year: QDate has no year 0, so years before 1 would shift by one.
    const QDate date = QDate::fromJulianDay(floorDiv(wallMillis, 86'400'000) + kEpochJulianDay);
    const std::int64_t msOfDay = floorMod(wallMillis, 86'400'000);
    const QDateTime local(date, QTime::fromMSecsSinceStartOfDay(int(msOfDay)), Qt::LocalTime);
    if (local.isValid())
        return addSaturating(mulSaturating(local.toMSecsSinceEpoch(), 1000), restMicros);
    // A time the clocks skip when they go forward is read with the offset of before the change,
    // so that it lands as far after the change as it stood after the skipped moment (03:30 in a
    // skipped hour from 03:00 to 04:00 is 04:30). Half a day earlier lies before any such change.
    const QDateTime before = QDateTime::fromMSecsSinceEpoch(wallMillis - 43'200'000, Qt::LocalTime);
    // Beyond the zone rules' reach the wall clock is taken as it is.
    if (!date.isValid() || !before.isValid())
        return wall;
    return addSaturating(mulSaturating(wallMillis - std::int64_t(before.offsetFromUtc()) * 1000, 1000), restMicros);
}

std::int64_t slowInstantToLocalWall(std::int64_t instant)
{
    const std::int64_t millis = floorDiv(instant, 1000);
    const std::int64_t restMicros = floorMod(instant, 1000);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
    if (!local.isValid())
        return instant;
    const std::int64_t days = local.date().toJulianDay() - kEpochJulianDay;
    return addSaturating(mulSaturating(days, kMicrosPerDay),
                         std::int64_t(local.time().msecsSinceStartOfDay()) * 1000 + restMicros);
}

// The local zone's offset over the spans of time between its transitions, read once from the
// system zone and kept for the process: a coach's data converts thousands of times per screen, and
// each conversion then costs a lookup in memory. A span is kept only where the C library agrees
// with it at both ends; times near a transition (where a wall-clock time may be missing or
// doubled), and times outside the years the zone data is sure of, take the exact path above.
class LocalZoneSpans {
public:
    static LocalZoneSpans &instance()
    {
        static LocalZoneSpans spans;
        return spans;
    }

    struct Span {
        std::int64_t start;
        std::int64_t end;
        std::int64_t offset;
    };

    // The span of the instant, learnt now where it is new; none outside the spans kept.
    const Span *spanAt(std::int64_t instant)
    {
        if (instant < kFirst || instant >= kLast)
            return nullptr;
        if (const Span *span = find(instant))
            return span;
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Another thread may have learnt the span meanwhile.
        if (const Span *span = find(instant))
            return span;
        if (!learnSpanAt(instant))
            return nullptr;
        return find(instant);
    }

    std::optional<std::int64_t> offsetAt(std::int64_t instant)
    {
        if (const Span *span = spanAt(instant))
            return span->offset;
        return std::nullopt;
    }

    // The span of the instant of a local wall-clock time when that instant is certain to be the
    // only one, far from any transition.
    const Span *spanOfWall(std::int64_t wall)
    {
        const auto guess = offsetAt(wall);
        if (!guess)
            return nullptr;
        const auto offset = offsetAt(wall - *guess);
        if (!offset)
            return nullptr;
        const std::int64_t instant = wall - *offset;
        const Span *span = find(instant);
        if (span == nullptr || span->offset != *offset || !farInside(*span, instant))
            return nullptr;
        return span;
    }

    // Whether a wall-clock time this far inside the span belongs to no other.
    static bool farInside(const Span &span, std::int64_t instant)
    {
        return instant - span.start >= kMargin && span.end - instant > kMargin;
    }

private:

    // 1971 to 2037: inside the range every platform's zone data covers.
    static constexpr std::int64_t kFirst = 31'536'000 * kMicrosPerSecond;
    static constexpr std::int64_t kLast = 2'145'916'800 * kMicrosPerSecond;
    // Wider than any offset change a zone has made, so that a wall-clock time this far from the
    // span's ends belongs to no other span.
    static constexpr std::int64_t kMargin = 2 * kMicrosPerDay;

    LocalZoneSpans() : m_zone(QTimeZone::systemTimeZone()) {}

    // Without the lock: a span is written before the count that shows it, and never changes after.
    const Span *find(std::int64_t instant) const
    {
        const std::size_t count = m_count.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < count; ++i)
            if (instant >= m_spans[i].start && instant < m_spans[i].end)
                return &m_spans[i];
        return nullptr;
    }

    static std::int64_t cOffsetAt(std::int64_t instant) { return slowInstantToLocalWall(instant) - instant; }

    bool learnSpanAt(std::int64_t instant)
    {
        if (!m_zone.isValid() || m_count.load(std::memory_order_relaxed) >= kMostSpans)
            return false;
        const qint64 millis = floorDiv(instant, 1000);
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc());
        const std::int64_t offset = std::int64_t(m_zone.offsetFromUtc(at)) * kMicrosPerSecond;
        std::int64_t start = kFirst;
        std::int64_t end = kLast;
        if (m_zone.hasTransitions()) {
            // The transition at or before the instant starts the span; the one after ends it.
            const QTimeZone::OffsetData previous = m_zone.previousTransition(at.addMSecs(1));
            if (previous.atUtc.isValid())
                start = std::max(start, std::int64_t(previous.atUtc.toMSecsSinceEpoch()) * 1000);
            const QTimeZone::OffsetData next = m_zone.nextTransition(at);
            if (next.atUtc.isValid())
                end = std::min(end, std::int64_t(next.atUtc.toMSecsSinceEpoch()) * 1000);
        }
        if (start > instant || end <= instant)
            return false;
        if (cOffsetAt(instant) != offset || cOffsetAt(start) != offset || cOffsetAt(end - 1000) != offset)
            return false;
        const std::size_t count = m_count.load(std::memory_order_relaxed);
        m_spans[count] = {start, end, offset};
        m_count.store(count + 1, std::memory_order_release);
        return true;
    }

    static constexpr std::size_t kMostSpans = 64;

    // Taken only to learn a span: conversions on many threads at once (the rows of a load) read
    // the spans as they stand.
    std::mutex m_mutex;
    QTimeZone m_zone;
    std::array<Span, kMostSpans> m_spans{};
    std::atomic<std::size_t> m_count{0};
};

// The span a thread converted in last: the next conversion mostly falls in it too, and then costs a
// comparison. Empty (start and end 0) until the thread's first conversion in a span.
thread_local LocalZoneSpans::Span t_recentSpan{0, 0, 0};

bool inRange(std::int64_t wall) { return wall > std::numeric_limits<std::int64_t>::min() / 2 && wall < std::numeric_limits<std::int64_t>::max() / 2; }

std::int64_t localWallToInstant(std::int64_t wall)
{
    if (inRange(wall)) {
        const std::int64_t instant = wall - t_recentSpan.offset;
        if (LocalZoneSpans::farInside(t_recentSpan, instant))
            return instant;
    }
    if (const LocalZoneSpans::Span *span = LocalZoneSpans::instance().spanOfWall(wall)) {
        t_recentSpan = *span;
        return wall - span->offset;
    }
    return slowLocalWallToInstant(wall);
}

std::int64_t instantToLocalWall(std::int64_t instant)
{
    if (instant >= t_recentSpan.start && instant < t_recentSpan.end)
        return instant + t_recentSpan.offset;
    if (const LocalZoneSpans::Span *span = LocalZoneSpans::instance().spanAt(instant)) {
        t_recentSpan = *span;
        return instant + span->offset;
    }
    return slowInstantToLocalWall(instant);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly n digits at pos.
bool digits(std::string_view s, std::size_t &pos, int n, int &out)
{
    if (pos + std::size_t(n) > s.size())
        return false;
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos + std::size_t(i)];
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    pos += std::size_t(n);
    out = value;
    return true;
}

} // namespace

std::int64_t daysFromCivil(int year, int month, int day)
{
    const std::int64_t y = std::int64_t(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t days, int &year, int &month, int &day)
{
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[(month - 1) % 12];
}

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             int microsecond, bool utc)
{
    // Out-of-range parts roll over the way calendar arithmetic does (month 13 is January next year).
    const std::int64_t monthIndex = std::int64_t(year) * 12 + (std::int64_t(month) - 1);
    const int y = int(floorDiv(monthIndex, 12));
    const int m = int(floorMod(monthIndex, 12)) + 1;
    std::int64_t wall = mulSaturating(daysFromCivil(y, m, 1) + (std::int64_t(day) - 1), kMicrosPerDay);
    wall = addSaturating(wall, ((std::int64_t(hour) * 60 + minute) * 60 + second) * kMicrosPerSecond);
    wall = addSaturating(wall, std::int64_t(millisecond) * 1000 + microsecond);
    return DateTime(wall, utc);
}

DateTime DateTime::fromEpochMicros(std::int64_t micros, bool utc)
{
    return utc ? DateTime(micros, true) : DateTime(instantToLocalWall(micros), false);
}

DateTime DateTime::fromEpochMillis(std::int64_t millis, bool utc) { return fromEpochMicros(mulSaturating(millis, 1000), utc); }

DateTime DateTime::fromQDateTime(const QDateTime &value)
{
    const bool utc = value.timeSpec() == Qt::UTC;
    return fromEpochMillis(value.toMSecsSinceEpoch(), utc);
}

namespace {

// The value of two digits at `at`, or -1.
int twoDigits(std::string_view s, std::size_t at)
{
    const int high = s[at] - '0';
    const int low = s[at + 1] - '0';
    return unsigned(high) < 10 && unsigned(low) < 10 ? high * 10 + low : -1;
}

// The form the backend and the records write, "2026-03-01T10:00:00" with or without a fraction of a
// second and without a zone, read to the value the general reading below gives it, without its
// steps: a coach's load reads tens of thousands of these. None for any other form, and for a time
// the general reading judges itself (the hour 24).
std::optional<DateTime> plainLocalTime(std::string_view s)
{
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    const int century = twoDigits(s, 0);
    const int yearOfCentury = twoDigits(s, 2);
    const int month = twoDigits(s, 5);
    const int day = twoDigits(s, 8);
    const int hour = twoDigits(s, 11);
    const int minute = twoDigits(s, 14);
    const int second = twoDigits(s, 17);
    if (century < 0 || yearOfCentury < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const int year = century * 100 + yearOfCentury;
    if (day > daysInMonth(year, month))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (s.size() > 19) {
        if (s[19] != '.' && s[19] != ',')
            return std::nullopt;
        if (s.size() == 20)
            return std::nullopt;
        for (std::size_t at = 20; at < s.size(); ++at) {
            if (!isDigit(s[at]))
                return std::nullopt;
            if (at < 26)
                fraction = fraction * 10 + (s[at] - '0');
        }
        for (std::size_t digits = s.size() - 20; digits < 6; ++digits)
            fraction *= 10;
    }
    return DateTime::fromParts(year, month, day, hour, minute, second, 0, 0, false).addMicros(fraction);
}

} // namespace

std::optional<DateTime> DateTime::parse(std::string_view s)
{
    if (const auto plain = plainLocalTime(s))
        return plain;
    std::size_t pos = 0;
    int sign = 1;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        sign = s[pos] == '-' ? -1 : 1;
        ++pos;
    }
    std::size_t yearDigits = 0;
    while (pos + yearDigits < s.size() && isDigit(s[pos + yearDigits]))
        ++yearDigits;
    // A year of 4 to 6 digits, or 8 digits of a compact date (yyyyMMdd).
    const bool compactDate = yearDigits == 8;
    if (!compactDate && (yearDigits < 4 || yearDigits > 6))
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (!digits(s, pos, compactDate ? 4 : int(yearDigits), year))
        return std::nullopt;
    year *= sign;
    // A year the type cannot hold is no date rather than some other date.
    if (year < kMinYear || year > kMaxYear)
        return std::nullopt;
    if (!compactDate) {
        if (pos < s.size() && s[pos] == '-')
            ++pos;
    }
    if (!digits(s, pos, 2, month))
        return std::nullopt;
    if (!compactDate && pos < s.size() && s[pos] == '-')
        ++pos;
    if (!digits(s, pos, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    bool utc = false;
    int offsetMinutes = 0;
    if (pos < s.size()) {
        if (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ')
            return std::nullopt;
        ++pos;
        if (!digits(s, pos, 2, hour))
            return std::nullopt;
        auto atZone = [&] { return pos >= s.size() || s[pos] == 'Z' || s[pos] == 'z' || s[pos] == '+' || s[pos] == '-' || s[pos] == ' '; };
        if (!atZone()) {
            if (s[pos] == ':')
                ++pos;
            if (!digits(s, pos, 2, minute))
                return std::nullopt;
            if (!atZone()) {
                if (s[pos] == ':')
                    ++pos;
                if (!digits(s, pos, 2, second))
                    return std::nullopt;
                if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                    ++pos;
                    int count = 0;
                    while (pos < s.size() && isDigit(s[pos])) {
                        if (count < 6)
                            fraction = fraction * 10 + (s[pos] - '0');
                        ++count;
                        ++pos;
                    }
                    if (count == 0)
                        return std::nullopt;
                    for (int i = count; i < 6; ++i)
                        fraction *= 10;
                }
            }
        }
        if (pos < s.size() && s[pos] == ' ')
            ++pos;
        if (pos < s.size()) {
            if (s[pos] == 'Z' || s[pos] == 'z') {
                utc = true;
                ++pos;
            } else if (s[pos] == '+' || s[pos] == '-') {
                const int zoneSign = s[pos] == '-' ? -1 : 1;
                ++pos;
                int zh = 0, zm = 0;
                if (!digits(s, pos, 2, zh))
                    return std::nullopt;
                if (pos < s.size() && s[pos] == ':')
                    ++pos;
                if (pos < s.size() && !digits(s, pos, 2, zm))
                    return std::nullopt;
                if (zh > 23 || zm > 59)
                    return std::nullopt;
                utc = true;
                offsetMinutes = zoneSign * (zh * 60 + zm);
            } else {
                return std::nullopt;
            }
        }
        if (pos != s.size())
            return std::nullopt;
        if (hour > 24 || minute > 59 || second > 59 || (hour == 24 && (minute || second || fraction)))
            return std::nullopt;
    }
    DateTime value = fromParts(year, month, day, hour, minute, second, 0, 0, utc).addMicros(fraction);
    if (utc && offsetMinutes != 0)
        value = value.addMins(-offsetMinutes);
    // An offset or the hour 24 can carry the instant past the last year; what is read must read
    // back. Any other time stays on its day.
    if ((offsetMinutes != 0 || hour == 24) && (value.year() < kMinYear || value.year() > kMaxYear))
        return std::nullopt;
    return value;
}

namespace {

// The number in decimal, at least `width` digits with leading zeros (as printf's "%0*d").
char *writeDigits(char *out, int number, int width)
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0);
    for (int pad = width - count; pad > 0; --pad)
        *out++ = '0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

} // namespace

char *DateTime::writeIso(char *out) const
{
    const std::int64_t days = floorDiv(m_wall, kMicrosPerDay);
    std::int64_t rest = floorMod(m_wall, kMicrosPerDay);
    int y, mo, d;
    civilFromDays(days, y, mo, d);
    const int us = int(rest % 1000);
    const int ms = int((rest / 1000) % 1000);
    rest /= kMicrosPerSecond;
    const int sec = int(rest % 60);
    const int min = int((rest / 60) % 60);
    const int hour = int(rest / 3600);
    if (y >= 0 && y <= 9999) {
        out = writeDigits(out, y, 4);
    } else {
        *out++ = y < 0 ? '-' : '+';
        out = writeDigits(out, y < 0 ? -y : y, 6);
    }
    *out++ = '-';
    out = writeDigits(out, mo, 2);
    *out++ = '-';
    out = writeDigits(out, d, 2);
    *out++ = 'T';
    out = writeDigits(out, hour, 2);
    *out++ = ':';
    out = writeDigits(out, min, 2);
    *out++ = ':';
    out = writeDigits(out, sec, 2);
    *out++ = '.';
    out = writeDigits(out, ms, 3);
    if (us != 0)
        out = writeDigits(out, us, 3);
    if (m_utc)
        *out++ = 'Z';
    return out;
}

std::string DateTime::toIsoStd() const
{
    char buffer[kIsoTextRoom];
    return std::string(buffer, std::size_t(writeIso(buffer) - buffer));
}

std::int64_t DateTime::epochMicros() const { return m_utc ? m_wall : localWallToInstant(m_wall); }
std::int64_t DateTime::epochMillis() const { return floorDiv(epochMicros(), 1000); }
DateTime DateTime::toUtc() const { return m_utc ? *this : DateTime(epochMicros(), true); }
DateTime DateTime::toLocal() const { return m_utc ? DateTime(instantToLocalWall(m_wall), false) : *this; }

QDateTime DateTime::toQDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(epochMillis(), m_utc ? QTimeZone::utc() : QTimeZone::systemTimeZone());
}

int DateTime::year() const
{
    int y, m, d;
    civilFromDays(floorDiv(m_wall, kMicrosPerDay), y, m, d);
    return y;
}
int DateTime::month() const
{
    int y, m, d;
    civilFromDays(floorDiv(m_wall, kMicrosPerDay), y, m, d);
    return m;
}
int DateTime::day() const
{
    int y, m, d;
    civilFromDays(floorDiv(m_wall, kMicrosPerDay), y, m, d);
    return d;
}
int DateTime::hour() const { return int(floorMod(m_wall, kMicrosPerDay) / (3600 * kMicrosPerSecond)); }
int DateTime::minute() const { return int(floorMod(m_wall, kMicrosPerDay) / (60 * kMicrosPerSecond) % 60); }
int DateTime::second() const { return int(floorMod(m_wall, kMicrosPerDay) / kMicrosPerSecond % 60); }
int DateTime::millisecond() const { return int(floorMod(m_wall, kMicrosPerSecond) / 1000); }
int DateTime::microsecond() const { return int(floorMod(m_wall, 1000)); }
int DateTime::weekday() const
{
    // 1970-01-01 was a Thursday (4).
    return int(floorMod(floorDiv(m_wall, kMicrosPerDay) + 3, 7)) + 1;
}

DateTime DateTime::addMicros(std::int64_t micros) const
{
    if (m_utc)
        return DateTime(addSaturating(m_wall, micros), true);
    return DateTime(instantToLocalWall(addSaturating(localWallToInstant(m_wall), micros)), false);
}

DateTime DateTime::addSecs(std::int64_t secs) const { return addMicros(mulSaturating(secs, kMicrosPerSecond)); }
DateTime DateTime::addMins(std::int64_t mins) const { return addMicros(mulSaturating(mins, 60 * kMicrosPerSecond)); }

DateTime DateTime::addDays(int days) const
{
    return DateTime(addSaturating(m_wall, std::int64_t(days) * kMicrosPerDay), m_utc);
}

std::int64_t DateTime::microsTo(const DateTime &other) const
{
    const std::int64_t from = epochMicros();
    const std::int64_t to = other.epochMicros();
    std::int64_t out = 0;
    if (__builtin_sub_overflow(to, from, &out))
        return to > from ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return out;
}

DateTime DateTime::startOfDay() const { return DateTime(floorDiv(m_wall, kMicrosPerDay) * kMicrosPerDay, m_utc); }

bool DateTime::isSameDay(const DateTime &other) const
{
    return floorDiv(m_wall, kMicrosPerDay) == floorDiv(other.m_wall, kMicrosPerDay);
}
