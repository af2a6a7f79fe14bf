#pragma once

#include <QCoroTask>
#include <QObject>

#include <memory>

class BackendClient;
class TarnivoApp;

// The start-up order of the process: after the toolkit, the one backend client is made with the
// build's settings and initialised (it reads the kept session and emits the initial event), and
// only then the root view is shown, so a coach who stayed signed in never sees the login page.
// Owns the client and the window for the rest of the process.
class AppStartup : public QObject {
    Q_OBJECT

public:
    AppStartup();
    ~AppStartup() override;

    // Runs the order above. Settings that cannot be used are reported in a message box, after
    // which the application quits with exit code 1.
    QCoro::Task<void> start();

    BackendClient *client() const { return m_client.get(); }
    TarnivoApp *window() const { return m_window.get(); }

private:
    void reportUnusableSettings(const QString &detail);

    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<TarnivoApp> m_window;
};
