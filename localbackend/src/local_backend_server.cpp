/*
 * Accepts connections, checks their raw bytes, and takes each parsed request through faults,
 * limits, key and role to an answer. The socket's bytes pass a gate before the HTTP layer reads
 * them; a parsed request is then copied, matched against the injected faults, and routed. Routing
 * yields either a finished answer or a table request, which goes to the pool and is answered from
 * a callback. Because stalls and the pool answer late, the responder is shared and the socket is
 * watched by a guarded pointer. The fault and statistics maps are keyed by user id and are filled
 * and read through the control endpoints.
 */
#include "local_backend_server.h"

#include "http_framing.h"
#include "jwt.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The trailing slash is part of each prefix, so the text after it is the bare endpoint or table
// name.
const QString kAuthPrefix = QStringLiteral("/auth/v1/");
const QString kRestPrefix = QStringLiteral("/rest/v1/");
const QString kControlPrefix = QStringLiteral("/__local/");

// JSON nested deeper than any row the app writes is refused before a service parses it.
constexpr int kMaxJsonDepth = 128;

// Stands between one connection and the HTTP layer. Its first slot sees each piece of the stream
// before the HTTP layer's reader does (it is connected first) and passes it through HttpFraming;
// its second slot, connected after the HTTP layer's, notes what that reader left unread, so the
// next piece is told from bytes already seen. A refused stream is cut off from the HTTP layer,
// answered once and closed.
class FramingGate : public QObject {
public:
    FramingGate(QTcpSocket *socket, const LocalBackendServer *server,
                std::function<QByteArray(const FramingRefusal &)> answerFor)
        : QObject(socket), m_socket(socket), m_server(server), m_answerFor(std::move(answerFor))
    {
        // Qt calls slots in the order they were connected. Connecting in the constructor, before
        // the socket is handed over, is what puts this check first.
        connect(socket, &QTcpSocket::readyRead, this, &FramingGate::beforeHttp);
    }

    // Called once the HTTP layer has taken the connection and connected its own reader.
    void followHttp()
    {
        // A second call must not connect the slot twice.
        if (!m_following) {
            m_following = true;
            connect(m_socket, &QTcpSocket::readyRead, this, &FramingGate::afterHttp);
        }
    }

private:
    void beforeHttp()
    {
        if (m_refused)
            return;
        const qint64 available = m_socket->bytesAvailable();
        // Peeking leaves the bytes in the socket, so the HTTP layer can still read them when the
        // framing is accepted.
        const QByteArray buffered = m_socket->peek(available);
        // Cuts off what the framing check has already been fed. If 100 bytes were left unread and
        // 150 are buffered now, only the last 50 are new; feeding all 150 would count the first
        // 100 twice.
        const QByteArray fresh = buffered.mid(qsizetype(std::min<qint64>(m_unread, buffered.size())));
        m_unread = buffered.size();
        const auto refused = m_framing.feed(fresh.constData(), fresh.size());
        if (!refused)
            return;
        m_refused = true;
        // The HTTP layer never reads these bytes.
        QObject::disconnect(m_socket, &QTcpSocket::readyRead, m_server, nullptr);
        m_socket->write(m_answerFor(*refused));
        // Qt sends what is still waiting to be written before it closes, so the answer just queued
        // is not lost.
        m_socket->disconnectFromHost();
    }

    void afterHttp()
    {
        // Whatever the HTTP reader left behind is the part of the next peek that was already
        // checked. If it took everything, this is 0 and the whole next piece is new.
        if (!m_refused)
            m_unread = m_socket->bytesAvailable();
    }

    QTcpSocket *m_socket;
    // Used only as the receiver whose readyRead connections are cut on a refusal.
    const LocalBackendServer *m_server;
    std::function<QByteArray(const FramingRefusal &)> m_answerFor;
    HttpFraming m_framing;
    // How many bytes at the front of the socket's buffer m_framing has already seen.
    qint64 m_unread = 0;
    bool m_following = false;
    bool m_refused = false;
};

// Hands each accepted connection to the HTTP layer with a FramingGate in front of it.
class GatedTcpServer : public QTcpServer {
public:
    GatedTcpServer(const LocalBackendServer *server, std::function<QByteArray(const FramingRefusal &)> answerFor,
                   QObject *parent)
        : QTcpServer(parent), m_server(server), m_answerFor(std::move(answerFor))
    {
    }

