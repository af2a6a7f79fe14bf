/*
 * Drives the update dialog, and the gate that opens it, against a local HTTPS server that serves
 * the manifest and the installer. The settings and check results are built from the server and
 * folder that init creates, so the helpers work only once init has run. The dialog tests hand a
 * ready-made check result to the dialog, while the gate tests serve a manifest and let the gate
 * run the check itself. Web pages the dialog opens are caught by a URL handler, and an installer
 * that ran is recognised by the marker file its script writes.
 */
#include "widgets/update_gate.h"

#include "support/https_test_server.h"
#include "support/await_task.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QCoro/QCoroTimer>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testing_support::HttpsTestServer;

namespace {

// Lower-case hex, the form in which both result() and the served manifest give the installer's
// digest.
QByteArray sha256Hex(const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// Callers pass the pointer straight on, so the warning is what names the control when it is
// missing and the result is null.
template <class T> T *child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("no control named %s", qPrintable(name));
    return found;
}

// False for a hidden control and also for one that was never created, so a negated check does not
// tell the two apart. isVisible() needs the ancestors shown too, so the dialog must be on screen
// before a positive check means anything.
bool shown(QWidget *parent, const QString &name)
{
    QWidget *widget = parent->findChild<QWidget *>(name);
    return widget != nullptr && widget->isVisible();
}

// Looks for a label first, then a button. A missing control gives an empty string, so a comparison
// with the expected wording fails instead of crashing.
QString text(QWidget *parent, const QString &name)
{
    if (auto *label = parent->findChild<QLabel *>(name))
        return label->text();
    if (auto *button = parent->findChild<QPushButton *>(name))
        return button->text();
    return QString();
}

} // namespace

class UpdateGateTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HttpsTestServer> m_server;
    std::unique_ptr<QTemporaryDir> m_folder;
    QList<QUrl> m_openedPages;

    UpdateSettings settings() const
    {
        UpdateSettings s;
        s.manifestUrl = m_server->url(u"/updates/windows.json"_s);
        s.defaultDownloadPageUrl = u"https://vestrel.example/indir"_s;
        s.currentVersion = u"1.2.0"_s;
        s.downloadFolder = m_folder->filePath(u"vestrel-updates"_s);
        // Both timeouts are short so that a stalled download fails well inside the 6000 ms its
        // test waits for.
        s.installerResponseTimeout = 2000ms;
        s.installerStallTimeout = 2000ms;
        return s;
    }

    // No check runs here, so the two flags are set by hand and have to agree with the versions:
    // 1.2.0 is running, a required update has the minimum 1.3.0 above it, an optional one 1.0.0
    // below it. The digest is taken from `installer`, so a download passes verification only if
    // the server sends exactly those bytes; a test that wants a mismatch serves others.
    UpdateCheckResult result(bool required, const QByteArray &installer = "kurulum") const
    {
        UpdateCheckResult r;
        r.currentVersion = u"1.2.0"_s;
        r.info.latestVersion = u"1.3.0"_s;
        r.info.minimumVersion = required ? u"1.3.0"_s : u"1.0.0"_s;
        r.info.installerUrl = m_server->url(u"/setup.exe"_s).toString();
        r.info.installerFileName = u"Vestrel-Setup-1.3.0.exe"_s;
        // Differs from the default page in settings(), so a test that sees this address knows the
        // page came from the check result.
        r.info.downloadPageUrl = u"https://vestrel.example/surumler"_s;
        r.info.sha256 = QString::fromLatin1(sha256Hex(installer));
        // The second note carries markup on purpose: it must appear as typed, not as bold text.
        r.info.releaseNotes = {u"Haftalık program yazdırma hızlandı."_s, u"Deneme analizinde <b>yeni</b> grafik."_s};
        r.updateAvailable = true;
        r.updateRequired = required;
        return r;
    }

    void serveInstaller(const QByteArray &content)
    {
        // The content is captured by value because the handler answers after this function has
        // returned.
        m_server->on(u"/setup.exe"_s, [content](const QHttpServerRequest &, QTcpSocket *socket) {
            testing_support::respond(socket, 200, content, "application/octet-stream");
        });
    }

    // An installer that leaves a mark when it runs, so the test sees it was started.
    QByteArray markingInstaller(const QString &marker) const
    {
        // The redirect creates the file, so its existence alone proves the script ran. The quotes
        // keep a path with spaces in one piece.
        return QByteArray("#!/bin/sh\necho started > '") + marker.toUtf8() + "'\n";
    }

    std::unique_ptr<UpdateDialog> openDialog(const UpdateCheckResult &r)
    {
        auto dialog = std::make_unique<UpdateDialog>(r, UpdateService(settings()));
        // Ending the app is a failure unless a test expects it; such a test replaces this handler
        // before it starts the download.
        dialog->setExitApplication([](int) { QFAIL("the app must not end here"); });
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        return dialog;
    }

    void serveManifest(const QByteArray &body, int status = 200)
    {
        m_server->on(u"/updates/windows.json"_s, [body, status](const QHttpServerRequest &, QTcpSocket *socket) {
            testing_support::respond(socket, status, body);
        });
    }

