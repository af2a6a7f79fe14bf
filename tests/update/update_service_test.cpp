/*
 * Checks the update service end to end: version parsing and comparison, reading the manifest, the
 * check over HTTPS, the installer download with its SHA-256 check, and opening the download page
 * or starting the installer. Network cases talk to a local HTTPS server whose handlers are set per
 * case, and settings() points the service at that server and at a temporary folder. Most cases are
 * tables: a function ending in _data fills the rows, and its partner of the same name fetches the
 * columns by name and runs once per row. The server, the folder and the list of opened pages are
 * shared members renewed before each row, so handlers have to be registered inside the case that
 * needs them. Failures are compared through the message of the thrown AppError, and time-outs also
 * through the elapsed time.
 */
#include "update/update_service.h"

#include "build_settings.h"

#include "support/https_test_server.h"
#include "support/await_task.h"
#include "support/test_support.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testing_support::HttpsTestServer;

namespace {

// QByteArray::toHex writes lower-case digits, so a case that needs an upper-case digest has to
// convert the result itself.
QByteArray sha256Hex(const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// Runs the task to its end and gives the message it failed with (empty when it did not fail).
template <class T> QString failureOf(QCoro::Task<T> task)
{
    try {
        // The task is moved because QCoro tasks cannot be copied. Its result, if it has one, is
        // dropped; callers that need the value await the task directly.
        testing_support::awaitTask(std::move(task));
    } catch (const AppError &error) {
        // Just AppError and its subclasses are turned into text. Another exception type leaves
        // this function and fails the running case instead of looking like an expected message.
        return error.message();
    }
    return QString();
}

// The callable runs synchronously, so it has to wait for its task itself; handing over a callable
// that merely creates a task would measure almost nothing.
template <class F> qint64 elapsedMs(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.elapsed();
}

} // namespace

// Qt Test calls initTestCase once, then init before each function and each data row, and
// cleanupTestCase at the end. One object serves the whole run, which is why state left in the
// members has to be reset in init.
class UpdateServiceTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HttpsTestServer> m_server;
    std::unique_ptr<QTemporaryDir> m_folder;
    // Filled by openPage during a case and compared as a whole list, so a page opened twice fails
    // just like a wrong page.
    QList<QUrl> m_openedPages;

    // Has to be called after init, because the manifest address contains the port of the current
    // server and the folder path comes from the current temporary folder. The 1500 ms limits keep
    // a hanging request short; cases about one particular limit change it on the returned copy.
    // maxInstallerBytes keeps its default here.
    UpdateSettings settings(const QString &currentVersion = QStringLiteral("1.0.0")) const
    {
        UpdateSettings s;
        s.manifestUrl = m_server->url(u"/updates/windows.json"_s);
        s.defaultDownloadPageUrl = u"https://vestrel.example/indir"_s;
        s.currentVersion = currentVersion;
        // The folder is named but not created, so a download into it also covers the case where
        // the folder does not exist yet. It has to stay the same path as downloadFolder() below,
        // which the checks look into.
        s.downloadFolder = m_folder->filePath(u"vestrel-updates"_s);
        s.manifestConnectTimeout = 1500ms;
        s.manifestResponseTimeout = 1500ms;
        s.manifestBodyTimeout = 1500ms;
        s.installerConnectTimeout = 1500ms;
        s.installerResponseTimeout = 1500ms;
        s.installerStallTimeout = 1500ms;
        return s;
    }

    // The path has to match the manifest address in settings(). Body and status are captured by
    // value because the handler runs later, from the event loop, when this function has already
    // returned.
    void serveManifest(const QByteArray &body, int status = 200)
    {
        m_server->on(u"/updates/windows.json"_s, [body, status](const QHttpServerRequest &, QTcpSocket *socket) {
            testing_support::respond(socket, status, body);
        });
    }

    void serveInstaller(const QString &path, const QByteArray &content)
    {
        m_server->on(path, [content](const QHttpServerRequest &, QTcpSocket *socket) {
            testing_support::respond(socket, 200, content, "application/octet-stream");
        });
    }

    // The digest is taken as given, so a caller can pass an empty, malformed or wrong one to
    // provoke a failure. The address is an https one on the current server; cases that need
    // another scheme or server overwrite installerUrl afterwards.
    UpdateInfo installerInfo(const QString &path, const QString &sha256,
                             const QString &fileName = QStringLiteral("Vestrel-Setup-2.0.0.exe")) const
    {
        UpdateInfo info;
        info.latestVersion = u"2.0.0"_s;
        info.minimumVersion = u"2.0.0"_s;
        info.installerUrl = m_server->url(path).toString();
        info.installerFileName = fileName;
        info.downloadPageUrl = u"https://vestrel.example/indir"_s;
        info.sha256 = sha256;
        return info;
    }

