#pragma once

#include "models/coach_appointment.h"
#include "models/coach_module.h"
#include "models/coach_resource.h"
#include "models/coach_student.h"
#include "models/preference_records.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>

// Callbacks the panel hands its pages. A page hands up a whole new value (the whole changed
// student with its id unchanged, or a whole new list), never edits what it was given, and confirms
// its change at once without waiting for the cloud.
using StudentChangedCallback = std::function<void(const CoachStudent &)>;
// Only overview, smart analysis, weekly programme, nets and net analysis open modules.
using OpenModuleCallback = std::function<void(CoachModule)>;
// The complete list of all students' progress records.
using ProgressChangedCallback = std::function<void(const QList<StudentResourceProgress> &)>;
// The shown student's whole workspace (the panel binds the student's id).
using WorkspaceChangedCallback = std::function<void(const PreferenceWorkspace &)>;
// The whole resource list, built-in ones first.
using ResourcesChangedCallback = std::function<void(const QList<CoachResource> &)>;
// The complete new, sorted appointment list. Completes after the cloud write has ended: true when
// the cloud holds the list, false when it failed (the panel has shown the failure already), so
// the calendar never confirms a change that was not saved.
using SaveAppointmentsCallback = std::function<QCoro::Task<bool>(QList<CoachAppointment>)>;

// The contract of every page of the coach panel (the module pages, the calendar, the library).
//
// - A page is a QWidget constructed with its inputs and its callbacks, the ones its module needs,
//   in the order the panel lists them (e.g. `NetsPage(student, onStudentChanged, onOpenModule,
//   parent)`). It never reaches the store, the network or a global.
// - The panel builds one page per content key (the student's id, "-" and "CoachModule.<name>",
//   moduleContentKey) and deletes it when the key changes: a new student or module starts the
//   page's own state afresh. The old page is deleted later, never while its own handler runs.
// - While the key stays, the panel never rebuilds the page: when the data changes (the page's own
//   change, another page's, the 60-second redraw) it calls setStudent (and the page's other
//   setters, such as setResources), and the page refreshes what it shows in place, keeping typed
//   values, focus, the cursor, open rows and the scroll position. A setter never calls a callback.
// - Before another module, student, the calendar or the library replaces the page, the panel asks
//   mayLeave(); a page with unsaved work asks the coach, and staying keeps the page as it is.
// - The panel redraws after a callback has returned, so a page is never deleted from inside its
//   own callback; callbacks stay safe to call for the page's whole life.
// - Every control a test drives has an objectName; text from outside is shown as plain text.
//
// A page joins the panel through its factory in module_pages.cpp (modulePageFactory): usually
// `studentPageFactory<NetsPage>(...)`, which refreshes through setStudent.
class ModulePage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The selected student changed (same id): refresh in place.
    virtual void setStudent(const CoachStudent &student) = 0;

    // Asked before the panel replaces the page (another module or student, the calendar, the
    // library). A page holding work the coach has not saved asks the coach; false keeps the page
    // and its work. Most pages hold nothing unsaved and answer true at once.
    virtual QCoro::Task<bool> mayLeave() { co_return true; }
};

// What the panel hands a module page. Pages read only what their module needs.
struct ModulePageInputs {
    CoachStudent student;
    // All resources, built-in ones first (the student resources page).
    QList<CoachResource> resources;
    // The progress records of all students (the student resources page).
    QList<StudentResourceProgress> resourceProgress;
    // The student's workspace, or an empty one made for the student (the preference page).
    PreferenceWorkspace workspace;
};

struct ModulePageCallbacks {
    StudentChangedCallback onStudentChanged;
    OpenModuleCallback onOpenModule;
    ProgressChangedCallback onProgressChanged;
    WorkspaceChangedCallback onWorkspaceChanged;
};

// The appointment calendar: the whole stored student list and every appointment.
struct CalendarPageInputs {
    QList<CoachStudent> students;
    QList<CoachAppointment> appointments;
};
struct CalendarPageCallbacks {
    SaveAppointmentsCallback onSaveAppointments;
};

// The resource library: all resources, built-in ones first.
struct LibraryPageInputs {
    QList<CoachResource> resources;
};
struct LibraryPageCallbacks {
    ResourcesChangedCallback onResourcesChanged;
};

// Builds a page and refreshes an existing one in place.
template <class Inputs, class Callbacks> struct PageFactory {
    std::function<QWidget *(const Inputs &, const Callbacks &, QWidget *parent)> create;
    std::function<void(QWidget *page, const Inputs &)> refresh;
};

using ModulePageFactory = PageFactory<ModulePageInputs, ModulePageCallbacks>;
using CalendarPageFactory = PageFactory<CalendarPageInputs, CalendarPageCallbacks>;
using LibraryPageFactory = PageFactory<LibraryPageInputs, LibraryPageCallbacks>;

// A factory for one page class: `create` returns a new Page, `refresh` gets the Page back.
template <class Page, class Inputs, class Callbacks, class Create, class Refresh>
PageFactory<Inputs, Callbacks> makePageFactory(Create create, Refresh refresh)
{
    PageFactory<Inputs, Callbacks> factory;
    factory.create = [create = std::move(create)](const Inputs &inputs, const Callbacks &callbacks,
                                                  QWidget *parent) -> QWidget * {
        Page *page = create(inputs, callbacks, parent);
        return page;
    };
    factory.refresh = [refresh = std::move(refresh)](QWidget *page, const Inputs &inputs) {
        if (auto *typed = qobject_cast<Page *>(page))
            refresh(*typed, inputs);
    };
    return factory;
}

// The usual module page: built by `create`, refreshed through ModulePage::setStudent.
template <class Page, class Create> ModulePageFactory studentPageFactory(Create create)
{
    return makePageFactory<Page, ModulePageInputs, ModulePageCallbacks>(
        std::move(create), [](Page &page, const ModulePageInputs &inputs) { page.setStudent(inputs.student); });
}