    // After the HTTP layer is bound: its handler of new connections runs first, then this one.
    void followHttpLayer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Taking the list and leaving it empty tells each gate once. A gate may already be
            // gone if its socket was deleted in the meantime, hence the check.
            for (const QPointer<FramingGate> &gate : std::exchange(m_waiting, {}))
                if (gate)
                    gate->followHttp();
        });
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The gate must exist before the connection becomes pending: once the HTTP layer takes the
        // socket it connects its own reader, and the gate's slot would then run second.
        m_waiting.append(new FramingGate(socket, m_server, m_answerFor));
        addPendingConnection(socket);
    }

private:
    const LocalBackendServer *m_server;
    std::function<QByteArray(const FramingRefusal &)> m_answerFor;
    // Gates whose connection has not yet been announced. The sockets own them, so these are
    // guarded pointers and nothing here deletes them.
    QList<QPointer<FramingGate>> m_waiting;
};

// Status text for answers written by hand in framingAnswer; 400 and any status not listed get the
// default.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Bad Request";
    }
}

// The names are the ones dispatch compares with. A method outside the list becomes OTHER, which
// matches no endpoint there.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    default: return "OTHER";
    }
}

HttpCall copyOf(const QHttpServerRequest &request)
{
    HttpCall call;
    call.method = methodName(request.method());
    const QUrl url = request.url();
    call.path = url.path();
    // The query must stay encoded until parseQuery has split it. Decoded earlier, a value holding
    // `%26` would break into two parameters at the `&`.
    call.query = HttpCall::parseQuery(url.query(QUrl::FullyEncoded).toLatin1());
    // Lower-case names make later lookups independent of the client's spelling. When a header is
    // repeated, the last one in the list replaces the earlier ones.
    for (const auto &[name, value] : request.headers())
        call.headers.insert(name.toLower(), value);
    call.body = request.body();
    return call;
}

// Reads the user id from a bearer token without checking its signature. The result only chooses
// whose fault and counters apply; it must not be used to grant access, which roleFor decides after
// a full verification.
std::optional<std::string> unverifiedSub(const QByteArray &authorization)
{
    if (!authorization.toLower().startsWith("bearer "))
        return std::nullopt;
    // 7 is the length of "bearer ", whose letter case was ignored in the test above.
    const QList<QByteArray> parts = authorization.mid(7).trimmed().split('.');
    if (parts.size() != 3)
        return std::nullopt;
    try {
        const Json claims = Json::parse(
            QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString());
        if (claims.is_object() && claims.contains("sub") && claims["sub"].is_string())
            return claims["sub"].get<std::string>();
    } catch (const Json::exception &) {
    }
    return std::nullopt;
}

// Gives an empty text for a body that is not JSON or not an object, and for a key that is missing
// or not a string, so callers need no error path.
std::string bodyText(const HttpCall &call, const char *key)
{
    try {
        const Json body = Json::parse(call.body.toStdString());
        if (body.is_object() && body.contains(key) && body[key].is_string())
            return body[key].get<std::string>();
    } catch (const Json::exception &) {
    }
    return {};
}

} // namespace

LocalBackendServer::LocalBackendServer(ServerSettings settings, AuthService *auth, std::unique_ptr<RestPool> tables,
                                       QObject *parent)
    : QAbstractHttpServer(parent), m_settings(std::move(settings)), m_auth(auth), m_tables(std::move(tables))
{
}

LocalBackendServer::~LocalBackendServer() = default;

quint16 LocalBackendServer::listenOn(const QHostAddress &address, quint16 port)
{
    auto *tcp = new GatedTcpServer(
        this, [this](const FramingRefusal &refusal) { return framingAnswer(refusal); }, this);
    // The listener starts before the HTTP layer is bound to it, so a failure here can simply
    // delete it.
    if (!tcp->listen(address, port)) {
        delete tcp;
        return 0;
    }
    // Binding has to come before followHttpLayer: the gates' second slot must be connected after
    // the HTTP layer's reader to see what that reader left.
    bind(tcp);
    tcp->followHttpLayer();
    // Asked from the listener because a requested port of 0 lets the system choose one.
    return tcp->serverPort();
}

