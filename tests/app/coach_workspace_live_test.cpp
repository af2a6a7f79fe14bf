// The coach's day in the running application against the real local backend: sign in, add a
// student, edit it, add another, select, delete, sign out; every change reaches the database.

#include "app/app_startup.h"
#include "app/auth_gate.h"
#include "app/tarnivo_app.h"
#include "pages/panel/coach_panel_page.h"
#include "pages/panel/coach_panel_sidebar.h"
#include "pages/panel/coach_panel_state.h"
#include "pages/panel/coach_panel_views.h"
#include "pages/sign_in/login_page.h"
#include "pages/panel/student_dialog.h"
#include "store/save_queue.h"
#include "store/supabase_coach_store.h"
#include "widgets/choice_dialog.h"

#include "support/app_test_support.h"
#include "support/async_support.h"
#include "support/local_backend_support.h"
#include "support/store_test_support.h"
#include "support/ui_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

StartupParts localParts()
{
    StartupParts parts;
    parts.settings = [] { return localBackendSettings(); };
    auto kept = std::make_shared<MemoryCredentialStore>();
    parts.credentials = [kept] { return kept; };
    parts.options.autoRefresh = false;
    parts.workspace = [](const SignedInContext &context) {
        return createSignedInWorkspace(context, ui_testing::offlineUpdates());
    };
    return parts;
}

// What the coach's rows in the database say, read by a client and store of their own.
QStringList cloudNames(const TestCoach &coach)
{
    BackendClientOptions options;
    options.autoRefresh = false;
    BackendClient client(localBackendSettings(), std::make_shared<MemoryCredentialStore>(), options);
    await(client.signInWithPassword(coach.email, coach.password));
    SupabaseCoachStore store(client, coach.userId);
    QStringList names;
    for (const CoachStudent &student : await(store.loadStudents()))
        names.append(student.name + u" "_s + QString::number(student.examYear.value_or(0)));
    names.sort();
    return names;
}

void fillDialog(StudentDialog *dialog, const QString &name, int year)
{
    auto *nameField = dialog->findChild<QLineEdit *>(u"nameField"_s);
    nameField->selectAll();
    QTest::keyClicks(nameField, name);
    auto *yearField = dialog->findChild<QComboBox *>(u"yearField"_s);
    yearField->setCurrentIndex(yearField->findData(year));
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
}

} // namespace

class CoachWorkspaceLiveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }
    void cleanup() { ChoiceDialog::resetScript(); }

    void aCoachAddsEditsSelectsAndDeletesStudents()
    {
        const TestCoach coach = createCoach();
        AppStartup app(localParts());
        await(app.start());
        app.window()->resize(1366, 768);
        LoginPage *login = app.window()->gate()->loginPage();
        QVERIFY(login);
        QTest::keyClicks(login->findChild<QLineEdit *>(u"emailField"_s), coach.email);
        QTest::keyClicks(login->findChild<QLineEdit *>(u"passwordField"_s), coach.password);
        QTest::keyClick(login->findChild<QLineEdit *>(u"passwordField"_s), Qt::Key_Return);

        CoachPanelPage *panel = nullptr;
        QTRY_VERIFY((panel = app.window()->findChild<CoachPanelPage *>()));
        QTRY_COMPARE(panel->currentView()->objectName(), u"panelFrame"_s);
        QCOMPARE(panel->currentContent()->objectName(), u"emptyStudents"_s);

        // The first student, from the empty state's button.
        QTest::mouseClick(panel->findChild<QPushButton *>(u"addFirstStudentButton"_s), Qt::LeftButton);
        StudentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = panel->findChild<StudentDialog *>()) && dialog->isVisible());
        fillDialog(dialog, u"Elif Kara"_s, 2027);
        QTRY_COMPARE(panel->topBar()->title(), u"Elif Kara"_s);
        QTRY_COMPARE(cloudNames(coach), QStringList{u"Elif Kara 2027"_s});

        // Edited from the top bar.
        QTest::mouseClick(panel->topBar()->editButton(), Qt::LeftButton);
        QTRY_VERIFY((dialog = panel->findChild<StudentDialog *>()) && dialog->isVisible());
        fillDialog(dialog, u"Elif Kara Demir"_s, 2028);
        // The curriculum changes with 2028: the coach agrees.
        QPushButton *change = nullptr;
        QTRY_VERIFY((change = dialog->findChild<QPushButton *>(u"choice1"_s)) && change->isVisible());
        QCOMPARE(change->text(), u"Değiştir"_s);
        QTest::mouseClick(change, Qt::LeftButton);
        QTRY_COMPARE(panel->topBar()->title(), u"Elif Kara Demir"_s);
        QTRY_COMPARE(cloudNames(coach), QStringList{u"Elif Kara Demir 2028"_s});

        // A second student from the sidebar, then back to the first.
        QTest::mouseClick(panel->findChild<QPushButton *>(u"addStudentButton"_s), Qt::LeftButton);
        QTRY_VERIFY((dialog = panel->findChild<StudentDialog *>()) && dialog->isVisible());
        fillDialog(dialog, u"Can Demir"_s, 2029);
        QTRY_COMPARE(panel->topBar()->title(), u"Can Demir"_s);
        StudentTile *first = nullptr;
        for (StudentTile *tile : panel->sidebar()->tiles())
            if (tile->nameText() == u"Elif Kara Demir"_s)
                first = tile;
        QVERIFY(first);
        QTest::mouseClick(first, Qt::LeftButton);
        QTRY_COMPARE(panel->topBar()->title(), u"Elif Kara Demir"_s);
        ui_testing::saveScreenshot(app.window(), u"app_workspace_two_students"_s);

        // Deleted after the red "Sil".
        QTest::mouseClick(panel->topBar()->deleteButton(), Qt::LeftButton);
        QPushButton *confirm = nullptr;
        QTRY_VERIFY((confirm = panel->findChild<QPushButton *>(u"choice1"_s)) && confirm->isVisible());
        QCOMPARE(confirm->text(), u"Sil"_s);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(cloudNames(coach), QStringList{u"Can Demir 2029"_s});
        QTRY_COMPARE(panel->topBar()->title(), u"Can Demir"_s);

        QTest::mouseClick(panel->findChild<QPushButton *>(u"signOutButton"_s), Qt::LeftButton);
        QTRY_VERIFY(app.window()->gate()->loginPage() != nullptr);
    }
};

QTEST_MAIN(CoachWorkspaceLiveTest)
#include "coach_workspace_live_test.moc"
