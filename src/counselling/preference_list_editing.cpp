/*
 * Edits preference lists and ranks by value: each function works on a copy and returns it, leaving
 * the caller's data as it was.
 */
#include "counselling/preference_list_editing.h"

#include "base/json_support.h"

#include <limits>

PreferenceAddResult addToPreferenceList(const QList<PreferenceListItem> &items, const QString &code)
{
    // Tested before the repeat check, so a full list reports the limit even for a code it already
    // holds.
    if (items.size() >= kPreferenceListLimit)
        return {PreferenceAddOutcome::limitReached, items};
    for (const PreferenceListItem &item : items)
        if (item.programCode == code)
            return {PreferenceAddOutcome::alreadyListed, items};
    QList<PreferenceListItem> out = items;
    out.append(PreferenceListItem{code, QString()});
    return {PreferenceAddOutcome::added, out};
}

QList<PreferenceListItem> removeFromPreferenceList(const QList<PreferenceListItem> &items, const QString &code)
{
    QList<PreferenceListItem> out = items;
    out.removeIf([&code](const PreferenceListItem &item) { return item.programCode == code; });
    return out;
}

QList<PreferenceListItem> reorderPreferenceList(const QList<PreferenceListItem> &items, int oldIndex, int newIndex)
{
    // newIndex may equal the size, which means a drop after the last entry.
    if (oldIndex < 0 || oldIndex >= items.size() || newIndex < 0 || newIndex > items.size())
        return items;
    // In A B C D, moving 0 to 3 inserts at 2 once A is out, giving B C A D.
    if (newIndex > oldIndex)
        --newIndex;
    QList<PreferenceListItem> out = items;
    const PreferenceListItem moved = out.takeAt(oldIndex);
    out.insert(newIndex, moved);
    return out;
}

PreferenceRankings rankingsWithText(const PreferenceRankings &rankings, YksScoreType type, const QString &text)
{
    PreferenceRankings out = rankings;
    const auto number = parseWholeNumber(text.trimmed().toStdString());
    // The upper bound is tested before the cast, so the conversion to int cannot overflow.
    if (!number || *number < 1 || *number > std::numeric_limits<int>::max())
        out.remove(type);
    else
        out.insert(type, int(*number));
    return out;
}
