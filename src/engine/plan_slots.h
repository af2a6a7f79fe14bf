#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Time arithmetic of the plan generator: the day's time windows, the daily minute budget, how a
// day is cut into lesson slots and how many study minutes a slot holds. Times of day are whole
// minutes from midnight.
namespace planengine {

// An available period of a day.
struct TimeWindow {
    int start = 0;
    int end = 0;

    int length() const { return end - start; }
    bool operator==(const TimeWindow &) const = default;
};

inline constexpr TimeWindow morningWindow{540, 780};
inline constexpr TimeWindow afternoonWindow{840, 1080};
inline constexpr TimeWindow eveningWindow{1140, 1440};

// Nearest whole number, halves away from zero.
int roundHalfAway(double value);
// Down to a multiple of 5 / of 15 (integer division, so toward zero).
inline int floorToFive(int minutes)
{
    return minutes / 5 * 5;
}
inline int floorToQuarterHour(int minutes)
{
    return minutes / 15 * 15;
}
// To the nearest multiple of 15, halves away from zero.
int roundToNearestQuarterHour(double minutes);

// Lower case with ö, ğ, ü, ş, ı folded, the form the window keys are looked up in.
QString normalizeTimeText(const QString &text);
// The windows named by the available times, always in day order; no time at all means "Akşam";
// texts that name no window give none.
QList<TimeWindow> buildWindows(const QStringList &availableTimes);

// The weekday minute budget: hours × 60 to the nearest minute, cut down to a multiple of 5. The
// budget is held within one day (0 to 1440 minutes) so that absurd stored hours cannot overflow.
int dailyMinutesForHours(double dailyStudyHours);

// n minutes over count slots in multiples of 5, the rest handed out 5 at a time from slot 0.
QList<int> splitMinutesIntoSlots(int minutes, int count);
// The lesson slots of a weekday, in order. The fixed rows of the slot table hold as they are;
// any other budget is split over the windows, and where a slot of that split would not fit the
// window it is placed in, the slot is cut to the window and the minutes cut off go to the slots
// whose windows still have room, so that no weekday loses all its study to a slot that cannot
// stand anywhere.
QList<int> dailyLessonSlotDurations(int dailyMinutes, const QList<TimeWindow> &windows);
// What every weekday of a week shares: its minute budget, its windows and its slot list.
struct WeekFrame {
    int dailyMinutes = 0;
    QList<TimeWindow> windows;
    QList<int> slotDurations;

    WeekFrame(int dailyMinutes, QList<TimeWindow> windows);
};

// The window a slot must be placed in, or -1 when any window will do.
int windowIndexForSlot(int slotIndex, int slotCount, int windowCount);

// Blocks of a slot: floor((s + 10) / 60), clamped to 1..4.
int blockCountForSlot(int slotMinutes);
// Slots that carry one more 10-minute break after their group.
bool isPostBreakSlot(int dailyMinutes, int windowCount, int slotIndex);
// Slot minutes without the breaks between its blocks (and the post-break when counted).
int estimatedStudyMinutesForSlot(int slotMinutes, bool countPostBreak = false);
// The study minutes of a whole weekday, post-breaks counted where they apply.
int estimatedDailyStudyMinutes(int dailyMinutes, const QList<TimeWindow> &windows);
int estimatedDailyStudyMinutes(const WeekFrame &week);

// A minute of the day as "HH:MM", clamped to 0..1440 (1440 is "24:00").
QString formatTime(int minute);
// "HH:MM" back to minutes; anything but two parts is 540, a bad hour counts 9, a bad minute 0.
int parseTimeToMinutes(const QString &text);

} // namespace planengine
