#include "notes/coach_note_service.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

DateTime dateOf(const DateTime &when)
{
    return when.toLocal().startOfDay();
}

// The day's local time at the hour and minute given, seconds zero.
DateTime atMinute(const DateTime &day, int hour, int minute)
{
    const DateTime d = day.toLocal();
    return DateTime::fromParts(d.year(), d.month(), d.day(), hour, minute);
}

DateTime atClockOf(const DateTime &day, const DateTime &clockTime)
{
    const DateTime c = clockTime.toLocal();
    return atMinute(day, c.hour(), c.minute());
}

qsizetype indexOfId(const QList<CoachNote> &notes, const QString &id)
{
    const auto it = std::find_if(notes.begin(), notes.end(), [&](const CoachNote &n) { return n.id == id; });
    return it == notes.end() ? -1 : qsizetype(it - notes.begin());
}

CoachStudent withNotes(const CoachStudent &student, QList<CoachNote> notes, const Clock &clock)
{
    CoachStudent::Changes changes;
    changes.coachNotes = std::move(notes);
    return student.copyWith(changes, clock);
}

} // namespace

CoachNoteTiming CoachNoteService::timingFor(const CoachNote &note, const DateTime &now)
{
    if (note.completedAt)
        return CoachNoteTiming::completed;
    if (!note.reminderAt)
        return CoachNoteTiming::undated;
    const DateTime reminderDay = dateOf(*note.reminderAt);
    const DateTime today = dateOf(now);
    if (reminderDay < today)
        return CoachNoteTiming::overdue;
    return reminderDay == today ? CoachNoteTiming::today : CoachNoteTiming::upcoming;
}

int CoachNoteService::attentionCount(const QList<CoachNote> &notes, const Clock &clock)
{
    const DateTime now = clock.now();
    return int(std::count_if(notes.begin(), notes.end(), [&](const CoachNote &note) {
        const CoachNoteTiming timing = timingFor(note, now);
        return timing == CoachNoteTiming::overdue || timing == CoachNoteTiming::today;
    }));
}

QList<CoachNote> CoachNoteService::upsertNote(const QList<CoachNote> &notes, const CoachNote &note)
{
    QList<CoachNote> out = notes;
    const qsizetype index = indexOfId(out, note.id);
    if (index < 0)
        out.append(note);
    else
        out[index] = note;
    return out;
}

QList<CoachNote> CoachNoteService::postponeNote(const QList<CoachNote> &notes, const CoachNote &note,
                                                const DateTime &reminderAt, const Clock &clock)
{
    CoachNote::Changes changes;
    changes.reminderAt = reminderAt;
    changes.clearCompletedAt = true;
    return upsertNote(notes, note.copyWith(changes, clock));
}

DateTime CoachNoteService::nextReminder(const DateTime &reminderAt, CoachNoteRepeat repeat)
{
    switch (repeat) {
    case CoachNoteRepeat::weekly:
        return reminderAt.addDays(7);
    case CoachNoteRepeat::monthly: {
        const DateTime t = reminderAt.toLocal();
        const int year = t.month() == 12 ? t.year() + 1 : t.year();
        const int month = t.month() == 12 ? 1 : t.month() + 1;
        return DateTime::fromParts(year, month, std::min(t.day(), daysInMonth(year, month)), t.hour(),
                                   t.minute());
    }
    case CoachNoteRepeat::none:
        break;
    }
    return reminderAt;
}

