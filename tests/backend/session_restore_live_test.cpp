// The session kept between runs: a second start finds it, recovers an expired one in the
// background, and drops one it cannot use. Also: nothing secret ever reaches the log.

#include "backend/backend_client.h"
#include "backend/backend_errors.h"
#include "support/await_task.h"
#include "support/live_client.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace testing_support;

namespace {

// Runs a BackendClient against the live backend and checks how it picks up a session left in a
// credential store. Most tests put the store into a chosen state, start a client on it, then
// compare three things: the session held in memory, the authStateChanged events and the stored
// entry. Events are delivered through the event loop after the call that caused them, so tests
// attach the spy before initialize() and wait for the count. Store writes also finish later, so
// flushPersistence() is awaited before a changed entry is inspected.
struct FirstRun {
    TestCoach coach;
    // Holds the session as it reads back from its stored form, not as sign-in returned it, so that
    // it compares equal to what a restarted client reports.
    BackendSession session;
    // Shared, because it must outlive the client of the first run and be handed to the next one.
    std::shared_ptr<MemoryCredentialStore> store;
};

// Signs a new coach in, as a previous run of the app did, and leaves the session in a store.
FirstRun previousRun()
{
    // The session stays empty here and is filled in after sign-in, since it has to pass through
    // the stored form first.
    FirstRun run{createCoach(), {}, std::make_shared<MemoryCredentialStore>()};
    auto client = makeLiveClient(run.store);
    const BackendSession session = awaitTask(client->signInWithPassword(run.coach.email, run.coach.password));
    // What a second start reads back.
    run.session = *BackendSession::fromJson(session.toStoredJson(), 0);
    // The client is destroyed on return, so the write has to be finished by then for the next
    // client to find the entry.
    awaitTask(client->flushPersistence());
    return run;
}

// Derived from the same settings as the clients, so the tests inspect the very entry a client
// reads and writes.
QString entryKey() { return localBackendSettings().sessionStorageKey(); }

// Index i is the i-th emission, with the change as its first argument. Callers wait for the
// expected count first, because front() on an empty result is undefined.
std::vector<AuthStateChange> changes(const QSignalSpy &spy)
{
    std::vector<AuthStateChange> out;
    for (const auto &args : spy)
        out.push_back(args.at(0).value<AuthStateChange>());
    return out;
}

// A global, because a Qt message handler is a plain function pointer and carries no context.
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message) { g_log.append(message); }

} // namespace

class SessionRestoreLiveTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartFindsTheSession();
    void secondInitializationDoesNothing();
    void startWithoutEntryHasNoSession();
    // QtTest calls the _data slot first and then runs the slot of the same name once for each row.
    void unreadableEntryIsDroppedAndSignsOut_data();
    void unreadableEntryIsDroppedAndSignsOut();
    void expiredSessionIsRefreshedInTheBackgroundAndTheFirstRequestWaitsForIt();
    void expiredSessionWhoseRefreshIsRejectedSignsOut();
    void expiredSessionWithoutConnectionStays();
    void sessionWithoutRefreshTokenIsEnded();
    void nothingSecretReachesTheLog();
};

void SessionRestoreLiveTest::secondStartFindsTheSession()
{
    const FirstRun run = previousRun();
    QVERIFY(run.store->value(entryKey()));
    auto client = makeLiveClient(run.store);
    // Attached before initialize(), otherwise the initial event could be missed.
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    awaitTask(client->initialize());
    // Known as soon as initialisation ends, before any event is delivered.
    QCOMPARE(client->currentSession(), std::optional<BackendSession>(run.session));
    QTRY_COMPARE(events.count(), 1);
    const auto change = events.at(0).at(0).value<AuthStateChange>();
    QCOMPARE(change.event, AuthEvent::initialSession);
    QCOMPARE(change.session, std::optional<BackendSession>(run.session));
    QVERIFY(awaitTask(client->select(QStringLiteral("students"))).empty());
    // Zero refresh grants on the server shows that the stored tokens were used as they were, with
    // no renewal hidden behind the successful read.
    QCOMPARE(userStats(run.coach.userId).at("refresh_grants").get<int>(), 0);
}

// The sign-out in between is what makes a repeated start visible: its removal from the store is
// not awaited, so a second pass over the store could bring the old session back.
void SessionRestoreLiveTest::secondInitializationDoesNothing()
{
    const FirstRun run = previousRun();
    auto client = makeLiveClient(run.store);
    awaitTask(client->initialize());
    awaitTask(client->signOut());
    awaitTask(client->initialize());
    QVERIFY(!client->currentSession());
}

