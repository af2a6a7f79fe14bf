#pragma once

#include "update/update_service.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// Awaited before the app ends for the installer, so that no change is lost (the coach panel's
// save queue). A failure keeps the app running and shows in the dialog.
using BeforeQuitHook = std::function<QCoro::Task<>()>;
// Ends the application with an exit code; QCoreApplication::exit unless replaced.
using ExitHook = std::function<void(int)>;

// Offers a newer version: names both versions and the release notes, downloads and verifies the
// installer, starts it and ends the app; after a failure, or when the manifest gives no digest,
// offers the download page instead. A required update cannot be dismissed.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    struct State {
        bool downloading = false;
        bool launching = false;
        std::optional<double> progress;
        std::optional<QString> errorText;
    };

    UpdateDialog(UpdateCheckResult result, UpdateService service, QWidget *parent = nullptr);

    const State &state() const { return m_state; }
    const UpdateCheckResult &checkResult() const { return m_result; }
    // The dialog may be closed by the coach (neither required nor busy).
    bool isDismissible() const;

    void setBeforeQuit(BeforeQuitHook hook) { m_beforeQuit = std::move(hook); }
    void setExitApplication(ExitHook hook) { m_exit = std::move(hook); }

    // The main button: download, verify, start the installer, end the app. Returns when the
    // attempt has ended (with the app ending, or with the error shown).
    QCoro::Task<> downloadAndInstall();
    // The download page button; a failure shows in the error box, the dialog stays open.
    void openDownloadPage();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildView();
    void render();

    UpdateCheckResult m_result;
    UpdateService m_service;
    State m_state;
    BeforeQuitHook m_beforeQuit;
    ExitHook m_exit;

    QWidget *m_progressBox = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_progressText = nullptr;
    QLabel *m_errorBox = nullptr;
    QPushButton *m_pageButton = nullptr;
    QPushButton *m_laterButton = nullptr;
    QPushButton *m_mainButton = nullptr;
};

// Shows the signed-in workspace unchanged and, once after its first frame, checks for an update;
// opens the update dialog when one is available or required. Every failure of the check is
// silent. Make one gate per sign-in: it checks once in its life.
class UpdateGate : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of child and shows it filling the gate.
    explicit UpdateGate(QWidget *child, UpdateService service = UpdateService(), QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    bool checkStarted() const { return m_checkStarted; }
    // The open update dialog, if any.
    UpdateDialog *dialog() const { return m_dialog; }

    // Passed on to the dialog; see BeforeQuitHook and ExitHook.
    void setBeforeQuit(BeforeQuitHook hook) { m_beforeQuit = std::move(hook); }
    void setExitApplication(ExitHook hook) { m_exit = std::move(hook); }

Q_SIGNALS:
    // The check has ended; dialogShown tells whether it opened the update dialog.
    void checkFinished(bool dialogShown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void firstFrameSeen();
    QCoro::Task<> runCheck();

    QWidget *m_child;
    UpdateService m_service;
    bool m_checkScheduled = false;
    bool m_checkStarted = false;
    QPointer<UpdateDialog> m_dialog;
    BeforeQuitHook m_beforeQuit;
    ExitHook m_exit;
};