std::optional<QList<CoachNote>> CoachNoteService::completeNote(const QList<CoachNote> &notes,
                                                               const CoachNote &note, const Clock &clock,
                                                               RandomSource &random)
{
    const DateTime now = clock.now();
    const qsizetype index = indexOfId(notes, note.id);
    if (index < 0 || notes.at(index).completedAt || note.completedAt)
        return std::nullopt;

    QList<CoachNote> out = notes;
    CoachNote::Changes done;
    done.completedAt = now;
    done.updatedAt = now;
    out[index] = note.copyWith(done, clock);

    if (note.repeat != CoachNoteRepeat::none && note.reminderAt) {
        DateTime next = nextReminder(*note.reminderAt, note.repeat);
        while (!(next > now))
            next = nextReminder(next, note.repeat);
        CoachNote following;
        // 9,999 possible suffixes, 0 to 9998.
        following.id = QString::number(now.epochMicros()) + u'-' + QString::number(random.bounded(9999));
        following.title = note.title;
        following.description = note.description;
        following.category = note.category;
        following.priority = note.priority;
        following.repeat = note.repeat;
        following.reminderAt = next;
        following.createdAt = now;
        following.updatedAt = now;
        out.append(following);
    }
    return out;
}

QList<CoachNote> CoachNoteService::deleteNote(const QList<CoachNote> &notes, const QString &id)
{
    QList<CoachNote> out;
    for (const CoachNote &note : notes)
        if (note.id != id)
            out.append(note);
    return out;
}

DateTime CoachNoteService::tomorrowFor(const CoachNote &note, const Clock &clock)
{
    const DateTime tomorrow = dateOf(clock.now()).addDays(1);
    return note.reminderAt ? atClockOf(tomorrow, *note.reminderAt) : atMinute(tomorrow, 9, 0);
}

DateTime CoachNoteService::oneWeekFor(const CoachNote &note, const Clock &clock)
{
    const DateTime now = clock.now();
    const bool reminderAhead = note.reminderAt && *note.reminderAt > now;
    const DateTime base = dateOf(reminderAhead ? *note.reminderAt : now).addDays(7);
    return atClockOf(base, note.reminderAt ? *note.reminderAt : now);
}

std::optional<CoachNote> CoachNoteService::overviewNote(const QList<CoachNote> &notes, const Clock &clock)
{
    const DateTime now = clock.now();
    struct Ranked {
        const CoachNote *note;
        CoachNoteTiming timing;
    };
    QList<Ranked> open;
    for (const CoachNote &note : notes)
        if (!note.completedAt)
            open.append({&note, timingFor(note, now)});
    if (open.isEmpty())
        return std::nullopt;

    const auto moreUrgent = [](const Ranked &a, const Ranked &b) {
        if (a.timing != b.timing)
            return a.timing < b.timing;
        if (a.note->priority != b.note->priority)
            return a.note->priority == CoachNotePriority::important;
        if (a.note->reminderAt && b.note->reminderAt) {
            if (*a.note->reminderAt < *b.note->reminderAt)
                return true;
            if (*b.note->reminderAt < *a.note->reminderAt)
                return false;
        }
        return b.note->updatedAt < a.note->updatedAt;
    };
    return *std::min_element(open.begin(), open.end(), moreUrgent)->note;
}

int CoachNoteService::attentionCount(const CoachStudent &student, const Clock &clock)
{
    return attentionCount(student.coachNotes, clock);
}

CoachStudent CoachNoteService::upsertNote(const CoachStudent &student, const CoachNote &note,
                                          const Clock &clock)
{
    return withNotes(student, upsertNote(student.coachNotes, note), clock);
}

CoachStudent CoachNoteService::postponeNote(const CoachStudent &student, const CoachNote &note,
                                            const DateTime &reminderAt, const Clock &clock)
{
    return withNotes(student, postponeNote(student.coachNotes, note, reminderAt, clock), clock);
}

CoachStudent CoachNoteService::completeNote(const CoachStudent &student, const CoachNote &note,
                                            const Clock &clock, RandomSource &random)
{
    auto notes = completeNote(student.coachNotes, note, clock, random);
    return notes ? withNotes(student, std::move(*notes), clock) : student;
}

CoachStudent CoachNoteService::deleteNote(const CoachStudent &student, const QString &id, const Clock &clock)
{
    return withNotes(student, deleteNote(student.coachNotes, id), clock);
}

std::optional<CoachNote> CoachNoteService::overviewNote(const CoachStudent &student, const Clock &clock)
{
    return overviewNote(student.coachNotes, clock);
}
