#pragma once

#include "auth_service.h"
#include "http_types.h"
#include "rest_pool.h"
#include "rest_service.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QPointer>
#include <QTcpSocket>

#include <deque>
#include <memory>
#include <optional>
#include <variant>

class QHttpServerResponder;
class QHostAddress;
struct FramingRefusal;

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
    // Requests of the scope that pass untouched before the fault starts: a test fails exactly the
    // n-th request of a save, even among requests sent together.
    int after = 0;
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
// applies injected faults and hands the request to the auth service or to the table service's
// pool. Everything but the table statements runs on this object's thread, in the order the
// requests came; the table requests are answered as their workers finish them.
class LocalBackendServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    LocalBackendServer(ServerSettings settings, AuthService *auth, std::unique_ptr<RestPool> tables,
                       QObject *parent = nullptr);
    ~LocalBackendServer() override;

    // Listens on the address with every connection's bytes checked by HttpFraming before the HTTP
    // layer reads them: a connection whose framing is refused gets one answer and is closed.
    // Returns the bound port, 0 on failure.
    quint16 listenOn(const QHostAddress &address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    // A table request that passed the key and token checks, for the pool.
    struct TableRequest {
        QString table;
        RequestRole role;
    };
    using Routed = std::variant<HttpAnswer, TableRequest>;

    // Answers the request through `responder`, at once or once the pool has answered it; nothing is
    // sent when the connection is gone by then.
    void respond(const std::shared_ptr<QHttpServerResponder> &responder, const QPointer<QTcpSocket> &socket,
                 const HttpCall &call);
    // dispatch, with every failure of a service turned into an answer: one bad request must never
    // end the server.
    Routed route(const HttpCall &call);
    Routed dispatch(const HttpCall &call);
    std::optional<HttpAnswer> refuseBody(const HttpCall &call) const;
    HttpAnswer control(const HttpCall &call);
    std::optional<HttpAnswer> checkApiKey(const HttpCall &call) const;
    std::optional<HttpAnswer> roleFor(const HttpCall &call, RequestRole &role) const;
    std::optional<std::string> ownerOf(const HttpCall &call);
    void count(const HttpCall &call, const std::string &userId);
    std::optional<Fault> takeFault(const HttpCall &call, const std::string &userId);
    static void send(QHttpServerResponder &responder, const HttpAnswer &answer);
    // The whole HTTP response to a refused byte stream, closing the connection.
    QByteArray framingAnswer(const FramingRefusal &refusal) const;

    ServerSettings m_settings;
    AuthService *m_auth;
    QHash<QString, Fault> m_faults;
    QHash<QString, UserStats> m_stats;
    // Last, so that its workers have stopped before anything they answer to is gone.
    std::unique_ptr<RestPool> m_tables;
};
