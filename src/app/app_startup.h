#pragma once

#include "app/signed_in_workspace.h"
#include "backend/backend_client.h"
#include "backend/credential_store.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

class TarnivoApp;

// Where the start-up takes the client's parts from: the build's settings and the platform's
// credential store in the application; a test backend and an in-memory store in tests.
struct StartupParts {
    // May throw BackendSettingsError (unusable settings); start() reports it.
    std::function<BackendSettings()> settings = &BackendSettings::fromBuild;
    std::function<std::shared_ptr<CredentialStore>()> credentials = [] {
        return std::make_shared<KeychainCredentialStore>();
    };
    BackendClientOptions options;
    // The signed-in workspace, with the update check of this build.
    WorkspaceFactory workspace = defaultWorkspaceFactory();
};

// The start-up order of the process: after the toolkit, the one backend client is made with the
// build's settings; the root view is shown at once, and the client is initialised behind it (it
// reads the kept session and emits the initial event). The view shows no page until then, so a
// coach who stayed signed in never sees the login page. Owns the client and the window for the rest
// of the process.
class AppStartup : public QObject {
    Q_OBJECT

public:
    // The parts of the application: the build's settings and the platform's credential store.
    explicit AppStartup(StartupParts parts = {});
    ~AppStartup() override;

    // Runs the order above; completes once the kept session has been read and the window shows its
    // page. Settings that cannot be used are reported in a message box, after which the
    // application quits with exit code 1.
    QCoro::Task<void> start();

    BackendClient *client() const { return m_client.get(); }
    TarnivoApp *window() const { return m_window.get(); }

private:
    void reportUnusableSettings(const QString &detail);

    StartupParts m_parts;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<TarnivoApp> m_window;
};
