#pragma once

// src/pages/panel: the coach panel: student sidebar, module rail, module content, student
// dialog, and the factories that build every page.

#include "base/clock.h"
#include "pages/panel/module_pages.h"
#include "store/coach_data_store.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class CoachPanelPageState;
class LoadErrorView;
class ModuleContent;
class ModuleRail;
class PageHost;
class PanelTopBar;
class QStackedWidget;
class SavingOverlay;
class StudentSidebar;

// The signed-in coach's workspace: the progress view while loading, the error view after a failed
// load, otherwise the working frame of the student sidebar, the top bar and the content (the
// selected student's module rail and page, the calendar, the library or the empty state). It draws
// from its CoachPanelPageState, in place: a redraw refreshes the widgets it has.
//
// Nothing that was changed is lost on the way out: signing out, closing the window and ending for
// an installer first wait for the save queue (covering the panel with "Değişiklikler buluta
// kaydediliyor…") and ask before writes that still fail are discarded.
class CoachPanelPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCompactWidth = 1200;
    static constexpr int kShortHeight = 720;
    static int sidebarWidth(bool compact) { return compact ? 252 : 286; }
    static int railWidth(bool compact) { return compact ? 174 : 196; }

    // `onSignOut` ends the backend session; the panel calls it once its writes are done and does
    // not wait for it. The load starts at once.
    CoachPanelPage(std::shared_ptr<CoachDataStore> store, std::function<void()> onSignOut, QWidget *parent = nullptr,
                   PanelPageFactories pages = {}, const Clock &clock = Clock::system());
    ~CoachPanelPage() override;

    CoachPanelPageState &state() const { return *m_state; }

    // Writes run only while `check` holds ("the coach of this panel is still the signed-in one"),
    // so a write queued for one coach never runs under another coach's session.
    void setSessionCheck(std::function<bool()> check);

    // Waits for the queue (covering the panel while it saves) and asks before failing writes are
    // dropped. True when the workspace may end, false when the coach chose to stay. A second call
    // while one waits answers false at once.
    QCoro::Task<bool> finishSaving();
    // finishSaving, then `end` (signing out, closing) unless the coach chose to stay.
    QCoro::Task<> endAfterSaving(std::function<void()> end);

    // The signed-in coach's e-mail address at the foot of the sidebar.
    void setCoachEmail(const QString &email);

    // The parts, for tests and for the gate; asking for one makes the working frame at once.
    StudentSidebar *sidebar() const { return (ensureFrame(), m_sidebar); }
    ModuleRail *rail() const { return (ensureFrame(), m_rail); }
    ModuleContent *moduleContent() const { return (ensureFrame(), m_moduleContent); }
    PanelTopBar *topBar() const { return (ensureFrame(), m_topBar); }
    QWidget *currentView() const;
    QWidget *currentContent() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Runs `go` (another module, student, the calendar, the library) once the shown module page
    // lets the coach leave it; a page with unsaved work asks first, and staying changes nothing.
    void leavePageThen(std::function<void()> go);
    QCoro::Task<> askToLeaveThen(std::function<void()> go);
    void scheduleRedraw();
    void redraw();
    // The redraw itself, whatever the pass has spent.
    void redrawNow();
    // Draws the working frame from the state; without `withPages` the module, calendar and library
    // pages are left as they are.
    void drawFrame(bool withPages);
    enum class FirstShowing { parts, page, shows, shown };
    // The working frame is made in parts while the cloud is read, then polished a few widgets at a
    // time, in the window's background turns; it shows once it is ready.
    enum class FrameStage { sidebar, topBar, moduleRow, railEntries, done };
    // Says whether a part remains for a later turn.
    bool buildFrameTurn();
    void buildFrameStage();
    // Makes and polishes what is left of the frame at once.
    void ensureFrame() const;
    bool frameReady() const;
    void applyWindowSize();
    void watchWindow();

    CoachPanelPageState *m_state = nullptr;
    std::function<void()> m_onSignOut;
    PanelPageFactories m_pages;
    bool m_redrawPending = false;
    bool m_redrawWaited = false;
    // What the last redraw took.
    qint64 m_lastRedrawNs = 0;
    bool m_ending = false;
    bool m_endApproved = false;
    bool m_short = false;
    bool m_askingToLeave = false;
    QPointer<QWidget> m_watchedWindow;
    FrameStage m_frameStage = FrameStage::sidebar;
    FirstShowing m_firstShowing = FirstShowing::parts;
    // The widgets of the working frame still to be polished before it first shows.
    QList<QPointer<QWidget>> m_unpolished;
    // The frame's parts still to be drawn once out of sight while the cloud is read.
    QList<QPointer<QWidget>> m_warmUps;
    bool m_warmedUp = false;
    QString m_coachEmail;
    // The data revision each page was last handed.
    quint64 m_moduleRevision = 0;
    quint64 m_calendarRevision = 0;
    quint64 m_libraryRevision = 0;

    QStackedWidget *m_views = nullptr;
    QWidget *m_loadingView = nullptr;
    LoadErrorView *m_errorView = nullptr;
    QWidget *m_frame = nullptr;
    StudentSidebar *m_sidebar = nullptr;
    PanelTopBar *m_topBar = nullptr;
    QStackedWidget *m_content = nullptr;
    QWidget *m_emptyStudents = nullptr;
    QWidget *m_moduleRow = nullptr;
    ModuleRail *m_rail = nullptr;
    ModuleContent *m_moduleContent = nullptr;
    PageHost *m_calendarHost = nullptr;
    PageHost *m_libraryHost = nullptr;
    SavingOverlay *m_overlay = nullptr;
};
