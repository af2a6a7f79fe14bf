#pragma once

#include "models/preference_records.h"

#include <QList>
#include <QString>

// The rules of editing a student's preference list and ranks; pure, never failing.

inline constexpr int kPreferenceListLimit = 24;

enum class PreferenceAddOutcome { added, limitReached, alreadyListed };

struct PreferenceAddResult {
    PreferenceAddOutcome outcome = PreferenceAddOutcome::added;
    // The new entries when added; the old ones otherwise.
    QList<PreferenceListItem> items;
};

// Appends the code with an empty note. A list of 24 or more entries takes nothing; a code already
// listed is not listed twice (a quick second click or a stored repeat must not make twin rows).
PreferenceAddResult addToPreferenceList(const QList<PreferenceListItem> &items, const QString &code);
// Every entry of the code is removed.
QList<PreferenceListItem> removeFromPreferenceList(const QList<PreferenceListItem> &items, const QString &code);
// Moves the entry at oldIndex; newIndex counts positions before the entry is taken out, so a
// newIndex above oldIndex is lowered by one. Indexes outside the list change nothing.
QList<PreferenceListItem> reorderPreferenceList(const QList<PreferenceListItem> &items, int oldIndex, int newIndex);

// The ranks with the text typed for one score type: a trimmed whole number of at least 1 is the
// rank, any other text removes it.
PreferenceRankings rankingsWithText(const PreferenceRankings &rankings, YksScoreType type, const QString &text);
// The longest rank a field takes, in digits; past that an entry is refused rather than cut.
inline constexpr int kRankFieldMaxDigits = 9;
