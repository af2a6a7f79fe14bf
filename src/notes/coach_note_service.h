#pragma once

// src/notes: the rules of coach notes: timing, completion, repetition, attention counts.

#include "base/clock.h"
#include "models/coach_note.h"
#include "models/coach_student.h"
#include "base/enum_text.h"

#include <QList>
#include <QString>

#include <optional>

// A note's state on a day. The value order is the urgency rank of the overview note.
enum class CoachNoteTiming { overdue, today, upcoming, undated, completed };

inline constexpr std::array<EnumText<CoachNoteTiming>, 5> kCoachNoteTimingTexts{{
    {CoachNoteTiming::overdue, u"overdue", u"Gecikti"},
    {CoachNoteTiming::today, u"today", u"Bugün"},
    {CoachNoteTiming::upcoming, u"upcoming", u"Planlandı"},
    {CoachNoteTiming::undated, u"undated", u"Tarihsiz"},
    {CoachNoteTiming::completed, u"completed", u"Tamamlandı"},
}};

// The note card's labels: "Gecikti", "Bugün", "Planlandı", "Tarihsiz", "Tamamlandı".
struct CoachNoteTimingInfo : EnumTableInfo<kCoachNoteTimingTexts> {};

// Rules over a student's coach notes: timing, the attention count, adding, completing (with the
// next occurrence of a repeating note), postponing and deleting, the quick postpone targets and the
// overview's note. Days are local calendar days. A change hands back the student through its
// copyWith, which stamps the student's update time; the overloads over a plain note list do the
// same work and leave the given list as it was.
class CoachNoteService {
public:
    CoachNoteService() = delete;

    // `completed` when the note has a completion time, `undated` without reminder, else the
    // reminder's day against the day of `now`.
    static CoachNoteTiming timingFor(const CoachNote &note, const DateTime &now);
    static CoachNoteTiming timingFor(const CoachNote &note, const Clock &clock = Clock::system())
    {
        return timingFor(note, clock.now());
    }

    // The notes that are overdue or due today; completed notes never count.
    static int attentionCount(const CoachStudent &student, const Clock &clock = Clock::system());
    static int attentionCount(const QList<CoachNote> &notes, const Clock &clock = Clock::system());

    // The note replaces the first note of its id in place, or is appended.
    static CoachStudent upsertNote(const CoachStudent &student, const CoachNote &note,
                                   const Clock &clock = Clock::system());
    static QList<CoachNote> upsertNote(const QList<CoachNote> &notes, const CoachNote &note);

    // The note moved to the reminder time and reopened; its update time becomes now.
    static CoachStudent postponeNote(const CoachStudent &student, const CoachNote &note,
                                     const DateTime &reminderAt, const Clock &clock = Clock::system());
    static QList<CoachNote> postponeNote(const QList<CoachNote> &notes, const CoachNote &note,
                                         const DateTime &reminderAt, const Clock &clock = Clock::system());

    // The note of that id completed now and, when it repeats and has a reminder, a new open note
    // appended whose reminder is the first repeat step after now. Nothing changes when no note has
    // the id or the note is completed already (a note completes once, so a repeating note never
    // gets a second next occurrence): the student comes back as it was, without update stamp, and
    // the list overload gives none.
    static CoachStudent completeNote(const CoachStudent &student, const CoachNote &note,
                                     const Clock &clock = Clock::system(),
                                     RandomSource &random = RandomSource::ordinary());
    static std::optional<QList<CoachNote>> completeNote(const QList<CoachNote> &notes, const CoachNote &note,
                                                        const Clock &clock = Clock::system(),
                                                        RandomSource &random = RandomSource::ordinary());

    // The notes without those of the id, in their order.
    static CoachStudent deleteNote(const CoachStudent &student, const QString &id,
                                   const Clock &clock = Clock::system());
    static QList<CoachNote> deleteNote(const QList<CoachNote> &notes, const QString &id);

    // "Yarına ertele": tomorrow at the reminder's hour and minute, or at 09:00 without reminder.
    static DateTime tomorrowFor(const CoachNote &note, const Clock &clock = Clock::system());
    // "1 hafta ertele": seven days after the reminder's day when the reminder is still ahead, else
    // after today; at the reminder's hour and minute, or now's without reminder.
    static DateTime oneWeekFor(const CoachNote &note, const Clock &clock = Clock::system());

    // The most urgent open note: by timing, then important first, then the earlier reminder, then
    // the latest update. None when every note is completed.
    static std::optional<CoachNote> overviewNote(const CoachStudent &student,
                                                 const Clock &clock = Clock::system());
    static std::optional<CoachNote> overviewNote(const QList<CoachNote> &notes,
                                                 const Clock &clock = Clock::system());

    // The reminder after `reminderAt` by the repeat rule: a week later, or the same day of the
    // next month (lowered to the month's last day) at the same hour and minute.
    static DateTime nextReminder(const DateTime &reminderAt, CoachNoteRepeat repeat);
};
