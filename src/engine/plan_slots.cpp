/*
 * Turns a student's available times and daily hours into windows, a minute budget and a list of
 * lesson slots, and tells how many blocks and study minutes those slots hold. WeekFrame ties the
 * steps together: it derives the slot list from budget and windows, and the daily estimate reads
 * all three. Slot lengths are multiples of 5; smaller remainders are dropped. Apart from a table
 * of time texts filled once, no state is kept.
 */
#include "engine/plan_slots.h"

#include "engine/plan_text.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace planengine {

int roundHalfAway(double value)
{
    return int(std::round(value));
}

int roundToNearestQuarterHour(double minutes)
{
    return roundHalfAway(minutes / 15.0) * 15;
}

QString normalizeTimeText(const QString &text)
{
    return foldTurkish(text, u"öğüşı"_s);
}

QList<TimeWindow> buildWindows(const QStringList &availableTimes)
{
    QStringList times;
    for (const QString &time : availableTimes)
        if (!times.contains(time))
            times.append(time);
    if (times.isEmpty())
        times.append(u"Akşam"_s);

    // Each time text is folded once and searched for every key.
    bool morning = false;
    bool afternoon = false;
    bool evening = false;
    for (const QString &time : times) {
        const QString normalized = normalizeTimeText(time);
        morning = morning || normalized.contains(u"sabah");
        afternoon = afternoon || normalized.contains(u"ogleden");
        evening = evening || normalized.contains(u"aksam");
    }
    // In day order, so the windows come out sorted by their start.
    QList<TimeWindow> windows;
    if (morning)
        windows.append(morningWindow);
    if (afternoon)
        windows.append(afternoonWindow);
    if (evening)
        windows.append(eveningWindow);
    return windows;
}

int dailyMinutesForHours(double dailyStudyHours)
{
    const double minutes = dailyStudyHours * 60.0;
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(minutes > 0))
        return 0;
    // The bound is tested on the double, before roundHalfAway casts, because a huge value would
    // not fit an int.
    const int rounded = minutes >= 1440.0 ? 1440 : roundHalfAway(minutes);
    return floorToFive(rounded);
}

// 500 minutes over 3 slots start as 165 each and the remaining 5 go to slot 0, giving 170, 165,
// 165.
QList<int> splitMinutesIntoSlots(int minutes, int count)
{
    if (count <= 1)
        return {floorToFive(minutes)};
    QList<int> durations(count, floorToFive(minutes / count));
    int rest = minutes;
    for (int slot : durations)
        rest -= slot;
    for (int i = 0; rest >= 5; i = (i + 1) % count) {
        durations[i] += 5;
        rest -= 5;
    }
    return durations;
}

// Slots that outnumber the windows are tied to none of them; otherwise slot i belongs to window i.
int windowIndexForSlot(int slotIndex, int slotCount, int windowCount)
{
    if (windowCount < slotCount)
        return -1;
    if (slotCount == 1)
        return 0;
    return std::clamp(slotIndex, 0, windowCount - 1);
}

namespace {

// Each slot of a split stands alone in its window; a slot longer than its window could never be
// placed, so it is cut to the window and the cut minutes move, 5 at a time, to durations with room.
QList<int> fitSlotsToWindows(QList<int> durations, const QList<TimeWindow> &windows)
{
    const int count = int(durations.size());
    QList<int> room(count);
    bool allFit = true;
    for (int i = 0; i < count; ++i) {
        const int index = windowIndexForSlot(i, count, int(windows.size()));
        if (index < 0)
            return durations;
        room[i] = floorToFive(std::max(windows[index].length(), 0));
        allFit = allFit && durations[i] <= room[i];
    }
    if (allFit)
        return durations;

    // 750 minutes over all three windows split into 250 each, but the first two windows hold 240.
    // Both slots are cut, and the 20 minutes of excess raise the evening slot to 270.
    int excess = 0;
    for (int i = 0; i < count; ++i) {
        if (durations[i] > room[i]) {
            excess += durations[i] - room[i];
            durations[i] = room[i];
        }
    }
    // A pass that moves nothing means no slot has room left; the loop then ends and the remaining
    // excess is given up.
    bool moved = true;
    while (excess >= 5 && moved) {
        moved = false;
        for (int i = 0; i < count && excess >= 5; ++i) {
            if (durations[i] + 5 <= room[i]) {
                durations[i] += 5;
                excess -= 5;
                moved = true;
            }
        }
    }
    return durations;
}

} // namespace

