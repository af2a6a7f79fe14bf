/*
 * Turns coach actions into changes of the in-memory lists and into writes under one queue key per
 * collection. An edit replaces the list, moves the data revision and emits `changed` before its
 * write is handed over, so the screen does not wait for the store. The write captures a copy of
 * the collection and a shared pointer to the store, never this object. Operations that wait for a
 * dialog or a write hold a QPointer to the object and return when it is gone after the wait. The
 * student list is derived lazily from cached order, counts and rows, and whoever changes an input
 * must reset the caches that depend on it.
 */
#include "pages/panel/coach_panel_state.h"

#include "pages/panel/student_dialog.h"
#include "notes/coach_note_service.h"
#include "store/save_queue.h"
#include "panel/student_list_service.h"
#include "widgets/choice_dialog.h"
#include "widgets/snack_bar.h"

#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

const QString CoachPanelPageState::kLoadErrorText = u"Bulut verileri yüklenemedi."_s;
const QString CoachPanelPageState::kSaveErrorText = u"Değişiklik buluta kaydedilemedi. Tekrar deneyin."_s;
const QString CoachPanelPageState::kSavedAgainText = u"Değişiklikler buluta kaydedildi."_s;
const QString CoachPanelPageState::kStorageNote = u"Veriler güvenli bulutta tutulur"_s;

namespace {

// The collections of the queue; one queued write per collection at most.
const QString kStudents = u"students"_s;
const QString kAppointments = u"appointments"_s;
const QString kResources = u"resources"_s;
const QString kResourceProgress = u"resourceProgress"_s;
const QString kPreferenceWorkspaces = u"preferenceWorkspaces"_s;

} // namespace

// The resources start as the built-in ones and stay so until a load succeeds, so the library has
// content during the load and after a failed one.
CoachPanelPageState::CoachPanelPageState(std::shared_ptr<CoachDataStore> store, QWidget *host, const Clock &clock)
    : QObject(host), m_store(std::move(store)), m_host(host), m_clock(clock), m_queue(new SaveQueue(this)),
      m_resources(builtInResources())
{
    m_refreshTimer.setInterval(kRefreshIntervalMs);
    // The redraw recomputes everything that depends on the time (attention counts) and gives
    // writes that failed another chance.
    connect(&m_refreshTimer, &QTimer::timeout, this, &CoachPanelPageState::tick);
    // A failure reported as background shows no snack bar. The host is checked because the widget
    // may already be gone when a write ends.
    connect(m_queue, &SaveQueue::writeFailed, this, [this](const QString &, bool background) {
        if (!background && m_host)
            SnackBar::showMessage(m_host, kSaveErrorText, SnackBar::kDefaultDurationMs);
    });
    m_savingNoticeTimer.setSingleShot(true);
    m_savingNoticeTimer.setInterval(kSavingNoticeDelayMs);
    // Runs only when the queue stayed busy for the whole delay. A write done after 400 ms stops
    // the timer first and never shows as saving; one that takes 4 seconds shows from 1.5 seconds
    // on.
    connect(&m_savingNoticeTimer, &QTimer::timeout, this, [this] {
        m_savingNoticeDue = true;
        emit savingChanged();
    });
    // Each busy period counts its own delay: the flag is cleared at both edges, so a slow write
    // does not make the next quick one show at once.
    connect(m_queue, &SaveQueue::busyChanged, this, [this](bool busy) {
        m_savingNoticeDue = false;
        if (busy)
            m_savingNoticeTimer.start();
        else
            m_savingNoticeTimer.stop();
        emit savingChanged();
    });
    connect(m_queue, &SaveQueue::unsavedChanged, this, &CoachPanelPageState::savingChanged);
    connect(m_queue, &SaveQueue::retryingChanged, this, &CoachPanelPageState::savingChanged);
}

CoachPanelPageState::~CoachPanelPageState()
{
    // The queue is a child object, so it still exists here; QObject deletes it after the members
    // of this class are gone.
    m_refreshTimer.stop();
    m_queue->close();
}