    QString downloadFolder() const { return m_folder->filePath(u"vestrel-updates"_s); }
    // Lists leftover partial files as well as finished installers, so comparing with a single name
    // also proves that the partial file is gone. A folder that does not exist gives an empty list,
    // which suits the cases that expect no file at all.
    QStringList filesInDownloadFolder() const { return QDir(downloadFolder()).entryList(QDir::Files); }

public Q_SLOTS:
    // Receives what the service sends to the desktop's URL handler for https.
    void openPage(const QUrl &url) { m_openedPages.append(url); }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before the first request, since a self-run HTTPS server is otherwise rejected
        // during the TLS handshake and the cases would fail with a network error.
        testing_support::trustTestServerCertificate();
        // The slot is found by its name at run time, so renaming openPage without changing this
        // text compiles but breaks the handler. It is registered for https alone: an address of
        // another scheme would not reach openPage, the list would stay empty and the comparison in
        // downloadPage would fail.
        QDesktopServices::setUrlHandler(u"https"_s, this, "openPage");
    }
    // Replacing the server also drops the handlers and request counts of the previous row, so a
    // count of 0 or 2 refers to the current row alone. The new folder does the same for files.
    void init()
    {
        m_server = std::make_unique<HttpsTestServer>();
        // Port 0 means the server is not listening; stopping here gives a clearer failure than a
        // later connection error.
        QVERIFY(m_server->port() != 0);
        m_folder = std::make_unique<QTemporaryDir>();
        m_openedPages.clear();
    }
    // The registration holds a pointer to this object, so it has to be removed before the object
    // is destroyed.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"https"_s); }

    // ---- versions ------------------------------------------------------------------------------

    void versionParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parts");
        QTest::newRow("build metadata after + is dropped") << u"1.4.2+17"_s << u"1.4.2"_s;
        QTest::newRow("a pre-release suffix after - is dropped") << u"2.0-beta.3"_s << u"2.0"_s;
        QTest::newRow("letters inside a piece are removed") << u"1.4a"_s << u"1.4"_s;
        // An empty piece and a piece without digits differ: "1..3" loses the middle piece and
        // becomes 1.3, while the "x" in "1.x" keeps its position as 0.
        QTest::newRow("empty pieces are dropped") << u"1..3"_s << u"1.3"_s;
        QTest::newRow("a piece without digits counts 0") << u"1.x"_s << u"1.0"_s;
        QTest::newRow("an empty text is version 0") << QString() << u"0"_s;
        QTest::newRow("surrounding spaces are ignored") << u"  3.1 "_s << u"3.1"_s;
        // The first piece has twenty digits and lies above the largest unsigned 64-bit value,
        // about 1.8e19. It counts as 0 but keeps its position, so the result is 0.2 and not 2.
        QTest::newRow("a piece too large for 64 bits counts 0") << u"99999999999999999999.2"_s << u"0.2"_s;
        QTest::newRow("a leading v is just a letter") << u"v1.2"_s << u"1.2"_s;
        // Letters are removed before the number is read, so "1a2" becomes "12" and not 1 or two
        // separate pieces.
        QTest::newRow("digits around a letter join") << u"1a2.5"_s << u"12.5"_s;
        // U+0663 is the Arabic-Indic digit three, which QChar::isDigit accepts. The row requires a
        // test for '0' to '9' instead, so the piece has no digits and counts 0.
        QTest::newRow("non-ASCII digits are not digits") << u"1.\u0663"_s << u"1.0"_s;
    }
    void versionParsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, parts);
        QCOMPARE(AppVersion::parse(text).toString(), parts);
    }

    // The order column holds the exact value compareTo has to return for left against right: -1, 0
    // or 1.
    void versionComparison_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        QTest::newRow("a missing position counts 0") << u"1.2"_s << u"1.2.0"_s << 0;
        QTest::newRow("a longer version with a non-zero tail is higher") << u"1.2"_s << u"1.2.1"_s << -1;
        // At the second position 10 is greater than 9, giving 1; compared as text, "1.10" would
        // sort before "1.9".
        QTest::newRow("positions compare as numbers, not text") << u"1.10"_s << u"1.9"_s << 1;
        // The third position decides, 0 against 1, before the length of the versions matters.
        QTest::newRow("four parts against three") << u"1.0.0.0"_s << u"1.0.1"_s << -1;
        QTest::newRow("an empty version is below any release") << QString() << u"0.0.1"_s << -1;
        QTest::newRow("metadata does not count") << u"2.0.0+5"_s << u"2.0.0+9"_s << 0;
    }
    void versionComparison()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        const AppVersion a = AppVersion::parse(left);
        const AppVersion b = AppVersion::parse(right);
        QCOMPARE(a.compareTo(b), order);
        // Swapping the operands has to flip the sign, which catches a comparison that walks just
        // the positions of its left operand: 1.2 against 1.2.1 would then look equal in one
        // direction.
        QCOMPARE(b.compareTo(a), -order);
        QCOMPARE(a == b, order == 0);
        // Equal versions have to hash alike even when their lengths differ, as with 1.2 and 1.2.0,
        // or a QHash could miss a key that compares equal. Different versions may share a hash, so
        // nothing is checked for them.
        if (order == 0)
            QCOMPARE(qHash(a), qHash(b));
    }

    // ---- manifest reading ----------------------------------------------------------------------

    void manifestDefaults()
    {
        const UpdateInfo info = UpdateInfo::fromJson(
            testing_support::json("{\"latestVersion\":\" 2.1.0 \",\"installerUrl\":\"https://x.example/s.exe\"}"),
            u"https://vestrel.example/indir"_s);
        QCOMPARE(info.latestVersion, u"2.1.0"_s);
        QCOMPARE(info.minimumVersion, u"2.1.0"_s);
        QCOMPARE(info.forceUpdate, false);
        QCOMPARE(info.installerUrl, u"https://x.example/s.exe"_s);
        QCOMPARE(info.installerFileName, u"Vestrel-Setup-2.1.0.exe"_s);
        QCOMPARE(info.downloadPageUrl, u"https://vestrel.example/indir"_s);
        QCOMPARE(info.sha256, QString());
        QVERIFY(info.releaseNotes.isEmpty());
        QVERIFY(!info.isVerifiable());
    }

    // The field column names an entry of the map built in manifestFields, and expected is that
    // entry as text. This lets strings, a flag and a list share one table.
    void manifestFields_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a blank installerUrl falls back to downloadUrl")
            << QByteArray("{\"installerUrl\":\"  \",\"downloadUrl\":\" https://d.example/a.exe \"}") << u"installerUrl"_s
            << u"https://d.example/a.exe"_s;
        QTest::newRow("installerUrl wins over downloadUrl")
            << QByteArray("{\"installerUrl\":\"https://i.example\",\"downloadUrl\":\"https://d.example\"}")
            << u"installerUrl"_s << u"https://i.example"_s;
        QTest::newRow("a number as latest version is its text") << QByteArray(R"({"latestVersion":2})")
                                                                << u"latestVersion"_s << u"2"_s;
        // Forcing takes the JSON value true, not a text that reads the same. The next row shows
        // that isForced is accepted as another key for the same flag.
        QTest::newRow("forceUpdate as the text true does not force")
            << QByteArray(R"({"forceUpdate":"true"})") << u"forceUpdate"_s << u"false"_s;
        QTest::newRow("isForced as the JSON value true forces") << QByteArray(R"({"isForced":true})")
                                                                << u"forceUpdate"_s << u"true"_s;
        QTest::newRow("a blank download page takes the default") << QByteArray(R"({"downloadPageUrl":" "})")
                                                                 << u"downloadPageUrl"_s
                                                                 << u"https://vestrel.example/indir"_s;
        // Of the five entries, the empty text, null and the blank text disappear, the first is
        // trimmed and the number 3 becomes "3". The remaining two are joined with | for the
        // comparison.
        QTest::newRow("release notes are trimmed and empty ones dropped")
            << QByteArray(R"({"releaseNotes":[" Hızlı açılış ","",null,"  ",3]})") << u"releaseNotes"_s
            << u"Hızlı açılış|3"_s;
        QTest::newRow("null release notes are none") << QByteArray(R"({"releaseNotes":null})")
                                                     << u"releaseNotes"_s << QString();
    }
    void manifestFields()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const UpdateInfo info = UpdateInfo::fromJson(Json::parse(manifest.toStdString()), u"https://vestrel.example/indir"_s);
        // A name that is not in this map reads as an empty string, so a new row about another
        // field needs its entry here, above all when the row expects an empty value.
        const QMap<QString, QString> fields{
            {u"installerUrl"_s, info.installerUrl},
            {u"latestVersion"_s, info.latestVersion},
            {u"forceUpdate"_s, info.forceUpdate ? u"true"_s : u"false"_s},
            {u"downloadPageUrl"_s, info.downloadPageUrl},
            {u"releaseNotes"_s, info.releaseNotes.join(u'|')},
        };
        QCOMPARE(fields.value(field), expected);
    }

    // Null counts as no notes, but a plain text is the wrong type and rejects the whole manifest
    // instead of being read as a single note.
    void releaseNotesThatAreNoListRejectTheManifest()
    {
        QVERIFY_THROWS_EXCEPTION(DataFormatError,
                                 UpdateInfo::fromJson(testing_support::json(R"({"releaseNotes":"yeni"})"), QString()));
    }

    // The rows fix the rules for turning a name from the manifest into a single file name:
    // separators and other characters that Windows forbids become dashes, trailing dots and spaces
    // go, the length is limited and .exe is added when missing.
    void safeInstallerFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // Each replaced character gives one dash: the colon after "a" gives one, and the six
        // characters after "b" give six. The leading dots may stay because no separator is left to
        // make them a path.
        QTest::newRow("path characters become dashes") << u"../x/a:b*?\"<>|.exe"_s << u"..-x-a-b------.exe"_s;
        QTest::newRow("backslashes become dashes") << u"C:\\Windows\\evil.exe"_s << u"C--Windows-evil.exe"_s;
        QTest::newRow("a name without .exe gets it") << u"Kurulum"_s << u"Kurulum.exe"_s;
        // The extension is compared with regard to case, so ".EXE" does not count as ".exe" and a
        // second extension follows.
        QTest::newRow("the extension in capitals gets .exe appended") << u"SETUP.EXE"_s << u"SETUP.EXE.exe"_s;
        QTest::newRow("control characters become dashes") << u"a\tb\u0001c.exe"_s << u"a-b-c.exe"_s;
        QTest::newRow("trailing dots and spaces are dropped") << u"Kurulum. . "_s << u"Kurulum.exe"_s;
        // Windows reserves names such as CON and LPT1 whatever extension follows, so a leading
        // underscore is added. The match covers the whole part before the dot; CONSOLE two rows
        // below stays unchanged.
        QTest::newRow("a device name is not used as is") << u"CON.exe"_s << u"_CON.exe"_s;
        QTest::newRow("a device name with another extension") << u"lpt1.txt"_s << u"_lpt1.txt.exe"_s;
        QTest::newRow("a device-like longer name is fine") << u"CONSOLE.exe"_s << u"CONSOLE.exe"_s;
        QTest::newRow("only dots gives the product name") << u"..."_s << u"Vestrel-Setup.exe"_s;
        // The limit of 100 applies before the extension, so the full name has 104 characters.
        QTest::newRow("an over-long name is cut") << QString(300, u'a') << QString(100, u'a') + u".exe"_s;
        // The emoji takes two UTF-16 units, at positions 100 and 101. A cut after 100 units would
        // keep half of the pair, so the whole character is dropped and 99 letters remain.
        QTest::newRow("an over-long name is cut on a whole character")
            << QString(99, u'a') + u"\U0001F642bbb"_s << QString(99, u'a') + u".exe"_s;
    }
    void safeInstallerFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        UpdateInfo info;
        info.installerFileName = name;
        QCOMPARE(info.safeInstallerFileName(), safe);
    }

    // Only the form of the digest matters here: 64 hexadecimal digits in either case. Whether it
    // belongs to the file is decided after the download.
    void verifiableDigests_data()
    {
        QTest::addColumn<QString>("sha256");
        QTest::addColumn<bool>("verifiable");
        QTest::newRow("64 lower-case hex digits") << QString::fromLatin1(sha256Hex("x")) << true;
        QTest::newRow("64 upper-case hex digits") << QString::fromLatin1(sha256Hex("x")).toUpper() << true;
        QTest::newRow("no digest") << QString() << false;
        QTest::newRow("too short") << u"abc123"_s << false;
        QTest::newRow("not hexadecimal") << QString(64, u'g') << false;
    }
    void verifiableDigests()
    {
        QFETCH(QString, sha256);
        QFETCH(bool, verifiable);
        UpdateInfo info;
        info.sha256 = sha256;
        QCOMPARE(info.isVerifiable(), verifiable);
    }

    void buildSettings()
    {
        const UpdateSettings s = UpdateSettings::fromBuild();
        QCOMPARE(s.manifestUrl.path(), u"/updates/windows.json"_s);
        QCOMPARE(s.manifestUrl.scheme(), u"https"_s);
        QVERIFY(s.defaultDownloadPageUrl.endsWith(u"/indir"_s));
        // The part from + onward is dropped, so 1.2.3+45 would be expected as 1.2.3; without a +
        // section() returns the whole text.
        QCOMPARE(s.currentVersion, QStringLiteral(VESTREL_VERSION).section(u'+', 0, 0));
        QCOMPARE(s.downloadFolder, QDir(QDir::tempPath()).filePath(u"vestrel-updates"_s));
        // These are the limits of the real build. They are pinned here because the other cases
        // replace them with much shorter ones and would not notice a change.
        QCOMPARE(s.manifestConnectTimeout, 8000ms);
        QCOMPARE(s.manifestResponseTimeout, 12000ms);
        QCOMPARE(s.manifestBodyTimeout, 12000ms);
        QCOMPARE(s.installerConnectTimeout, 12000ms);
        QCOMPARE(s.installerResponseTimeout, 20000ms);
        QCOMPARE(s.installerStallTimeout, 30000ms);
    }

    // ---- the check over HTTPS ------------------------------------------------------------------

    void check_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("required");
        const QByteArray url = "\"installerUrl\":\"https://x.example/s.exe\"";
        // The missing minimum takes the latest version, 1.1.0, and the running 1.0.0 is below it,
        // so the update is required as well as available.
        QTest::newRow("a newer version without minimum is required")
            << u"1.0.0"_s << QByteArray(R"({"latestVersion":"1.1.0",)" + url + "}") << true << true;
        QTest::newRow("a minimum below the running version makes it optional")
            << u"1.0.0"_s << QByteArray(R"({"latestVersion":"1.1.0","minimumVersion":"0.9",)" + url + "}") << true
            << false;
        QTest::newRow("the same version is neither available nor required")
            << u"1.1.0"_s << QByteArray(R"({"latestVersion":"1.1",)" + url + "}") << false << false;
        QTest::newRow("forceUpdate as text does not force")
            << u"1.1.0"_s << QByteArray(R"({"latestVersion":"1.1.0","forceUpdate":"true",)" + url + "}") << false
            << false;
        // The two results are independent: nothing newer exists, yet the flag alone makes the
        // update required.
        QTest::newRow("isForced true requires even the same version")
            << u"1.1.0"_s << QByteArray(R"({"latestVersion":"1.1.0","isForced":true,)" + url + "}") << false << true;
        // An empty running version parses as 0, which is below 0.0.1 and below the minimum derived
        // from it.
        QTest::newRow("an unknown running version is offered and required")
            << QString() << QByteArray(R"({"latestVersion":"0.0.1",)" + url + "}") << true << true;
        QTest::newRow("a four-part running version below three parts")
            << u"1.0.0.0"_s << QByteArray(R"({"latestVersion":"1.0.1","minimumVersion":"1.0.0",)" + url + "}")
            << true << false;
    }
    void check()
    {
        QFETCH(QString, running);
        QFETCH(QByteArray, manifest);
        QFETCH(bool, available);
        QFETCH(bool, required);
        serveManifest(manifest);
        // The temporary service lives until the end of the full expression, so it outlasts the
        // awaited task. Keeping the task and awaiting it in a later statement would let the task
        // run after its service is gone.
        const UpdateCheckResult result = testing_support::awaitTask(UpdateService(settings(running)).checkForUpdates());
        QCOMPARE(result.currentVersion, running);
        QCOMPARE(result.updateAvailable, available);
        QCOMPARE(result.updateRequired, required);
        QCOMPARE(result.info.installerUrl, u"https://x.example/s.exe"_s);
    }

    // The same service object is asked twice and the server has to see two requests, so neither
    // the service nor the network layer may answer from a cache.
    void checkReadsTheManifestEveryTime()
    {
        serveManifest("{\"latestVersion\":\"2.0.0\",\"installerUrl\":\"https://x.example/s.exe\"}");
        const UpdateService service(settings());
        testing_support::awaitTask(service.checkForUpdates());
        testing_support::awaitTask(service.checkForUpdates());
        QCOMPARE(m_server->requestCount(u"/updates/windows.json"_s), 2);
    }

    void manifestFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("status 404") << 404 << QByteArray("yok") << updatemessages::checkFailed(404);
        // The body alone would be a usable manifest; the row shows that the status is judged
        // first.
        QTest::newRow("status 500 with a valid manifest body")
            << 500 << QByteArray("{\"latestVersion\":\"9\",\"installerUrl\":\"https://x\"}") << updatemessages::checkFailed(500);
        QTest::newRow("a JSON list is not a manifest") << 200 << QByteArray("[1,2]") << updatemessages::manifestUnreadable();
        // The bytes 0xFF and 0xFE cannot occur in UTF-8. They have to be reported as an unreadable
        // manifest and not replaced by substitute characters.
        QTest::newRow("malformed UTF-8") << 200 << QByteArray("{\"latestVersion\":\"\xff\xfe\"}")
                                         << updatemessages::manifestUnreadable();
        QTest::newRow("no latest version") << 200 << QByteArray("{\"installerUrl\":\"https://x\"}")
                                           << updatemessages::manifestIncomplete();
        // The blank downloadUrl is trimmed to nothing, so the fallback for a missing installerUrl
        // finds no address either.
        QTest::newRow("no installer address") << 200 << QByteArray(R"({"latestVersion":"2","downloadUrl":" "})")
                                              << updatemessages::manifestIncomplete();
    }
    void manifestFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        serveManifest(body, status);
        QCOMPARE(failureOf(UpdateService(settings()).checkForUpdates()), message);
    }

    // Calls loadManifest directly and checks the exception type, where the table above compares
    // the message that comes out of checkForUpdates.
    void manifestThatIsNoJsonFails()
    {
        serveManifest("<html>bakım</html>");
        QVERIFY_THROWS_EXCEPTION(DataFormatError, testing_support::awaitTask(UpdateService(settings()).loadManifest()));
    }

    void manifestIsReadOverHttpsOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain http to the web site is refused before any request")
            << u"http://vestrel.example/updates/windows.json"_s << false;
        QTest::newRow("an address of another scheme is refused") << u"ftp://vestrel.example/updates/windows.json"_s << false;
        // "local" is a marker and not an address: the port of the plain server is not known until
        // the case runs, so the real address is built there.
        QTest::newRow("plain http to this machine is allowed") << u"local"_s << true;
    }
    void manifestIsReadOverHttpsOnly()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        // A plain http server on loopback that answers every request with a manifest.
        QTcpServer plain;
        // Port 0 lets the system choose a free port, which serverPort() reports below.
        plain.listen(QHostAddress::LocalHost, 0);
        // The server is the context object, so the connection ends with it and the captured
        // reference cannot outlive it. Accepted sockets are its children and are deleted along
        // with it.
        connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
            QTcpSocket *socket = plain.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                testing_support::respond(socket, 200,
                                         QByteArray("{\"latestVersion\":\"2.0.0\",\"installerUrl\":\"https://x.example/s.exe\"}"));
            });
        });
        UpdateSettings s = settings();
        s.manifestUrl = address == u"local"_s ? QUrl(u"http://127.0.0.1:%1/updates/windows.json"_s.arg(plain.serverPort()))
                                              : QUrl(address);
        // A refused manifest address gives the same message as a refused installer address. In the
        // allowed row an empty message means that the check over plain http completed.
        QCOMPARE(failureOf(UpdateService(s).checkForUpdates()), allowed ? QString() : updatemessages::insecureInstallerUrl());
    }

    void manifestWithNobodyListeningFails()
    {
        // A refused connection is the network's own error, in its own words.
        UpdateSettings s = settings();
        // Listening briefly and closing again yields a port that was free a moment ago, so a
        // connection to it is refused at once instead of running into a time-out.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        s.manifestUrl = QUrl(u"https://127.0.0.1:%1/updates/windows.json"_s.arg(port));
        const QString message = failureOf(UpdateService(s).checkForUpdates());
        // Just the prefix is fixed, because the rest is the error text of the network layer and
        // differs between platforms.
        QVERIFY2(message.startsWith(u"Bağlantı hatası: "_s), qPrintable(message));
    }

    // Each phase of the manifest request has its own limit; the other limits are long, so the
    // elapsed time shows which phase ran out.
    void manifestTimeOuts_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::newRow("a server that never completes the TLS handshake") << u"connect"_s;
        QTest::newRow("a server that never answers the request") << u"response"_s;
        QTest::newRow("a body that keeps trickling past the body limit") << u"body"_s;
    }
    void manifestTimeOuts()
    {
        QFETCH(QString, phase);
        UpdateSettings s = settings();
        s.manifestConnectTimeout = 5000ms;
        s.manifestResponseTimeout = 5000ms;
        s.manifestBodyTimeout = 5000ms;
        // Created for each phase although just the connect phase uses it, because it has to stay
        // alive until the request below has ended.
        testing_support::SilentTcpServer silent;
        if (phase == u"connect"_s) {
            s.manifestConnectTimeout = 300ms;
            s.manifestUrl = silent.url(u"/updates/windows.json"_s);
        } else if (phase == u"response"_s) {
            s.manifestResponseTimeout = 300ms;
            // An empty handler accepts the request and leaves the socket open without a reply, so
            // the TLS handshake succeeds and the wait for the response runs out.
            m_server->on(u"/updates/windows.json"_s, [](const QHttpServerRequest &, QTcpSocket *) {});
        } else {
            // The announced 4000 bytes arrive as 40 pieces of 100, one each 100 ms, about 4
            // seconds in all. Data keeps coming, so a limit that restarts with each piece would
            // not fire; the 600 ms have to cover the whole body.
            s.manifestBodyTimeout = 600ms;
            m_server->on(u"/updates/windows.json"_s, [](const QHttpServerRequest &, QTcpSocket *socket) {
                socket->write(testing_support::responseHead(200, 4000, "application/json"));
                testing_support::drip(socket, QList<QByteArray>(40, QByteArray(100, ' ')), 100);
            });
        }
        QString message;
        const qint64 ms = elapsedMs([&] { message = failureOf(UpdateService(s).checkForUpdates()); });
        QCOMPARE(message, updatemessages::checkTimedOut());
        // The lower bound leaves some slack under the shortest limit of 300 ms and rules out an
        // immediate failure. The upper bound lies below the other limits of 5000 ms and below the
        // 4 seconds the full body would take.
        QVERIFY2(ms >= 250 && ms < 3000, qPrintable(QString::number(ms)));
    }

    // ---- the installer download ----------------------------------------------------------------

    void downloadVerifiesAndKeepsTheInstaller_data()
    {
        QTest::addColumn<bool>("upperCaseDigest");
        QTest::newRow("a lower-case digest matches") << false;
        QTest::newRow("an upper-case digest matches the lower-case file digest") << true;
    }
    void downloadVerifiesAndKeepsTheInstaller()
    {
        QFETCH(bool, upperCaseDigest);
        // The different last three bytes make a lost or misplaced tail visible. The total is
        // 200003 bytes.
        const QByteArray content = QByteArray(200000, 'v') + "end";
        QString digest = QString::fromLatin1(sha256Hex(content));
        if (upperCaseDigest)
            digest = digest.toUpper();
        serveInstaller(u"/files/setup.exe"_s, content);

        QList<std::pair<std::int64_t, std::optional<std::int64_t>>> progress;
        const QString path = testing_support::awaitTask(UpdateService(settings()).downloadInstaller(
            installerInfo(u"/files/setup.exe"_s, digest),
            [&](std::int64_t received, std::optional<std::int64_t> total) { progress.append({received, total}); }));

        QCOMPARE(path, QDir(downloadFolder()).filePath(u"Vestrel-Setup-2.0.0.exe"_s));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        // The installer has to be the single file left, so the partial file must have been renamed
        // or removed by the time the task ends.
        QCOMPARE(filesInDownloadFolder(), QStringList{u"Vestrel-Setup-2.0.0.exe"_s});
        QVERIFY(!progress.isEmpty());
        // Strictly greater, so a repeated report of the same byte count fails too. The last report
        // has to reach the full size, with the announced length as total.
        for (qsizetype i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i].first > progress[i - 1].first);
        QCOMPARE(progress.last().first, std::int64_t(content.size()));
        QCOMPARE(progress.last().second, std::optional<std::int64_t>(content.size()));
    }

    // Both the final name and the partial name ending in .download are already taken. The old
    // files are 500000 bytes long and the new content just a few, so appending, resuming or
    // overwriting without truncation would leave old bytes behind and show in the comparison.
    void downloadReplacesAnOldInstallerAndAStalePartialFile()
    {
        QDir().mkpath(downloadFolder());
        for (const QString &name : {u"Vestrel-Setup-2.0.0.exe"_s, u"Vestrel-Setup-2.0.0.exe.download"_s}) {
            QFile old(QDir(downloadFolder()).filePath(name));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(500000, 'o'));
        }
        const QByteArray content = "yeni kurulum";
        serveInstaller(u"/s.exe"_s, content);
        const QString path = testing_support::awaitTask(
            UpdateService(settings()).downloadInstaller(installerInfo(u"/s.exe"_s, QString::fromLatin1(sha256Hex(content)))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        QCOMPARE(filesInDownloadFolder(), QStringList{u"Vestrel-Setup-2.0.0.exe"_s});
    }

    // Each slash becomes a dash and .exe is appended, so "../../evil" ends up as "..-..-evil.exe"
    // directly inside the folder rather than two levels above it.
    void downloadWithAPathInTheNameStaysInTheFolder()
    {
        const QByteArray content = "kurulum";
        serveInstaller(u"/s.exe"_s, content);
        const QString path = testing_support::awaitTask(UpdateService(settings()).downloadInstaller(
            installerInfo(u"/s.exe"_s, QString::fromLatin1(sha256Hex(content)), u"../../evil"_s)));
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(downloadFolder()).absoluteFilePath());
        QCOMPARE(QFileInfo(path).fileName(), u"..-..-evil.exe"_s);
    }

    void downloadWithoutLengthReportsNoTotal()
    {
        const QByteArray content(70000, 'n');
        m_server->on(u"/s.exe"_s, [content](const QHttpServerRequest &, QTcpSocket *socket) {
            // A length of -1 stands for a reply that announces no length, so the progress callback
            // gets no total in any report. The body still arrives complete, as 30000 and 40000
            // bytes, and passes the digest check.
            socket->write(testing_support::responseHead(200, -1));
            testing_support::drip(socket, {content.left(30000), content.mid(30000)}, 50);
        });
        QList<std::optional<std::int64_t>> totals;
        testing_support::awaitTask(UpdateService(settings()).downloadInstaller(
            installerInfo(u"/s.exe"_s, QString::fromLatin1(sha256Hex(content))),
            [&](std::int64_t, std::optional<std::int64_t> total) { totals.append(total); }));
        QVERIFY(!totals.isEmpty());
        for (const auto &total : totals)
            QVERIFY(!total.has_value());
    }

    // The digest is well formed but belongs to other content, so the download itself completes and
    // the check afterwards fails. The folder has to be empty then, under the partial name as well
    // as the final one.
    void digestMismatchDeletesTheFile()
    {
        serveInstaller(u"/s.exe"_s, "değiştirilmiş dosya");
        const QString message = failureOf(UpdateService(settings()).downloadInstaller(
            installerInfo(u"/s.exe"_s, QString::fromLatin1(sha256Hex("özgün dosya")))));
        QCOMPARE(message, updatemessages::verificationFailed());
        QVERIFY(filesInDownloadFolder().isEmpty());
    }

    // Nothing is fetched when the download could never be started safely.
    void downloadsRefusedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("sha256");
        QTest::addColumn<QString>("message");
        // A valid digest in the rows about schemes, and https in the rows about digests, leave one
        // reason for refusal per row, so the message shows which check stopped the download.
        const QString digest = QString::fromLatin1(sha256Hex("x"));
        QTest::newRow("plain http") << u"http"_s << digest << updatemessages::insecureInstallerUrl();
        QTest::newRow("a file address") << u"file"_s << digest << updatemessages::insecureInstallerUrl();
        QTest::newRow("no digest in the manifest") << u"https"_s << QString() << updatemessages::notVerifiable();
        QTest::newRow("a digest that is no SHA-256") << u"https"_s << u"abc"_s << updatemessages::notVerifiable();
    }
    void downloadsRefusedBeforeAnyRequest()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, sha256);
        QFETCH(QString, message);
        serveInstaller(u"/s.exe"_s, "x");
        UpdateInfo info = installerInfo(u"/s.exe"_s, sha256);
        if (scheme == u"http"_s)
            info.installerUrl = m_server->plainUrl(u"/s.exe"_s).toString();
        else if (scheme == u"file"_s)
            info.installerUrl = u"file:///etc/passwd"_s;
        QCOMPARE(failureOf(UpdateService(settings()).downloadInstaller(info)), message);
        // The server has a working handler for this path, so a count of 0 shows that the refusal
        // came before the request and not from a failed reply.
        QCOMPARE(m_server->requestCount(u"/s.exe"_s), 0);
        QVERIFY(filesInDownloadFolder().isEmpty());
    }

    // The behaviour text selects a branch of the server handler in downloadFailures. "silent"
    // matches none of them on purpose: the request stays unanswered and the response limit runs
    // out.
    void downloadFailures_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QString>("message");
        QTest::newRow("status 404") << u"404"_s << updatemessages::downloadFailed(404);
        QTest::newRow("status 503") << u"503"_s << updatemessages::downloadFailed(503);
        QTest::newRow("a server that never answers") << u"silent"_s << updatemessages::downloadTimedOut();
        QTest::newRow("a body that stops halfway") << u"stall"_s << updatemessages::downloadTimedOut();
        QTest::newRow("a connection closed before the announced length") << u"short"_s
                                                                          << updatemessages::downloadIncomplete();
        QTest::newRow("an announced length above the limit") << u"announcedTooLarge"_s
                                                             << updatemessages::installerTooLarge();
        QTest::newRow("a body without length growing past the limit") << u"growsTooLarge"_s
                                                                      << updatemessages::installerTooLarge();
    }
    void downloadFailures()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, message);
        UpdateSettings s = settings();
        s.installerResponseTimeout = 400ms;
        s.installerStallTimeout = 400ms;
        // With this limit the announced 200000 bytes are too many from the header alone. Without a
        // length, the pieces of 10000 bytes reach exactly 100000 with the tenth and exceed it with
        // the eleventh, so received bytes have to be counted too.
        s.maxInstallerBytes = 100000;
        m_server->on(u"/s.exe"_s, [behaviour](const QHttpServerRequest &, QTcpSocket *socket) {
            if (behaviour == u"404"_s || behaviour == u"503"_s) {
                testing_support::respond(socket, behaviour.toInt(), "hata", "text/plain");
            } else if (behaviour == u"stall"_s) {
                // 20000 of 50000 announced bytes arrive and the connection stays open, so the
                // stall limit ends the download. The next branch sends the same bytes but closes
                // the connection, which has to count as incomplete and not as a finished file.
                socket->write(testing_support::responseHead(200, 50000) + QByteArray(20000, 's'));
            } else if (behaviour == u"short"_s) {
                socket->write(testing_support::responseHead(200, 50000) + QByteArray(20000, 's'));
                socket->disconnectFromHost();
            } else if (behaviour == u"announcedTooLarge"_s) {
                socket->write(testing_support::responseHead(200, 200000));
                testing_support::drip(socket, QList<QByteArray>(20, QByteArray(10000, 'b')), 20);
            } else if (behaviour == u"growsTooLarge"_s) {
                socket->write(testing_support::responseHead(200, -1));
                testing_support::drip(socket, QList<QByteArray>(20, QByteArray(10000, 'b')), 20);
            }
        });
        const QString message2 = failureOf(
            UpdateService(s).downloadInstaller(installerInfo(u"/s.exe"_s, QString::fromLatin1(sha256Hex("x")))));
        QCOMPARE(message2, message);
        // Whatever the failure, nothing may appear under the final installer name, where a later
        // step could take it for a complete file.
        QVERIFY(!QFile::exists(QDir(downloadFolder()).filePath(u"Vestrel-Setup-2.0.0.exe"_s)));
    }

    void aSlowButSteadyDownloadDoesNotTimeOut()
    {
        // Longer in total than the stall limit, but never silent for that long.
        UpdateSettings s = settings();
        // Twelve pieces 80 ms apart take roughly 960 ms, more than three times the limit, while
        // each gap stays well below it. The download succeeds if the limit restarts with each
        // arrival.
        s.installerStallTimeout = 300ms;
        const QList<QByteArray> pieces(12, QByteArray(1000, 'd'));
        const QByteArray content = pieces.join();
        m_server->on(u"/s.exe"_s, [pieces, content](const QHttpServerRequest &, QTcpSocket *socket) {
            socket->write(testing_support::responseHead(200, content.size()));
            testing_support::drip(socket, pieces, 80);
        });
        const QString path = testing_support::awaitTask(
            UpdateService(s).downloadInstaller(installerInfo(u"/s.exe"_s, QString::fromLatin1(sha256Hex(content)))));
        QVERIFY(QFile::exists(path));
    }

    void installerConnectTimeOut()
    {
        UpdateSettings s = settings();
        s.installerConnectTimeout = 300ms;
        testing_support::SilentTcpServer silent;
        UpdateInfo info = installerInfo(u"/s.exe"_s, QString::fromLatin1(sha256Hex("x")));
        info.installerUrl = silent.url(u"/s.exe"_s).toString();
        QString message;
        const qint64 ms = elapsedMs([&] { message = failureOf(UpdateService(s).downloadInstaller(info)); });
        QCOMPARE(message, updatemessages::downloadTimedOut());
        // The response and stall limits are still 1500 ms, so ending before 1400 ms shows that the
        // connect limit of 300 ms was the one that ran out.
        QVERIFY2(ms < 1400, qPrintable(QString::number(ms)));
    }

    void validateHashWithoutDigestDeletesTheFile()
    {
        const QString path = m_folder->filePath(u"a.exe"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Closed before the check so that the content is written out and no open handle blocks the
        // deletion, which matters on Windows.
        file.close();
        // An empty digest is a failed check and not a skipped one: the function throws and removes
        // the file.
        QVERIFY_THROWS_EXCEPTION(UpdateException, UpdateService::validateHash(path, QString()));
        QVERIFY(!QFile::exists(path));
    }

    // ---- download page and installer start -----------------------------------------------------

    void downloadPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("installer");
        QTest::addColumn<QString>("opened");
        const QString fallback = u"https://vestrel.example/indir"_s;
        QTest::newRow("an https page is opened") << u"https://site.example/yeni"_s << u"https://i.example/s.exe"_s
                                                 << u"https://site.example/yeni"_s;
        QTest::newRow("a plain http page is replaced by the default")
            << u"http://site.example/yeni"_s << u"https://i.example/s.exe"_s << fallback;
        QTest::newRow("a relative page is replaced by the default") << u"/indir"_s << u"https://i.example"_s << fallback;
        QTest::newRow("a script address is replaced by the default")
            << u"javascript:alert(1)"_s << u"https://i.example"_s << fallback;
        QTest::newRow("a local file is replaced by the default") << u"file:///C:/Windows/System32/calc.exe"_s
                                                                 << u"https://i.example"_s << fallback;
        // An empty page is treated differently from an unusable one: the installer address is used
        // instead of the default. UpdateInfo is filled by hand in these rows, so fromJson has not
        // already put the default page in.
        QTest::newRow("without a page the installer address is used")
            << QString() << u"https://i.example/s.exe"_s << u"https://i.example/s.exe"_s;
    }
    void downloadPage()
    {
        QFETCH(QString, page);
        QFETCH(QString, installer);
        QFETCH(QString, opened);
        UpdateInfo info;
        info.downloadPageUrl = page;
        info.installerUrl = installer;
        UpdateService(settings()).openDownloadPage(info);
        // The handler is called directly while the page is being opened, since both live in the
        // same thread, so the list can be compared without waiting.
        QCOMPARE(m_openedPages, QList<QUrl>{QUrl(opened)});
    }