QList<int> dailyLessonSlotDurations(int dailyMinutes, const QList<TimeWindow> &windows)
{
    const int m = floorToFive(dailyMinutes);
    const int w = int(windows.size());
    if (m <= 0)
        return {};
    switch (m) {
    case 120:
        return {120};
    case 180:
        return {180};
    case 240:
        return {120, 120};
    case 300:
        return {180, 120};
    case 360:
        return w < 3 ? QList<int>{180, 180} : QList<int>{120, 120, 120};
    case 420:
        return w < 3 ? QList<int>{120, 120, 180} : QList<int>{180, 120, 120};
    case 480:
        return {180, 180, 120};
    case 540:
        return {180, 180, 180};
    case 600:
        return {240, 180, 180};
    default:
        break;
    }
    if (m < 120)
        return {m};
    const QList<int> split = splitMinutesIntoSlots(m, std::max(w, 1));
    if (w == 0)
        return split;
    return fitSlotsToWindows(split, windows);
}

// The slot list reads this->windows because the parameter of the same name has already been moved
// from. This also needs windows to be declared before slotDurations in the struct.
WeekFrame::WeekFrame(int dailyMinutes, QList<TimeWindow> windows)
    : dailyMinutes(dailyMinutes), windows(std::move(windows)),
      slotDurations(dailyLessonSlotDurations(dailyMinutes, this->windows))
{
}

// A block takes 60 minutes with its break and the last one needs no break, so 110 minutes already
// hold two: (110 + 10) / 60 = 2.
int blockCountForSlot(int slotMinutes)
{
    return std::clamp((slotMinutes + 10) / 60, 1, 4);
}

// These cases go with the rows {120, 120} and {120, 120, 180} of dailyLessonSlotDurations, where
// slots outnumber windows; every slot but the last carries the break. A change to those rows must
// be matched here.
bool isPostBreakSlot(int dailyMinutes, int windowCount, int slotIndex)
{
    if (dailyMinutes == 240 && windowCount <= 1)
        return slotIndex == 0;
    if (dailyMinutes == 420 && windowCount == 2)
        return slotIndex == 0 || slotIndex == 1;
    return false;
}

// A 120-minute slot has two blocks and one break, so 110 study minutes, or 100 with the
// post-break.
int estimatedStudyMinutesForSlot(int slotMinutes, bool countPostBreak)
{
    const int minutes = slotMinutes - 10 * (blockCountForSlot(slotMinutes) - 1) - (countPostBreak ? 10 : 0);
    return std::max(minutes, 0);
}

int estimatedDailyStudyMinutes(const WeekFrame &week)
{
    int total = 0;
    for (int i = 0; i < week.slotDurations.size(); ++i)
        total += estimatedStudyMinutesForSlot(
            week.slotDurations[i], isPostBreakSlot(week.dailyMinutes, int(week.windows.size()), i));
    return total;
}

int estimatedDailyStudyMinutes(int dailyMinutes, const QList<TimeWindow> &windows)
{
    return estimatedDailyStudyMinutes(WeekFrame(dailyMinutes, windows));
}

QString formatTime(int minute)
{
    // Every minute of the day written once; a plan's blocks share these texts.
    static const std::array<QString, 1441> texts = [] {
        std::array<QString, 1441> out;
        for (int m = 0; m <= 1440; ++m) {
            const char16_t digits[] = {char16_t(u'0' + m / 600), char16_t(u'0' + m / 60 % 10), u':',
                                       char16_t(u'0' + m % 60 / 10), char16_t(u'0' + m % 10)};
            // The array has no terminating zero, so the length 5 must be passed.
            out[std::size_t(m)] = QString(reinterpret_cast<const QChar *>(digits), 5);
        }
        return out;
    }();
    return texts[std::size_t(std::clamp(minute, 0, 1440))];
}

int parseTimeToMinutes(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        return 540;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts[0].toInt(&hourOk);
    const int minute = parts[1].toInt(&minuteOk);
    return (hourOk ? hour : 9) * 60 + (minuteOk ? minute : 0);
}

} // namespace planengine
