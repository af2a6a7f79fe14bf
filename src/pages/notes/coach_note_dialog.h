#pragma once

#include "base/clock.h"
#include "models/coach_note.h"

#include <QAbstractButton>
#include <QDate>
#include <QDialog>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// An on/off switch drawn as a track with a knob; checkable like a check box.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Writes a new coach note or changes one: title, description, category, priority and an optional
// reminder with its repeat. Changes no list itself: the result is the whole finished note, or none
// when the coach cancels.
class CoachNoteDialog : public QDialog {
    Q_OBJECT

public:
    explicit CoachNoteDialog(std::optional<CoachNote> note, QWidget *parent = nullptr,
                             const Clock &clock = Clock::system());

    // Opens the dialog without blocking and waits for it: the saved note, or none.
    static QCoro::Task<std::optional<CoachNote>> ask(QWidget *parent, std::optional<CoachNote> note,
                                                     const Clock &clock = Clock::system());

    const std::optional<CoachNote> &result() const { return m_result; }

    // What the reminder controls hold: their day, time of day and repeat survive switching the
    // reminder off and on again.
    QDate reminderDate() const { return m_date; }
    QTime reminderTime() const { return m_time; }
    bool hasReminder() const;

    // Validates the title and, when it is not blank, closes with the built note.
    void save();
    QCoro::Task<> pickDate();
    QCoro::Task<> pickTime();

private:
    void refreshReminder();

    std::optional<CoachNote> m_note;
    const Clock &m_clock;
    std::optional<CoachNote> m_result;
    QDate m_date;
    QTime m_time;
    bool m_picking = false;
    bool m_fitted = false;
    QWidget *m_content = nullptr;

    QLineEdit *m_title = nullptr;
    QLabel *m_titleError = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QComboBox *m_category = nullptr;
    QPushButton *m_normal = nullptr;
    QPushButton *m_important = nullptr;
    ToggleSwitch *m_reminder = nullptr;
    QWidget *m_reminderRow = nullptr;
    QPushButton *m_dateButton = nullptr;
    QPushButton *m_timeButton = nullptr;
    QComboBox *m_repeat = nullptr;
};
