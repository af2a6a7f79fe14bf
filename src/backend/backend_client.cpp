/*
 * Keeps one signed-in session in memory, renews its token in time and sends table requests on its
 * behalf. Session changes pass through setSession(), which queues the new state for the credential
 * store and announces it by a queued signal. Table calls go through sendRest(), which obtains a
 * usable session from sessionForRequest() and passes the request to send(), the place where
 * network replies are read. Callers of refreshSession() that hold the same refresh token share one
 * PendingRefresh. The coroutines interleave at each co_await on one thread, so m_session may have
 * changed whenever one of them resumes.
 */
#include "backend/backend_client.h"

#include "build_settings.h"

#include "backend/backend_errors.h"
#include "backend/worker_task.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSet>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcBackend, "vestrel.backend")

// One refresh of one refresh token; everyone who asks for the same token while it runs waits here.
class PendingRefresh : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Set before finished() is emitted, so a caller arriving after the end doesn't wait for a
    // signal that has already gone by.
    bool done = false;
    // Filled when the refresh succeeds; otherwise `error` is set, and callers must look at `error`
    // before they dereference this.
    std::optional<BackendSession> result;
    std::exception_ptr error;
signals:
    void finished();
};

// An answer that carried an HTTP status, refusals included. A request that got no status never
// becomes one of these, because send() throws instead.
struct BackendClient::HttpResult {
    int status = 0;
    QByteArray body;

    // An empty or malformed body gives a null value instead of an exception, so an error page in
    // HTML still leads to an error built from its status alone.
    Json json() const
    {
        try {
            return body.isEmpty() ? Json() : Json::parse(body.toStdString());
        } catch (const Json::exception &) {
            return Json();
        }
    }
};

namespace {

const QByteArray kJsonType = "application/json;charset=UTF-8";
// Room for an answer is made at once up to this size; a larger one grows as it comes.
constexpr qint64 kLargestAnswerRoom = 256 * 1024 * 1024;
// Used as the reply's read buffer size, which bounds how much one pass of reading has to copy: 512
// * 1024 = 524288 bytes.
constexpr qint64 kAnswerPieceBytes = 512 * 1024;
const QByteArray kApiVersion = "2024-01-01";
const QByteArray kClientInfo = "vestrel/" VESTREL_VERSION;

// The order of `keys` is the order of preference. Values that are not strings, or are empty, are
// passed over: for {"code": 400, "error_code": "x"} and the keys code, error_code the result is
// "x". A body that is no object gives an empty string.
QString firstText(const Json &body, std::initializer_list<const char *> keys)
{
    if (!body.is_object())
        return {};
    for (const char *key : keys) {
        const Json *value = jsonio::find(body, key);
        if (value && value->is_string() && !value->get<std::string>().empty())
            return toQString(value->get<std::string>());
    }
    return {};
}

// The three shapes the authentication service has used for errors decode to one (code, message).
AuthError authErrorFrom(int status, const Json &body)
{
    // "error" comes last in both lists because it may hold either the text or the code. With
    // {"error": "a", "error_description": "b"} the message is "b" and the code "a"; with "error"
    // alone, both are "a".
    QString message = firstText(body, {"msg", "message", "error_description", "error"});
    QString code = firstText(body, {"code", "error_code", "error"});
    if (message.isEmpty())
        message = u"HTTP "_s + QString::number(status);
    return AuthError(status, code, message);
}

RestError restErrorFrom(int status, const Json &body)
{
    QString message = firstText(body, {"message"});
    if (message.isEmpty())
        message = u"HTTP "_s + QString::number(status);
    return RestError(status, firstText(body, {"code"}), message, firstText(body, {"details"}),
                     firstText(body, {"hint"}));
}

QByteArray bearer(const QString &token) { return "Bearer " + token.toUtf8(); }

// The URL of a write: a list names its columns, the union of its rows' keys in the order they first
// appear, as the official clients do; the hosted service refuses a list whose rows differ in their
// keys without it.
QUrl writeUrl(const QUrl &restBase, const QString &table, const PreparedRows &rows)
{
    // A single object leaves `columns` empty, since PreparedRows::of() collects names for arrays
    // only.
    TableQuery query;
    query.columns = rows.columns;
    return query.url(restBase, table, false);
}

} // namespace

