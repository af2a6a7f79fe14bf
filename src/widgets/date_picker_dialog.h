#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// The date picker of the pages: a calendar between a first and a last selectable day, opened with
// open() and awaited, so no nested event loop runs while it is shown.
class DatePickerDialog {
public:
    // The chosen day, or none when the picker was closed without one. An initial day outside the
    // range opens the picker on the nearest selectable day.
    static QCoro::Task<std::optional<QDate>> pick(QWidget *parent, QDate initial, QDate first, QDate last);

    // A day typed as "16.12.2026" (or "6.1.2027" without leading zeros); none when it is no day.
    static std::optional<QDate> parseTyped(const QString &text);

    // Tests: the answers the next pickers get, in order, without showing anything (none = closed).
    static void scriptAnswers(const QList<std::optional<QDate>> &answers);
    static void resetScript();
};
