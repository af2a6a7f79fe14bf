#pragma once

#include "base/clock.h"
#include "models/coach_student.h"
#include "pages/module_page.h"
#include "widgets/staged_build.h"

#include <QList>

#include <memory>

class QLineEdit;

// Helpers of the module page tests: a clock that moves on by a microsecond at every reading (so
// ids made one after another differ), students of the usual exams, and a stand-in for the panel
// that records what a page hands up and hands the changed student back, as the panel does.
namespace page_testing {

class SteppingClock final : public Clock {
public:
    explicit SteppingClock(DateTime start) : m_now(start) {}
    DateTime now() const override
    {
        const DateTime current = m_now;
        m_now = m_now.addMicros(1);
        return current;
    }

private:
    mutable DateTime m_now;
};

// Replaces the field's text the way a coach does: focus, select all, then one key press per
// character (any character, also "ç"); an empty text is typed as one Backspace.
void typeInto(QLineEdit *field, const QString &text);

QLineEdit *lineEditIn(QWidget *root, const QString &name);
void clickButtonIn(QWidget *root, const QString &name);

// A student of the exam (and field), id "s1", exam year 2027.
CoachStudent student(const QString &examType, const std::optional<QString> &field = std::nullopt);

// Records the page's callbacks; `onStudentChanged` hands the student back to the page.
template <class Page> struct PanelStandIn {
    QList<CoachStudent> handed;
    QList<CoachModule> opened;
    std::unique_ptr<Page> page;

    PanelStandIn(const CoachStudent &student, const Clock &clock)
    {
        page = std::make_unique<Page>(
            student,
            [this](const CoachStudent &changed) {
                handed.append(changed);
                page->setStudent(changed);
            },
            [this](CoachModule module) { opened.append(module); }, nullptr, clock);
        page->resize(1366, 768);
        page->show();
        // The page as the coach sees it once its last part is made.
        StagedBuild::finishAll(page.get());
    }

    // The page's text field of that object name; a missing one ends the test.
    QLineEdit *field(const QString &name) const { return lineEditIn(page.get(), name); }
    // Clicks the page's button of that object name; a missing one ends the test.
    void click(const QString &name) const { clickButtonIn(page.get(), name); }
};

} // namespace page_testing
