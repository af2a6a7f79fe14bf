#include "pages/panel/coach_panel_page.h"

#include "pages/panel/coach_panel_sidebar.h"
#include "pages/panel/coach_panel_state.h"
#include "pages/panel/coach_panel_style.h"
#include "pages/panel/coach_panel_views.h"
#include "pages/panel/module_content.h"
#include "pages/panel/module_rail.h"
#include "store/save_queue.h"
#include "widgets/background_turns.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shows `view` in the stack; a view that was not shown yet has much of the window drawn anew, and
// no background turn shares that drawing's pass.
void showIn(QStackedWidget *stack, QWidget *view)
{
    if (stack->currentWidget() == view)
        return;
    background_turns::yieldToRedraw();
    stack->setCurrentWidget(view);
}

const QString kCalendarKey = u"calendar"_s;
const QString kLibraryKey = u"library"_s;
// Between the steps of the frame's first showing: a timer's turn, so the window draws in between.
constexpr int kFirstShowingStepMs = 1;

// The calendar waits for its write; the state may be gone by the time it is called.
QCoro::Task<bool> saveAppointmentsThrough(QPointer<CoachPanelPageState> state, QList<CoachAppointment> appointments)
{
    if (!state)
        co_return false;
    co_return co_await state->saveAppointments(std::move(appointments));
}

} // namespace

