#include "local_backend_server.h"

#include "jwt.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace {

const QString kAuthPrefix = QStringLiteral("/auth/v1/");
const QString kRestPrefix = QStringLiteral("/rest/v1/");
const QString kControlPrefix = QStringLiteral("/__local/");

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
    call.query = HttpCall::parseQuery(url.query(QUrl::FullyEncoded).toLatin1());
    for (const auto &[name, value] : request.headers())
        call.headers.insert(name.toLower(), value);
    call.body = request.body();
    return call;
}

std::optional<std::string> unverifiedSub(const QByteArray &authorization)
{
    if (!authorization.toLower().startsWith("bearer "))
        return std::nullopt;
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

LocalBackendServer::LocalBackendServer(ServerSettings settings, AuthService *auth, RestService *rest, QObject *parent)
    : QAbstractHttpServer(parent), m_settings(std::move(settings)), m_auth(auth), m_rest(rest)
{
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
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    for (const auto &[name, value] : answer.headers)
        responder.writeHeader(name, value);
    responder.writeBody(answer.body);
}

bool LocalBackendServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    HttpCall call = copyOf(request);
    std::optional<Fault> fault;
    if (!call.path.startsWith(kControlPrefix) && !m_faults.isEmpty()) {
        if (const auto owner = ownerOf(call))
            fault = takeFault(call, *owner);
    }
    if (!fault || (fault->mode != Fault::Mode::stall && fault->delayMs <= 0)) {
        QHttpServerResponder responder = makeResponder(request, socket);
        if (fault && fault->mode == Fault::Mode::drop)
            send(responder, HttpAnswer{0, {}, {}, true});
        else if (fault)
            send(responder, HttpAnswer::restError(fault->status, "LOCAL_FAULT", "Injected failure"));
        else
            send(responder, dispatch(call));
        return true;
    }
    // Answer later without holding up anyone else's requests.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    QPointer<QTcpSocket> alive(socket);
    const Fault delayed = *fault;
    QTimer::singleShot(delayed.delayMs, this, [this, responder, alive, call = std::move(call), delayed] {
        HttpAnswer answer;
        if (delayed.mode == Fault::Mode::drop)
            answer.drop = true;
        else if (delayed.mode == Fault::Mode::fail)
            answer = HttpAnswer::restError(delayed.status, "LOCAL_FAULT", "Injected failure");
        else
            answer = dispatch(call);
        if (alive)
            send(*responder, answer);
    });
    return true;
}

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
    const std::string claimedRole = verified.claims.value("role", std::string("anon"));
    // Only the two API roles; a token can never select the owner or the auth admin.
    if (claimedRole != "authenticated" && claimedRole != "anon")
        return refuse("PGRST301", "JWT role is not allowed");
    role.role = claimedRole;
    role.claims = verified.claims;
    return std::nullopt;
}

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
    if (!(it->scope == QStringLiteral("all") || (isAuth ? it->scope == QStringLiteral("auth") : it->scope == QStringLiteral("rest"))))
        return std::nullopt;
    Fault fault = *it;
    if (--it->remaining <= 0)
        m_faults.erase(it);
    return fault;
}

void LocalBackendServer::count(const HttpCall &call, const std::string &userId)
{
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

HttpAnswer LocalBackendServer::dispatch(const HttpCall &call)
{
    if (call.path.startsWith(kControlPrefix))
        return control(call);
    if (auto refused = checkApiKey(call))
        return *refused;
    try {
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
            return m_rest->handle(call, call.path.mid(kRestPrefix.size()), role);
        }
    } catch (const PgError &error) {
        qWarning("database error %s", error.sqlState.c_str());
        return answerForDatabaseError(error, false);
    }
    return HttpAnswer::restError(404, "PGRST125", "Invalid path specified in request URL");
}

HttpAnswer LocalBackendServer::control(const HttpCall &call)
{
    if (m_settings.controlToken.isEmpty() || !jwt::sameSecret(call.header("x-local-control"), m_settings.controlToken))
        return HttpAnswer::json(404, Json{{"message", "Not found"}});
    Json body;
    try {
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
        return HttpAnswer::json(409, Json{{"message", error.what()}, {"code", error.sqlState}});
    }
    const QString userId = QString::fromStdString(body.value("user_id", std::string()));
    if (endpoint == QStringLiteral("faults") && call.method == "POST") {
        Fault fault;
        const std::string mode = body.value("mode", std::string("fail"));
        fault.mode = mode == "stall" ? Fault::Mode::stall : mode == "drop" ? Fault::Mode::drop : Fault::Mode::fail;
        fault.remaining = body.value("count", 1);
        fault.status = body.value("status", 503);
        fault.delayMs = body.value("delay_ms", 0);
        fault.scope = QString::fromStdString(body.value("scope", std::string("rest")));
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
        const UserStats stats = m_stats.value(userId);
        return HttpAnswer::json(200, Json{{"password_grants", stats.passwordGrants},
                                          {"refresh_grants", stats.refreshGrants},
                                          {"logouts", stats.logouts},
                                          {"rest_requests", stats.restRequests}});
    }
    return HttpAnswer::json(404, Json{{"message", "Not found"}});
}