// Collects the column names in one pass and then serialises the rows unchanged. [{"a": 1}, {"a":
// 2, "b": 3}] gives the columns a, b, and the first row's text still lacks b.
PreparedRows PreparedRows::of(const Json &rows)
{
    PreparedRows out;
    // True for an empty array only. An empty object is still a row and goes out as {}.
    out.empty = rows.is_array() && rows.empty();
    if (out.empty)
        return out;
    if (rows.is_array()) {
        // The set answers whether a name is known, while the vector keeps the order of first
        // appearance, which a hash set would lose.
        QSet<QString> seen;
        for (const Json &row : rows) {
            if (!row.is_object())
                continue;
            for (const auto &item : row.items()) {
                QString column = toQString(item.key());
                if (!seen.contains(column)) {
                    seen.insert(column);
                    out.columns.push_back(std::move(column));
                }
            }
        }
    }
    out.body = QByteArray::fromStdString(rows.dump());
    return out;
}

// The clock is held by reference and must outlive the client. The network manager is a child of
// the client and is destroyed with it.
BackendClient::BackendClient(BackendSettings settings, std::shared_ptr<CredentialStore> credentials,
                             BackendClientOptions options, const Clock &clock, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_credentials(std::move(credentials)), m_options(options),
      m_clock(clock), m_network(new QNetworkAccessManager(this))
{
    qRegisterMetaType<AuthStateChange>();
    m_network->setTransferTimeout(static_cast<int>(m_options.transferTimeout.count()));
    m_refreshTimer.setInterval(m_options.refreshCheckInterval);
    // The returned task is dropped, so nobody would receive an exception from it; checkRefresh()
    // therefore catches and logs its own failures. The timer also runs while signed out, when a
    // check returns at once.
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { checkRefresh(); });
    if (m_options.autoRefresh)
        m_refreshTimer.start();
}

BackendClient::~BackendClient() = default;

std::int64_t BackendClient::nowSecs() const { return m_clock.now().epochMillis() / 1000; }

std::optional<QString> BackendClient::currentUserId() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->userId();
}

// Memory changes first, then the write is queued, then the event. Code that runs right after this
// call sees the new session, while listeners hear of it from a later turn of the event loop.
void BackendClient::setSession(std::optional<BackendSession> session, AuthEvent event)
{
    m_session = std::move(session);
    queuePersistence(m_session ? std::optional<QString>(QString::fromStdString(m_session->toStoredJson().dump()))
                               : std::nullopt);
    // A copy of the session at this moment: if another change follows before delivery, each event
    // still carries the state it announces.
    const AuthStateChange change{event, m_session};
    QMetaObject::invokeMethod(this, [this, change] { emit authStateChanged(change); }, Qt::QueuedConnection);
}

// --- persistence -------------------------------------------------------------------------------

void BackendClient::queuePersistence(std::optional<QString> value)
{
    // A running drain picks the new value up in its loop, so writes never overlap and keep their
    // order. A sign-in followed at once by a sign-out is stored as write, then remove, and the
    // removal has the last word.
    m_persistQueue.push_back(std::move(value));
    if (!m_persisting)
        drainPersistence();
}

QCoro::Task<void> BackendClient::drainPersistence()
{
    // Set before the first co_await, so that a value queued while a write is under way doesn't
    // start a second drain.
    m_persisting = true;
    const QString key = m_settings.sessionStorageKey();
    while (!m_persistQueue.empty()) {
        // An empty optional means that the entry is to be removed. A value that fails to be stored
        // is not queued again; the loop goes on with the next one.
        std::optional<QString> value = std::move(m_persistQueue.front());
        m_persistQueue.pop_front();
        try {
            if (value)
                co_await m_credentials->write(key, *value);
            else
                co_await m_credentials->remove(key);
        } catch (const std::exception &) {
            // Not kept means the coach signs in again next time; never a reason to fail now.
            qCWarning(lcBackend) << "session could not be kept in the credential store";
        }
    }
    // Nothing suspends between the last look at the queue and this line, so no value can slip in
    // unseen. The flag falls before the signal, which lets a slot that queues a new value start a
    // fresh drain.
    m_persisting = false;
    emit persistenceSettled();
}

QCoro::Task<void> BackendClient::flushPersistence()
{
    // Values queued during the wait are waited for as well, because the signal comes only once the
    // queue has run empty.
    if (m_persisting)
        co_await qCoro(this, &BackendClient::persistenceSettled);
}

// --- start-up ----------------------------------------------------------------------------------