// Writes the response as raw text, since a refused stream never became a request that a responder
// could answer. An oversized body on an auth path gets the auth service's error form; other
// refusals get the table interface's.
QByteArray LocalBackendServer::framingAnswer(const FramingRefusal &refusal) const
{
    HttpAnswer answer;
    if (refusal.status == 413 && refusal.path.startsWith(kAuthPrefix)) {
        HttpCall call;
        call.method = refusal.method;
        call.path = refusal.path;
        call.headers = refusal.headers;
        answer = m_auth->authError(call, 413, "request_entity_too_large", refusal.message);
    } else {
        // 08P01 is the database's own code for a protocol violation, 54000 for a limit exceeded.
        answer = HttpAnswer::restError(refusal.status, refusal.status == 400 ? "08P01" : "54000", refusal.message);
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(refusal.status) + ' ' + reasonPhrase(refusal.status) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        out += name + ": " + value + "\r\n";
    // The length lets the client tell where the body ends, and the blank line after the headers is
    // required before it.
    out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + answer.body;
}

void LocalBackendServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    send(responder, HttpAnswer::restError(404, "PGRST125", "Invalid path specified in request URL"));
}

void LocalBackendServer::send(QHttpServerResponder &responder, const HttpAnswer &answer)
{
    if (answer.drop) {
        // Something that is not HTTP, then the end of the connection: the client gets no answer.
        // (A silent close alone would make the client resend the request on a new connection.)
        if (QTcpSocket *socket = responder.socket()) {
            socket->write("NO ANSWER\r\n\r\n");
            socket->disconnectFromHost();
        }
        return;
    }
    // The order is fixed by HTTP: status line, headers, then body.
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    for (const auto &[name, value] : answer.headers)
        responder.writeHeader(name, value);
    responder.writeBody(answer.body);
}

// Applies a waiting fault or passes the request on. Each path returns true, because even a request
// answered later counts as handled here.
bool LocalBackendServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    HttpCall call = copyOf(request);
    std::optional<Fault> fault;
    // Control requests are exempt, so a test can still change or clear faults while they are
    // active. With no faults set, the owner lookup is skipped altogether.
    if (!call.path.startsWith(kControlPrefix) && !m_faults.isEmpty()) {
        if (const auto owner = ownerOf(call))
            fault = takeFault(call, *owner);
    }
    // Shared, because the timer and pool callbacks outlive this call and must keep the responder
    // alive.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // Becomes null when the socket is deleted, which is how late answers notice that the client
    // has gone.
    const QPointer<QTcpSocket> alive(socket);
    // Requests without a fault, and fail or drop faults without a delay, are settled at once. A
    // stall goes through the timer even with a delay of 0.
    if (!fault || (fault->mode != Fault::Mode::stall && fault->delayMs <= 0)) {
        if (fault && fault->mode == Fault::Mode::drop)
            send(*responder, HttpAnswer{0, {}, {}, true});
        else if (fault)
            send(*responder, HttpAnswer::restError(fault->status, "LOCAL_FAULT", "Injected failure"));
        else
            respond(responder, alive, call);
        return true;
    }
    // Answer later without holding up anyone else's requests.
    const Fault delayed = *fault;
    // With `this` as context, Qt drops the pending call if the server is destroyed first. The
    // lambda holds its own copy of the request, since the original does not outlive handleRequest.
    QTimer::singleShot(delayed.delayMs, this, [this, responder, alive, call = std::move(call), delayed] {
        if (delayed.mode == Fault::Mode::drop || delayed.mode == Fault::Mode::fail) {
            HttpAnswer reply;
            if (delayed.mode == Fault::Mode::drop)
                reply.drop = true;
            else
                reply = HttpAnswer::restError(delayed.status, "LOCAL_FAULT", "Injected failure");
            if (alive)
                send(*responder, reply);
            return;
        }
        // A stall ends in normal handling. With a delay of 2000 the request is routed, and takes
        // effect, only two seconds after it came in.
        respond(responder, alive, call);
    });
    return true;
}

