#pragma once

#include "app/signed_in_workspace.h"
#include "backend/backend_client.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class LoginPage;
class QStackedLayout;

// The home of the root view: follows the backend client's session and decides what fills the
// window. Without a session the login page; with one the signed-in workspace, built once per
// signed-in user: a token refresh or a second event for the same user changes nothing on screen,
// a different user (or a sign-out and a new sign-in) gets a new workspace.
class AuthGate : public QWidget {
    Q_OBJECT

public:
    // `now`: the view of the client's current session at once. `afterClientStart`: nothing until the
    // client has read its kept session (its first authentication event, or showCurrentSession()),
    // so that a window shown before that never shows the login page to a coach who stayed signed in.
    enum class Start { now, afterClientStart };

    explicit AuthGate(BackendClient &client, WorkspaceFactory factory = defaultWorkspaceFactory(),
                      QWidget *parent = nullptr, Start start = Start::now);

    // The view of the client's current session, once the client has read its kept session.
    void showCurrentSession();

    // Reacts to one authentication event: the same user (none equals none) only takes the new
    // session; a different user replaces the view.
    void handleAuthStateChange(const AuthStateChange &change);

    // Ends the session through the client; the signed-out event then brings back the login page.
    // The session is gone at once; a failure of telling the backend (other than 401, 403, 404)
    // reaches the caller afterwards.
    QCoro::Task<void> signOut();

    const std::optional<BackendSession> &session() const { return m_session; }
    // The view now shown: the login page or the workspace.
    QWidget *currentView() const { return m_view; }
    LoginPage *loginPage() const;

private:
    void showViewForSession();
    static std::optional<QString> userIdOf(const std::optional<BackendSession> &session);

    BackendClient &m_client;
    WorkspaceFactory m_factory;
    std::optional<BackendSession> m_session;
    QPointer<QWidget> m_view;
    QStackedLayout *m_stack = nullptr;
    bool m_waiting = false;
};
