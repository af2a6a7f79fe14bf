#pragma once

#include "base/clock.h"
#include "models/coach_resource.h"
#include "resources/resource_library.h"

#include <QDialog>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Writes a new personal resource or changes one: name, publisher, edition year, exam, lesson,
// type, tracking unit and total. "Kaydet" checks the fields (errors under them, only after it is
// pressed) and refuses a duplicate of the library, keeping the coach's input and showing why;
// otherwise it closes with the finished resource. Changes no list itself.
class ResourceEditorDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 660;

    // `library` is the list a duplicate is looked for in (built-in resources included).
    ResourceEditorDialog(std::optional<CoachResource> resource, QList<CoachResource> library,
                         QWidget *parent = nullptr, const Clock &clock = Clock::system());

    // Opens the dialog without blocking and waits for it: the saved resource, or none.
    static QCoro::Task<std::optional<CoachResource>> ask(QWidget *parent,
                                                         std::optional<CoachResource> resource,
                                                         QList<CoachResource> library,
                                                         const Clock &clock = Clock::system());

    const std::optional<CoachResource> &result() const { return m_result; }
    // The fields as they are now.
    ResourceEditorInput input() const;
    void submit();

private:
    QComboBox *choice(const QString &objectName, QWidget *parent);

    std::optional<CoachResource> m_resource;
    QList<CoachResource> m_library;
    const Clock &m_clock;
    std::optional<CoachResource> m_result;

    QWidget *m_content = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_publisher = nullptr;
    QLineEdit *m_edition = nullptr;
    QComboBox *m_exam = nullptr;
    QLineEdit *m_lesson = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_total = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_publisherError = nullptr;
    QLabel *m_editionError = nullptr;
    QLabel *m_lessonError = nullptr;
    QLabel *m_totalError = nullptr;
    QLabel *m_duplicate = nullptr;
};
