// Keeping the access token fresh: rotation, rejection, lost connections, the periodic check's
// threshold, one refresh per refresh token, and refreshing before table requests.

#include "backend/backend_client.h"
#include "backend/backend_errors.h"
#include "support/await_task.h"
#include "support/live_client.h"

#include <QSignalSpy>
#include <QTest>

using namespace testing_support;

namespace {

// Drives BackendClient against the local backend and checks when it refreshes its session, what it
// keeps after a failure, and which events it emits. A test signs in, then moves a FixedClock,
// injects a fault or changes the token lifetime, and calls the client. The outcome is read from
// two sides: the client's current session and events, and the server's count of refresh grants.
// The order matters: faults are injected after sign-in, which would otherwise use them up, and
// events of earlier steps are drained before a spy is attached.
int refreshGrants(const TestCoach &coach) { return userStats(coach.userId).at("refresh_grants").get<int>(); }

// Lets the events of earlier steps arrive, so that a spy made next sees only what follows.
void drainEvents() { QCoreApplication::processEvents(); }

// No answer at all: the server holds the request past the client's time-out.
std::unique_ptr<BackendClient> impatientClient(const Clock &clock = Clock::system())
{
    BackendClientOptions options = liveClientOptions();
    // Long enough for the requests that are answered (a sign-in checks a password) on a busy
    // machine, and well short of the answer held back.
    options.transferTimeout = std::chrono::milliseconds(1500);
    return makeLiveClient(nullptr, clock, options);
}

void loseNextAuthAnswer(const TestCoach &coach)
{
    // Meant for impatientClient, whose 1500 ms time-out ends before the server lets go of the
    // request. The fault applies once, so the attempt after it is answered.
    injectFault(coach.userId, FaultMode::drop, 1, QStringLiteral("auth"), 0, 4000);
}

// The first argument of the recorded signal holds the change. The index must exist, so the tests
// check the count first.
AuthEvent eventAt(const QSignalSpy &spy, int index) { return spy.at(index).at(0).value<AuthStateChange>().event; }

// A clock set to a point relative to the session's expiry.
DateTime secondsBeforeExpiry(const BackendSession &session, int seconds)
{
    // expiresAt is in seconds and the clock in milliseconds: 10 seconds before 1,000,000 gives
    // 999,990,000. A negative count sets the clock after the expiry.
    return DateTime::fromEpochMillis((session.expiresAt - seconds) * 1000);
}

} // namespace

// Each test creates a coach of its own, so the grant counts start at zero and faults do not reach
// another test.
class SessionRefreshLiveTest : public QObject {
    Q_OBJECT
private slots:
    void refreshRotatesTheRefreshToken();
    void rejectedRefreshEndsTheSessionWithASignedOutEvent();
    void refreshWithoutAnswerKeepsTheSession_data();
    void refreshWithoutAnswerKeepsTheSession();
    void periodicCheckRefreshesWithinThreeChecksOfExpiry_data();
    void periodicCheckRefreshesWithinThreeChecksOfExpiry();
    void concurrentRefreshesShareOneRequest();
    void tableRequestRefreshesAnExpiredSessionFirst();
    void tableRequestFailsWhenTheExpiredSessionCannotBeRefreshed();
    void tableRequestInsideTheMarginGoesOnWithTheOldToken();
    void tokenTheServerCallsExpiredIsRefreshedAndTheRequestRetriedOnce();
    void periodicTimerRefreshesOnItsOwn();
};

void SessionRefreshLiveTest::refreshRotatesTheRefreshToken()
{
    const TestCoach coach = createCoach();
    // The test keeps a hold on the store so that it can see what the client has written to it.
    auto store = std::make_shared<MemoryCredentialStore>();
    auto client = makeLiveClient(store);
    const BackendSession first = awaitTask(client->signInWithPassword(coach.email, coach.password));
    drainEvents();
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);

    const BackendSession second = awaitTask(client->refreshSession());
    QVERIFY(second.refreshToken != first.refreshToken);
    QCOMPARE(second.userId(), coach.userId);
    QCOMPARE(client->currentSession()->refreshToken, second.refreshToken);
    // Events arrive through the event loop, after the call has returned, so the count is waited
    // for.
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(eventAt(events, 0), AuthEvent::tokenRefreshed);
    // Saving runs on its own; without the flush the store could still hold the first token.
    awaitTask(client->flushPersistence());
    QVERIFY(store->value(client->settings().sessionStorageKey())->contains(second.refreshToken));

    // The spent token is honoured once more for a client that lost the answer (the active token
    // comes back, no new one), but the rotation goes on from the new token.
    const BackendSession third = awaitTask(client->refreshSession());
    QVERIFY(third.refreshToken != second.refreshToken);
    // One grant for each refreshSession call; the sign-in does not count as one.
    QCOMPARE(refreshGrants(coach), 2);
}

