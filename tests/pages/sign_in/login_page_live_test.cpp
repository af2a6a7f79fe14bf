// Signing in and out through the login page and the sign-in gate against the real local backend.

#include "app/auth_gate.h"
#include "backend/credential_store.h"
#include "pages/sign_in/login_page.h"
#include "support/app_test_support.h"
#include "support/await_task.h"
#include "support/local_backend_support.h"
#include "support/ui_test_support.h"
#include "widgets/update_gate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

std::unique_ptr<BackendClient>
liveClient(std::shared_ptr<CredentialStore> store = std::make_shared<MemoryCredentialStore>(),
           BackendSettings settings = localBackendSettings())
{
    BackendClientOptions options;
    options.autoRefresh = false;
    options.transferTimeout = std::chrono::milliseconds(4000);
    return std::make_unique<BackendClient>(std::move(settings), std::move(store), options);
}

// An address on this machine where nothing listens.
QUrl deadAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(u"http://127.0.0.1:%1"_s.arg(port));
}

// Counts the workspaces the gate builds, and builds the real one of this build.
struct CountingFactory {
    int builds = 0;
    WorkspaceFactory factory()
    {
        return [this](const SignedInContext &context) {
            ++builds;
            return createSignedInWorkspace(context, ui_testing::offlineUpdates());
        };
    }
};

void typeAndSubmit(LoginPage *page, const QString &email, const QString &password)
{
    auto *emailField = page->findChild<QLineEdit *>(u"emailField"_s);
    auto *passwordField = page->findChild<QLineEdit *>(u"passwordField"_s);
    emailField->clear();
    passwordField->clear();
    QTest::keyClicks(emailField, email);
    QTest::keyClicks(passwordField, password);
    QTest::mouseClick(page->findChild<QPushButton *>(u"signInButton"_s), Qt::LeftButton);
}

QString workspaceEmail(const AuthGate &gate)
{
    if (!gate.currentView())
        return {};
    auto *label = gate.currentView()->findChild<QLabel *>(u"workspaceEmail"_s);
    return label ? label->text() : QString();
}

} // namespace

class LoginPageLiveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void aCoachSignsInAndOut()
    {
        const TestCoach coach = createCoach();
        auto client = liveClient();
        CountingFactory counter;
        AuthGate gate(*client, counter.factory());
        gate.resize(1000, 700);
        gate.show();
        QPointer<LoginPage> login = gate.loginPage();
        QVERIFY(login);

        // Spaces around the e-mail are not sent.
        typeAndSubmit(login, u"  "_s + coach.email + u" "_s, coach.password);
        QTRY_COMPARE(workspaceEmail(gate), coach.email);
        QCOMPARE(counter.builds, 1);
        QCOMPARE(gate.session()->userId(), coach.userId);
        QTRY_VERIFY(login.isNull());
        // The workspace is the update gate of this user, which checks once after its first frame.
        QPointer<UpdateGate> updates = qobject_cast<UpdateGate *>(gate.currentView());
        QVERIFY(updates);
        QCOMPARE(updates->objectName(), u"updates-"_s + coach.userId);
        QTRY_VERIFY(updates->checkStarted());
        // Signed out as a coach does it: once the loaded panel shows its button.
        QPointer<QPushButton> signOut = gate.currentView()->findChild<QPushButton *>(u"signOutButton"_s);
        QVERIFY(signOut);
        QTRY_VERIFY(signOut->isVisible());
        ui_testing::saveScreenshot(&gate, u"workspace_signed_in"_s);

        QTest::mouseClick(signOut, Qt::LeftButton);
        QTRY_VERIFY(gate.loginPage() != nullptr);
        QCOMPARE(client->currentSession(), std::nullopt);
        QCOMPARE(gate.session(), std::nullopt);
        QTRY_COMPARE(userStats(coach.userId).value("logouts", 0), 1);

        // The same coach again: a new workspace, built after the login page.
        typeAndSubmit(gate.loginPage(), coach.email, coach.password);
        QTRY_COMPARE(workspaceEmail(gate), coach.email);
        QCOMPARE(counter.builds, 2);
        QTRY_VERIFY(updates.isNull());
        auto *secondUpdates = qobject_cast<UpdateGate *>(gate.currentView());
        QVERIFY(secondUpdates);
        QTRY_VERIFY(secondUpdates->checkStarted());
    }

    void aTokenRefreshRebuildsNothing()
    {
        const TestCoach coach = createCoach();
        auto client = liveClient();
        CountingFactory counter;
        AuthGate gate(*client, counter.factory());
        typeAndSubmit(gate.loginPage(), coach.email, coach.password);
        QTRY_COMPARE(workspaceEmail(gate), coach.email);
        QPointer<QWidget> workspace = gate.currentView();
        const QString firstToken = gate.session()->refreshToken;

        // Refresh tokens rotate, so the gate's session must show the new one.
        const BackendSession refreshed = awaitTask(client->refreshSession());
        QVERIFY(refreshed.refreshToken != firstToken);
        QTRY_COMPARE(gate.session()->refreshToken, refreshed.refreshToken);
        QCOMPARE(gate.currentView(), workspace.data());
        QVERIFY(workspace);
        QCOMPARE(counter.builds, 1);
    }

    void aSecondStartOpensTheWorkspaceWithoutTheLoginPage()
    {
        const TestCoach coach = createCoach();
        auto kept = std::make_shared<MemoryCredentialStore>();
        {
            auto first = liveClient(kept);
            awaitTask(first->signInWithPassword(coach.email, coach.password));
            awaitTask(first->flushPersistence());
        }
        QVERIFY(kept->value(localBackendSettings().sessionStorageKey()).has_value());

        auto second = liveClient(kept);
        awaitTask(second->initialize());
        CountingFactory counter;
        AuthGate gate(*second, counter.factory());
        QCOMPARE(gate.loginPage(), nullptr);
        // The panel's frame, with the address in its sidebar, is made in the turns that follow.
        QTRY_COMPARE(workspaceEmail(gate), coach.email);
        QCOMPARE(counter.builds, 1);
    }

    void refusalsShowTheirMessages_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("a wrong password") << u"wrong password"_s << u"E-posta veya şifre hatalı."_s;
        QTest::newRow("another refusal names the backend's message")
            << u"server failure"_s << u"Giriş yapılamadı: "_s;
    }
    void refusalsShowTheirMessages()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        const TestCoach coach = createCoach();
        auto client = liveClient();
        AuthGate gate(*client, CountingFactory().factory());
        LoginPage *login = gate.loginPage();
        QString password = coach.password;
        if (fault == u"wrong password"_s)
            password += u"x"_s;
        else
            injectFault(coach.userId, FaultMode::fail, 1, u"auth"_s, 500);
        typeAndSubmit(login, coach.email, password);
        QVERIFY(login->isBusy());
        QTRY_VERIFY(!login->isBusy());
        QVERIFY(login->errorText().has_value());
        QVERIFY2(login->errorText()->startsWith(message), qPrintable(*login->errorText()));
        if (fault != u"wrong password"_s)
            QVERIFY(login->errorText()->size() > message.size());
        QCOMPARE(gate.loginPage(), login);
        QCOMPARE(login->findChild<QLineEdit *>(u"passwordField"_s)->text(), password);
        QCOMPARE(client->currentSession(), std::nullopt);
    }

    void aSlowBackendKeepsThePageBusyUntilItAnswers()
    {
        const TestCoach coach = createCoach();
        auto client = liveClient();
        AuthGate gate(*client, CountingFactory().factory());
        QPointer<LoginPage> login = gate.loginPage();
        injectFault(coach.userId, FaultMode::stall, 1, u"auth"_s, 200, 600);
        typeAndSubmit(login, coach.email, coach.password);
        QTest::qWait(250);
        QVERIFY(login && login->isBusy());
        QTRY_COMPARE(workspaceEmail(gate), coach.email);
    }

    void anUnreachableBackendIsAConnectionFailure()
    {
        auto client = liveClient(std::make_shared<MemoryCredentialStore>(),
                                 BackendSettings(deadAddress(), localBackend().apiKey));
        AuthGate gate(*client, CountingFactory().factory());
        LoginPage *login = gate.loginPage();
        typeAndSubmit(login, u"koc@ornek.com"_s, u"gizli"_s);
        QTRY_VERIFY(!login->isBusy());
        QCOMPARE(login->errorText(),
                 std::optional<QString>(u"Bağlantı kurulamadı. İnternet bağlantısını kontrol edin."_s));
        QCOMPARE(login->findChild<QLineEdit *>(u"emailField"_s)->text(), u"koc@ornek.com"_s);
    }
};

QTEST_MAIN(LoginPageLiveTest)
#include "login_page_live_test.moc"
