// Password sign-in and sign-out against the real local backend.

#include "backend/backend_client.h"
#include "backend/backend_errors.h"
#include "support/await_task.h"
#include "support/local_backend_support.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace testing_support;

namespace {

// Exercises password sign-in and sign-out of a BackendClient against the local backend, checking
// the returned session, the events, the stored entry and the server's own counters. Clients made
// here never refresh by themselves and get a fresh in-memory store unless the test passes one, so
// a test that cares about persistence supplies its own. To imitate a second device, a test writes
// a session's JSON into another store under the same key and initializes a new client on it.
std::unique_ptr<BackendClient> makeClient(std::shared_ptr<MemoryCredentialStore> store = nullptr,
                                          BackendSettings settings = localBackendSettings())
{
    BackendClientOptions options;
    // Keeps background renewals out of the tests, so a refresh happens only where a test asks for
    // one.
    options.autoRefresh = false;
    options.transferTimeout = std::chrono::milliseconds(3000);
    if (!store)
        store = std::make_shared<MemoryCredentialStore>();
    return std::make_unique<BackendClient>(settings, store, options);
}

// An address on this machine where nothing listens.
QUrl deadAddress()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port, so the address does not collide with a service
    // already running here.
    probe.listen(QHostAddress::LocalHost, 0);
    // Has to be read before close(), because a server that is not listening reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

} // namespace

class SignInLiveTest : public QObject {
    Q_OBJECT
private slots:
    void acceptedCredentialsGiveTheCoachsSession();
    void emailIsMatchedWithoutRegardToCase();
    void refusedCredentials_data();
    void refusedCredentials();
    void unreachableBackendIsAConnectionError();
    void signOutDropsTheSessionAtOnceAndEndsItOnTheServer();
    void signOutOfAnAlreadyEndedSessionSucceeds();
};

void SignInLiveTest::acceptedCredentialsGiveTheCoachsSession()
{
    const TestCoach coach = createCoach();
    auto store = std::make_shared<MemoryCredentialStore>();
    auto client = makeClient(store);
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);

    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));

    QCOMPARE(session.userId(), coach.userId);
    QCOMPARE(client->currentUserId(), std::optional<QString>(coach.userId));
    QVERIFY(!session.refreshToken.isEmpty());
    // expiresAt is in seconds, so this asks for more than 3000 seconds, or 50 minutes, of
    // remaining life.
    QVERIFY(session.expiresAt > QDateTime::currentSecsSinceEpoch() + 3000);
    // The event comes after the call, not from inside it.
    QCOMPARE(events.count(), 0);
    QTRY_COMPARE(events.count(), 1);
    const auto change = events.at(0).at(0).value<AuthStateChange>();
    QCOMPARE(change.event, AuthEvent::signedIn);
    QCOMPARE(change.session->userId(), coach.userId);
    // The entry is written after sign-in has returned, so the store is read only once that write
    // is done.
    awaitTask(client->flushPersistence());
    const auto kept = store->value(client->settings().sessionStorageKey());
    QVERIFY(kept.has_value());
    const Json keptJson = Json::parse(kept->toStdString());
    // Both sides go through fromJson(), which compares what a restart would see. The returned
    // session itself may hold more than its stored form.
    QCOMPARE(BackendSession::fromJson(keptJson, 0), BackendSession::fromJson(session.toStoredJson(), 0));
    QCOMPARE(keptJson.at("refresh_token").get<std::string>(), toStd(session.refreshToken));
    QCOMPARE(keptJson.at("user").at("id").get<std::string>(), toStd(coach.userId));
    // Only what the app reads of the user is kept.
    QVERIFY(!keptJson.at("user").contains("app_metadata"));
}

void SignInLiveTest::emailIsMatchedWithoutRegardToCase()
{
    const TestCoach coach = createCoach();
    auto client = makeClient();
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email.toUpper(), coach.password));
    QCOMPARE(session.userId(), coach.userId);
}

void SignInLiveTest::refusedCredentials_data()
{
    QTest::addColumn<bool>("knownEmail");
    QTest::addColumn<QString>("passwordSuffix");
    // All rows expect the same status, code and message, so the reply does not tell a wrong
    // password from an unknown address.
    QTest::newRow("a wrong password is refused with 400") << true << QStringLiteral("x");
    QTest::newRow("a password with a trailing space is a different password") << true << QStringLiteral(" ");
    QTest::newRow("an unknown e-mail gets the same refusal") << false << QString();
}

