#pragma once

#include <QString>
#include <QUrl>

// The two settings of the build that the backend client needs: the backend's base address
// (scheme and host, optionally a port, no path) and its publishable client key. Everything else
// (endpoints, the session entry's name) follows from them.
class BackendSettings {
public:
    BackendSettings() = default;
    // Checks the address: HTTPS, or plain HTTP only to a loopback host (the local backend).
    // Throws BackendSettingsError otherwise, or when the key is empty.
    BackendSettings(QUrl baseUrl, QString publishableKey);

    // The settings compiled into this build (VESTREL_BACKEND_URL, VESTREL_BACKEND_KEY).
    static BackendSettings fromBuild();

    const QUrl &baseUrl() const noexcept { return m_baseUrl; }
    const QString &publishableKey() const noexcept { return m_publishableKey; }

    QUrl authUrl() const;      // <base>/auth/v1
    QUrl restUrl() const;      // <base>/rest/v1
    QUrl realtimeUrl() const;  // ws(s)://<host>/realtime/v1/websocket (configured, never joined)
    QUrl storageUrl() const;   // <base>/storage/v1
    QUrl functionsUrl() const; // <base>/functions/v1

    // "sb-" + the first label of the host name + "-auth-token": the name under which the session
    // is kept between runs (the official clients use the same name).
    QString sessionStorageKey() const;

    // True for 127.0.0.0/8, ::1 and "localhost".
    static bool isLoopbackHost(const QString &host);

private:
    QUrl m_baseUrl;
    QString m_publishableKey;
};
