#pragma once

// src/pages/calendar: the appointment calendar page, its painted week grid, its toolbar and the
// appointment dialog.

#include "base/clock.h"
#include "calendar/appointment_edits.h"
#include "pages/module_page.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class AppointmentWeekGrid;
class CalendarToolbar;
class QStackedWidget;

// The coach's week of appointments with all students: one week, Monday to Sunday, from 08:00 to
// 22:00, weekly series shown as their occurrences. The coach moves between weeks, filters by
// student, adds an appointment from the toolbar or by pressing on a free time, changes one by
// clicking it and deletes the one under the pointer with the Delete key. Every change builds a new
// whole list, is refused when it clashes with another appointment, and goes to onSaveAppointments;
// the page confirms it only once the cloud holds it. The page stores nothing itself.
class AppointmentCalendarPage : public QWidget {
    Q_OBJECT

public:
    AppointmentCalendarPage(QList<CoachStudent> students, QList<CoachAppointment> appointments,
                            SaveAppointmentsCallback onSaveAppointments, QWidget *parent = nullptr,
                            const Clock &clock = Clock::system());

    // New inputs from the panel (after every save, when students change, at its redraws). A filter
    // on a student that is gone is dropped.
    void setInputs(const QList<CoachStudent> &students, const QList<CoachAppointment> &appointments);

    const QList<CoachStudent> &students() const { return m_students; }
    const QList<CoachAppointment> &appointments() const { return m_appointments; }
    const DateTime &weekStart() const { return m_weekStart; }
    const std::optional<QString> &studentFilterId() const { return m_studentFilterId; }
    const std::optional<CoachAppointment> &hoveredAppointment() const { return m_hovered; }
    bool isDeleting() const { return m_deleting; }

    // The shown week's appointments and occurrences (of the filtered student), by start.
    QList<CoachAppointment> visibleAppointments() const;
    // Moving to another week or filter drops the hovered appointment.
    void changeWeek(int delta);
    void goToday();
    void setStudentFilter(const std::optional<QString> &studentId);
    void setHoveredAppointment(const std::optional<CoachAppointment> &appointment);
    std::optional<CoachStudent> studentFor(const QString &id) const;

    // The add and edit flow: the dialog, then the series split, the conflict check and the save.
    QCoro::Task<> openAppointmentEditor(std::optional<CoachAppointment> initial = std::nullopt,
                                        std::optional<DateTime> suggestedStart = std::nullopt);
    // The Delete key: asks about the hovered appointment, if one is shown, and deletes it.
    QCoro::Task<> deleteHoveredAppointment();
    QCoro::Task<> deleteAppointment(CoachAppointment appointment, SeriesEditScope scope);

    CalendarToolbar *toolbar() const { return m_toolbar; }
    AppointmentWeekGrid *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    bool isShown(const CoachAppointment &appointment) const;
    // The page holds the new list at once, so a change made while this save runs builds on it;
    // true once the cloud holds it.
    QCoro::Task<bool> save(QList<CoachAppointment> appointments);
    bool stillShown(const QPointer<AppointmentCalendarPage> &self) const;

    QList<CoachStudent> m_students;
    QList<CoachAppointment> m_appointments;
    SaveAppointmentsCallback m_onSaveAppointments;
    const Clock &m_clock;
    DateTime m_weekStart;
    std::optional<QString> m_studentFilterId;
    std::optional<CoachAppointment> m_hovered;
    bool m_deleting = false;

    CalendarToolbar *m_toolbar = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_emptyState = nullptr;
    AppointmentWeekGrid *m_grid = nullptr;
};