void LocalBackendServer::respond(const std::shared_ptr<QHttpServerResponder> &responder,
                                 const QPointer<QTcpSocket> &socket, const HttpCall &call)
{
    Routed routed = route(call);
    if (auto *answer = std::get_if<HttpAnswer>(&routed)) {
        // A client that has gone loses only the reply; route has already done the work.
        if (socket)
            send(*responder, *answer);
        return;
    }
    TableRequest &request = std::get<TableRequest>(routed);
    // The table and role are moved out of the routed value, which is not used again. The callback
    // checks the socket itself, because the connection may close while the pool works.
    m_tables->submit(call, std::move(request.table), std::move(request.role), this,
                     [responder, socket](const HttpAnswer &answer) {
                         if (socket)
                             send(*responder, answer);
                     });
}

// Returns the refusal, or nullopt when the key is right. The query parameter is consulted only if
// the header is absent or empty, so a wrong header is not rescued by a right parameter.
std::optional<HttpAnswer> LocalBackendServer::checkApiKey(const HttpCall &call) const
{
    QByteArray key = call.header("apikey");
    if (key.isEmpty()) {
        if (const auto fromQuery = call.queryValue(QStringLiteral("apikey")))
            key = fromQuery->toUtf8();
    }
    if (key.isEmpty())
        return HttpAnswer::json(401, Json{{"message", "No API key found in request"},
                                          {"hint", "No `apikey` request header or url param was found."}});
    if (!jwt::sameSecret(key, m_settings.apiKey))
        return HttpAnswer::json(401, Json{{"message", "Invalid API key"},
                                          {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
    return std::nullopt;
}

// Returns a refusal, or nullopt when the request may go on. `role` is written only after every
// check has passed; without a bearer token, or with the publishable key as one, it keeps the
// caller's default.
std::optional<HttpAnswer> LocalBackendServer::roleFor(const HttpCall &call, RequestRole &role) const
{
    const QByteArray authorization = call.header("authorization");
    if (authorization.isEmpty())
        return std::nullopt;
    if (!authorization.toLower().startsWith("bearer "))
        return HttpAnswer::restError(401, "PGRST301", "Expected a Bearer token");
    const QByteArray token = authorization.mid(7).trimmed();
    // The gateway lets the publishable key stand in as the bearer when it equals the apikey header.
    if (jwt::sameSecret(token, m_settings.apiKey))
        return std::nullopt;
    const auto verified = jwt::verify(token, m_settings.jwtSecret, QDateTime::currentSecsSinceEpoch(),
                                      m_settings.jwtLeewaySecs);
    // Each token refusal repeats its message in the WWW-Authenticate header, so the two texts
    // cannot drift apart.
    auto refuse = [](const std::string &code, const std::string &message) {
        HttpAnswer answer = HttpAnswer::restError(401, code, message);
        answer.headers.emplace_back("WWW-Authenticate",
                                    QByteArray("Bearer error=\"invalid_token\", error_description=\"")
                                        + QByteArray::fromStdString(message) + '"');
        return answer;
    };
    switch (verified.failure) {
    case jwt::Failure::malformed:
        return refuse("PGRST301", "Expected 3 parts in JWT");
    case jwt::Failure::badSignature:
        return refuse("PGRST301", "JWT cryptographic operation failed");
    case jwt::Failure::expired:
        return refuse("PGRST303", "JWT expired");
    case jwt::Failure::none:
        break;
    }
    // A token without a role counts as anon. verify has already ensured that a role, if present,
    // is a text; otherwise this read could throw.
    const std::string claimedRole = verified.claims.value("role", std::string("anon"));
    // Only the two API roles; a token can never select the owner or the auth admin.
    if (claimedRole != "authenticated" && claimedRole != "anon")
        return refuse("PGRST301", "JWT role is not allowed");
    role.role = claimedRole;
    role.claims = verified.claims;
    return std::nullopt;
}

// Finds the user a request belongs to, for faults and counters. Password and refresh grants are
// looked up from the body, other requests from their bearer token; nullopt means that no fault
// applies and nothing is counted.
std::optional<std::string> LocalBackendServer::ownerOf(const HttpCall &call)
{
    try {
        if (call.path == kAuthPrefix + QStringLiteral("token")) {
            const QString grant = call.queryValue(QStringLiteral("grant_type")).value_or(QString());
            if (grant == QStringLiteral("password"))
                return m_auth->userIdForEmail(bodyText(call, "email"));
            if (grant == QStringLiteral("refresh_token"))
                return m_auth->userIdForRefreshToken(bodyText(call, "refresh_token"));
            return std::nullopt;
        }
    } catch (const PgError &) {
        // handleRequest calls this outside any try block, so a database error must end here as "no
        // owner".
        return std::nullopt;
    }
    return unverifiedSub(call.header("authorization"));
}

std::optional<Fault> LocalBackendServer::takeFault(const HttpCall &call, const std::string &userId)
{
    const QString key = QString::fromStdString(userId);
    auto it = m_faults.find(key);
    if (it == m_faults.end())
        return std::nullopt;
    const bool isAuth = call.path.startsWith(kAuthPrefix);
    // A path outside the auth prefix counts as "rest". The scope is tested before the countdown,
    // so requests of the other kind use up neither `after` nor `remaining`.
    if (!(it->scope == QStringLiteral("all") || (isAuth ? it->scope == QStringLiteral("auth") : it->scope == QStringLiteral("rest"))))
        return std::nullopt;
    // With after 2 and remaining 1, the first two matching requests pass, the third gets the
    // fault, and the entry is then removed.
    if (it->after > 0) {
        --it->after;
        return std::nullopt;
    }
    // Copied first, because erasing the entry invalidates the iterator.
    Fault fault = *it;
    if (--it->remaining <= 0)
        m_faults.erase(it);
    return fault;
}

void LocalBackendServer::count(const HttpCall &call, const std::string &userId)
{
    // The first request of a user creates an entry with all counters at zero.
    UserStats &stats = m_stats[QString::fromStdString(userId)];
    if (call.path.startsWith(kRestPrefix))
        ++stats.restRequests;
    else if (call.path == kAuthPrefix + QStringLiteral("logout"))
        ++stats.logouts;
    else if (call.queryValue(QStringLiteral("grant_type")) == QStringLiteral("password"))
        ++stats.passwordGrants;
    else if (call.queryValue(QStringLiteral("grant_type")) == QStringLiteral("refresh_token"))
        ++stats.refreshGrants;
}

// The body is checked before dispatch, so the services get only bodies within the size and depth
// limits.
LocalBackendServer::Routed LocalBackendServer::route(const HttpCall &call)
{
    if (auto refused = refuseBody(call))
        return *refused;
    try {
        return dispatch(call);
    } catch (const std::exception &error) {
        // The detail goes to the log alone; the client gets a general 500.
        qWarning("request failed: %s", error.what());
        return HttpAnswer::restError(500, "XX000", "Internal server error");
    }
}

std::optional<HttpAnswer> LocalBackendServer::refuseBody(const HttpCall &call) const
{
    const bool isAuth = call.path.startsWith(kAuthPrefix);
    const qsizetype limit = bodyLimitFor(call.path);
    // A body of exactly the limit is accepted. Checking the size first also bounds the nesting
    // scan below.
    if (call.body.size() > limit) {
        if (isAuth)
            return m_auth->authError(call, 413, "request_entity_too_large", "Request body too large");
        return HttpAnswer::restError(413, "54000", "Request body too large",
                                     "The body may hold at most " + std::to_string(limit) + " bytes");
    }
    // 128 nested levels pass and the 129th is refused.
    if (nestsDeeperThan(call.body, kMaxJsonDepth)) {
        if (isAuth)
            return m_auth->authError(call, 400, "bad_json", "Could not parse request body as JSON");
        return HttpAnswer::restError(400, "PGRST102", "Empty or invalid json",
                                     "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    return std::nullopt;
}

// Chooses the handler by path prefix. Auth and control requests are answered here, while a table
// request is only prepared and returned for the pool.
LocalBackendServer::Routed LocalBackendServer::dispatch(const HttpCall &call)
{
    // Comes before the key check because control requests carry a token of their own.
    if (call.path.startsWith(kControlPrefix))
        return control(call);
    if (auto refused = checkApiKey(call))
        return *refused;
    try {
        // Counters can be read only through the control endpoints, so without a control token the
        // owner lookup is saved. Counting happens before the service runs, so failed requests
        // count too, but not those a fail or drop fault answered.
        if (!m_settings.controlToken.isEmpty()) {
            if (const auto owner = ownerOf(call))
                count(call, *owner);
        }
        if (call.path.startsWith(kAuthPrefix)) {
            const QString endpoint = call.path.mid(kAuthPrefix.size());
            if (endpoint == QStringLiteral("token") && call.method == "POST")
                return m_auth->token(call);
            if (endpoint == QStringLiteral("logout") && call.method == "POST")
                return m_auth->logout(call);
            if (endpoint == QStringLiteral("user") && call.method == "GET")
                return m_auth->user(call);
            return HttpAnswer::json(404, Json{{"code", "not_found"}, {"message", "Not found"}});
        }
        if (call.path.startsWith(kRestPrefix)) {
            RequestRole role;
            if (auto refused = roleFor(call, role))
                return *refused;
            // `/rest/v1/items` gives the table text `items`; the query stays in the call, which is
            // submitted along with it.
            return TableRequest{call.path.mid(kRestPrefix.size()), std::move(role)};
        }
    } catch (const PgError &error) {
        // Caught here rather than in route, so that a database error gets an answer fitted to it
        // instead of the general 500.
        qWarning("database error %s", error.sqlState.c_str());
        return answerForDatabaseError(error, false);
    }
    return HttpAnswer::restError(404, "PGRST125", "Invalid path specified in request URL");
}

HttpAnswer LocalBackendServer::control(const HttpCall &call)
{
    // A wrong token gets the same 404 as hooks that are switched off, so the answer does not tell
    // the two apart.
    if (m_settings.controlToken.isEmpty() || !jwt::sameSecret(call.header("x-local-control"), m_settings.controlToken))
        return HttpAnswer::json(404, Json{{"message", "Not found"}});
    Json body;
    try {
        // An empty body counts as `{}`, which leaves every setting at its default.
        body = call.body.isEmpty() ? Json::object() : Json::parse(call.body.toStdString());
    } catch (const Json::exception &) {
        return HttpAnswer::json(400, Json{{"message", "invalid json"}});
    }
    const QString endpoint = call.path.mid(kControlPrefix.size());
    try {
        if (endpoint == QStringLiteral("coaches") && call.method == "POST") {
            const std::string id = m_auth->createUser(body.value("email", std::string()), body.value("password", std::string()));
            return HttpAnswer::json(201, Json{{"id", id}});
        }
    } catch (const PgError &error) {
        // Only the user creation above is covered by this catch; other exceptions go on to
        // dispatch's callers and end in route.
        return HttpAnswer::json(409, Json{{"message", error.what()}, {"code", error.sqlState}});
    }
    const QString userId = QString::fromStdString(body.value("user_id", std::string()));
    if (endpoint == QStringLiteral("faults") && call.method == "POST") {
        Fault fault;
        const std::string mode = body.value("mode", std::string("fail"));
        // A mode that is neither "stall" nor "drop" is taken as fail.
        fault.mode = mode == "stall" ? Fault::Mode::stall : mode == "drop" ? Fault::Mode::drop : Fault::Mode::fail;
        fault.remaining = body.value("count", 1);
        fault.after = body.value("after", 0);
        fault.status = body.value("status", 503);
        fault.delayMs = body.value("delay_ms", 0);
        fault.scope = QString::fromStdString(body.value("scope", std::string("rest")));
        // A count of 0 or less clears the user's fault. Otherwise the new fault replaces the old
        // one, so a user has at most one.
        if (fault.remaining <= 0)
            m_faults.remove(userId);
        else
            m_faults.insert(userId, fault);
        return HttpAnswer::empty(204);
    }
    if (endpoint == QStringLiteral("token-lifetime") && call.method == "POST") {
        m_auth->setTokenLifetime(userId.toStdString(), body.value("seconds", 3600));
        return HttpAnswer::empty(204);
    }
    if (endpoint == QStringLiteral("stats") && call.method == "POST") {
        // value() gives zeros for an unknown user without adding an entry to the map.
        const UserStats stats = m_stats.value(userId);
        // pending_faults is 1 or 0, not the number of requests still to fail; it is already 1
        // while `after` counts down.
        return HttpAnswer::json(200, Json{{"password_grants", stats.passwordGrants},
                                          {"refresh_grants", stats.refreshGrants},
                                          {"logouts", stats.logouts},
                                          {"rest_requests", stats.restRequests},
                                          {"pending_faults", m_faults.contains(userId) ? 1 : 0}});
    }
    return HttpAnswer::json(404, Json{{"message", "Not found"}});
}