QCoro::Task<void> BackendClient::initialize()
{
    if (m_initialized)
        co_return;
    // Set before the read suspends, so a second call made meanwhile returns at once, without
    // waiting for the first to finish.
    m_initialized = true;
    std::optional<QString> stored;
    try {
        stored = co_await m_credentials->read(m_settings.sessionStorageKey());
    } catch (const std::exception &) {
        qCWarning(lcBackend) << "kept session could not be read";
    }
    // A failed read ends up here too. The event is sent directly and not through setSession(),
    // which would queue a removal and delete an entry that merely could not be read this time.
    if (!stored) {
        const AuthStateChange change{AuthEvent::initialSession, std::nullopt};
        QMetaObject::invokeMethod(this, [this, change] { emit authStateChanged(change); }, Qt::QueuedConnection);
        co_return;
    }
    std::optional<BackendSession> session;
    try {
        session = BackendSession::fromJson(Json::parse(stored->toStdString()), nowSecs());
    } catch (const Json::exception &) {
    }
    // Text that is no JSON and JSON that is no session both arrive here with an empty `session`.
    // setSession() then also removes the entry, so the next start doesn't meet it again.
    if (!session) {
        qCWarning(lcBackend) << "kept session is unreadable; signing out";
        setSession(std::nullopt, AuthEvent::signedOut);
        co_return;
    }
    // An expired session is announced as well. This event is queued before recovery begins, so
    // listeners receive it ahead of any tokenRefreshed or signedOut event that recovery causes.
    setSession(std::move(session), AuthEvent::initialSession);
    recoverStoredSession();
}

QCoro::Task<void> BackendClient::recoverStoredSession()
{
    try {
        if (!m_session)
            co_return;
        // Without a refresh token the session could never be renewed, so it is ended now, even if
        // its access token has time left.
        if (m_session->refreshToken.isEmpty()) {
            co_await signOut();
            co_return;
        }
        if (m_session->isExpired(nowSecs(), m_options.expiryMarginSecs))
            co_await refreshSession();
    } catch (const std::exception &) {
        qCWarning(lcBackend) << "recovery of the kept session failed";
    }
}

// --- requests ----------------------------------------------------------------------------------

QNetworkRequest BackendClient::authRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader("apikey", m_settings.publishableKey().toUtf8());
    // The publishable key stands in as bearer because sign-in and refresh have no user token to
    // show; signOut() replaces this header with the user's own.
    request.setRawHeader("Authorization", bearer(m_settings.publishableKey()));
    request.setRawHeader("Content-Type", kJsonType);
    request.setRawHeader("X-Supabase-Api-Version", kApiVersion);
    request.setRawHeader("X-Client-Info", kClientInfo);
    return request;
}

QNetworkRequest BackendClient::restRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader("apikey", m_settings.publishableKey().toUtf8());
    // The session as it is now, without a check of its expiry. sendRest() overwrites the header
    // with the token that sessionForRequest() has just checked or renewed.
    request.setRawHeader("Authorization",
                         bearer(m_session ? m_session->accessToken : m_settings.publishableKey()));
    request.setRawHeader("Accept-Profile", "public");
    request.setRawHeader("Content-Profile", "public");
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Client-Info", kClientInfo);
    return request;
}