void SessionRestoreLiveTest::startWithoutEntryHasNoSession()
{
    auto client = makeLiveClient();
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    awaitTask(client->initialize());
    QVERIFY(client->isInitialized());
    QVERIFY(!client->currentSession());
    // The initial event arrives even when there is nothing to restore, with an empty session, so
    // listeners learn that the start has ended.
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(changes(events).front().event, AuthEvent::initialSession);
    QVERIFY(!changes(events).front().session);
}

void SessionRestoreLiveTest::unreadableEntryIsDroppedAndSignsOut_data()
{
    // The rows fail at different depths: the first does not parse, the second parses but has an
    // empty access token, and the third is valid JSON but not an object.
    QTest::addColumn<QString>("entry");
    QTest::newRow("not JSON") << QStringLiteral("{broken");
    QTest::newRow("JSON without a session in it") << QStringLiteral(R"({"access_token":""})");
    QTest::newRow("a JSON list") << QStringLiteral("[]");
}

void SessionRestoreLiveTest::unreadableEntryIsDroppedAndSignsOut()
{
    QFETCH(QString, entry);
    auto store = std::make_shared<MemoryCredentialStore>();
    awaitTask(store->write(entryKey(), entry));
    auto client = makeLiveClient(store);
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    awaitTask(client->initialize());
    QVERIFY(!client->currentSession());
    // Exactly one event: signedOut takes the place of initialSession, because no session was ever
    // readable.
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(changes(events).front().event, AuthEvent::signedOut);
    awaitTask(client->flushPersistence());
    QVERIFY(!store->value(entryKey()));
}

void SessionRestoreLiveTest::expiredSessionIsRefreshedInTheBackgroundAndTheFirstRequestWaitsForIt()
{
    const FirstRun run = previousRun();
    // expiresAt is in seconds and the clock takes milliseconds. With expiresAt 1700000000 the
    // client believes it is 1700000060000 ms, one minute after expiry, while the server keeps its
    // own time.
    FixedClock clock(DateTime::fromEpochMillis((run.session.expiresAt + 60) * 1000));
    auto client = makeLiveClient(run.store, clock);
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    awaitTask(client->initialize());
    // The start does not wait for the refresh: the stored session is there at once.
    QCOMPARE(client->currentSession(), std::optional<BackendSession>(run.session));
    QVERIFY(awaitTask(client->select(QStringLiteral("students"))).empty());
    // One grant shows that the background refresh and the table request shared a single renewal
    // instead of each starting its own.
    QCOMPARE(userStats(run.coach.userId).at("refresh_grants").get<int>(), 1);
    QVERIFY(client->currentSession()->refreshToken != run.session.refreshToken);
    QTRY_COMPARE(events.count(), 2);
    QCOMPARE(changes(events).at(0).event, AuthEvent::initialSession);
    QCOMPARE(changes(events).at(1).event, AuthEvent::tokenRefreshed);
    awaitTask(client->flushPersistence());
    // The refresh replaced the refresh token, so the entry must hold the new one, or the next
    // start would try to renew with the old one.
    QVERIFY(run.store->value(entryKey())->contains(client->currentSession()->refreshToken));
}

void SessionRestoreLiveTest::expiredSessionWhoseRefreshIsRejectedSignsOut()
{
    const FirstRun run = previousRun();
    {
        // The session was ended elsewhere since.
        auto elsewhere = makeLiveClient(std::make_shared<MemoryCredentialStore>(*run.store));
        // This client works on a copy of the store. Its sign-out ends the session on the server,
        // while run.store keeps the entry that the next client will trip over.
        awaitTask(elsewhere->initialize());
        awaitTask(elsewhere->signOut());
    }
    FixedClock clock(DateTime::fromEpochMillis((run.session.expiresAt + 60) * 1000));
    auto client = makeLiveClient(run.store, clock);
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    awaitTask(client->initialize());
    QTRY_COMPARE(events.count(), 2);
    QCOMPARE(changes(events).at(0).event, AuthEvent::initialSession);
    QCOMPARE(changes(events).at(1).event, AuthEvent::signedOut);
    QVERIFY(!client->currentSession());
    awaitTask(client->flushPersistence());
    QVERIFY(!run.store->value(entryKey()));
}