CoachPanelPage::CoachPanelPage(std::shared_ptr<CoachDataStore> store, std::function<void()> onSignOut,
                               QWidget *parent, PanelPageFactories pages, const Clock &clock)
    : QWidget(parent), m_onSignOut(std::move(onSignOut)), m_pages(std::move(pages))
{
    setObjectName(u"coachPanelPage"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(panel_style::sheet(u"QWidget#coachPanelPage { background: @background; }"_s));
    m_state = new CoachPanelPageState(std::move(store), this, clock);
    const QPointer<CoachPanelPageState> state = m_state;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_views = new QStackedWidget(this);
    outer->addWidget(m_views);

    m_loadingView = new LoadingView(m_views);
    m_errorView = new LoadErrorView([state] {
        if (state) {
            QCoro::Task<> retry = state->load();
            Q_UNUSED(retry);
        }
    }, m_views);

    m_frame = new QWidget(m_views);
    m_frame->setObjectName(u"panelFrame"_s);
    auto *frameRow = new QHBoxLayout(m_frame);
    frameRow->setContentsMargins(0, 0, 0, 0);
    frameRow->setSpacing(0);

    m_views->addWidget(m_loadingView);
    m_views->addWidget(m_errorView);
    m_views->addWidget(m_frame);

    m_overlay = new SavingOverlay(this);

    connect(m_state, &CoachPanelPageState::changed, this, &CoachPanelPage::scheduleRedraw);
    connect(m_state, &CoachPanelPageState::savingChanged, this, &CoachPanelPage::scheduleRedraw);
    redraw();
    m_state->start();
    // The working frame is made while the cloud is read and takes its look, a part at a time in the
    // window's background turns, so that it never holds the window while the progress view turns.
    background_turns::post(this, [this] { return buildFrameTurn(); });
}

bool CoachPanelPage::buildFrameTurn()
{
    // A part at least each turn; the frame may have been finished at once meanwhile (ensureFrame).
    while (m_frameStage != FrameStage::done) {
        buildFrameStage();
        if (!background_turns::hasTime())
            return true;
    }
    while (!m_unpolished.isEmpty()) {
        const QPointer<QWidget> widget = m_unpolished.takeFirst();
        if (widget)
            widget->ensurePolished();
        if (!m_unpolished.isEmpty() && !background_turns::hasTime())
            return true;
    }
    // While the cloud is still read, each part of the frame is drawn once out of sight, a part a
    // turn: a first drawing rasterises every glyph and icon it shows and works out each widget's
    // style-sheet look, which made the frame's first paint on screen take 10 to 14 ms.
    if (m_state->loading()) {
        if (m_warmUps.isEmpty() && !m_warmedUp) {
            // Laid out first at the size it will show at, in a turn of its own.
            m_warmedUp = true;
            m_warmUps = {m_sidebar, m_topBar, m_rail};
            for (const auto &[part, room] : {std::pair<QWidget *, QWidget *>{m_frame, m_views},
                                             std::pair<QWidget *, QWidget *>{m_moduleRow, m_content}}) {
                part->resize(room->size());
                if (QLayout *layout = part->layout())
                    layout->activate();
            }
            return true;
        }
        if (!m_warmUps.isEmpty()) {
            const QPointer<QWidget> part = m_warmUps.takeFirst();
            if (part && !part->size().isEmpty()) {
                QImage scratch(part->size() * part->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
                scratch.setDevicePixelRatio(part->devicePixelRatioF());
                part->render(&scratch);
            }
            if (!m_warmUps.isEmpty())
                return true;
        }
    }
    scheduleRedraw();
    return false;
}

void CoachPanelPage::ensureFrame() const
{
    auto *self = const_cast<CoachPanelPage *>(this);
    while (self->m_frameStage != FrameStage::done)
        self->buildFrameStage();
    while (!self->m_unpolished.isEmpty()) {
        const QPointer<QWidget> widget = self->m_unpolished.takeFirst();
        if (widget)
            widget->ensurePolished();
    }
}

bool CoachPanelPage::frameReady() const
{
    return m_frameStage == FrameStage::done && m_unpolished.isEmpty();
}

void CoachPanelPage::buildFrameStage()
{
    const QPointer<CoachPanelPageState> state = m_state;
    auto *frameRow = static_cast<QHBoxLayout *>(m_frame->layout());
    switch (m_frameStage) {
    case FrameStage::sidebar: {
        StudentSidebarCallbacks sidebarCallbacks;
        sidebarCallbacks.onSignOut = [this] {
            QCoro::Task<> ending = endAfterSaving([this] {
                m_state->saveQueue().close();
                if (m_onSignOut)
                    m_onSignOut();
            });
            Q_UNUSED(ending);
        };
        sidebarCallbacks.onSearchChanged = [state](const QString &text) {
            if (state)
                state->setSearchText(text);
        };
        sidebarCallbacks.onOpenCalendar = [this, state] {
            leavePageThen([state] {
                if (state)
                    state->openCalendar();
            });
        };
        sidebarCallbacks.onOpenLibrary = [this, state] {
            leavePageThen([state] {
                if (state)
                    state->openLibrary();
            });
        };
        sidebarCallbacks.onAddStudent = [state] {
            if (state) {
                QCoro::Task<> dialog = state->openStudentDialog(std::nullopt);
                Q_UNUSED(dialog);
            }
        };
        sidebarCallbacks.onSelectStudent = [this, state](const CoachStudent &student) {
            leavePageThen([state, student] {
                if (state)
                    state->selectStudent(student);
            });
        };
        m_sidebar = new StudentSidebar(std::move(sidebarCallbacks), m_frame);
        m_sidebar->setCoachEmail(m_coachEmail);
        frameRow->addWidget(m_sidebar);
        m_frameStage = FrameStage::topBar;
        break;
    }
    case FrameStage::topBar: {
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_topBar = new PanelTopBar(
            [state] {
                if (state) {
                    QCoro::Task<> dialog = state->openStudentDialog(state->selectedStudent());
                    Q_UNUSED(dialog);
                }
            },
            [state] {
                if (!state)
                    return;
                if (const std::optional<CoachStudent> student = state->selectedStudent()) {
                    QCoro::Task<> deleting = state->deleteStudent(*student);
                    Q_UNUSED(deleting);
                }
            },
            [state] {
                if (state) {
                    QCoro::Task<> retry = state->retrySaving();
                    Q_UNUSED(retry);
                }
            },
            m_frame);
        column->addWidget(m_topBar);

        m_content = new QStackedWidget(m_frame);
        m_content->setObjectName(u"panelContent"_s);
        m_emptyStudents = new EmptyStudents([state] {
            if (state) {
                QCoro::Task<> dialog = state->openStudentDialog(std::nullopt);
                Q_UNUSED(dialog);
            }
        }, m_content);
        m_content->addWidget(m_emptyStudents);
        column->addWidget(m_content, 1);
        frameRow->addLayout(column, 1);
        m_frameStage = FrameStage::moduleRow;
        break;
    }
    case FrameStage::moduleRow: {
        m_moduleRow = new QWidget(m_content);
        m_moduleRow->setObjectName(u"moduleRow"_s);
        auto *moduleRow = new QHBoxLayout(m_moduleRow);
        moduleRow->setContentsMargins(0, 0, 0, 0);
        moduleRow->setSpacing(0);
        m_rail = new ModuleRail([this, state](CoachModule module) {
            if (!state || module == state->activeModule())
                return;
            leavePageThen([state, module] {
                if (state)
                    state->openModule(module);
            });
        }, m_moduleRow);
        moduleRow->addWidget(m_rail);
        m_moduleContent = new ModuleContent(m_moduleRow);
        moduleRow->addWidget(m_moduleContent, 1);
        m_calendarHost = new PageHost(m_content);
        m_calendarHost->setObjectName(u"calendarContent"_s);
        m_libraryHost = new PageHost(m_content);
        m_libraryHost->setObjectName(u"libraryContent"_s);
        m_content->addWidget(m_moduleRow);
        m_content->addWidget(m_calendarHost);
        m_content->addWidget(m_libraryHost);
        m_frameStage = FrameStage::railEntries;
        break;
    }
    case FrameStage::railEntries: {
        if (m_rail->makeNextEntry())
            break;
        m_frameStage = FrameStage::done;
        applyWindowSize();
        // The frame takes its look a few widgets at a time before it first shows.
        m_unpolished.append(m_frame);
        for (QWidget *widget : m_frame->findChildren<QWidget *>())
            m_unpolished.append(widget);
        // A load that ended while the frame was being made is drawn now.
        scheduleRedraw();
        break;
    }
    case FrameStage::done:
        break;
    }
}

CoachPanelPage::~CoachPanelPage() = default;

void CoachPanelPage::setSessionCheck(std::function<bool()> check)
{
    m_state->saveQueue().setSessionCheck(std::move(check));
}

QCoro::Task<bool> CoachPanelPage::finishSaving()
{
    if (m_ending)
        co_return false;
    QPointer<CoachPanelPage> self(this);
    m_ending = true;
    const bool mayEnd = co_await m_state->finishSaving();
    if (self)
        m_ending = false;
    co_return mayEnd;
}

QCoro::Task<> CoachPanelPage::endAfterSaving(std::function<void()> end)
{
    QPointer<CoachPanelPage> self(this);
    const bool mayEnd = co_await finishSaving();
    if (self && mayEnd && end)
        end();
}

void CoachPanelPage::leavePageThen(std::function<void()> go)
{
    QCoro::Task<> leaving = askToLeaveThen(std::move(go));
    Q_UNUSED(leaving);
}

QCoro::Task<> CoachPanelPage::askToLeaveThen(std::function<void()> go)
{
    auto *page = qobject_cast<ModulePage *>(m_moduleContent->page());
    if (page && m_content->currentWidget() == m_moduleRow) {
        // One question at a time; a second click while it is open waits for nothing.
        if (m_askingToLeave)
            co_return;
        QPointer<CoachPanelPage> self(this);
        m_askingToLeave = true;
        const bool leave = co_await page->mayLeave();
        if (!self)
            co_return;
        m_askingToLeave = false;
        if (!leave) {
            // The rail and the sidebar show the page that stays.
            redraw();
            co_return;
        }
    }
    go();
}

void CoachPanelPage::setCoachEmail(const QString &email)
{
    m_coachEmail = email;
    if (m_sidebar)
        m_sidebar->setCoachEmail(email);
}

QWidget *CoachPanelPage::currentView() const
{
    return m_views->currentWidget();
}

QWidget *CoachPanelPage::currentContent() const
{
    ensureFrame();
    return m_content->currentWidget();
}

void CoachPanelPage::scheduleRedraw()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    // One redraw for all the changes of one step, and never from inside a page's own callback.
    QTimer::singleShot(0, this, &CoachPanelPage::redraw);
}

void CoachPanelPage::redraw()
{
    // A redraw fills much of a frame of its own: one that finds its pass spent (a background turn
    // ran in it first), or too little of the frame left for a redraw like the last and its paint,
    // waits for the next pass, which runs no turn before it.
    if (!m_redrawWaited &&
        !(background_turns::passHasRoom() && background_turns::passHasRoomFor(m_lastRedrawNs))) {
        m_redrawWaited = true;
        background_turns::yieldToRedraw();
        QTimer::singleShot(0, this, &CoachPanelPage::redraw);
        return;
    }
    m_redrawWaited = false;
    QElapsedTimer took;
    took.start();
    redrawNow();
    m_lastRedrawNs = took.nsecsElapsed();
}

void CoachPanelPage::redrawNow()
{
    m_redrawPending = false;
    const CoachPanelPageState &state = *m_state;
    m_overlay->setVisible(state.finishing());
    if (state.finishing())
        m_overlay->raise();
    if (state.loadError() && !state.loading()) {
        m_errorView->setText(*state.loadError());
        showIn(m_views, m_errorView);
        return;
    }
    // The progress view stays until the working frame is made and has its look.
    if (state.loading() || !frameReady()) {
        showIn(m_views, m_loadingView);
        m_firstShowing = FirstShowing::parts;
        return;
    }
    if (m_firstShowing == FirstShowing::shown) {
        showIn(m_views, m_frame);
        drawFrame(true);
        return;
    }
    // After a load the frame is drawn behind the progress view in steps, each in a turn of the
    // event loop of its own: the lists and bars, then the page, then the frame shows.
    switch (m_firstShowing) {
    case FirstShowing::parts:
        drawFrame(false);
        m_firstShowing = FirstShowing::page;
        break;
    case FirstShowing::page:
        drawFrame(true);
        m_firstShowing = FirstShowing::shows;
        break;
    case FirstShowing::shows:
    case FirstShowing::shown:
        drawFrame(true);
        showIn(m_views, m_frame);
        m_firstShowing = FirstShowing::shown;
        return;
    }
    QTimer::singleShot(kFirstShowingStepMs, this, &CoachPanelPage::scheduleRedraw);
}

void CoachPanelPage::drawFrame(bool withPages)
{
    const CoachPanelPageState &state = *m_state;
    const StudentListEntries &list = state.studentList();
    StudentSidebarInputs sidebar;
    sidebar.students = list.students;
    sidebar.attentionCounts = list.attentionCounts;
    sidebar.shown = list.shown;
    sidebar.totalCount = int(state.students().size());
    if (!state.calendarOpen() && !state.libraryOpen())
        sidebar.selectedStudentId = state.selectedStudentId();
    sidebar.calendarOpen = state.calendarOpen();
    sidebar.libraryOpen = state.libraryOpen();
    sidebar.searchText = state.searchText();
    sidebar.storageNote = CoachPanelPageState::kStorageNote;
    sidebar.shortWindow = m_short;
    m_sidebar->setInputs(sidebar);
    const CoachPanelPageState::SaveMark saveMark = state.saveMark();
    m_topBar->setSaving(saveMark == CoachPanelPageState::SaveMark::saving);
    m_topBar->setUnsaved(saveMark == CoachPanelPageState::SaveMark::unsaved);

    const QPointer<CoachPanelPageState> statePointer = m_state;
    if (state.libraryOpen()) {
        m_topBar->showLibrary();
        m_calendarHost->clear();
        m_moduleContent->clear();
        LibraryPageCallbacks callbacks;
        callbacks.onResourcesChanged = [statePointer](const QList<CoachResource> &resources) {
            if (statePointer)
                statePointer->updateResources(resources);
        };
        // A page is handed its inputs again only when the data moved since it last had them.
        if (withPages && (m_libraryHost->contentKey() != kLibraryKey || m_libraryRevision != state.dataRevision())) {
            m_libraryHost->show(kLibraryKey, m_pages.library(), LibraryPageInputs{state.resources()}, callbacks);
            m_libraryRevision = state.dataRevision();
        }
        showIn(m_content, m_libraryHost);
        return;
    }
    m_libraryHost->clear();
    if (state.calendarOpen()) {
        m_topBar->showCalendar();
        m_moduleContent->clear();
        CalendarPageCallbacks callbacks;
        callbacks.onSaveAppointments = [statePointer](QList<CoachAppointment> appointments) {
            return saveAppointmentsThrough(statePointer, std::move(appointments));
        };
        if (withPages && (m_calendarHost->contentKey() != kCalendarKey || m_calendarRevision != state.dataRevision())) {
            m_calendarHost->show(kCalendarKey, m_pages.calendar(),
                                 CalendarPageInputs{state.students(), state.appointments()}, callbacks);
            m_calendarRevision = state.dataRevision();
        }
        showIn(m_content, m_calendarHost);
        return;
    }
    m_calendarHost->clear();

    const std::optional<CoachStudent> student = state.selectedStudent();
    m_topBar->showStudent(student);
    if (!student) {
        m_moduleContent->clear();
        showIn(m_content, m_emptyStudents);
        return;
    }
    m_rail->setInputs(state.activeModule(), state.attentionCount(*student));
    if (m_moduleContent->contentKey() == moduleContentKey(student->id, state.activeModule()) &&
        m_moduleRevision == state.dataRevision()) {
        showIn(m_content, m_moduleRow);
        return;
    }
    if (!withPages) {
        showIn(m_content, m_moduleRow);
        return;
    }
    m_moduleRevision = state.dataRevision();
    ModulePageInputs inputs;
    inputs.student = *student;
    inputs.resources = state.resources();
    inputs.resourceProgress = state.resourceProgress();
    inputs.workspace = state.workspaceFor(student->id);
    ModulePageCallbacks callbacks;
    callbacks.onStudentChanged = [statePointer](const CoachStudent &changed) {
        if (statePointer)
            statePointer->updateStudent(changed);
    };
    callbacks.onOpenModule = [statePointer](CoachModule module) {
        if (statePointer)
            statePointer->openModule(module);
    };
    callbacks.onProgressChanged = [statePointer](const QList<StudentResourceProgress> &progress) {
        if (statePointer)
            statePointer->updateResourceProgress(progress);
    };
    callbacks.onWorkspaceChanged = [statePointer, id = student->id](const PreferenceWorkspace &workspace) {
        if (statePointer)
            statePointer->updatePreferenceWorkspace(id, workspace);
    };
    m_moduleContent->show(state.activeModule(), m_pages.module(state.activeModule()), inputs, callbacks);
    showIn(m_content, m_moduleRow);
}

void CoachPanelPage::applyWindowSize()
{
    if (m_frameStage != FrameStage::done)
        return;
    const QSize size = window()->size();
    const bool compact = size.width() < kCompactWidth;
    const bool shortWindow = size.height() < kShortHeight;
    m_sidebar->setFixedWidth(sidebarWidth(compact));
    m_rail->setFixedWidth(railWidth(compact));
    if (shortWindow != m_short) {
        m_short = shortWindow;
        scheduleRedraw();
    }
}

void CoachPanelPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWindowSize();
}

void CoachPanelPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchWindow();
    applyWindowSize();
}

void CoachPanelPage::watchWindow()
{
    QWidget *current = window();
    if (current == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = current;
    m_watchedWindow->installEventFilter(this);
}

bool CoachPanelPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        applyWindowSize();
    if (watched == m_watchedWindow && event->type() == QEvent::Close && !m_endApproved) {
        const SaveQueue &queue = m_state->saveQueue();
        if (m_ending || queue.isBusy() || queue.hasUnsaved()) {
            event->ignore();
            const QPointer<QWidget> window = m_watchedWindow;
            QCoro::Task<> ending = endAfterSaving([this, window] {
                m_endApproved = true;
                if (window)
                    window->close();
            });
            Q_UNUSED(ending);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
