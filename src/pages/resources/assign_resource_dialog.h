#pragma once

#include "base/clock.h"
#include "models/coach_resource.h"
#include "models/coach_student.h"

#include <QDialog>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class ResourceDateFields;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Assigns one of the offered resources to the student: a search, the list of resources to choose
// from (those of the student's exam first), and the optional target and next check dates. Saves
// nothing: the result is the new progress record, or none when the coach cancels.
class AssignResourceDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 720;
    static constexpr int kListHeight = 270;

    AssignResourceDialog(const CoachStudent &student, const QList<CoachResource> &offered,
                         QWidget *parent = nullptr, const Clock &clock = Clock::system());

    // Opens the dialog without blocking and waits for it: the new record, or none.
    static QCoro::Task<std::optional<StudentResourceProgress>> ask(QWidget *parent, CoachStudent student,
                                                                   QList<CoachResource> offered,
                                                                   const Clock &clock = Clock::system());

    const std::optional<StudentResourceProgress> &result() const { return m_result; }
    // The resources the list shows, in its order.
    const QList<CoachResource> &visible() const { return m_visible; }
    const std::optional<QString> &selectedId() const { return m_selectedId; }

    void setQuery(const QString &query);
    void select(const QString &resourceId);
    // Closes with the new record; nothing happens while no resource is selected.
    void submit();
    ResourceDateFields *dates() const { return m_dates; }

private:
    void rebuildList();

    CoachStudent m_student;
    QList<CoachResource> m_offered;
    const Clock &m_clock;
    QString m_query;
    QList<CoachResource> m_visible;
    std::optional<QString> m_selectedId;
    std::optional<StudentResourceProgress> m_result;

    QLineEdit *m_search = nullptr;
    QWidget *m_lines = nullptr;
    QVBoxLayout *m_linesLayout = nullptr;
    QButtonGroup *m_group = nullptr;
    ResourceDateFields *m_dates = nullptr;
    QPushButton *m_assign = nullptr;
};
