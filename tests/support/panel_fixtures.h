#pragma once

#include "models/coach_appointment.h"
#include "models/coach_student.h"

#include <QList>
#include <QString>

class QWidget;

// Students and appointments for the coach panel's tests and pictures.
namespace panel_fixtures {

// A student with a name, an exam and a year (none when `year` is 0); its id is `id`.
CoachStudent student(const QString &id, const QString &name, const QString &examType = QStringLiteral("TYT"),
                     int year = 2027, const DateTime &now = DateTime::fromParts(2026, 12, 16, 10, 0));

// `count` open notes whose reminder was yesterday (each needs attention at `now`).
QList<CoachNote> overdueNotes(int count, const DateTime &now);

// A dozen students of every exam type, some with notes that need attention at `now`, all with an
// exam year, stored newest first.
QList<CoachStudent> dozenStudents(const DateTime &now);

// The students under new UUIDs: the local backend's tables are shared by every test run.
QList<CoachStudent> withUuids(QList<CoachStudent> students);

CoachAppointment appointment(const QString &id, const QString &studentId, const DateTime &start);

// The panel's window with its modal dialog laid over it, dimmed, as the coach sees it.
void saveWithDialog(QWidget *window, QWidget *dialog, const QString &name);

} // namespace panel_fixtures
