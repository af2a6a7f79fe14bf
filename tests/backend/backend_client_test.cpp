// What the client puts on its requests, with and without a session, and what it refuses to send.

#include "backend/backend_client.h"
#include "backend/backend_errors.h"
#include "support/await_task.h"

#include <QTcpServer>
#include <QTest>

using namespace testing_support;

namespace {

const QString kKey = QStringLiteral("sb_publishable_abcdefghijklmnopqrstuvwxyz01234");

// Nothing listens here; these tests never need an answer.
BackendSettings settings()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return BackendSettings(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort())), kKey);
}

std::unique_ptr<BackendClient> clientWithStoredSession(const BackendSession &session)
{
    const BackendSettings s = settings();
    auto store = std::make_shared<MemoryCredentialStore>();
    awaitTask(store->write(s.sessionStorageKey(), QString::fromStdString(session.toJson().dump())));
    BackendClientOptions options;
    options.autoRefresh = false;
    auto client = std::make_unique<BackendClient>(s, store, options);
    awaitTask(client->initialize());
    return client;
}

BackendSession farFutureSession()
{
    BackendSession session;
    session.accessToken = QStringLiteral("access-token-of-the-coach");
    session.refreshToken = QStringLiteral("abcdefabcdef");
    session.expiresAt = 4'000'000'000;
    session.user = Json{{"id", "u1"}};
    return session;
}

QByteArray header(const QNetworkRequest &request, const char *name) { return request.rawHeader(name); }

} // namespace

class BackendClientTest : public QObject {
    Q_OBJECT
private slots:
    void withoutSessionTheKeyIsAlsoTheBearer();
    void withSessionTableRequestsCarryTheAccessToken();
    void authRequestsCarryTheKeyEvenWithASession();
    void deleteWithoutFilterIsRefusedBeforeAnythingIsSent();
    void refreshWithoutSessionIsRefused();
};

void BackendClientTest::withoutSessionTheKeyIsAlsoTheBearer()
{
    BackendClient client(settings(), std::make_shared<MemoryCredentialStore>());
    const QNetworkRequest rest = client.restRequest(client.settings().restUrl());
    QCOMPARE(header(rest, "apikey"), kKey.toUtf8());
    QCOMPARE(header(rest, "Authorization"), QByteArray("Bearer ") + kKey.toUtf8());
    QCOMPARE(header(rest, "Accept-Profile"), QByteArray("public"));
    QCOMPARE(header(rest, "Content-Profile"), QByteArray("public"));
}

void BackendClientTest::withSessionTableRequestsCarryTheAccessToken()
{
    auto client = clientWithStoredSession(farFutureSession());
    QVERIFY(client->currentSession());
    const QNetworkRequest rest = client->restRequest(client->settings().restUrl());
    QCOMPARE(header(rest, "apikey"), kKey.toUtf8());
    QCOMPARE(header(rest, "Authorization"), QByteArray("Bearer access-token-of-the-coach"));
}

void BackendClientTest::authRequestsCarryTheKeyEvenWithASession()
{
    auto client = clientWithStoredSession(farFutureSession());
    const QNetworkRequest auth = client->authRequest(client->settings().authUrl());
    QCOMPARE(header(auth, "apikey"), kKey.toUtf8());
    QCOMPARE(header(auth, "Authorization"), QByteArray("Bearer ") + kKey.toUtf8());
    // Selects the current error shape of the authentication service.
    QCOMPARE(header(auth, "X-Supabase-Api-Version"), QByteArray("2024-01-01"));
}

void BackendClientTest::deleteWithoutFilterIsRefusedBeforeAnythingIsSent()
{
    auto client = clientWithStoredSession(farFutureSession());
    TableQuery onlyOrdered;
    onlyOrdered.orderBy(QStringLiteral("id"));
    QVERIFY_THROWS_EXCEPTION(BackendUsageError, awaitTask(client->remove(QStringLiteral("students"), onlyOrdered)));
    QVERIFY_THROWS_EXCEPTION(BackendUsageError, awaitTask(client->remove(QStringLiteral("students"), TableQuery())));
}

void BackendClientTest::refreshWithoutSessionIsRefused()
{
    BackendClient client(settings(), std::make_shared<MemoryCredentialStore>());
    QVERIFY_THROWS_EXCEPTION(AuthError, awaitTask(client.refreshSession()));
}

QTEST_GUILESS_MAIN(BackendClientTest)
#include "backend_client_test.moc"
