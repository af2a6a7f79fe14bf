#include "app/auth_gate.h"

#include "pages/sign_in/login_page.h"

#include <QStackedLayout>

using namespace Qt::StringLiterals;

namespace {

// Coroutines of their own with parameters by value: their frames never refer to a lambda's
// captures, which may be gone by the time the backend answers.
QCoro::Task<void> signInThrough(BackendClient *client, QString email, QString password)
{
    co_await client->signInWithPassword(std::move(email), std::move(password));
}

QCoro::Task<void> signOutThrough(QPointer<AuthGate> gate)
{
    if (gate)
        co_await gate->signOut();
}

} // namespace

AuthGate::AuthGate(BackendClient &client, WorkspaceFactory factory, QWidget *parent, Start start)
    : QWidget(parent), m_client(client), m_factory(std::move(factory)), m_session(client.currentSession()),
      m_waiting(start == Start::afterClientStart)
{
    setObjectName(u"authGate"_s);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // The gate's own lifetime ends the listening: events after it has gone reach nobody.
    connect(&m_client, &BackendClient::authStateChanged, this, &AuthGate::handleAuthStateChange);
    if (!m_waiting)
        showViewForSession();
}

void AuthGate::showCurrentSession()
{
    handleAuthStateChange(AuthStateChange{AuthEvent::initialSession, m_client.currentSession()});
}

std::optional<QString> AuthGate::userIdOf(const std::optional<BackendSession> &session)
{
    if (!session)
        return std::nullopt;
    return session->userId();
}

void AuthGate::handleAuthStateChange(const AuthStateChange &change)
{
    const bool sameUser = userIdOf(m_session) == userIdOf(change.session);
    m_session = change.session;
    if (!sameUser || m_waiting) {
        m_waiting = false;
        showViewForSession();
    }
}

void AuthGate::showViewForSession()
{
    QWidget *next = nullptr;
    if (!m_session) {
        BackendClient *client = &m_client;
        next = new LoginPage([client](QString email, QString password) {
            return signInThrough(client, std::move(email), std::move(password));
        });
    } else {
        SignedInContext context;
        context.client = &m_client;
        context.userId = m_session->userId();
        context.email = m_session->email();
        context.signOut = [self = QPointer<AuthGate>(this)] {
            return signOutThrough(self);
        };
        next = m_factory ? m_factory(context) : createSignedInWorkspace(context);
    }
    if (m_view) {
        m_stack->removeWidget(m_view);
        m_view->hide();
        // Later: the old view may be the one whose button led here.
        m_view->deleteLater();
    }
    m_view = next;
    m_stack->addWidget(next);
    m_stack->setCurrentWidget(next);
    next->setFocus();
}

QCoro::Task<void> AuthGate::signOut()
{
    co_await m_client.signOut();
}

LoginPage *AuthGate::loginPage() const
{
    return qobject_cast<LoginPage *>(m_view.data());
}