public Q_SLOTS:
    // QDesktopServices finds this by the name given in initTestCase, so it must stay an invokable
    // slot taking a QUrl, and a rename has to be made in both places.
    void openPage(const QUrl &url) { m_openedPages.append(url); }

private Q_SLOTS:
    void initTestCase()
    {
        ui_testing::applyTheme();
        testing_support::trustTestServerCertificate();
        // Takes https links for the whole run, so no browser opens and the tests can compare the
        // addresses.
        QDesktopServices::setUrlHandler(u"https"_s, this, "openPage");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"https"_s); }
    // Runs before each test and each data row, so request counts, served answers and downloaded
    // files do not carry over from one to the next.
    void init()
    {
        m_server = std::make_unique<HttpsTestServer>();
        m_folder = std::make_unique<QTemporaryDir>();
        m_openedPages.clear();
    }

    // ---- the dialog ----------------------------------------------------------------------------

    void optionalUpdateOffersLater()
    {
        auto dialog = openDialog(result(false));
        ui_testing::saveScreenshot(dialog.get(), u"update-optional"_s);
        QCOMPARE(text(dialog.get(), u"updateTitle"_s), u"Vestrel güncellemesi hazır"_s);
        QCOMPARE(text(dialog.get(), u"updateLead"_s), u"Yeni sürümü indirip kurulumu başlatabilirsiniz."_s);
        QCOMPARE(text(dialog.get(), u"currentVersionValueLabel"_s), u"Mevcut sürüm"_s);
        QCOMPARE(text(dialog.get(), u"currentVersionValue"_s), u"1.2.0"_s);
        QCOMPARE(text(dialog.get(), u"latestVersionValueLabel"_s), u"Yeni sürüm"_s);
        QCOMPARE(text(dialog.get(), u"latestVersionValue"_s), u"1.3.0"_s);
        QCOMPARE(text(dialog.get(), u"releaseNotesHeading"_s), u"Bu sürümde"_s);
        QStringList notes;
        for (QLabel *note : dialog->findChildren<QLabel *>(u"releaseNote"_s)) {
            // Plain text is what keeps the <b> in the second note from being read as markup.
            QCOMPARE(note->textFormat(), Qt::PlainText);
            notes.append(note->text());
        }
        QCOMPARE(notes, result(false).info.releaseNotes);
        QVERIFY(shown(dialog.get(), u"laterButton"_s));
        QCOMPARE(text(dialog.get(), u"laterButton"_s), u"Daha sonra"_s);
        QVERIFY(shown(dialog.get(), u"downloadButton"_s));
        QCOMPARE(text(dialog.get(), u"downloadButton"_s), u"İndir ve kur"_s);
        // The page button is for the cases where the dialog cannot install by itself: no digest,
        // or a failed attempt.
        QVERIFY(!shown(dialog.get(), u"openDownloadPageButton"_s));
        QVERIFY(!shown(dialog.get(), u"updateProgress"_s));
        QVERIFY(!shown(dialog.get(), u"updateError"_s));
        QVERIFY(!shown(dialog.get(), u"unverifiedNotice"_s));

        QTest::mouseClick(child<QPushButton>(dialog.get(), u"laterButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    void optionalUpdateClosesOnEscape()
    {
        auto dialog = openDialog(result(false));
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
    }

    void requiredUpdateCannotBeDismissed()
    {
        auto dialog = openDialog(result(true));
        ui_testing::saveScreenshot(dialog.get(), u"update-required"_s);
        QCOMPARE(text(dialog.get(), u"updateLead"_s), u"Bu sürümü kullanmaya devam etmek için güncelleme gerekiyor."_s);
        QVERIFY(!shown(dialog.get(), u"laterButton"_s));
        QVERIFY(shown(dialog.get(), u"downloadButton"_s));
        QVERIFY(!dialog->isDismissible());
        // Three separate ways out are tried: the Escape key, a direct reject() and close(), which
        // returns false when the widget refuses the close event.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        dialog->reject();
        QVERIFY(!dialog->close());
        // Gives a close that was only queued time to take effect before the dialog is checked.
        QTest::qWait(50);
        QVERIFY(dialog->isVisible());
    }

    void withoutDigestOnlyTheDownloadPageIsOffered()
    {
        // The update is required here, which shows that even then a missing digest rules out the
        // download.
        UpdateCheckResult r = result(true);
        r.info.sha256.clear();
        auto dialog = openDialog(r);
        ui_testing::saveScreenshot(dialog.get(), u"update-unverifiable"_s);
        QVERIFY(shown(dialog.get(), u"unverifiedNotice"_s));
        QVERIFY(!shown(dialog.get(), u"downloadButton"_s));
        QVERIFY(shown(dialog.get(), u"openDownloadPageButton"_s));
        QCOMPARE(text(dialog.get(), u"openDownloadPageButton"_s), u"İndirme sayfasını aç"_s);
        // Even driven directly, nothing is downloaded.
        testing_support::awaitTask(dialog->downloadAndInstall());
        // Counted at the server, so it covers the request itself and not just what the dialog
        // displays.
        QCOMPARE(m_server->requestCount(u"/setup.exe"_s), 0);

        QTest::mouseClick(child<QPushButton>(dialog.get(), u"openDownloadPageButton"_s), Qt::LeftButton);
        QCOMPARE(m_openedPages, QList<QUrl>{QUrl(u"https://vestrel.example/surumler"_s)});
        QVERIFY(dialog->isVisible());
    }

    void downloadShowsProgressAndBlocksTheButtons_data()
    {
        QTest::addColumn<bool>("announcesLength");
        QTest::newRow("with a length the bar shows the share received") << true;
        QTest::newRow("without a length the bar runs without a value") << false;
    }
    void downloadShowsProgressAndBlocksTheButtons()
    {
        QFETCH(bool, announcesLength);
        // Ten pieces of 2000 bytes make 20000, against 20001 announced, so the bar can come close
        // to its end but never reach it. The other row passes -1 for no length.
        const QList<QByteArray> pieces(10, QByteArray(2000, 'p'));
        const QByteArray content = pieces.join();
        m_server->on(u"/setup.exe"_s, [=](const QHttpServerRequest &, QTcpSocket *socket) {
            // One byte is announced but never sent: the body stalls at its end.
            socket->write(testing_support::responseHead(200, announcesLength ? content.size() + 1 : -1));
            // Without a length, closing the connection would mark the body as complete. Kept open,
            // both rows end in the same stall.
            testing_support::drip(socket, pieces, 60, /*keepOpen=*/true);
        });
        auto dialog = openDialog(result(false, content));
        QTest::mouseClick(child<QPushButton>(dialog.get(), u"downloadButton"_s), Qt::LeftButton);

        auto *bar = child<QProgressBar>(dialog.get(), u"updateProgress"_s);
        QTRY_VERIFY(shown(dialog.get(), u"updateProgress"_s));
        QCOMPARE(text(dialog.get(), u"updateProgressText"_s), u"Kurulum dosyası indiriliyor..."_s);
        QCOMPARE(text(dialog.get(), u"downloadButton"_s), u"İndiriliyor..."_s);
        QVERIFY(!child<QPushButton>(dialog.get(), u"downloadButton"_s)->isEnabled());
        QVERIFY(!child<QPushButton>(dialog.get(), u"laterButton"_s)->isEnabled());
        if (announcesLength) {
            // Strictly between the ends: a bar still at 0 or already full would not prove that it
            // follows the bytes received.
            QTRY_VERIFY(bar->maximum() > 0 && bar->value() > 0 && bar->value() < bar->maximum());
            ui_testing::saveScreenshot(dialog.get(), u"update-downloading"_s);
        } else {
            QTRY_VERIFY(dialog->state().downloading && m_server->requestCount(u"/setup.exe"_s) == 1);
            // The request has arrived by now; the wait lets some pieces follow, so the missing
            // value is not just a check made too early.
            QTest::qWait(200);
            // A maximum of 0, with the minimum at 0, is how QProgressBar shows a busy bar without
            // a value.
            QCOMPARE(bar->maximum(), 0);
            QVERIFY(!dialog->state().progress.has_value());
            ui_testing::saveScreenshot(dialog.get(), u"update-downloading-no-length"_s);
        }
        // Busy, the optional dialog cannot be dismissed either.
        QVERIFY(!dialog->isDismissible());
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        // The stalled end of the body times out and the dialog is usable again.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->state().errorText.has_value(), 6000);
        QCOMPARE(*dialog->state().errorText, updatemessages::downloadTimedOut());
    }

    void aFailureShowsItsMessageAndCanBeRetried()
    {
        const QString marker = m_folder->filePath(u"started"_s);
        const QByteArray installer = markingInstaller(marker);
        int answered = 0;
        m_server->on(u"/setup.exe"_s, [&answered, installer](const QHttpServerRequest &, QTcpSocket *socket) {
            // The first request fails and later ones succeed, so a single handler serves both the
            // failure and the retry.
            if (++answered == 1)
                testing_support::respond(socket, 503, "bakım", "text/plain");
            else
                testing_support::respond(socket, 200, installer, "application/octet-stream");
        });
        auto dialog = openDialog(result(true, installer));
        QTest::mouseClick(child<QPushButton>(dialog.get(), u"downloadButton"_s), Qt::LeftButton);
        QTRY_VERIFY(shown(dialog.get(), u"updateError"_s));
        ui_testing::saveScreenshot(dialog.get(), u"update-failed"_s);
        QCOMPARE(text(dialog.get(), u"updateError"_s), u"Kurulum dosyası indirilemedi. Kod: 503"_s);
        QVERIFY(shown(dialog.get(), u"openDownloadPageButton"_s));
        QVERIFY(child<QPushButton>(dialog.get(), u"openDownloadPageButton"_s)->isEnabled());
        QVERIFY(child<QPushButton>(dialog.get(), u"downloadButton"_s)->isEnabled());
        QCOMPARE(text(dialog.get(), u"downloadButton"_s), u"İndir ve kur"_s);
        QVERIFY(!shown(dialog.get(), u"updateProgress"_s));
        // A failed download does not loosen a required update: the user may retry or open the
        // page, but not dismiss the dialog.
        QVERIFY(!dialog->isDismissible());

        QTest::mouseClick(child<QPushButton>(dialog.get(), u"openDownloadPageButton"_s), Qt::LeftButton);
        QCOMPARE(m_openedPages, QList<QUrl>{QUrl(u"https://vestrel.example/surumler"_s)});
        QVERIFY(dialog->isVisible());

        // The retry clears the error and this time ends the app after starting the installer.
        std::optional<int> exitCode;
        dialog->setExitApplication([&exitCode](int code) { exitCode = code; });
        QTest::mouseClick(child<QPushButton>(dialog.get(), u"downloadButton"_s), Qt::LeftButton);
        // Checked right after the click without waiting, so the old error has to be cleared as the
        // retry begins, not when it ends.
        QVERIFY(!dialog->state().errorText.has_value());
        QTRY_COMPARE(exitCode, std::optional<int>(0));
        // The script runs as its own process, so its marker may appear a little after the exit
        // code is set.
        QTRY_VERIFY(QFile::exists(marker));
    }

    void aPlainHttpInstallerIsRefusedInTheDialog()
    {
        UpdateCheckResult r = result(false);
        // The digest is present and the update optional, so the plain address is all that sets
        // this result apart from one that can be installed.
        r.info.installerUrl = m_server->plainUrl(u"/setup.exe"_s).toString();
        auto dialog = openDialog(r);
        testing_support::awaitTask(dialog->downloadAndInstall());
        QCOMPARE(text(dialog.get(), u"updateError"_s), u"Güncelleme bağlantısı güvenli değil."_s);
        QVERIFY(shown(dialog.get(), u"openDownloadPageButton"_s));
        // The refusal ends the busy state, so an optional dialog can be closed again.
        QVERIFY(dialog->isDismissible());
    }

    // The app ends only after the pending saves, and the installer starts only after them too.
    void pendingSavesEndBeforeTheInstallerStarts()
    {
        const QString marker = m_folder->filePath(u"started"_s);
        const QByteArray installer = markingInstaller(marker);
        serveInstaller(installer);
        auto dialog = openDialog(result(false, installer));
        std::optional<int> exitCode;
        // This starts as true and the next flag as false, the values that fail the test, so it
        // cannot pass if the hook never runs.
        bool installerRanDuringSave = true;
        bool launchingShownDuringSave = false;
        // Guards the hook's use of the dialog: the pointer turns null if the dialog is deleted
        // before the hook runs.
        QPointer<UpdateDialog> watched(dialog.get());
        dialog->setExitApplication([&exitCode](int code) { exitCode = code; });
        dialog->setBeforeQuit([&, watched]() -> QCoro::Task<> {
            launchingShownDuringSave = watched && watched->state().launching &&
                                       text(watched, u"updateProgressText"_s) ==
                                           u"Kurulum başlatılıyor. Vestrel kapatılacak."_s;
            if (watched)
                ui_testing::saveScreenshot(watched, u"update-launching"_s);
            // The pause plays the part of a slow save. An installer started too early would have
            // these 300 ms to write its marker, which is looked for only at the end.
            QTimer timer;
            timer.start(300ms);
            co_await timer;
            installerRanDuringSave = QFile::exists(marker);
        });
        testing_support::awaitTask(dialog->downloadAndInstall());
        QVERIFY(launchingShownDuringSave);
        QVERIFY(!installerRanDuringSave);
        QCOMPARE(exitCode, std::optional<int>(0));
        QTRY_VERIFY(QFile::exists(marker));
        QCOMPARE(dialog->state().progress, std::optional<double>(1.0));
    }

    void aFailedSaveKeepsTheAppRunning()
    {
        const QString marker = m_folder->filePath(u"started"_s);
        const QByteArray installer = markingInstaller(marker);
        serveInstaller(installer);
        auto dialog = openDialog(result(false, installer));
        dialog->setBeforeQuit([]() -> QCoro::Task<> {
            throw AppError(u"Değişiklik buluta kaydedilemedi. Tekrar deneyin."_s);
            // Never reached, but it makes the lambda a coroutine. The exception is then kept in
            // the task and thrown where the task is awaited, not at the call that creates it.
            co_return;
        });
        testing_support::awaitTask(dialog->downloadAndInstall());
        QCOMPARE(text(dialog.get(), u"updateError"_s), u"Değişiklik buluta kaydedilemedi. Tekrar deneyin."_s);
        // Time for a wrongly started script to leave its marker. An exit would already have failed
        // the test through the handler set in openDialog.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(marker));
    }

    void aDigestMismatchIsShownAndNothingStarts()
    {
        // The served bytes differ from those the digest is made from, so the download itself
        // succeeds and only the verification can fail.
        serveInstaller("başka bir dosya");
        auto dialog = openDialog(result(false, "beklenen dosya"));
        testing_support::awaitTask(dialog->downloadAndInstall());
        QCOMPARE(text(dialog.get(), u"updateError"_s), u"İndirilen dosya doğrulanamadı."_s);
        // The rejected file must not stay in the download folder, where it could be started later.
        QVERIFY(QDir(settings().downloadFolder).entryList(QDir::Files).isEmpty());
    }

    // ---- the gate ------------------------------------------------------------------------------

    void gateChecksOnceAfterTheFirstFrame()
    {
        // The minimum 1.0 lies below the running 1.2.0 and the latest 1.3.0 above it, so the
        // update is optional and the dialog has the later button that the test clicks.
        serveManifest("{\"latestVersion\":\"1.3.0\",\"minimumVersion\":\"1.0\",\"installerUrl\":\"https://x.example/s.exe\","
                      "\"sha256\":\"" + sha256Hex("x") + "\",\"releaseNotes\":[\"Yeni rapor\"]}");
        auto *panel = new QLabel(u"Koç paneli"_s);
        panel->setObjectName(u"panel"_s);
        UpdateGate gate(panel, UpdateService(settings()));
        QCOMPARE(gate.child(), panel);
        QSignalSpy finished(&gate, &UpdateGate::checkFinished);
        // The event loop turns while the gate is still hidden: building it must not send a
        // request, as the check belongs to the first time it is shown.
        QTest::qWait(100);
        QCOMPARE(m_server->requestCount(u"/updates/windows.json"_s), 0);

        gate.resize(900, 600);
        gate.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gate));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        UpdateDialog *dialog = gate.dialog();
        QVERIFY(dialog != nullptr);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->checkResult().currentVersion, u"1.2.0"_s);
        // The panel stays in place under the dialog; an update does not replace what the gate
        // holds.
        QCOMPARE(panel->parentWidget(), &gate);
        QVERIFY(panel->isVisible());

        // Closing it and drawing again does not check again.
        QTest::mouseClick(child<QPushButton>(dialog, u"laterButton"_s), Qt::LeftButton);
        // From here the local pointer must not be used, since the gate has let go of the dialog it
        // showed.
        QTRY_VERIFY(gate.dialog() == nullptr);
        // repaint() paints at once, which gives the gate and its child further frames that could
        // set off a second check.
        gate.repaint();
        panel->repaint();
        QTest::qWait(100);
        QCOMPARE(m_server->requestCount(u"/updates/windows.json"_s), 1);
    }

    void gateShowsNothingWithoutAnUpdateOrOnFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("manifest");
        // 1.2 must count as equal to the running 1.2.0, so a part left out of a version stands for
        // zero.
        QTest::newRow("the running version is the latest")
            << 200 << QByteArray("{\"latestVersion\":\"1.2\",\"installerUrl\":\"https://x.example/s.exe\"}");
        QTest::newRow("the manifest is missing") << 404 << QByteArray("yok");
        QTest::newRow("the manifest is broken") << 200 << QByteArray("{\"latestVersion\":");
        // Version 9 is newer than the running one, so the notes given as a string instead of a
        // list are what has to keep the dialog away.
        QTest::newRow("the manifest has release notes of the wrong type")
            << 200 << QByteArray("{\"latestVersion\":\"9\",\"installerUrl\":\"https://x\",\"releaseNotes\":\"a\"}");
    }
    void gateShowsNothingWithoutAnUpdateOrOnFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, manifest);
        serveManifest(manifest, status);
        UpdateGate gate(new QLabel(u"Koç paneli"_s), UpdateService(settings()));
        QSignalSpy finished(&gate, &UpdateGate::checkFinished);
        gate.show();
        // The signal comes on failure too, so the checks below run after the outcome is known and
        // not while the request is still under way.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(gate.dialog() == nullptr);
        QVERIFY(gate.findChildren<QDialog *>().isEmpty());
        QVERIFY(gate.checkStarted());
    }

    void aGateGoneDuringTheCheckOpensNothing()
    {
        // The manifest answers only after the gate (a signed-out workspace) has been destroyed.
        QPointer<QTcpSocket> pending;
        // Keeps the socket without answering, which holds the check open until the test has
        // destroyed the gate.
        m_server->on(u"/updates/windows.json"_s,
                     [&pending](const QHttpServerRequest &, QTcpSocket *socket) { pending = socket; });
        auto gate = std::make_unique<UpdateGate>(new QLabel(u"Koç paneli"_s), UpdateService(settings()));
        gate->show();
        QTRY_VERIFY(pending);
        gate.reset();
        // Version 9 would open a dialog if anything were still acting on the answer.
        testing_support::respond(pending,
                                 200, "{\"latestVersion\":\"9\",\"installerUrl\":\"https://x.example/s.exe\"}");
        QTest::qWait(200);
        // Searches the application's top-level windows, because with the gate gone there is no
        // parent left to search under.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(qobject_cast<UpdateDialog *>(window) == nullptr);
    }
};

QTEST_MAIN(UpdateGateTest)
#include "update_gate_test.moc"
