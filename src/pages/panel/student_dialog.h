#pragma once

#include "base/clock.h"
#include "models/coach_student.h"

#include <QDialog>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Adds a new student or edits an existing student's profile: name, exam year, exam type and field,
// target net, grade and note. Shows the curriculum the exam type and year lead to, insists on an
// exam year and asks before an existing student's curriculum changes. Writes nothing itself: the
// result is the whole changed student.
class StudentDialog : public QDialog {
    Q_OBJECT

public:
    explicit StudentDialog(std::optional<CoachStudent> student, QWidget *parent = nullptr,
                           const Clock &clock = Clock::system());

    // Opens the dialog and waits for it: the saved student, or none when the coach cancelled.
    static QCoro::Task<std::optional<CoachStudent>> ask(QWidget *parent, std::optional<CoachStudent> student);

    // The student the dialog closed with; none until saved.
    const std::optional<CoachStudent> &result() const { return m_result; }

    // The target net as the field shows it: empty for 0, otherwise the stored value with a decimal
    // comma ("12,5"), so saving again keeps it as it was.
    static QString targetText(double targetNet);
    // The field's text as a number: "," read as ".", surrounding spaces allowed; anything else is 0.
    static double readDouble(const QString &text);

private:
    QCoro::Task<> save();
    void growToContent();
    void examTypeChosen();
    void refreshYears();
    void refreshCurriculumNote();
    QString chosenExamType() const;
    std::optional<int> chosenExamYear() const;

    std::optional<CoachStudent> m_student;
    const Clock &m_clock;
    std::optional<CoachStudent> m_result;
    std::optional<QString> m_chosenField;
    bool m_saving = false;

    QLineEdit *m_name = nullptr;
    QComboBox *m_year = nullptr;
    QLabel *m_yearError = nullptr;
    QLabel *m_curriculumNote = nullptr;
    QComboBox *m_examType = nullptr;
    QComboBox *m_field = nullptr;
    QLineEdit *m_target = nullptr;
    QLineEdit *m_grade = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPushButton *m_saveButton = nullptr;
};