// Returns for every HTTP status, 4xx and 5xx included, and leaves their meaning to the caller. It
// throws BackendConnectionError when the reply ends without a status.
QCoro::Task<BackendClient::HttpResult> BackendClient::send(Method method, QNetworkRequest request, QByteArray body,
                                                           std::function<void(QByteArray)> takePiece)
{
    QNetworkReply *reply = nullptr;
    switch (method) {
    case Method::get:
        reply = m_network->get(request);
        break;
    case Method::post:
        reply = m_network->post(request, body);
        break;
    case Method::del:
        reply = m_network->deleteResource(request);
        break;
    }
    // The answer is taken piece by piece as it arrives, into room made once for all of it: a coach's
    // tables answer with megabytes, and copying them at the end would hold the window that long.
    // An accepted answer that a caller reads as it comes is handed out instead and never held.
    auto answer = std::make_shared<QByteArray>();
    // Asked anew for each piece, because the status is unknown until the headers are in. With a
    // `takePiece`, status 200 hands the bytes out, while 401 collects them so that the error can
    // be decoded.
    const auto handedOut = [reply, streamed = bool(takePiece)] {
        if (!streamed)
            return false;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() && status.toInt() < 400;
    };
    // Pieces of a bounded size: each is copied within a frame.
    reply->setReadBufferSize(kAnswerPieceBytes);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, answer, handedOut] {
        // A missing length header reads as 0, which reserves nothing; the array then grows with
        // the pieces.
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (!handedOut() && length > answer->size() && length <= kLargestAnswerRoom)
            answer->reserve(qsizetype(length));
    });
    const auto take = [reply, answer, handedOut, takePiece] {
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        if (handedOut()) {
            // As the reply holds it: what arrived as one block comes out without a copy, mostly
            // with room past its end for a reader that reads it where it lies.
            takePiece(reply->read(available));
            return;
        }
        // Grows the array by what is available, reads straight into the new tail and trims it to
        // what really came. At 1000 bytes held, 500 available and 300 read, the size goes to 1500
        // and back to 1300; a failed read (-1) restores 1000.
        const qsizetype at = answer->size();
        answer->resize(at + qsizetype(available));
        const qint64 read = reply->read(answer->data() + at, available);
        answer->resize(at + qsizetype(std::max<qint64>(read, 0)));
    };
    // The reply is the context object, so the connection and the state its lambda shares go away
    // together with the reply.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    co_await reply;
    // Takes the bytes still in the reply's buffer when it finished. Without this pass, the end of
    // the body could be missing.
    take();
    // Deletion waits for the event loop, so the status and error text can still be read below.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        qCWarning(lcBackend) << "no answer from" << request.url().path() << reply->error();
        throw BackendConnectionError(reply->errorString());
    }
    co_return HttpResult{status.toInt(), QByteArray(*answer)};
}

BackendSession BackendClient::sessionFromAnswer(const HttpResult &result) const
{
    auto session = BackendSession::fromJson(result.json(), nowSecs());
    // A session without a refresh token is turned away even if the rest is readable, since
    // refreshSession() would have nothing to send once it expires.
    if (!session || session->refreshToken.isEmpty())
        throw BackendError(u"Sunucunun oturum yanıtı okunamadı."_s);
    return *session;
}

// --- authentication ----------------------------------------------------------------------------

QCoro::Task<BackendSession> BackendClient::signInWithPassword(QString email, QString password)
{
    QUrl url = m_settings.authUrl();
    url.setPath(url.path() + u"/token"_s);
    url.setQuery(u"grant_type=password"_s);
    Json body = Json::object();
    body["email"] = toStd(email);
    body["password"] = toStd(password);
    body["gotrue_meta_security"] = Json::object();
    const HttpResult result = co_await send(Method::post, authRequest(url), QByteArray::fromStdString(body.dump()));
    if (result.status != 200)
        throw authErrorFrom(result.status, result.json());
    // Decoded before setSession(), so an unreadable answer throws and leaves the present session
    // as it was.
    BackendSession session = sessionFromAnswer(result);
    setSession(session, AuthEvent::signedIn);
    co_return session;
}

QCoro::Task<void> BackendClient::signOut()
{
    // Copied first, because the next line clears the session and the service still needs the token
    // to know which one to end.
    const QString accessToken = m_session ? m_session->accessToken : QString();
    setSession(std::nullopt, AuthEvent::signedOut);
    // Nobody was signed in, so there is nothing to tell the service; the signed-out event has been
    // queued all the same.
    if (accessToken.isEmpty())
        co_return;
    QUrl url = m_settings.authUrl();
    url.setPath(url.path() + u"/logout"_s);
    url.setQuery(u"scope=local"_s);
    QNetworkRequest request = authRequest(url);
    request.setRawHeader("Authorization", bearer(accessToken));
    const HttpResult result = co_await send(Method::post, request, QByteArray());
    // Already ended on the server's side: nothing left to end.
    if (result.status == 401 || result.status == 403 || result.status == 404)
        co_return;
    if (result.status >= 300)
        throw authErrorFrom(result.status, result.json());
}