void SessionRefreshLiveTest::rejectedRefreshEndsTheSessionWithASignedOutEvent()
{
    const TestCoach coach = createCoach();
    auto store = std::make_shared<MemoryCredentialStore>();
    auto client = makeLiveClient(store);
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
    // The server ends the session behind the client's back (sign-out on another copy).
    auto other = makeLiveClient();
    auto copy = std::make_shared<MemoryCredentialStore>();
    // The session is written in its stored form under the key that clients built this way share,
    // so that the twin picks it up in initialize. The client other serves only to supply that key.
    awaitTask(copy->write(other->settings().sessionStorageKey(), QString::fromStdString(session.toJson().dump())));
    auto twin = makeLiveClient(copy);
    awaitTask(twin->initialize());
    // This ends the session on the server, while the first client still holds its refresh token
    // and knows nothing of it.
    awaitTask(twin->signOut());

    drainEvents();
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    QVERIFY_THROWS_EXCEPTION(AuthError, awaitTask(client->refreshSession()));
    // A refusal by the server is final, so the session goes from memory and from the store. A
    // refresh that got no answer keeps it, as the next test shows.
    QVERIFY(!client->currentSession());
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(eventAt(events, 0), AuthEvent::signedOut);
    awaitTask(client->flushPersistence());
    QVERIFY(!store->value(client->settings().sessionStorageKey()));
}

void SessionRefreshLiveTest::refreshWithoutAnswerKeepsTheSession_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("no answer arrives") << int(FaultMode::drop);
    QTest::newRow("the service is unavailable") << int(FaultMode::fail);
}

void SessionRefreshLiveTest::refreshWithoutAnswerKeepsTheSession()
{
    QFETCH(int, mode);
    const TestCoach coach = createCoach();
    auto client = impatientClient();
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
    drainEvents();
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    // The mode travels through the data table as an int and is turned back here.
    if (FaultMode(mode) == FaultMode::drop)
        loseNextAuthAnswer(coach);
    else
        injectFault(coach.userId, FaultMode::fail, 1, QStringLiteral("auth"));

    QVERIFY_THROWS_EXCEPTION(BackendError, awaitTask(client->refreshSession()));
    // The whole session is compared, so neither token may have changed.
    QCOMPARE(client->currentSession(), std::optional<BackendSession>(session));
    // An absent event cannot be waited for, so a wrongly sent one gets 20 ms to show up before the
    // count is taken.
    QTest::qWait(20);
    QCOMPARE(events.count(), 0);
    // The next attempt goes through with the same refresh token.
    const BackendSession next = awaitTask(client->refreshSession());
    QVERIFY(next.refreshToken != session.refreshToken);
}

void SessionRefreshLiveTest::periodicCheckRefreshesWithinThreeChecksOfExpiry_data()
{
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<bool>("refreshes");
    QTest::newRow("an hour left: nothing to do") << 3600 << false;
    // The rows fit checks ten seconds apart, with only whole checks counted: 40 seconds are four,
    // 39 seconds are three, and three or fewer call for a refresh.
    QTest::newRow("four whole checks left: not yet") << 40 << false;
    QTest::newRow("just under four checks left: three whole ones, refresh") << 39 << true;
    QTest::newRow("exactly three checks left: refresh") << 30 << true;
    QTest::newRow("already expired: refresh") << -5 << true;
}

void SessionRefreshLiveTest::periodicCheckRefreshesWithinThreeChecksOfExpiry()
{
    QFETCH(int, secondsLeft);
    QFETCH(bool, refreshes);
    const TestCoach coach = createCoach();
    // The clock starts at the real time so that the new session looks fresh. It is declared before
    // the client, which goes on reading it, and so outlives it.
    FixedClock clock(DateTime::fromEpochMillis(QDateTime::currentMSecsSinceEpoch()));
    auto client = makeLiveClient(nullptr, clock);
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
    clock.set(secondsBeforeExpiry(session, secondsLeft));
    // The check is called directly, so the test does not depend on the timing of a timer.
    awaitTask(client->checkRefresh());
    QCOMPARE(refreshGrants(coach), refreshes ? 1 : 0);
    QCOMPARE(client->currentSession()->refreshToken != session.refreshToken, refreshes);
}

void SessionRefreshLiveTest::concurrentRefreshesShareOneRequest()
{
    const TestCoach coach = createCoach();
    auto client = makeLiveClient();
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
    // Slow the refresh down so that the others arrive while it runs.
    injectFault(coach.userId, FaultMode::stall, 1, QStringLiteral("auth"), 0, 300);
    // All three are started before the first is awaited. Awaited one by one they would not
    // overlap, and the second refresh would rotate the token again.
    auto first = client->refreshSession();
    auto second = client->refreshSession();
    auto check = client->checkRefresh();
    const BackendSession a = awaitTask(std::move(first));
    const BackendSession b = awaitTask(std::move(second));
    awaitTask(std::move(check));
    QCOMPARE(a, b);
    QVERIFY(a.refreshToken != session.refreshToken);
    // Equal sessions alone would not prove sharing; the server's count shows that a single request
    // was made.
    QCOMPARE(refreshGrants(coach), 1);
}