void CoachPanelPageState::start()
{
    m_refreshTimer.start();
    // The coroutine runs at once up to its first wait, so `changed` is already emitted before
    // start() returns. Dropping the task does not cancel it.
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

void CoachPanelPageState::tick()
{
    m_queue->retryUnsaved();
    // The attention counts follow the time.
    m_attention.reset();
    // The rows hold copies of the counts, so they must go together with them. The order stays, as
    // the time does not affect it.
    m_list.reset();
    ++m_dataRevision;
    emit changed();
}

// Resets all three caches because the order and the counts refer to positions in the old list;
// after a shorter list comes in, a kept index could point past its end. It does not emit
// `changed`, so callers can finish their other changes first.
void CoachPanelPageState::setStudents(const QList<CoachStudent> &students)
{
    m_students = students;
    m_order.reset();
    m_attention.reset();
    m_list.reset();
    dataChanged();
}

void CoachPanelPageState::dataChanged()
{
    ++m_dataRevision;
}

QList<CoachStudent> CoachPanelPageState::filteredStudents() const
{
    const StudentListEntries &list = studentList();
    QList<CoachStudent> out;
    for (qsizetype i = 0; i < list.students.size(); ++i)
        if (list.shown[i])
            out.append(list.students[i]);
    return out;
}

// Builds in layers: a new search text drops just the rows and reuses order and counts, a new
// minute also drops the counts, and new students drop everything. The returned reference holds
// only until the next reset, so copy what must outlive a change.
const StudentListEntries &CoachPanelPageState::studentList() const
{
    if (m_list)
        return *m_list;
    if (!m_order)
        m_order = StudentListService::turkishOrder(m_students);
    // Counts are stored by position in m_students, not by row.
    if (!m_attention) {
        QList<int> counts;
        counts.reserve(m_students.size());
        for (const CoachStudent &student : m_students)
            counts.append(CoachNoteService::attentionCount(student.coachNotes, m_clock));
        m_attention = std::move(counts);
    }
    const QString query = StudentListService::searchQuery(m_searchText);
    StudentListEntries list;
    list.students.reserve(m_order->size());
    // One index picks both the student and the count. With the order 2, 0, 1 the first row takes
    // student 2 and count 2. Students that do not match are kept with `shown` false, so the three
    // lists stay equally long.
    for (const qsizetype index : std::as_const(*m_order)) {
        list.students.append(m_students[index]);
        list.attentionCounts.append((*m_attention)[index]);
        list.shown.append(StudentListService::matchesQuery(m_students[index], query));
    }
    m_list = std::move(list);
    return *m_list;
}

std::optional<CoachStudent> CoachPanelPageState::selectedStudent() const
{
    if (!m_selectedStudentId)
        return std::nullopt;
    for (const CoachStudent &student : m_students)
        if (student.id == *m_selectedStudentId)
            return student;
    return std::nullopt;
}

// The empty workspace is not inserted into the map, so merely looking at a student queues no
// write.
PreferenceWorkspace CoachPanelPageState::workspaceFor(const QString &studentId) const
{
    if (const PreferenceWorkspace *stored = m_preferenceWorkspaces.find(studentId))
        return *stored;
    return PreferenceWorkspace::empty(studentId, m_clock);
}

int CoachPanelPageState::attentionCount(const CoachStudent &student) const
{
    return CoachNoteService::attentionCount(student.coachNotes, m_clock);
}

// The results stay in locals until all five loads have succeeded. When the fifth one throws, the
// first four are discarded too, and the lists never mix old and new data.
QCoro::Task<> CoachPanelPageState::load()
{
    QPointer<CoachPanelPageState> self(this);
    m_loading = true;
    m_loadError.reset();
    emit changed();
    // The local pointer keeps the store alive through the waits even when this object is destroyed
    // meanwhile.
    const std::shared_ptr<CoachDataStore> store = m_store;
    bool failed = false;
    try {
        QList<CoachStudent> students = co_await store->loadStudents();
        QList<CoachAppointment> appointments = co_await store->loadAppointments();
        QList<CoachResource> resources = co_await store->loadResources();
        QList<StudentResourceProgress> progress = co_await store->loadResourceProgress();
        PreferenceWorkspaceMap workspaces = co_await store->loadPreferenceWorkspaces();
        // One check after the last wait is enough, because between the waits only locals are used.
        if (!self)
            co_return;
        setStudents(students);
        m_appointments = appointments;
        m_resources = resources;
        m_resourceProgress = progress;
        setPreferenceWorkspaces(workspaces);
        // This is the first student in stored order, which can differ from the first row of the
        // sorted sidebar.
        m_selectedStudentId = students.isEmpty() ? std::nullopt : std::optional<QString>(students.first().id);
        m_loading = false;
        emit changed();
        scheduleMissingExamYearPrompt(students);
    } catch (...) {
        failed = true;
    }
    if (failed && self) {
        // What failed is not shown; the lists keep what they held.
        m_loading = false;
        m_loadError = kLoadErrorText;
        emit changed();
    }
}

// Asks for the first student without an exam year, even when several lack one. The flag is set
// only when such a student is found, so a load without one leaves the prompt available for a later
// load.
void CoachPanelPageState::scheduleMissingExamYearPrompt(const QList<CoachStudent> &loaded)
{
    if (m_examYearPromptShown)
        return;
    const auto missing = std::find_if(loaded.begin(), loaded.end(),
                                      [](const CoachStudent &student) { return !student.examYear.has_value(); });
    if (missing == loaded.end())
        return;
    m_examYearPromptShown = true;
    // A copy, because the loaded list may be gone when the timer fires. With `this` as its
    // context, the timer call is dropped if the object is destroyed first.
    const CoachStudent student = *missing;
    // After the panel has drawn the loaded lists.
    QTimer::singleShot(0, this, [this, student] {
        QCoro::Task<> prompt = openStudentDialog(student);
        Q_UNUSED(prompt);
    });
}

// Empties the member before filling it, so the argument must not be the member itself; callers
// pass a separate map.
void CoachPanelPageState::setPreferenceWorkspaces(const PreferenceWorkspaceMap &workspaces)
{
    m_preferenceWorkspaces = PreferenceWorkspaceMap();
    for (const auto &[studentId, workspace] : workspaces)
        m_preferenceWorkspaces.insert(studentId, workspace);
}

// Not a coroutine itself: the list is applied and `changed` emitted during the call, whether or
// not the caller awaits the returned task.
QCoro::Task<bool> CoachPanelPageState::save(QList<CoachStudent> students)
{
    setStudents(students);
    emit changed();
    const std::shared_ptr<CoachDataStore> store = m_store;
    return m_queue->enqueue(kStudents, [store, students]() { return store->saveStudents(students); });
}

void CoachPanelPageState::updateStudent(const CoachStudent &student)
{
    QList<CoachStudent> students = m_students;
    for (CoachStudent &stored : students)
        if (stored.id == student.id)
            stored = student;
    QCoro::Task<bool> saving = save(students);
    Q_UNUSED(saving);
}

void CoachPanelPageState::openModule(CoachModule module)
{
    m_activeModule = module;
    emit changed();
}

// The student caches stay valid here, since the attention counts come from the students' notes and
// not from appointments.
QCoro::Task<bool> CoachPanelPageState::saveAppointments(QList<CoachAppointment> appointments)
{
    m_appointments = appointments;
    dataChanged();
    emit changed();
    const std::shared_ptr<CoachDataStore> store = m_store;
    return m_queue->enqueue(kAppointments,
                            [store, appointments]() { return store->saveAppointments(appointments); });
}

void CoachPanelPageState::updateResources(QList<CoachResource> resources)
{
    m_resources = resources;
    dataChanged();
    emit changed();
    const std::shared_ptr<CoachDataStore> store = m_store;
    m_queue->post(kResources, [store, resources]() { return store->saveResources(resources); });
}

void CoachPanelPageState::updateResourceProgress(QList<StudentResourceProgress> progress)
{
    m_resourceProgress = progress;
    dataChanged();
    emit changed();
    queueProgress(progress);
}

// Only queues the write. The caller has already stored the list and announced it, which lets
// deleteStudent() announce several changes with one signal.
void CoachPanelPageState::queueProgress(const QList<StudentResourceProgress> &progress)
{
    const std::shared_ptr<CoachDataStore> store = m_store;
    m_queue->post(kResourceProgress, [store, progress]() { return store->saveResourceProgress(progress); });
}

void CoachPanelPageState::updatePreferenceWorkspace(const QString &studentId, const PreferenceWorkspace &workspace)
{
    // Works on a copy, which then serves both as the new content of the member and as the data to
    // write.
    PreferenceWorkspaceMap workspaces = m_preferenceWorkspaces;
    workspaces.insert(studentId, workspace);
    setPreferenceWorkspaces(workspaces);
    dataChanged();
    emit changed();
    queueWorkspaces(workspaces);
}

void CoachPanelPageState::queueWorkspaces(const PreferenceWorkspaceMap &workspaces)
{
    const std::shared_ptr<CoachDataStore> store = m_store;
    m_queue->post(kPreferenceWorkspaces,
                  [store, workspaces]() { return store->savePreferenceWorkspaces(workspaces); });
}

QCoro::Task<> CoachPanelPageState::openStudentDialog(std::optional<CoachStudent> student)
{
    QPointer<CoachPanelPageState> self(this);
    const std::optional<CoachStudent> result = co_await StudentDialog::ask(m_host.data(), std::move(student));
    if (!self || !result)
        co_return;
    // The list is read after the dialog has closed, so changes made while it was open are kept. A
    // known id is replaced in its place, a new one goes to the front.
    QList<CoachStudent> students = m_students;
    const auto place = std::find_if(students.begin(), students.end(),
                                    [&](const CoachStudent &stored) { return stored.id == result->id; });
    if (place != students.end())
        *place = *result;
    else
        students.prepend(*result);
    co_await save(students);
    if (!self)
        co_return;
    // Selected also when the write failed: the student is in the list and its write is retried.
    m_selectedStudentId = result->id;
    m_activeModule = CoachModule::overview;
    m_calendarOpen = false;
    m_libraryOpen = false;
    emit changed();
}

QCoro::Task<> CoachPanelPageState::deleteStudent(CoachStudent student)
{
    QPointer<CoachPanelPageState> self(this);
    // The count serves only the question's text; the lists to write are built after the answer.
    const auto count = std::count_if(m_appointments.begin(), m_appointments.end(),
                                     [&](const CoachAppointment &appointment) { return appointment.studentId == student.id; });
    const QString title = u"Öğrenciyi sil"_s;
    const QString text = count > 0 ? QString(student.name + u" kaydı ve ilişkili "_s + QString::number(count) +
                                             u" randevu silinsin mi?"_s)
                                   : QString(student.name + u" kaydı silinsin mi?"_s);
    const QList<DialogChoice> choices{{u"Vazgeç"_s}, {u"Sil"_s, true}};
    const std::optional<int> answer = co_await ChoiceDialog::ask(m_host.data(), title, text, choices);
    // Index 1 is the delete button. No answer also differs from 1, so it deletes nothing.
    if (!self || answer != 1)
        co_return;

    QList<CoachStudent> students;
    for (const CoachStudent &stored : std::as_const(m_students))
        if (stored.id != student.id)
            students.append(stored);
    QList<CoachAppointment> appointments;
    for (const CoachAppointment &appointment : std::as_const(m_appointments))
        if (appointment.studentId != student.id)
            appointments.append(appointment);
    QList<StudentResourceProgress> progress;
    for (const StudentResourceProgress &record : std::as_const(m_resourceProgress))
        if (record.studentId != student.id)
            progress.append(record);
    PreferenceWorkspaceMap workspaces = m_preferenceWorkspaces;
    workspaces.remove(student.id);

    // The result of the write is not checked: a failed one does not stop the rest of the deletion.
    co_await save(students);
    if (!self)
        co_return;
    co_await saveAppointments(appointments);
    if (!self)
        co_return;
    // save() has already removed the student from m_students, so this picks the first one left, or
    // none when the list is empty.
    m_selectedStudentId = m_students.isEmpty() ? std::nullopt : std::optional<QString>(m_students.first().id);
    m_activeModule = CoachModule::overview;
    m_resourceProgress = progress;
    setPreferenceWorkspaces(workspaces);
    dataChanged();
    emit changed();
    queueProgress(progress);
    queueWorkspaces(workspaces);
}

// When the dialog is cancelled, the previous selection and view stay as they were.
void CoachPanelPageState::selectStudent(const CoachStudent &student)
{
    if (!student.examYear) {
        QCoro::Task<> dialog = openStudentDialog(student);
        Q_UNUSED(dialog);
        return;
    }
    select(student.id);
}

void CoachPanelPageState::select(const QString &studentId)
{
    m_selectedStudentId = studentId;
    m_activeModule = CoachModule::overview;
    m_calendarOpen = false;
    m_libraryOpen = false;
    emit changed();
}

// Calendar and library exclude each other, so opening one closes the other. The selected student
// is kept.
void CoachPanelPageState::openCalendar()
{
    m_calendarOpen = true;
    m_libraryOpen = false;
    emit changed();
}

void CoachPanelPageState::openLibrary()
{
    m_calendarOpen = false;
    m_libraryOpen = true;
    emit changed();
}

void CoachPanelPageState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    // The data revision does not move, because a search changes no collection.
    m_list.reset();
    emit changed();
}

