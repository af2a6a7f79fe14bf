#pragma once

// src/backend: the client of the hosted backend: sign-in, the kept session, token refresh and
// the table requests.

#include "backend/backend_session.h"
#include "backend/backend_settings.h"
#include "backend/credential_store.h"
#include "backend/table_query.h"
#include "base/clock.h"
#include "base/json_support.h"

#include <QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PendingRefresh;

// The rows of a write made ready to go out: their text and, for a list, the columns its rows name.
struct PreparedRows {
    QByteArray body;
    std::vector<QString> columns;
    // An empty list: nothing is sent.
    bool empty = false;

    // Touches nothing but `rows`, so that a large body can be made on a worker thread.
    static PreparedRows of(const Json &rows);
};

enum class AuthEvent { initialSession, signedIn, signedOut, tokenRefreshed };

// One authentication event with the session it leaves (none after sign-out).
struct AuthStateChange {
    AuthEvent event = AuthEvent::initialSession;
    std::optional<BackendSession> session;
};
Q_DECLARE_METATYPE(AuthStateChange)

// Tuning of the client. The defaults are the behaviour the app relies on; tests shorten them.
struct BackendClientOptions {
    std::chrono::milliseconds refreshCheckInterval{10'000};
    // Refresh when the whole number of check intervals left before expiry is this or fewer.
    int refreshThresholdChecks = 3;
    // A session counts as expired this long before its expiry time.
    std::int64_t expiryMarginSecs = 30;
    // A request that receives nothing for this long fails with BackendConnectionError.
    std::chrono::milliseconds transferTimeout{20'000};
    // Off in tests that drive checkRefresh() by hand.
    bool autoRefresh = true;
};

// The one backend client of the process: password sign-in, sign-out, the session with its
// background refresh and persistence, and table access over the REST interface. Everything runs on
// the UI thread; every operation is a coroutine and fails with a BackendError. Tokens, keys and
// Authorization headers are never logged.
class BackendClient : public QObject {
    Q_OBJECT
public:
    BackendClient(BackendSettings settings, std::shared_ptr<CredentialStore> credentials,
                  BackendClientOptions options = {}, const Clock &clock = Clock::system(),
                  QObject *parent = nullptr);
    ~BackendClient() override;

    const BackendSettings &settings() const noexcept { return m_settings; }

    // Reads the kept session and emits the initial-session event (or signed out when the entry
    // cannot be read as a session), then starts, without waiting, the recovery of an expired
    // session. A second call does nothing.
    QCoro::Task<void> initialize();
    bool isInitialized() const noexcept { return m_initialized; }

    std::optional<BackendSession> currentSession() const { return m_session; }
    std::optional<QString> currentUserId() const;

    // Completes when the service accepted the credentials; the signed-in event follows. Fails with
    // AuthError when the service refuses (status 400 for wrong credentials) and with
    // BackendConnectionError when no answer arrives.
    QCoro::Task<BackendSession> signInWithPassword(QString email, QString password);

    // Drops the session and its kept entry at once and emits the signed-out event, then tells the
    // service (this device only). Refusals with 401, 403 or 404 are ignored; any other failure is
    // thrown after the session is already gone.
    QCoro::Task<void> signOut();

    // Refreshes the current session with its refresh token. Only one refresh per refresh token
    // runs at a time: a second call waits for the first and shares its result. A refusal ends the
    // session (signed-out event) and throws AuthError; a missing answer keeps it and throws
    // BackendConnectionError, and an overloaded service (5xx, 429, 409) keeps it and throws AuthError.
    QCoro::Task<BackendSession> refreshSession();

    // One run of the periodic check: refreshes when the access token expires within the threshold.
    // Never throws; failures are logged.
    QCoro::Task<void> checkRefresh();

    // Table access. Each refreshes an expired session first and fails with RestError on a refusal,
    // BackendConnectionError without an answer.
    QCoro::Task<std::vector<Json>> select(QString table, TableQuery query = {});
    // The same read's answer as it came, for a caller that reads its rows one by one.
    QCoro::Task<QByteArray> selectText(QString table, TableQuery query = {});
    // The same read's answer handed to `takePiece` piece by piece as it arrives, on this thread,
    // and never kept whole; completes when the answer has ended. An answer the backend refuses is
    // kept for its failure and never handed out.
    QCoro::Task<void> selectStream(QString table, TableQuery query, std::function<void(QByteArray)> takePiece);
    // Inserts one row (an object) or several (an array of objects); an empty array sends nothing.
    // The rows of a list may differ in their keys: a key a row lacks is written as null there.
    QCoro::Task<void> insert(QString table, Json rows);
    QCoro::Task<void> insert(QString table, PreparedRows rows);
    // Inserts or, for an existing primary key, updates (merge-duplicates).
    QCoro::Task<void> upsert(QString table, Json rows);
    QCoro::Task<void> upsert(QString table, PreparedRows rows);
    // Deletes the filtered rows; refuses (BackendUsageError) a query without a filter.
    QCoro::Task<void> remove(QString table, TableQuery query);

    // The requests as they go out; public so tests can check the headers.
    QNetworkRequest authRequest(const QUrl &url) const;
    QNetworkRequest restRequest(const QUrl &url) const;

    // Completes when every session write or removal queued so far has reached the credential store.
    QCoro::Task<void> flushPersistence();

signals:
    // Delivered after the step that caused it (queued), never from inside a call.
    void authStateChanged(const AuthStateChange &change);
    // Internal: the queue of session writes ran empty.
    void persistenceSettled();

private:
    enum class Method { get, post, del };
    struct HttpResult;

    std::int64_t nowSecs() const;
    void setSession(std::optional<BackendSession> session, AuthEvent event);
    void queuePersistence(std::optional<QString> value);
    QCoro::Task<void> drainPersistence();
    QCoro::Task<void> recoverStoredSession();
    QCoro::Task<BackendSession> runRefresh(QString refreshToken);
    QCoro::Task<std::optional<BackendSession>> sessionForRequest();
    // `takePiece`, when given, takes the body of an accepted answer as it arrives instead of the result.
    QCoro::Task<HttpResult> send(Method method, QNetworkRequest request, QByteArray body,
                                 std::function<void(QByteArray)> takePiece = {});
    QCoro::Task<HttpResult> sendRest(Method method, QUrl url, QByteArray body, QByteArray prefer,
                                     std::function<void(QByteArray)> takePiece = {});
    BackendSession sessionFromAnswer(const HttpResult &result) const;

    BackendSettings m_settings;
    std::shared_ptr<CredentialStore> m_credentials;
    BackendClientOptions m_options;
    const Clock &m_clock;
    QNetworkAccessManager *m_network = nullptr;
    QTimer m_refreshTimer;
    bool m_initialized = false;
    std::optional<BackendSession> m_session;
    QHash<QString, QPointer<PendingRefresh>> m_refreshes;
    std::deque<std::optional<QString>> m_persistQueue;
    bool m_persisting = false;
};
