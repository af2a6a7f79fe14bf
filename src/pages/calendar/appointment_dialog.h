#pragma once

#include "base/clock.h"
#include "calendar/appointment_form.h"
#include "models/coach_student.h"

#include <QDialog>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

// The form in which the coach adds an appointment or changes one, one occurrence or the rest of
// a weekly series included. It checks only the title and the series end; the calendar splits
// series, refuses conflicts and saves. The rules live in AppointmentForm; the dialog shows them.
class AppointmentDialog : public QDialog {
    Q_OBJECT

public:
    // `students` is never empty. `appointment` is the one to change (as the calendar shows it),
    // none for a new one starting at `initialStart` (or now).
    AppointmentDialog(QList<CoachStudent> students, std::optional<CoachAppointment> appointment,
                      std::optional<DateTime> initialStart, QWidget *parent = nullptr,
                      const Clock &clock = Clock::system());

    // Opens the dialog without blocking and waits for it: the result, or none when it was closed
    // with "Vazgeç" or dismissed.
    static QCoro::Task<std::optional<AppointmentDialogResult>> ask(QWidget *parent, QList<CoachStudent> students,
                                                                   std::optional<CoachAppointment> appointment,
                                                                   std::optional<DateTime> initialStart,
                                                                   const Clock &clock = Clock::system());

    const AppointmentForm &form() const { return m_form; }
    const std::optional<AppointmentDialogResult> &result() const { return m_result; }

    // Closes with the built appointment, or shows why not and stays open.
    void save();
    // Asks first; a "Sil" while the dialog is still open closes it with the deletion.
    QCoro::Task<> confirmDelete();
    QCoro::Task<> pickDate();
    QCoro::Task<> pickRepeatUntil();

private:
    QWidget *buildContent();
    // Shows the form's values in every control, after the form changed any of them.
    void redraw();
    void fitHeight();
    // The day chosen in the date picker over `range`, as local midnight; none when cancelled or
    // while another picker is open.
    QCoro::Task<std::optional<DateTime>> pickDay(DateTime initial, std::pair<DateTime, DateTime> range);

    QList<CoachStudent> m_students;
    const Clock &m_clock;
    AppointmentForm m_form;
    std::optional<AppointmentDialogResult> m_result;
    bool m_picking = false;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_scopeBox = nullptr;
    QComboBox *m_scope = nullptr;
    QComboBox *m_student = nullptr;
    QLineEdit *m_title = nullptr;
    QPushButton *m_date = nullptr;
    QComboBox *m_start = nullptr;
    QComboBox *m_duration = nullptr;
    QWidget *m_repeatBox = nullptr;
    QComboBox *m_repeat = nullptr;
    QWidget *m_repeatEndRow = nullptr;
    QComboBox *m_repeatEnd = nullptr;
    QWidget *m_weeksBox = nullptr;
    QComboBox *m_weeks = nullptr;
    QWidget *m_untilBox = nullptr;
    QPushButton *m_until = nullptr;
    QWidget *m_endFiller = nullptr;
    QComboBox *m_status = nullptr;
    QPlainTextEdit *m_note = nullptr;
};