#ifndef Q_OS_WIN
    void launchInstallerStartsTheFileWithoutAShell()
    {
        // A file name a shell would misread; started directly it is just a name.
        const QString marker = m_folder->filePath(u"started"_s);
        const QString path = m_folder->filePath(u"kur; touch hacked.exe"_s);
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its argument count to the marker file. Started directly it gets no
        // arguments and writes 0; a shell given the bare path would split it at the space and the
        // semicolon and run something else. The marker path stands in single quotes, so it may not
        // contain one itself.
        script.write(QByteArray("#!/bin/sh\necho \"$#\" > '") + marker.toUtf8() + "'\n");
        script.close();
        UpdateService(settings()).launchInstaller(path);
        // Gives an empty value while the marker does not exist or is still empty, which the retry
        // below treats as not yet there.
        const auto argumentCount = [&marker] {
            QFile result(marker);
            return result.open(QIODevice::ReadOnly) ? result.readAll().trimmed() : QByteArray();
        };
        // The installer runs as a separate process and launchInstaller does not hand back its end,
        // so the result is polled until it appears or the retry time is over.
        QTRY_COMPARE(argumentCount(), QByteArray("0"));
        QVERIFY(!QFile::exists(m_folder->filePath(u"hacked.exe"_s)));
    }
#endif

    // A file that cannot be started has to be reported as an AppError, so the caller can show a
    // message instead of assuming that the installer is running.
    void launchingAMissingInstallerFails()
    {
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 UpdateService(settings()).launchInstaller(m_folder->filePath(u"yok.exe"_s)));
    }
};

// Supplies main() with an application object, which the network classes and the event loop need.
// The moc output is included after it because the Q_OBJECT class is defined in this source file,
// and the generated code needs the full class definition before it.
QTEST_MAIN(UpdateServiceTest)
#include "update_service_test.moc"
