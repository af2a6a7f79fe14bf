#pragma once

// src/panel: the coach panel's own rules: the student list's order, search and tile texts.

#include "models/coach_student.h"

#include <QList>
#include <QString>

// The coach panel's student list: Turkish alphabetical order, search, and the texts of a tile.
namespace StudentListService {

// Unicode lower case, one UTF-16 code unit to one, the same in every locale: both "I" and "İ"
// become "i" (search folding, not the Turkish rule).
QString foldLower(const QString &text);

// Orders two names by the 29-letter Turkish alphabet after trimming them ("I" ranks as "ı", "İ" as
// "i", case is ignored). Characters outside the alphabet (space, digits, q, w, x, punctuation) rank
// after every letter, by their code unit; at equal positions the shorter text comes first.
// Negative when `a` comes first, 0 when equal, positive otherwise.
int compareTurkishText(const QString &a, const QString &b);

// The avatar letters of a name: the first letters of its first and last words in upper case, the
// one letter of a one-word name, "?" for a blank name.
QString initials(const QString &name);

// The students whose name or exam display name contains the trimmed, folded query (all of them for
// a blank query), in Turkish order of their names; equal names by id. `students` stays unchanged.
QList<CoachStudent> filteredStudents(const QList<CoachStudent> &students, const QString &searchText);

// The second line of a student tile: the exam display name, the exam year and the trimmed grade,
// joined by "  ·  ", with "  ·  Sınav yılı seçilmedi" appended when the exam year is missing.
QString examLine(const CoachStudent &student);

// The text of an attention badge: the count, or "99+" above 99.
QString attentionBadgeText(int count);

} // namespace StudentListService