// The order of the checks decides. A first try running for 2 seconds gives saving; once a try has
// failed, retrying rules that out and gives unsaved, even when the coach asked. A write younger
// than the delay falls through, so an earlier unsaved change keeps its mark.
CoachPanelPageState::SaveMark CoachPanelPageState::saveMark() const
{
    const bool retrying = m_queue->isRetrying();
    if (m_queue->isBusy() && !retrying && (m_savingNoticeDue || m_retryAsked))
        return SaveMark::saving;
    if (retrying || m_queue->hasUnsaved())
        return SaveMark::unsaved;
    return SaveMark::none;
}

QCoro::Task<> CoachPanelPageState::retrySaving()
{
    // A second click while the retry runs changes nothing: the mark already shows it.
    if (m_retryAsked || m_queue->isClosed())
        co_return;
    QPointer<CoachPanelPageState> self(this);
    // Set before the retry starts, so that the mark can show saving without the usual delay.
    m_retryAsked = true;
    m_queue->retryUnsaved();
    emit savingChanged();
    // Waits for the whole queue, so the message below covers all collections, not just the ones
    // that were retried.
    co_await m_queue->whenIdle();
    if (!self)
        co_return;
    m_retryAsked = false;
    emit savingChanged();
    if (m_queue->isClosed() || !m_host)
        co_return;
    SnackBar::showMessage(m_host, m_queue->hasUnsaved() ? kSaveErrorText : kSavedAgainText,
                          SnackBar::kDefaultDurationMs);
}