QCoro::Task<BackendSession> BackendClient::refreshSession()
{
    if (!m_session || m_session->refreshToken.isEmpty())
        throw AuthError(400, u"session_not_found"_s, u"Oturum yok."_s);
    // A copy, since m_session may be replaced or cleared while the refresh is awaited, and the
    // entry must be removed under the same key.
    const QString token = m_session->refreshToken;
    QPointer<PendingRefresh> pending = m_refreshes.value(token);
    if (!pending) {
        pending = new PendingRefresh(this);
        // Entered before the co_await, so that a caller arriving while the request runs finds it
        // and waits.
        m_refreshes.insert(token, pending);
        try {
            pending->result = co_await runRefresh(token);
        } catch (...) {
            // Kept instead of thrown on the spot: the entry must be cleared and the waiters woken
            // first, and each of them rethrows the same failure.
            pending->error = std::current_exception();
        }
        pending->done = true;
        // Removed before the signal, so a waiter that resumes and asks again starts a new refresh
        // instead of joining the finished one.
        m_refreshes.remove(token);
        emit pending->finished();
        // Deferred, because this call and the resumed waiters still read `error` and `result`
        // below.
        pending->deleteLater();
    } else if (!pending->done) {
        co_await qCoro(pending.data(), &PendingRefresh::finished);
    }
    if (pending->error)
        std::rethrow_exception(pending->error);
    co_return BackendSession(*pending->result);
}

QCoro::Task<BackendSession> BackendClient::runRefresh(QString refreshToken)
{
    QUrl url = m_settings.authUrl();
    url.setPath(url.path() + u"/token"_s);
    url.setQuery(u"grant_type=refresh_token"_s);
    Json body = Json::object();
    body["refresh_token"] = toStd(refreshToken);
    const HttpResult result = co_await send(Method::post, authRequest(url), QByteArray::fromStdString(body.dump()));
    // A sign-in or sign-out while the refresh ran wins over its outcome.
    const bool stillCurrent = m_session && m_session->refreshToken == refreshToken;
    if (result.status == 200) {
        // The caller gets the new session even when it is no longer current. If the coach signed
        // out during the refresh, it is returned but not stored, so the sign-out stands.
        BackendSession session = sessionFromAnswer(result);
        if (stillCurrent)
            setSession(session, AuthEvent::tokenRefreshed);
        co_return session;
    }
    const AuthError error = authErrorFrom(result.status, result.json());
    // Overload and lock contention say nothing about the token: try again at the next check.
    if (result.status >= 500 || result.status == 429 || result.status == 409) {
        qCWarning(lcBackend) << "token refresh failed, session kept; status" << result.status;
        throw error;
    }
    qCWarning(lcBackend) << "token refresh refused; session ended:" << error.code();
    if (stillCurrent)
        setSession(std::nullopt, AuthEvent::signedOut);
    throw error;
}

QCoro::Task<void> BackendClient::checkRefresh()
{
    try {
        // A refresh already under way for this token will settle the matter, so the check doesn't
        // queue up behind it.
        if (!m_session || m_session->refreshToken.isEmpty() || m_refreshes.contains(m_session->refreshToken))
            co_return;
        const std::int64_t interval = m_options.refreshCheckInterval.count();
        const std::int64_t leftMs = m_session->expiresAt * 1000 - m_clock.now().epochMillis();
        // Rounded down to whole checks. With the defaults, 39000 ms left gives 3.9, so 3, and
        // refreshes; 40000 ms gives 4 and waits for a later check. Time already past gives a
        // negative count, which refreshes too.
        const auto checksLeft = static_cast<std::int64_t>(std::floor(static_cast<double>(leftMs) / static_cast<double>(interval)));
        if (checksLeft <= m_options.refreshThresholdChecks)
            co_await refreshSession();
    } catch (const std::exception &) {
        qCWarning(lcBackend) << "background token refresh failed";
    }
}

// --- tables ------------------------------------------------------------------------------------

QCoro::Task<std::optional<BackendSession>> BackendClient::sessionForRequest()
{
    // Copies, spelled out: the compiler must not move the member out on co_return.
    if (!m_session || !m_session->isExpired(nowSecs(), m_options.expiryMarginSecs))
        co_return std::optional<BackendSession>(m_session);
    // With expiry at second 1000 and a margin of 30, a failed refresh at 980 falls back on the old
    // token, while at 1000 the failure is passed on. A refused refresh has cleared m_session, so
    // it is passed on at either time.
    try {
        co_return co_await refreshSession();
    } catch (const std::exception &) {
        // Inside the margin the old token still works; past its expiry the request cannot.
        if (m_session && nowSecs() < m_session->expiresAt)
            co_return std::optional<BackendSession>(m_session);
        throw;
    }
}

