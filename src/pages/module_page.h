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

// How the coach panel hosts its pages. Every module page, the appointment calendar and the resource
// library follow the same contract, so the panel treats them alike:
//
// 1. A page is a QWidget constructed with its inputs and its callbacks, the ones its module needs,
//    in the order the panel lists them (e.g. `NetsPage(student, onStudentChanged, onOpenModule,
//    parent)`). It keeps what it needs of them; it never reaches the store, the network or a global.
// 2. The panel keeps one page per content key: the student's id, "-" and "CoachModule.<name>"
//    (moduleContentKey). When the key changes the old page is deleted (later, never while its own
//    handler runs) and a new one is made, so its own state starts afresh.
// 3. When only the data changes (a change the page itself reported, another page's change, the
//    60-second redraw), the panel calls the page's refresh setter (`setStudent`, `setInputs` ...)
//    with the new inputs. The page shows them in place: it keeps focus, the text cursor, open rows,
//    choices and scroll position, and must not call a callback from inside the setter.
// 4. A change leaves the page as one whole new value through its callback: the whole changed
//    student (same id), the whole new list of progress records / appointments / resources, the
//    whole workspace. The page never edits what it was given. The panel applies it and queues the
//    cloud write; the page shows its own confirmation at once, except the calendar, whose
//    `onSaveAppointments` completes after the write has ended and tells whether it reached the
//    cloud (true) or not (false, the panel has already shown the failure).
// 5. Callbacks may be called at any time while the page lives; the panel redraws after the
//    callback has returned, so the page is never deleted from inside its own callback.
// 6. Every control a test drives has an objectName; text from outside is shown as plain text.
//
// A page joins the panel through its factory in module_pages.cpp: a `create` that calls the
// page's constructor and a `refresh` that calls its setter.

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

// What a module page hands back. Each expects a whole new value.
struct ModulePageCallbacks {
    std::function<void(const CoachStudent &)> onStudentChanged;
    // Only overview, smart analysis, weekly programme, nets and net analysis open modules.
    std::function<void(CoachModule)> onOpenModule;
    std::function<void(const QList<StudentResourceProgress> &)> onProgressChanged;
    // Bound to the shown student's id.
    std::function<void(const PreferenceWorkspace &)> onWorkspaceChanged;
};

// The appointment calendar: the whole stored student list and every appointment.
struct CalendarPageInputs {
    QList<CoachStudent> students;
    QList<CoachAppointment> appointments;
};
struct CalendarPageCallbacks {
    // The complete new, sorted list; true once the cloud holds it.
    std::function<QCoro::Task<bool>(QList<CoachAppointment>)> onSaveAppointments;
};

// The resource library: all resources, built-in ones first.
struct LibraryPageInputs {
    QList<CoachResource> resources;
};
struct LibraryPageCallbacks {
    std::function<void(const QList<CoachResource> &)> onResourcesChanged;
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