// Loops until nothing is unsaved or the coach decides. For example, it waits for a running write,
// finds it failed, asks, retries on answer 1 and starts over, asking again if that fails too.
QCoro::Task<bool> CoachPanelPageState::finishSaving()
{
    QPointer<CoachPanelPageState> self(this);
    for (;;) {
        if (m_queue->isBusy()) {
            m_finishing = true;
            emit changed();
            co_await m_queue->whenIdle();
            // With the object gone there is no workspace left to hold open, so the caller may go
            // on.
            if (!self)
                co_return true;
            m_finishing = false;
            emit changed();
        }
        if (!m_queue->hasUnsaved())
            co_return true;
        const QString title = u"Kaydedilmemiş değişiklikler"_s;
        const QString text = u"Bazı değişiklikler buluta kaydedilemedi. Şimdi çıkarsan bu değişiklikler kaybolur."_s;
        const QList<DialogChoice> choices{{u"Vazgeç"_s}, {u"Tekrar dene"_s, false, true}, {u"Kaydetmeden çık"_s, true}};
        const std::optional<int> answer = co_await ChoiceDialog::ask(m_host.data(), title, text, choices);
        if (!self)
            co_return true;
        if (answer == 2)
            co_return true;
        // Index 0 and a dialog without an answer both mean staying; losing changes takes the
        // explicit choice 2.
        if (answer != 1)
            co_return false;
        m_queue->retryUnsaved();
    }
}
