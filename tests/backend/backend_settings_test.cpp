// Build settings of the backend client, the session entry's name, and the session's JSON form.

#include "backend/backend_errors.h"
#include "backend/backend_session.h"
#include "backend/backend_settings.h"
#include "support/test_support.h"

#include <QTest>

using namespace testing_support;

class BackendSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void emptyKeyIsRefused();
    void endpointsHangOffTheBase();
    void sessionEntryIsNamedAfterTheFirstHostLabel_data();
    void sessionEntryIsNamedAfterTheFirstHostLabel();
    void sessionReadsTheServiceAnswer();
    void sessionExpiryComesFromTheTokenAndCountsEarly();
    void keptSessionCarriesOnlyWhatTheAppReadsOfTheUser();
    void sessionWithoutAccessTokenOrUserIsUnreadable_data();
    void sessionWithoutAccessTokenOrUserIsUnreadable();
};

void BackendSettingsTest::addresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a hosted project over HTTPS is accepted") << "https://abcd.supabase.co" << true;
    QTest::newRow("plain HTTP to a remote host is refused") << "http://abcd.supabase.co" << false;
    QTest::newRow("plain HTTP to 127.0.0.1 is the local backend") << "http://127.0.0.1:54321" << true;
    QTest::newRow("plain HTTP to localhost is the local backend") << "http://localhost:54321" << true;
    QTest::newRow("plain HTTP to the IPv6 loopback is the local backend") << "http://[::1]:54321" << true;
    QTest::newRow("a host that only starts like loopback is remote") << "http://127.0.0.1.example.com" << false;
    QTest::newRow("another scheme is refused") << "ftp://abcd.supabase.co" << false;
    QTest::newRow("no host at all is refused") << "https://" << false;
}

void BackendSettingsTest::addresses()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    bool ok = true;
    try {
        BackendSettings settings{QUrl(url), QStringLiteral("sb_publishable_key")};
    } catch (const BackendSettingsError &) {
        ok = false;
    }
    QCOMPARE(ok, accepted);
}

void BackendSettingsTest::emptyKeyIsRefused()
{
    QVERIFY_THROWS_EXCEPTION(BackendSettingsError, BackendSettings(QUrl(QStringLiteral("https://a.supabase.co")), QString()));
}

void BackendSettingsTest::endpointsHangOffTheBase()
{
    const BackendSettings settings(QUrl(QStringLiteral("https://abcd.supabase.co/ignored?x=1")), QStringLiteral("k"));
    QCOMPARE(settings.authUrl().toString(), QStringLiteral("https://abcd.supabase.co/auth/v1"));
    QCOMPARE(settings.restUrl().toString(), QStringLiteral("https://abcd.supabase.co/rest/v1"));
    QCOMPARE(settings.storageUrl().toString(), QStringLiteral("https://abcd.supabase.co/storage/v1"));
    QCOMPARE(settings.functionsUrl().toString(), QStringLiteral("https://abcd.supabase.co/functions/v1"));
    QCOMPARE(settings.realtimeUrl().toString(), QStringLiteral("wss://abcd.supabase.co/realtime/v1/websocket"));
}

void BackendSettingsTest::sessionEntryIsNamedAfterTheFirstHostLabel_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    QTest::newRow("a hosted project") << "https://abcd.supabase.co" << "sb-abcd-auth-token";
    QTest::newRow("the local backend by address") << "http://127.0.0.1:54321" << "sb-127-auth-token";
    QTest::newRow("the local backend by name") << "http://localhost:54321" << "sb-localhost-auth-token";
}

void BackendSettingsTest::sessionEntryIsNamedAfterTheFirstHostLabel()
{
    QFETCH(QString, url);
    QFETCH(QString, key);
    QCOMPARE(BackendSettings(QUrl(url), QStringLiteral("k")).sessionStorageKey(), key);
}

// A token whose payload is {"sub":"u1","exp":2000000000}; the signature does not matter here.
static const char *kToken = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSIsImV4cCI6MjAwMDAwMDAwMH0.c2ln";

void BackendSettingsTest::sessionReadsTheServiceAnswer()
{
    Json answer = json(R"({"token_type":"bearer","expires_in":3600,"expires_at":1,"refresh_token":"abcdefabcdef",
                          "user":{"id":"u1","email":"a@b.c","aud":"authenticated"}})");
    answer["access_token"] = kToken;
    const auto session = BackendSession::fromJson(answer, 100);
    QVERIFY(session);
    QCOMPARE(session->userId(), QStringLiteral("u1"));
    QCOMPARE(session->email(), QStringLiteral("a@b.c"));
    QCOMPARE(session->refreshToken, QStringLiteral("abcdefabcdef"));
    // Kept and read back unchanged.
    QCOMPARE(BackendSession::fromJson(Json::parse(session->toJson().dump()), 0), session);
}

void BackendSettingsTest::sessionExpiryComesFromTheTokenAndCountsEarly()
{
    Json answer = json(R"({"expires_in":60,"refresh_token":"r","user":{"id":"u1"}})");
    answer["access_token"] = kToken;
    const auto fromToken = BackendSession::fromJson(answer, 100);
    QCOMPARE(fromToken->expiresAt, 2000000000);
    QVERIFY(!fromToken->isExpired(2000000000 - 31));
    QVERIFY(fromToken->isExpired(2000000000 - 30));

    // An opaque token: the answer's figures, then now + expires_in.
    answer["access_token"] = "opaque";
    QCOMPARE(BackendSession::fromJson(answer, 100)->expiresAt, 160);
    answer["expires_at"] = 500;
    QCOMPARE(BackendSession::fromJson(answer, 100)->expiresAt, 500);
}

void BackendSettingsTest::keptSessionCarriesOnlyWhatTheAppReadsOfTheUser()
{
    Json answer = json(R"({"refresh_token":"abcdefabcdef","expires_in":3600,
                          "user":{"id":"u1","email":"a@b.c","aud":"authenticated","role":"authenticated",
                                  "identities":[{"identity_data":{"email":"a@b.c"}}],"user_metadata":{"bio":"..."}}})");
    answer["access_token"] = kToken;
    const auto session = BackendSession::fromJson(answer, 100);
    const Json kept = session->toStoredJson();
    QCOMPARE(dump(kept.at("user")), dump(json(R"({"id":"u1","email":"a@b.c","aud":"authenticated","role":"authenticated"})")));
    const auto back = BackendSession::fromJson(kept, 0);
    QCOMPARE(back->userId(), QStringLiteral("u1"));
    QCOMPARE(back->refreshToken, session->refreshToken);
    QCOMPARE(back->expiresAt, session->expiresAt);
}

void BackendSettingsTest::sessionWithoutAccessTokenOrUserIsUnreadable_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no access token") << R"({"refresh_token":"r","user":{"id":"u1"}})";
    QTest::newRow("no user id") << R"({"access_token":"a","refresh_token":"r","user":{}})";
    QTest::newRow("a user that is not an object") << R"({"access_token":"a","user":"u1"})";
    QTest::newRow("not an object at all") << R"(["access_token"])";
}

void BackendSettingsTest::sessionWithoutAccessTokenOrUserIsUnreadable()
{
    QFETCH(QString, text);
    QVERIFY(!BackendSession::fromJson(Json::parse(text.toStdString()), 0));
}

QTEST_GUILESS_MAIN(BackendSettingsTest)
#include "backend_settings_test.moc"
