#pragma once

#include "models/coach_student.h"

#include <QString>
#include <QWidget>

#include <functional>

// The eleven modules of the coach panel, in rail order.
enum class CoachModule {
    overview,
    smartAnalysis,
    weeklyProgram,
    nets,
    netAnalysis,
    topics,
    examAnalysis,
    manualProgram,
    resources,
    preferenceCounseling,
    coachNotes,
};

// Callbacks the panel hands its module pages. A page hands up a whole new value (the whole changed
// student with its id unchanged, or a whole new list), never edits what it was given, and confirms
// its change at once without waiting for the cloud.
using StudentChangedCallback = std::function<void(const CoachStudent &)>;
using OpenModuleCallback = std::function<void(CoachModule)>;

// The contract of every module page.
//
// - The panel builds one page per content key (the student's id, "-" and "CoachModule.<name>") with
//   its inputs and callbacks, and deletes it when the key changes: a new student or module starts
//   the page's own state afresh.
// - While the key stays, the panel never rebuilds the page: when the data changes it calls
//   setStudent (and the page's other setters, such as setResources), and the page refreshes what it
//   shows in place, keeping typed values, focus, the cursor, open rows and the scroll position.
// - A page never reaches the store, the network or a global.
class ModulePage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The selected student changed (same id): refresh in place.
    virtual void setStudent(const CoachStudent &student) = 0;
};
