#pragma once

#include "base/clock.h"
#include "models/coach_resource.h"
#include "resources/resource_progress_form.h"

#include <QDialog>

#include <qcoro/qcorotask.h>

#include <optional>

class ResourceDateFields;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Updates one assignment: the completed units, the status, this week's range, the two dates and
// the note. "Güncelle" checks the numbers, applies the automatic status and closes with the
// changed record; the record is saved by the page. Errors show under their fields only after
// "Güncelle".
class ResourceProgressDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 650;

    ResourceProgressDialog(const StudentResourceProgress &record, const CoachResource &resource,
                           QWidget *parent = nullptr, const Clock &clock = Clock::system());

    // Opens the dialog without blocking and waits for it: the changed record, or none.
    static QCoro::Task<std::optional<StudentResourceProgress>> ask(QWidget *parent,
                                                                   StudentResourceProgress record,
                                                                   CoachResource resource,
                                                                   const Clock &clock = Clock::system());

    const std::optional<StudentResourceProgress> &result() const { return m_result; }
    // The fields as they are now.
    ResourceProgressForm form() const;

    void submit();
    ResourceDateFields *dates() const { return m_dates; }

private:
    QLineEdit *numberField(const QString &objectName, const QString &text, QWidget *parent);
    void showErrors(const ResourceProgressErrors &errors);

    StudentResourceProgress m_record;
    CoachResource m_resource;
    const Clock &m_clock;
    std::optional<StudentResourceProgress> m_result;

    QWidget *m_content = nullptr;
    QLineEdit *m_completed = nullptr;
    QLabel *m_completedError = nullptr;
    QComboBox *m_status = nullptr;
    QLineEdit *m_weeklyStart = nullptr;
    QLabel *m_weeklyStartError = nullptr;
    QLineEdit *m_weeklyEnd = nullptr;
    QLabel *m_weeklyEndError = nullptr;
    ResourceDateFields *m_dates = nullptr;
    QPlainTextEdit *m_note = nullptr;
};
