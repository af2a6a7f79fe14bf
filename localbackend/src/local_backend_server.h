#pragma once

#include "auth_service.h"
#include "http_types.h"
#include "rest_service.h"

#include <QAbstractHttpServer>
#include <QHash>

#include <deque>
#include <memory>
#include <optional>

class QHttpServerResponder;

struct ServerSettings {
    QByteArray apiKey;
    QByteArray jwtSecret;
    qint64 jwtLeewaySecs = 30;
    // Empty: the test hooks under /__local/ do not exist.
    QByteArray controlToken;
};

// Injected trouble for one coach's next requests, so tests can prove that failures lose nothing.
struct Fault {
    enum class Mode { fail, stall, drop };
    Mode mode = Mode::fail;
    int remaining = 1;
    int status = 503;
    int delayMs = 0;
    // "rest", "auth" or "all".
    QString scope = QStringLiteral("rest");
};

struct UserStats {
    int passwordGrants = 0;
    int refreshGrants = 0;
    int logouts = 0;
    int restRequests = 0;
};

// The HTTP front of the local backend: checks the key, picks the request's role from its token,
// applies injected faults and hands the request to the auth or the table service.
class LocalBackendServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    LocalBackendServer(ServerSettings settings, AuthService *auth, RestService *rest, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    HttpAnswer dispatch(const HttpCall &call);
    HttpAnswer control(const HttpCall &call);
    std::optional<HttpAnswer> checkApiKey(const HttpCall &call) const;
    std::optional<HttpAnswer> roleFor(const HttpCall &call, RequestRole &role) const;
    std::optional<std::string> ownerOf(const HttpCall &call);
    void count(const HttpCall &call, const std::string &userId);
    std::optional<Fault> takeFault(const HttpCall &call, const std::string &userId);
    static void send(QHttpServerResponder &responder, const HttpAnswer &answer);

    ServerSettings m_settings;
    AuthService *m_auth;
    RestService *m_rest;
    QHash<QString, Fault> m_faults;
    QHash<QString, UserStats> m_stats;
};
