#pragma once

#include "base/clock.h"
#include "models/coach_note.h"
#include "base/enum_text.h"
#include "notes/coach_note_service.h"

#include <QList>
#include <QString>

#include <optional>

// The three lists of the coach notes page, in chip order.
enum class CoachNoteView { pending, planned, completed };

inline constexpr std::array<EnumText<CoachNoteView>, 3> kCoachNoteViewTexts{{
    {CoachNoteView::pending, u"pending", u"Bekleyen"},
    {CoachNoteView::planned, u"planned", u"Planlanan"},
    {CoachNoteView::completed, u"completed", u"Tamamlanan"},
}};

// Chip texts: "Bekleyen", "Planlanan", "Tamamlanan".
struct CoachNoteViewInfo : EnumTableInfo<kCoachNoteViewTexts> {};

// The entries of a note's postpone menu, in menu order.
enum class PostponeChoice { tomorrow, oneWeek, custom };

inline constexpr std::array<EnumText<PostponeChoice>, 3> kPostponeChoiceTexts{{
    {PostponeChoice::tomorrow, u"tomorrow", u"Yarına ertele"},
    {PostponeChoice::oneWeek, u"oneWeek", u"1 hafta ertele"},
    {PostponeChoice::custom, u"custom", u"Tarih seç"},
}};

struct PostponeChoiceInfo : EnumTableInfo<kPostponeChoiceTexts> {};

// What the page's filter band has chosen.
struct CoachNoteFilter {
    CoachNoteView view = CoachNoteView::pending;
    std::optional<CoachNoteCategory> category;
    QString search;
};

// Sorting a student's notes into the page's views. Every function reads "now" once, so one pass
// never sees a note in two views.
class CoachNoteViews {
public:
    CoachNoteViews() = delete;

    // overdue, today and undated notes are pending; upcoming ones planned; completed ones completed.
    static CoachNoteView viewFor(CoachNoteTiming timing);

    // The notes whose timing at `now` belongs to the view; category and search play no part.
    static int countFor(const QList<CoachNote> &notes, CoachNoteView view, const DateTime &now);

    // Whether the trimmed search text (lower-cased with the ordinary, not the Turkish, mapping) is
    // empty or found in the note's title, description or category label.
    static bool matchesSearch(const CoachNote &note, const QString &search);

    // The notes of the filter's view, category and search, in the list's order:
    // completed notes newest completion first (the update time standing in for a missing one);
    // the others important first, then those with a reminder by reminder, earliest first, then
    // those without by update time, newest first. Equal notes keep their stored order.
    static QList<CoachNote> visibleNotes(const QList<CoachNote> &notes, const CoachNoteFilter &filter,
                                         const DateTime &now);

    // The quick postpone targets; none for `custom`, which the coach picks.
    static std::optional<DateTime> quickPostponeTarget(const CoachNote &note, PostponeChoice choice,
                                                       const Clock &clock = Clock::system());

    // Where a custom postpone starts: the note's reminder, or now without one.
    static DateTime customPostponeBase(const CoachNote &note, const Clock &clock = Clock::system());
};