void SessionRefreshLiveTest::tableRequestRefreshesAnExpiredSessionFirst()
{
    const TestCoach coach = createCoach();
    FixedClock clock(DateTime::fromEpochMillis(QDateTime::currentMSecsSinceEpoch()));
    auto client = makeLiveClient(nullptr, clock);
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
    // 30 seconds early counts as expired.
    clock.set(secondsBeforeExpiry(session, 30));
    awaitTask(client->select(QStringLiteral("students")));
    // The select asked for no refresh itself, so the one grant was made by the client on its
    // behalf.
    QCOMPARE(refreshGrants(coach), 1);
    QVERIFY(client->currentSession()->refreshToken != session.refreshToken);
}

void SessionRefreshLiveTest::tableRequestFailsWhenTheExpiredSessionCannotBeRefreshed()
{
    const TestCoach coach = createCoach();
    FixedClock clock(DateTime::fromEpochMillis(QDateTime::currentMSecsSinceEpoch()));
    auto client = impatientClient(clock);
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
    clock.set(secondsBeforeExpiry(session, -1));
    loseNextAuthAnswer(coach);
    // The count from before is compared with the one after, to show that the select never reached
    // the table service.
    const int before = userStats(coach.userId).at("rest_requests").get<int>();
    QVERIFY_THROWS_EXCEPTION(BackendConnectionError, awaitTask(client->select(QStringLiteral("students"))));
    QCOMPARE(userStats(coach.userId).at("rest_requests").get<int>(), before);
    // Losing the connection is no refusal, so the user stays signed in although the request
    // failed.
    QVERIFY(client->currentSession());
}

void SessionRefreshLiveTest::tableRequestInsideTheMarginGoesOnWithTheOldToken()
{
    const TestCoach coach = createCoach();
    FixedClock clock(DateTime::fromEpochMillis(QDateTime::currentMSecsSinceEpoch()));
    auto client = impatientClient(clock);
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
    // Ten seconds are inside the 30-second margin, so a refresh is tried and gets no answer. The
    // token has not run out yet, unlike in the test before, so the select goes ahead with it.
    clock.set(secondsBeforeExpiry(session, 10));
    loseNextAuthAnswer(coach);
    QVERIFY(awaitTask(client->select(QStringLiteral("students"))).empty());
    QCOMPARE(client->currentSession(), std::optional<BackendSession>(session));
}

void SessionRefreshLiveTest::tokenTheServerCallsExpiredIsRefreshedAndTheRequestRetriedOnce()
{
    const TestCoach coach = createCoach();
    // Set before the sign-in, because the lifetime applies to tokens as they are issued.
    setTokenLifetime(coach.userId, 1);
    // The client's clock runs an hour behind: it believes the token is fresh.
    FixedClock clock(DateTime::fromEpochMillis(QDateTime::currentMSecsSinceEpoch() - 3'600'000));
    auto client = makeLiveClient(nullptr, clock);
    awaitTask(client->signInWithPassword(coach.email, coach.password));
    // Restored before the select, so that the token from the refresh is valid and the repeated
    // request succeeds.
    setTokenLifetime(coach.userId, 3600);
    QTest::qWait(1100);
    QVERIFY(awaitTask(client->select(QStringLiteral("students"))).empty());
    QCOMPARE(refreshGrants(coach), 1);

    // A server that keeps calling it expired gets one retry, not a loop.
    setTokenLifetime(coach.userId, 0);
    awaitTask(client->refreshSession());
    const int grants = refreshGrants(coach);
    // Caught by hand because status and code are checked as well. QFAIL leaves the function if the
    // select succeeds.
    try {
        awaitTask(client->select(QStringLiteral("students")));
        QFAIL("a request with an expired token succeeded");
    } catch (const RestError &error) {
        QCOMPARE(error.status(), 401);
        QCOMPARE(error.code(), QStringLiteral("PGRST303"));
    }
    // One more grant means one refresh after the first refusal; the second refusal went to the
    // caller.
    QCOMPARE(refreshGrants(coach), grants + 1);
    setTokenLifetime(coach.userId, 3600);
}

void SessionRefreshLiveTest::periodicTimerRefreshesOnItsOwn()
{
    const TestCoach coach = createCoach();
    FixedClock clock(DateTime::fromEpochMillis(QDateTime::currentMSecsSinceEpoch()));
    BackendClientOptions options = liveClientOptions();
    options.autoRefresh = true;
    // A short interval lets several checks run within the 200 ms below, none of which may refresh
    // while an hour is left.
    options.refreshCheckInterval = std::chrono::milliseconds(50);
    auto client = makeLiveClient(nullptr, clock, options);
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
    drainEvents();
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    QTest::qWait(200);
    QCOMPARE(refreshGrants(coach), 0);
    clock.set(secondsBeforeExpiry(session, 0));
    // Only the first event is checked, not their number: the clock stays at the old expiry, and a
    // session issued moments after the first one expires hardly later, so further checks may
    // refresh again.
    QTRY_VERIFY(!events.isEmpty());
    QCOMPARE(eventAt(events, 0), AuthEvent::tokenRefreshed);
}

QTEST_GUILESS_MAIN(SessionRefreshLiveTest)
#include "session_refresh_live_test.moc"
