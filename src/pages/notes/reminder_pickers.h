#pragma once

#include <QDate>
#include <QTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// The date and the time picker of reminders, each a small modal dialog opened with open() and
// awaited, so no nested event loop runs while it is shown. Closing one in any way but its
// "Tamam" gives none.
class ReminderPickers {
public:
    ReminderPickers() = delete;

    // The pages' date picker over the reminder days (firstDay to lastDay).
    static QCoro::Task<std::optional<QDate>> pickDate(QWidget *parent, QDate initial);
    static QCoro::Task<std::optional<QTime>> pickTime(QWidget *parent, QTime initial);

    // The selectable days of reminders: 1 January 2020 to 1 January 2100.
    static QDate firstDay() { return QDate(2020, 1, 1); }
    static QDate lastDay() { return QDate(2100, 1, 1); }
};