void SessionRestoreLiveTest::expiredSessionWithoutConnectionStays()
{
    const FirstRun run = previousRun();
    FixedClock clock(DateTime::fromEpochMillis((run.session.expiresAt + 60) * 1000));
    BackendClientOptions options = liveClientOptions();
    // Long enough for the requests that are answered on a busy machine, and well short of the
    // answer held back.
    options.transferTimeout = std::chrono::milliseconds(1500);
    // Injected only after previousRun(), whose sign-in is an auth request too. The answer is held
    // for 4000 ms and the client gives up after 1500 ms, so the refresh ends as a connection
    // failure, not as a refusal.
    injectFault(run.coach.userId, FaultMode::drop, 1, QStringLiteral("auth"), 0, 4000);
    auto client = makeLiveClient(run.store, clock, options);
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    awaitTask(client->initialize());
    // Longer than the 1500 ms timeout, so the background refresh has already failed when the
    // session, the event count and the entry are checked.
    QTest::qWait(2000);
    QCOMPARE(client->currentSession(), std::optional<BackendSession>(run.session));
    QCOMPARE(events.count(), 1);
    QVERIFY(run.store->value(entryKey()));
    // Its table requests fail until a refresh succeeds.
    injectFault(run.coach.userId, FaultMode::drop, 1, QStringLiteral("auth"), 0, 4000);
    QVERIFY_THROWS_EXCEPTION(BackendConnectionError, awaitTask(client->select(QStringLiteral("students"))));
    // The fault is used up by the request before, so this one gets its refresh through and
    // succeeds.
    QVERIFY(awaitTask(client->select(QStringLiteral("students"))).empty());
}

void SessionRestoreLiveTest::sessionWithoutRefreshTokenIsEnded()
{
    const FirstRun run = previousRun();
    BackendSession broken = run.session;
    broken.refreshToken.clear();
    // Overwrites the good entry. It still reads as a session, so an initial event comes first and
    // signedOut second, unlike an unreadable entry, which gives signedOut alone.
    awaitTask(run.store->write(entryKey(), QString::fromStdString(broken.toJson().dump())));
    auto client = makeLiveClient(run.store);
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    awaitTask(client->initialize());
    QTRY_COMPARE(events.count(), 2);
    QCOMPARE(changes(events).at(1).event, AuthEvent::signedOut);
    QVERIFY(!client->currentSession());
}

void SessionRestoreLiveTest::nothingSecretReachesTheLog()
{
    g_log.clear();
    // Installed before the coach is created, so that messages from the setup are captured as well.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    QLoggingCategory::setFilterRules(QStringLiteral("vestrel.*=true"));
    const TestCoach coach = createCoach();
    std::vector<QString> secrets{coach.password, localBackend().apiKey};
    {
        auto client = makeLiveClient();
        try {
            // The wrong password contains the right one, so logging either would be caught by the
            // same search.
            awaitTask(client->signInWithPassword(coach.email, coach.password + QStringLiteral("x")));
        } catch (const AuthError &) {
        }
        const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
        secrets.push_back(session.accessToken);
        secrets.push_back(session.refreshToken);
        injectFault(coach.userId, FaultMode::fail, 1, QStringLiteral("all"));
        try {
            awaitTask(client->select(QStringLiteral("students")));
        } catch (const RestError &) {
        }
        try {
            awaitTask(client->select(QStringLiteral("no_such_table")));
        } catch (const RestError &) {
        }
        // Makes the server answer the refresh with 400, which takes the client through its refusal
        // path while the log is captured.
        injectFault(coach.userId, FaultMode::fail, 1, QStringLiteral("auth"), 400);
        try {
            awaitTask(client->refreshSession());
        } catch (const AuthError &) {
        }
        awaitTask(client->signOut());
    }
    // Restored before the checks, since a failing check leaves the function at once and would
    // otherwise keep the capture installed.
    qInstallMessageHandler(previous);
    // Without any captured line the loop below would pass without having checked anything.
    QVERIFY(!g_log.isEmpty());
    for (const QString &line : std::as_const(g_log)) {
        // Catches an authorization header even if its token is not among the collected secrets.
        QVERIFY2(!line.contains(QStringLiteral("Bearer")), qPrintable(line));
        for (const QString &secret : secrets)
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(SessionRestoreLiveTest)
#include "session_restore_live_test.moc"
