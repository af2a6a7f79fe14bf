// The start-up order against the real local backend: a fresh machine starts signed out, a second
// start with the kept session opens the workspace without the login page.

#include "app/app_startup.h"
#include "app/auth_gate.h"
#include "app/tarnivo_app.h"
#include "pages/sign_in/login_page.h"
#include "support/app_test_support.h"
#include "support/await_task.h"
#include "support/local_backend_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

StartupParts partsWith(std::shared_ptr<MemoryCredentialStore> kept,
                       BackendSettings settings = localBackendSettings())
{
    StartupParts parts;
    parts.settings = [settings] {
        return settings;
    };
    parts.credentials = [kept] {
        return kept;
    };
    parts.options.autoRefresh = false;
    parts.workspace = [](const SignedInContext &context) {
        return createSignedInWorkspace(context, ui_testing::offlineUpdates());
    };
    return parts;
}

QString shownEmail(TarnivoApp *window)
{
    auto *label = window->gate()->currentView()->findChild<QLabel *>(u"workspaceEmail"_s);
    return label ? label->text() : QString();
}

} // namespace

class AppStartupLiveTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartSignsInAndSecondStartRestores()
    {
        const TestCoach coach = createCoach();
        auto kept = std::make_shared<MemoryCredentialStore>();
        {
            AppStartup first(partsWith(kept));
            awaitTask(first.start());
            QVERIFY(first.window());
            QCOMPARE(first.window()->windowTitle(), u"Vestrel"_s);
            QVERIFY(first.window()->isVisible());
            LoginPage *login = first.window()->gate()->loginPage();
            QVERIFY(login);
            QTest::keyClicks(login->findChild<QLineEdit *>(u"emailField"_s), coach.email);
            QTest::keyClicks(login->findChild<QLineEdit *>(u"passwordField"_s), coach.password);
            QTest::keyClick(login->findChild<QLineEdit *>(u"passwordField"_s), Qt::Key_Return);
            QTRY_COMPARE(shownEmail(first.window()), coach.email);
            awaitTask(first.client()->flushPersistence());
        }

        AppStartup second(partsWith(kept));
        awaitTask(second.start());
        QCOMPARE(second.window()->gate()->loginPage(), nullptr);
        // The panel's frame, with the address in its sidebar, is made in the turns that follow.
        QTRY_COMPARE(shownEmail(second.window()), coach.email);

        // Signing out there returns to the login page and forgets the kept session.
        QTest::mouseClick(
            second.window()->gate()->currentView()->findChild<QPushButton *>(u"signOutButton"_s),
            Qt::LeftButton);
        QTRY_VERIFY(second.window()->gate()->loginPage() != nullptr);
        awaitTask(second.client()->flushPersistence());
        QCOMPARE(kept->value(localBackendSettings().sessionStorageKey()), std::nullopt);

        AppStartup third(partsWith(kept));
        awaitTask(third.start());
        QVERIFY(third.window()->gate()->loginPage() != nullptr);
    }

    void unusableSettingsShowNoWindow()
    {
        StartupParts parts = partsWith(std::make_shared<MemoryCredentialStore>());
        parts.settings = [] {
            return BackendSettings(QUrl(u"http://backend.example.com"_s), u"sb_publishable_x"_s);
        };
        AppStartup startup(std::move(parts));
        awaitTask(startup.start());
        QCOMPARE(startup.window(), nullptr);
        QCOMPARE(startup.client(), nullptr);
        // The coach is told in a message box instead.
        QWidget *box = nullptr;
        QTRY_VERIFY((box = QApplication::activeModalWidget()) != nullptr);
        QCOMPARE(box->windowTitle(), u"Vestrel"_s);
        box->close();
    }
};

QTEST_MAIN(AppStartupLiveTest)
#include "app_startup_live_test.moc"
