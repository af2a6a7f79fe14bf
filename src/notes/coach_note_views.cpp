#include "notes/coach_note_views.h"

#include <algorithm>

CoachNoteView CoachNoteViews::viewFor(CoachNoteTiming timing)
{
    switch (timing) {
    case CoachNoteTiming::upcoming:
        return CoachNoteView::planned;
    case CoachNoteTiming::completed:
        return CoachNoteView::completed;
    case CoachNoteTiming::overdue:
    case CoachNoteTiming::today:
    case CoachNoteTiming::undated:
        break;
    }
    return CoachNoteView::pending;
}

int CoachNoteViews::countFor(const QList<CoachNote> &notes, CoachNoteView view, const DateTime &now)
{
    return int(std::count_if(notes.begin(), notes.end(), [&](const CoachNote &note) {
        return viewFor(CoachNoteService::timingFor(note, now)) == view;
    }));
}

bool CoachNoteViews::matchesSearch(const CoachNote &note, const QString &search)
{
    const QString needle = search.trimmed().toLower();
    if (needle.isEmpty())
        return true;
    return note.title.toLower().contains(needle) || note.description.toLower().contains(needle) ||
           CoachNoteCategoryInfo::label(note.category).toLower().contains(needle);
}

QList<CoachNote> CoachNoteViews::visibleNotes(const QList<CoachNote> &notes, const CoachNoteFilter &filter,
                                              const DateTime &now)
{
    QList<CoachNote> kept;
    for (const CoachNote &note : notes) {
        if (viewFor(CoachNoteService::timingFor(note, now)) != filter.view)
            continue;
        if (filter.category && *filter.category != note.category)
            continue;
        if (!matchesSearch(note, filter.search))
            continue;
        kept.append(note);
    }

    if (filter.view == CoachNoteView::completed) {
        std::stable_sort(kept.begin(), kept.end(), [](const CoachNote &a, const CoachNote &b) {
            return a.completedAt.value_or(a.updatedAt) > b.completedAt.value_or(b.updatedAt);
        });
        return kept;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const CoachNote &a, const CoachNote &b) {
        if (a.priority != b.priority)
            return a.priority == CoachNotePriority::important;
        if (a.reminderAt && b.reminderAt)
            return *a.reminderAt < *b.reminderAt;
        if (a.reminderAt || b.reminderAt)
            return a.reminderAt.has_value();
        return a.updatedAt > b.updatedAt;
    });
    return kept;
}

std::optional<DateTime> CoachNoteViews::quickPostponeTarget(const CoachNote &note, PostponeChoice choice,
                                                            const Clock &clock)
{
    switch (choice) {
    case PostponeChoice::tomorrow:
        return CoachNoteService::tomorrowFor(note, clock);
    case PostponeChoice::oneWeek:
        return CoachNoteService::oneWeekFor(note, clock);
    case PostponeChoice::custom:
        break;
    }
    return std::nullopt;
}

DateTime CoachNoteViews::customPostponeBase(const CoachNote &note, const Clock &clock)
{
    return note.reminderAt ? note.reminderAt->toLocal() : clock.now().toLocal();
}