QCoro::Task<BackendClient::HttpResult> BackendClient::sendRest(Method method, QUrl url, QByteArray body, QByteArray prefer,
                                                               std::function<void(QByteArray)> takePiece)
{
    // Allows a single second round, so a server that keeps answering 401 can't hold the loop.
    bool retried = false;
    while (true) {
        // Fetched inside the loop, so the second round goes out with the token the refresh has
        // just brought.
        const std::optional<BackendSession> session = co_await sessionForRequest();
        QNetworkRequest request = restRequest(url);
        if (session)
            request.setRawHeader("Authorization", bearer(session->accessToken));
        if (!prefer.isEmpty())
            request.setRawHeader("Prefer", prefer);
        // `takePiece` is passed as a copy and stays usable for a second round. A refused answer
        // hands out no pieces, so the retry can't deliver any rows twice.
        const HttpResult result = co_await send(method, request, body, takePiece);
        if (result.status < 400)
            co_return result;
        const RestError error = restErrorFrom(result.status, result.json());
        // The server thinks the token expired (clock skew): refresh once and try once more.
        if (result.status == 401 && !retried && session && m_session
            && (error.code() == u"PGRST301"_s || error.code() == u"PGRST303"_s)) {
            retried = true;
            // If this refresh fails, its exception reaches the caller in place of the table error.
            co_await refreshSession();
            continue;
        }
        // The path leaves out the query part of the URL, so filter values don't get into the log.
        qCWarning(lcBackend) << "table request refused:" << url.path() << result.status << error.code();
        throw error;
    }
}

QCoro::Task<QByteArray> BackendClient::selectText(QString table, TableQuery query)
{
    const QUrl url = query.url(m_settings.restUrl(), table, true);
    const HttpResult result = co_await sendRest(Method::get, url, QByteArray(), QByteArray());
    co_return QByteArray(result.body);
}

QCoro::Task<void> BackendClient::selectStream(QString table, TableQuery query, std::function<void(QByteArray)> takePiece)
{
    const QUrl url = query.url(m_settings.restUrl(), table, true);
    auto sending = sendRest(Method::get, url, QByteArray(), QByteArray(), std::move(takePiece));
    co_await sending;
}

QCoro::Task<std::vector<Json>> BackendClient::select(QString table, TableQuery query)
{
    auto reading = selectText(std::move(table), std::move(query));
    const QByteArray text = co_await reading;
    // A coach's tables answer with megabytes: they are read on a worker thread, row by row into
    // values of their own.
    auto decoding = onWorkerThread([body = text] {
        return jsonio::parseListFast(std::string_view(body.constData(), std::size_t(body.size())));
    });
    std::optional<std::vector<Json>> rows = co_await decoding;
    if (!rows)
        throw BackendError(u"Sunucunun yanıtı okunamadı."_s);
    co_return std::move(*rows);
}

QCoro::Task<void> BackendClient::insert(QString table, Json rows)
{
    // The text is built here, on the calling thread, before any task exists. For a large list,
    // call PreparedRows::of() on a worker and use the other overload.
    return insert(std::move(table), PreparedRows::of(rows));
}

QCoro::Task<void> BackendClient::insert(QString table, PreparedRows rows)
{
    if (rows.empty)
        co_return;
    const QUrl url = writeUrl(m_settings.restUrl(), table, rows);
    // Asks the service not to send the written rows back, as the answer's body isn't used.
    QByteArray prefer = "return=minimal";
    auto sending = sendRest(Method::post, url, std::move(rows.body), std::move(prefer));
    co_await sending;
}

QCoro::Task<void> BackendClient::upsert(QString table, Json rows)
{
    return upsert(std::move(table), PreparedRows::of(rows));
}

QCoro::Task<void> BackendClient::upsert(QString table, PreparedRows rows)
{
    if (rows.empty)
        co_return;
    const QUrl url = writeUrl(m_settings.restUrl(), table, rows);
    // merge-duplicates is what turns the same POST that insert() sends into an update for rows
    // that already exist.
    QByteArray prefer = "resolution=merge-duplicates,return=minimal";
    auto sending = sendRest(Method::post, url, std::move(rows.body), std::move(prefer));
    co_await sending;
}

QCoro::Task<void> BackendClient::remove(QString table, TableQuery query)
{
    // Without a filter the server would delete every row the coach may see.
    if (!query.hasFilter())
        throw BackendUsageError(u"Filtresiz silme isteği gönderilmez."_s);
    // An order has no bearing on which rows the filter selects, so it is dropped from the delete's
    // URL.
    query.order.reset();
    const QUrl url = query.url(m_settings.restUrl(), table, false);
    co_await sendRest(Method::del, url, QByteArray(), QByteArray());
}

#include "backend_client.moc"
