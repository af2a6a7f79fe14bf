#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The check of a daily study time against the chosen time windows ("Sabah" 240 minutes,
// "Öğleden sonra" 240, "Akşam" 300) before a weekly plan is generated: the time must be above
// zero, at most 10 hours, within the windows' total, and its study slots must each fit one window.
// Pure functions over the hours and the chosen time texts.
class StudyTimeCheck {
public:
    // The Turkish message of the first rule the hours break with these times, or none.
    static std::optional<QString> planningValidationMessage(double hours, const QStringList &availableTimes);

    // The window lengths of the chosen times in option order, each option once; texts that are no
    // option are recognised by their folded form ("aksam", "AKŞAM"); none recognised gives {300}.
    static QList<int> selectedTimeWindowMinutes(const QStringList &availableTimes);
    // The option index (0 "Sabah", 1 "Öğleden sonra", 2 "Akşam") of a time text, or -1.
    static int timeOptionIndex(const QString &time);
    // Lower case without Turkish letters (ö ğ ü ş ı), also undoing their mis-decoded UTF-8 forms.
    static QString foldTimeText(const QString &time);

    // The study slots of a day of `minutes` (cut to a multiple of 5) for `windowCount` windows.
    static QList<int> dailySlotDurations(int minutes, int windowCount);
    // An even split into `slotCount` slots in 5-minute steps; the rest goes 5 at a time from the
    // first slot; empty slots are dropped.
    static QList<int> splitMinutesIntoSlots(int minutes, int slotCount);
    // Whether every slot can be given a window with room left for it (depth-first search).
    static bool canFitSlotsIntoWindows(const QList<int> &studySlots, const QList<int> &windows);

private:
    static bool fitSlot(const QList<int> &studySlots, qsizetype index, QList<int> &room);
};
