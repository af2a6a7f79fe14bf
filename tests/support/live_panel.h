#pragma once

#include "pages/panel/coach_panel_page.h"
#include "pages/panel/coach_panel_state.h"
#include "store/save_queue.h"

#include "support/local_backend_support.h"
#include "support/recording_store.h"
#include "support/store_test_support.h"

#include <QSize>

#include <memory>

class StudentDialog;
class StudentTile;

// A coach of its own on the local backend with the given data in the cloud, and a coach panel over
// a store of its own that loads it, as the gate builds one after sign-in. Each test gets new
// coaches, so the tests share the backend's tables safely.
struct LivePanel {
    testing_support::SignedInCoach coach = testing_support::signInNewCoach();
    std::shared_ptr<RecordingStore> store;
    std::unique_ptr<CoachPanelPage> page;
    int signOuts = 0;

    explicit LivePanel(const QList<CoachStudent> &students, const QList<CoachAppointment> &appointments = {},
                       const QList<StudentResourceProgress> &progress = {},
                       const PreferenceWorkspaceMap &workspaces = {});

    // A new panel (and store) in place of the one before.
    void open(QSize size = QSize(1366, 768), PanelPageFactories pages = {});

    CoachPanelPageState &state() const { return page->state(); }
    SaveQueue &queue() const { return page->state().saveQueue(); }
    bool loaded() const;
    // The next `requests` table requests of the coach fail (or stall for `delayMs`).
    void fail(int requests, testing_support::FaultMode mode = testing_support::FaultMode::fail, int delayMs = 0) const;
    void heal() const;

    // What the cloud holds now, read by a store of its own.
    QList<CoachStudent> cloudStudents() const;
    QList<CoachAppointment> cloudAppointments() const;
    QList<StudentResourceProgress> cloudProgress() const;
    PreferenceWorkspaceMap cloudWorkspaces() const;
    std::optional<CoachStudent> cloudStudent(const QString &id) const;
    QString cloudNoteOf(const QString &studentId) const;

    // The text of the visible snack bar, empty when none shows.
    QString snackText() const;
    QStringList tileNames() const;
    // The tile of the student of that name once the list is made; none when it has no such tile.
    StudentTile *tile(const QString &name) const;
    StudentDialog *dialog() const;
    template <class T> T *find(const QString &name) const { return page->findChild<T *>(name); }
};
