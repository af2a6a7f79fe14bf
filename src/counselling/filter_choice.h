#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the catalogue's filter controls, apart from their widgets.

// Lower case by the one-to-one Unicode mapping, the same on every system: a capital I becomes i,
// and İ becomes i as well (never i with a combining dot), so both sides of a search compare alike.
QString lowerOneToOne(const QString &text);

// "Tümü" with nothing chosen, the one label with one chosen, else the count and " seçim".
QString filterSummary(const QStringList &chosenLabels);
// The order of a multi-select menu's items: those whose lower-cased label holds the lower-cased,
// trimmed search text (all for an empty one); chosen ones first, then by lower-cased label by
// character code. Gives indexes into `labels`.
QList<int> orderedFilterItems(const QStringList &labels, const QList<bool> &chosen, const QString &search);
// The menu is as wide as its button but at least 260; 380 high with a search box, else 330.
int filterMenuWidth(int buttonWidth);
int filterMenuHeight(bool hasSearch);
