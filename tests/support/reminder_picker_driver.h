#pragma once

#include <QDate>
#include <QTime>

class QDialog;
class QWidget;

// Drives the reminder pickers (pages/reminder_pickers.h) of widget tests the way the coach does:
// waits for the picker under `root`, sets its value and presses "Tamam" or "Vazgeç".
namespace reminder_picker_driver {

// The open picker named `objectName` ("datePickerDialog", "timePickerDialog"), waiting up to 2 s.
QDialog *waitForPicker(QWidget *root, const char *objectName);
// False when no picker opened.
bool chooseDate(QWidget *root, QDate date);
bool chooseTime(QWidget *root, QTime time);
bool cancel(QWidget *root, const char *objectName);

} // namespace reminder_picker_driver
