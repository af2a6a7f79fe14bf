#pragma once

#include "base/clock.h"
#include "models/coach_appointment.h"
#include "models/coach_module.h"
#include "models/coach_resource.h"
#include "models/coach_student.h"
#include "models/preference_records.h"
#include "store/coach_data_store.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;
class SaveQueue;

// The sidebar's student list: every student in Turkish order, each with its attention count and
// whether the search text shows it. Made once per change of the students, the search text or the
// minute, never at a redraw that changed none of them.
struct StudentListEntries {
    QList<CoachStudent> students;
    QList<int> attentionCounts;
    QList<bool> shown;
};

// The signed-in coach's workspace state: the in-memory lists of students, appointments, resources,
// resource progress and preference workspaces, the selection, the load, and the one save queue
// every change is written through. Every change is applied to the lists first (the edited state
// stays on screen whatever the cloud says) and then queued as a write of the whole collection.
// `changed` asks the panel to redraw; the panel coalesces redraws, so several changes in one step
// draw once.
class CoachPanelPageState : public QObject {
    Q_OBJECT

public:
    static const QString kLoadErrorText;
    static const QString kSaveErrorText;
    static const QString kStorageNote;
    static const QString kSavedAgainText;
    static constexpr int kRefreshIntervalMs = 60'000;
    // A write outstanding this long is shown as being saved: a quick write shows nothing, a slow
    // or frozen backend shows at once that the change is still on its way.
    static constexpr int kSavingNoticeDelayMs = 1500;

    // What the top bar says of the writes.
    enum class SaveMark {
        none,
        // A write has been outstanding for kSavingNoticeDelayMs, or runs because the coach asked.
        saving,
        // Changes are not in the cloud: a write failed its last try, or a try of the running one
        // failed.
        unsaved,
    };

    // `host` parents the dialogs and the snack bar; the state lives as long as the panel.
    CoachPanelPageState(std::shared_ptr<CoachDataStore> store, QWidget *host, const Clock &clock = Clock::system());
    ~CoachPanelPageState() override;

    // Starts the load and the 60-second redraw.
    void start();
    // What the redraw timer does every minute: redraw (attention counts follow the time) and write
    // the unsaved collections again. Changes no data.
    void tick();
    const QTimer &refreshTimer() const { return m_refreshTimer; }

    // --- Fields (read only; every change goes through an operation) ---
    const QList<CoachStudent> &students() const { return m_students; }
    const QList<CoachAppointment> &appointments() const { return m_appointments; }
    const QList<CoachResource> &resources() const { return m_resources; }
    const QList<StudentResourceProgress> &resourceProgress() const { return m_resourceProgress; }
    const PreferenceWorkspaceMap &preferenceWorkspaces() const { return m_preferenceWorkspaces; }
    const std::optional<QString> &selectedStudentId() const { return m_selectedStudentId; }
    CoachModule activeModule() const { return m_activeModule; }
    bool calendarOpen() const { return m_calendarOpen; }
    bool libraryOpen() const { return m_libraryOpen; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    const QString &searchText() const { return m_searchText; }
    bool examYearPromptShown() const { return m_examYearPromptShown; }
    // Waiting for the queue before the workspace ends.
    bool finishing() const { return m_finishing; }
    SaveQueue &saveQueue() const { return *m_queue; }
    const Clock &clock() const { return m_clock; }

    // The students that match the search text, in Turkish order.
    QList<CoachStudent> filteredStudents() const;
    const StudentListEntries &studentList() const;
    // Grows with every change of a collection and with every minute of the redraw timer, so that a
    // view refreshes what it shows only when this moved.
    quint64 dataRevision() const { return m_dataRevision; }
    // The first student whose id is the selected id; none when none matches.
    std::optional<CoachStudent> selectedStudent() const;
    // The stored workspace of the student, or a new empty one (not stored until it changes).
    PreferenceWorkspace workspaceFor(const QString &studentId) const;
    int attentionCount(const CoachStudent &student) const;

    // --- Operations ---
    // Loads the five collections one after another; a failure shows the load error view.
    QCoro::Task<> load();
    // Writes the whole student list; true once the cloud holds it.
    QCoro::Task<bool> save(QList<CoachStudent> students);
    // Replaces every student with the same id (the list unchanged when none) and saves, not waiting.
    void updateStudent(const CoachStudent &student);
    void openModule(CoachModule module);
    QCoro::Task<bool> saveAppointments(QList<CoachAppointment> appointments);
    void updateResources(QList<CoachResource> resources);
    void updateResourceProgress(QList<StudentResourceProgress> progress);
    void updatePreferenceWorkspace(const QString &studentId, const PreferenceWorkspace &workspace);
    // Opens the student dialog (a new student when none); a saved student is stored, written and,
    // after the write, selected with the overview.
    QCoro::Task<> openStudentDialog(std::optional<CoachStudent> student);
    // Asks, then writes the students, the appointments, the progress records and the workspaces
    // without the student, in that order.
    QCoro::Task<> deleteStudent(CoachStudent student);
    // A student without exam year gets the student dialog instead of the selection.
    void selectStudent(const CoachStudent &student);
    void openCalendar();
    void openLibrary();
    void setSearchText(const QString &text);

    // Before the workspace ends (sign-out, closing the window, an installer): waits for the queue,
    // showing that it saves, and asks before writes that still fail are discarded. True when the
    // workspace may end; the queue is then closed. False when the coach chose to stay.
    QCoro::Task<bool> finishSaving();

    SaveMark saveMark() const;
    // The coach clicked the unsaved mark: writes the unsaved collections again, shows them as
    // being saved, and says in a snack bar whether they reached the cloud.
    QCoro::Task<> retrySaving();

signals:
    void changed();
    // The queue started or stopped, a try failed, or the save mark changed.
    void savingChanged();

private:
    void setStudents(const QList<CoachStudent> &students);
    void dataChanged();
    void scheduleMissingExamYearPrompt(const QList<CoachStudent> &loaded);
    void setPreferenceWorkspaces(const PreferenceWorkspaceMap &workspaces);
    void queueProgress(const QList<StudentResourceProgress> &progress);
    void queueWorkspaces(const PreferenceWorkspaceMap &workspaces);
    void select(const QString &studentId);

    std::shared_ptr<CoachDataStore> m_store;
    QPointer<QWidget> m_host;
    const Clock &m_clock;
    SaveQueue *m_queue = nullptr;
    QTimer m_refreshTimer;
    QTimer m_savingNoticeTimer;
    bool m_savingNoticeDue = false;
    bool m_retryAsked = false;

    QString m_searchText;
    QList<CoachStudent> m_students;
    QList<CoachAppointment> m_appointments;
    QList<CoachResource> m_resources;
    QList<StudentResourceProgress> m_resourceProgress;
    PreferenceWorkspaceMap m_preferenceWorkspaces;
    std::optional<QString> m_selectedStudentId;
    CoachModule m_activeModule = CoachModule::overview;
    bool m_calendarOpen = false;
    bool m_libraryOpen = false;
    bool m_loading = true;
    std::optional<QString> m_loadError;
    bool m_examYearPromptShown = false;
    bool m_finishing = false;
    quint64 m_dataRevision = 0;

    // The derived figures of the student list, made when first asked for after a change.
    mutable std::optional<QList<qsizetype>> m_order;
    mutable std::optional<QList<int>> m_attention;
    mutable std::optional<StudentListEntries> m_list;
};