void SignInLiveTest::refusedCredentials()
{
    QFETCH(bool, knownEmail);
    QFETCH(QString, passwordSuffix);
    const TestCoach coach = createCoach();
    auto client = makeClient();
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);
    // The prefix gives an address no coach was created with. That row leaves the password
    // unchanged, so the address alone causes the refusal.
    const QString email = knownEmail ? coach.email : QStringLiteral("nobody-") + coach.email;
    try {
        awaitTask(client->signInWithPassword(email, coach.password + passwordSuffix));
        QFAIL("sign-in with wrong credentials succeeded");
    } catch (const AuthError &error) {
        QCOMPARE(error.statusText(), QStringLiteral("400"));
        QCOMPARE(error.code(), QStringLiteral("invalid_credentials"));
        QCOMPARE(error.message(), QStringLiteral("Invalid login credentials"));
    }
    QVERIFY(!client->currentSession());
    // Events are delivered later through the event loop, so a count of zero means something only
    // after the loop has had time to run.
    QTest::qWait(20);
    QCOMPARE(events.count(), 0);
}

void SignInLiveTest::unreachableBackendIsAConnectionError()
{
    // Only the address is replaced and the API key stays the real one, so the failure can come
    // from the connection alone.
    auto client = makeClient(nullptr, BackendSettings(deadAddress(), localBackend().apiKey));
    QVERIFY_THROWS_EXCEPTION(BackendConnectionError,
                             awaitTask(client->signInWithPassword(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
    QVERIFY(!client->currentSession());
}

void SignInLiveTest::signOutDropsTheSessionAtOnceAndEndsItOnTheServer()
{
    const TestCoach coach = createCoach();
    auto store = std::make_shared<MemoryCredentialStore>();
    auto client = makeClient(store);
    const BackendSession session = awaitTask(client->signInWithPassword(coach.email, coach.password));
    // The signedIn event may still be undelivered at this point and land in this spy, which is why
    // the checks below look at the last entry.
    QSignalSpy events(client.get(), &BackendClient::authStateChanged);

    // The task is held, not awaited, so that the state between the call and the server's answer
    // can be checked.
    auto signingOut = client->signOut();
    // Gone before the server has even been told.
    QVERIFY(!client->currentSession());
    awaitTask(std::move(signingOut));
    awaitTask(client->flushPersistence());
    QVERIFY(!store->value(client->settings().sessionStorageKey()));
    QTRY_VERIFY(!events.isEmpty());
    QCOMPARE(events.last().at(0).value<AuthStateChange>().event, AuthEvent::signedOut);
    QVERIFY(!events.last().at(0).value<AuthStateChange>().session);
    QCOMPARE(userStats(coach.userId).at("logouts").get<int>(), 1);

    // The session's refresh token died with it on the server.
    auto other = makeClient();
    auto kept = std::make_shared<MemoryCredentialStore>();
    // The session was copied before sign-out, so this store holds tokens that look intact but that
    // the server has already ended.
    awaitTask(kept->write(client->settings().sessionStorageKey(), QString::fromStdString(session.toJson().dump())));
    auto restored = makeClient(kept);
    awaitTask(restored->initialize());
    try {
        // initialize() accepts the stored session without asking the server, so an explicit
        // refresh is needed to bring out the refusal.
        awaitTask(restored->refreshSession());
        QFAIL("refresh after sign-out succeeded");
    } catch (const AuthError &error) {
        QCOMPARE(error.code(), QStringLiteral("refresh_token_not_found"));
    }
    // A refused refresh also drops the session held locally.
    QVERIFY(!restored->currentSession());
}

void SignInLiveTest::signOutOfAnAlreadyEndedSessionSucceeds()
{
    const TestCoach coach = createCoach();
    auto first = makeClient();
    const BackendSession session = awaitTask(first->signInWithPassword(coach.email, coach.password));
    auto kept = std::make_shared<MemoryCredentialStore>();
    awaitTask(kept->write(first->settings().sessionStorageKey(), QString::fromStdString(session.toJson().dump())));
    awaitTask(first->signOut());

    // A second device copy of the same session: the server answers 403 session_not_found.
    auto second = makeClient(kept);
    awaitTask(second->initialize());
    // Makes sure the copy was really restored; without a session the sign-out below would not
    // reach the case under test.
    QVERIFY(second->currentSession());
    // An error that got through would be thrown here, so passing means the server's refusal counts
    // as a finished sign-out.
    awaitTask(second->signOut());
    QVERIFY(!second->currentSession());
}

QTEST_GUILESS_MAIN(SignInLiveTest)
#include "sign_in_live_test.moc"
