// The sign-in gate follows the client's authentication events: one workspace per signed-in user,
// nothing rebuilt on a token refresh. The events go through the real client's signal; no request
// reaches a backend here (login_page_live_test signs in for real).

#include "app/auth_gate.h"
#include "pages/sign_in/login_page.h"
#include "support/app_test_support.h"
#include "support/ui_test_support.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

BackendSession sessionOf(const QString &userId, const QString &accessToken = u"token-1"_s)
{
    BackendSession session;
    session.accessToken = accessToken;
    session.refreshToken = u"refresh-"_s + accessToken;
    session.expiresIn = 3600;
    session.expiresAt = QDateTime::currentSecsSinceEpoch() + 3600;
    session.user = Json{{"id", toStd(userId)}, {"email", toStd(userId + u"@ornek.com"_s)}};
    return session;
}

AuthStateChange change(AuthEvent kind, std::optional<BackendSession> session)
{
    return AuthStateChange{kind, std::move(session)};
}

// Counts the workspaces the gate asks for and remembers the last one.
struct WorkspaceLog {
    int builds = 0;
    QStringList users;
    QPointer<QWidget> last;

    WorkspaceFactory factory()
    {
        return [this](const SignedInContext &context) {
            ++builds;
            users << context.userId;
            auto *workspace = new QLabel(context.email);
            workspace->setObjectName(u"testWorkspace"_s);
            last = workspace;
            return workspace;
        };
    }
};

} // namespace

class AuthGateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void withoutSessionTheLoginPageShows()
    {
        auto client = ui_testing::offlineClient();
        WorkspaceLog log;
        AuthGate gate(*client, log.factory());
        QVERIFY(gate.loginPage() != nullptr);
        QCOMPARE(gate.currentView(), gate.loginPage());
        QCOMPARE(log.builds, 0);
    }

    void aRestoredSessionOpensTheWorkspaceAtOnce()
    {
        auto store = std::make_shared<MemoryCredentialStore>();
        auto client = ui_testing::offlineClient(store);
        const BackendSession kept = sessionOf(u"coach-a"_s);
        QCoro::waitFor(store->write(client->settings().sessionStorageKey(),
                                    QString::fromStdString(jsonio::dump(kept.toJson()))));
        QCoro::waitFor(client->initialize());
        QVERIFY(client->currentSession().has_value());

        WorkspaceLog log;
        AuthGate gate(*client, log.factory());
        QCOMPARE(gate.loginPage(), nullptr);
        QCOMPARE(log.builds, 1);
        QCOMPARE(log.users, QStringList{u"coach-a"_s});
        // The initial-session event that the client queued changes nothing.
        QTest::qWait(20);
        QCOMPARE(log.builds, 1);
        QCOMPARE(gate.currentView(), log.last.data());
    }

    void oneWorkspacePerSignedInUser()
    {
        auto client = ui_testing::offlineClient();
        WorkspaceLog log;
        AuthGate gate(*client, log.factory());
        QPointer<LoginPage> login = gate.loginPage();

        emit client->authStateChanged(change(AuthEvent::signedIn, sessionOf(u"coach-a"_s)));
        QCOMPARE(log.builds, 1);
        QPointer<QWidget> first = log.last;
        QCOMPARE(gate.currentView(), first.data());
        QTRY_VERIFY(login.isNull());

        // A token refresh, and a second event for the same user, rebuild nothing.
        emit client->authStateChanged(
            change(AuthEvent::tokenRefreshed, sessionOf(u"coach-a"_s, u"token-2"_s)));
        emit client->authStateChanged(change(AuthEvent::signedIn, sessionOf(u"coach-a"_s, u"token-3"_s)));
        QCOMPARE(log.builds, 1);
        QCOMPARE(gate.currentView(), first.data());
        QCOMPARE(gate.session()->accessToken, u"token-3"_s);

        // A different user gets a new workspace; the old one goes.
        emit client->authStateChanged(change(AuthEvent::signedIn, sessionOf(u"coach-b"_s)));
        QCOMPARE(log.builds, 2);
        QCOMPARE(log.users.last(), u"coach-b"_s);
        QTRY_VERIFY(first.isNull());

        // Signing out brings back the login page; the same user signing in again starts afresh.
        emit client->authStateChanged(change(AuthEvent::signedOut, std::nullopt));
        QVERIFY(gate.loginPage() != nullptr);
        QCOMPARE(gate.session(), std::nullopt);
        emit client->authStateChanged(change(AuthEvent::signedOut, std::nullopt));
        QPointer<LoginPage> secondLogin = gate.loginPage();
        QVERIFY(secondLogin);
        emit client->authStateChanged(change(AuthEvent::signedIn, sessionOf(u"coach-b"_s)));
        QCOMPARE(log.builds, 3);
        QCOMPARE(log.users, (QStringList{u"coach-a"_s, u"coach-b"_s, u"coach-b"_s}));
        QTRY_VERIFY(secondLogin.isNull());
    }

    void aRepeatedSignedOutEventKeepsTheLoginPage()
    {
        auto client = ui_testing::offlineClient();
        AuthGate gate(*client, WorkspaceLog().factory());
        LoginPage *login = gate.loginPage();
        emit client->authStateChanged(change(AuthEvent::signedOut, std::nullopt));
        emit client->authStateChanged(change(AuthEvent::initialSession, std::nullopt));
        // The coach's half-typed e-mail must survive an event that changes nothing.
        QCOMPARE(gate.loginPage(), login);
    }

    void eventsAfterTheGateHasGoneReachNobody()
    {
        auto client = ui_testing::offlineClient();
        WorkspaceLog log;
        {
            AuthGate gate(*client, log.factory());
        }
        emit client->authStateChanged(change(AuthEvent::signedIn, sessionOf(u"coach-a"_s)));
        QCOMPARE(log.builds, 0);
    }
};

QTEST_MAIN(AuthGateTest)
#include "auth_gate_test.moc"
