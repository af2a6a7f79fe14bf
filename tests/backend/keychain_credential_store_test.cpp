// The session entry in the platform's credential store through QtKeychain, in the credential-store
// module the build made. Where a secret service can be started for the test (dbus-run-session with
// gnome-keyring-daemon) the real round trip is checked; without any credential store, and without
// the module, nothing is kept and nothing is written in plain text.

#include "backend/backend_errors.h"
#include "backend/credential_store.h"
#include "platform/module_loader.h"
#include "support/await_task.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <unistd.h>

using namespace testing_support;

namespace {

QString g_home;

bool secretServiceExpected() { return qEnvironmentVariableIsSet("VESTREL_TEST_KEYRING"); }

// Every file under the test's own home folder.
QStringList filesUnderHome()
{
    QStringList files;
    QDirIterator it(g_home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

bool fileMentions(const QString &path, const QByteArray &needle)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(needle);
}

} // namespace

class KeychainCredentialStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing_support::useBuiltModules(); }
    void entryRoundTripsThroughTheSecretService();
    void withoutCredentialStoreNothingIsKeptAnywhere_data();
    void withoutCredentialStoreNothingIsKeptAnywhere();
};

void KeychainCredentialStoreTest::entryRoundTripsThroughTheSecretService()
{
    if (!secretServiceExpected())
        QSKIP("no secret service could be started for this test");
    KeychainCredentialStore store(QStringLiteral("Vestrel test"));
    const QString key = QStringLiteral("sb-test-auth-token-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString secret = QStringLiteral(R"({"refresh_token":"r-)") + QUuid::createUuid().toString(QUuid::Id128)
        + QStringLiteral(R"(","user":{"id":"ü"}})");
    QVERIFY(!awaitTask(store.read(key)));
    awaitTask(store.write(key, secret));
    QCOMPARE(awaitTask(store.read(key)), std::optional<QString>(secret));
    awaitTask(store.write(key, secret + QStringLiteral(" ")));
    QCOMPARE(awaitTask(store.read(key)), std::optional<QString>(secret + QStringLiteral(" ")));
    awaitTask(store.remove(key));
    QVERIFY(!awaitTask(store.read(key)));
    // Removing what is not there is not a failure.
    awaitTask(store.remove(key));
}

void KeychainCredentialStoreTest::withoutCredentialStoreNothingIsKeptAnywhere_data()
{
    QTest::addColumn<bool>("moduleLoads");
    QTest::newRow("no secret service answers") << true;
    QTest::newRow("the credential-store module cannot be loaded") << false;
}

void KeychainCredentialStoreTest::withoutCredentialStoreNothingIsKeptAnywhere()
{
    QFETCH(bool, moduleLoads);
    if (moduleLoads && secretServiceExpected())
        QSKIP("a secret service is running for this test");
    QTemporaryDir noModules;
    if (!moduleLoads)
        platform::setModuleFolder(noModules.path());
    const QByteArray marker = "refresh-" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    const QString key = QStringLiteral("sb-test-auth-token");
    const QStringList before = filesUnderHome();
    KeychainCredentialStore store(QStringLiteral("Vestrel test"));
    try {
        awaitTask(store.write(key, QString::fromLatin1(marker)));
        QFAIL("the entry was written without a credential store");
    } catch (const BackendError &error) {
        QCOMPARE(error.message(), QStringLiteral("Oturum kimlik deposuna kaydedilemedi."));
    }
    QVERIFY(!awaitTask(store.read(key)));
    try {
        awaitTask(store.remove(key));
        QFAIL("the entry was removed without a credential store");
    } catch (const BackendError &error) {
        QCOMPARE(error.message(), QStringLiteral("Oturum kimlik deposundan silinemedi."));
    }
    for (const QString &file : filesUnderHome())
        QVERIFY2(!fileMentions(file, marker), qPrintable(file));
    QCOMPARE(filesUnderHome().size(), before.size());
}

int main(int argc, char *argv[])
{
    // A private secret service where one can be started: re-run this test inside its own session
    // bus with an unlocked keyring.
    if (!qEnvironmentVariableIsSet("VESTREL_TEST_KEYRING_TRIED")) {
        qputenv("VESTREL_TEST_KEYRING_TRIED", "1");
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (!dbus.isEmpty() && !keyring.isEmpty()) {
            // First with an unlocked keyring in a throw-away home, then again without any store.
            const QByteArray script =
                "export HOME=\"$(mktemp -d)\" XDG_DATA_HOME=\"$HOME/.local/share\" XDG_RUNTIME_DIR=\"$HOME/run\"; "
                "mkdir -m 700 -p \"$XDG_RUNTIME_DIR\"; status=0; "
                "if printf vestrel-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then "
                "VESTREL_TEST_KEYRING=1 \"$0\" \"$@\" || status=1; fi; "
                "\"$0\" \"$@\" || status=1; rm -rf \"$HOME\"; exit $status";
            std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--"),
                                     const_cast<char *>("sh"), const_cast<char *>("-c"),
                                     const_cast<char *>(script.constData())};
            for (int i = 0; i < argc; ++i)
                args.push_back(argv[i]);
            args.push_back(nullptr);
            const QByteArray program = dbus.toLocal8Bit();
            execv(program.constData(), args.data());
        }
    }
    // Without a secret service, any file written would land in this folder.
    QTemporaryDir home;
    g_home = home.path();
    if (!secretServiceExpected()) {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    QCoreApplication app(argc, argv);
    KeychainCredentialStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "keychain_credential_store_test.moc"
