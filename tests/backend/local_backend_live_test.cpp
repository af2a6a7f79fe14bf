// The local backend itself on the wire, as the hosted services behave: the key check, the error
// shapes, refresh-token rotation with reuse detection, logout scopes, and reads of listed columns.

#include "support/await_task.h"
#include "support/local_backend_support.h"
#include "support/test_support.h"

#include <QCoroNetworkReply>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// Sends ordinary HTTP requests to the local backend and checks statuses, error bodies, tokens and
// returned rows. post and get run the sendTask coroutine to its end through awaitTask, so the
// tests read as a plain sequence of calls. passwordGrant opens a session and refreshGrant spends a
// refresh token; their JSON answers feed the later steps. Each test creates its own coach, so
// tokens and sessions of one test do not touch those of another. Several tests depend on the order
// of their steps, since a refresh or a logout changes what the server accepts next.
struct Answer {
    int status = 0;
    Json body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray header(const QByteArray &name) const
    {
        // Header names match in any case, the first match wins, and an absent header gives an
        // empty value.
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

QCoro::Task<Answer> sendTask(QByteArray verb, QString pathAndQuery, QByteArray body,
                             QList<QPair<QByteArray, QByteArray>> headers)
{
    // The parameters come by value and the manager lives in the coroutine's frame, so all of them
    // last across the co_await. A manager for each request also means that no connection or cookie
    // carries over to the next one.
    QNetworkAccessManager network;
    QUrl url = localBackend().baseUrl;
    // Path and query are set apart because setPath would encode the question mark as part of the
    // path. In "/auth/v1/token?grant_type=password" q is 14; without a query it is -1 and left(-1)
    // returns the whole string.
    const qsizetype q = pathAndQuery.indexOf(u'?');
    url.setPath(pathAndQuery.left(q));
    if (q >= 0)
        url.setQuery(pathAndQuery.mid(q + 1));
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    // The caller's headers are set last, so they can replace the content type above.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // An error status such as 401 does not throw: the finished reply comes back either way and the
    // tests compare its status. Without any HTTP answer the attribute is empty and the status
    // becomes 0.
    QNetworkReply *reply = co_await network.sendCustomRequest(request, verb, body);
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray text = reply->readAll();
    // An empty body, as a 204 has, becomes a null value; a body that is not JSON makes parse
    // throw.
    answer.body = text.isEmpty() ? Json() : Json::parse(text.toStdString());
    answer.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    co_return answer;
}

QByteArray key() { return localBackend().apiKey.toUtf8(); }

Answer post(const QString &path, const Json &body, QList<QPair<QByteArray, QByteArray>> headers = {{"apikey", key()}})
{
    // A null body is sent as no bytes at all, which the logout calls use. Headers passed by the
    // caller replace the default list, so such a call has to name the key again.
    return awaitTask(sendTask("POST", path, QByteArray::fromStdString(body.is_null() ? std::string() : body.dump()), headers));
}

Answer get(const QString &path, QList<QPair<QByteArray, QByteArray>> headers)
{
    return awaitTask(sendTask("GET", path, QByteArray(), headers));
}

Answer passwordGrant(const TestCoach &coach)
{
    // Each call signs in anew and starts a session of its own, which the logout test uses to stand
    // for two devices.
    return post(QStringLiteral("/auth/v1/token?grant_type=password"),
                Json{{"email", toStd(coach.email)}, {"password", toStd(coach.password)}});
}

Answer refreshGrant(const std::string &token)
{
    return post(QStringLiteral("/auth/v1/token?grant_type=refresh_token"), Json{{"refresh_token", token}});
}

// Throws when the key is absent or its value is no string, so a wrong shape cannot pass for an
// empty text.
std::string text(const Json &body, const char *key) { return body.at(key).get<std::string>(); }

} // namespace

// The _data functions supply the rows; their columns are fetched by name in the test of the same
// name.
class LocalBackendLiveTest : public QObject {
    Q_OBJECT
private slots:
    void requestsWithoutTheKeyAreRefused_data();
    void requestsWithoutTheKeyAreRefused();
    void errorShapeFollowsTheApiVersion();
    void accessTokenCarriesTheClaimsOfTheHostedService();
    void spentRefreshTokenIsHonouredBrieflyThenRevokesTheSessionsTokens();
    void logoutEndsOnlyThisDevicesSession();
    void testHooksNeedTheControlToken();
    void tokensNotSignedAsIssuedAreRefused_data();
    void tokensNotSignedAsIssuedAreRefused();
    void readsGiveTheListedColumnsOrRefuseTheList_data();
    void readsGiveTheListedColumnsOrRefuseTheList();
};

void LocalBackendLiveTest::requestsWithoutTheKeyAreRefused_data()
{
    QTest::addColumn<QByteArray>("apikey");
    QTest::addColumn<QString>("message");
    // The empty value stands for leaving the header out, not for sending it empty.
    QTest::newRow("no key") << QByteArray() << QStringLiteral("No API key found in request");
    QTest::newRow("a wrong key") << QByteArray("sb_publishable_wrong") << QStringLiteral("Invalid API key");
}

void LocalBackendLiveTest::requestsWithoutTheKeyAreRefused()
{
    QFETCH(QByteArray, apikey);
    QFETCH(QString, message);
    // The email and password are right, so the refusal can only come from the key.
    const TestCoach coach = createCoach();
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!apikey.isEmpty())
        headers.append({"apikey", apikey});
    const Answer answer = post(QStringLiteral("/auth/v1/token?grant_type=password"),
                               Json{{"email", toStd(coach.email)}, {"password", toStd(coach.password)}}, headers);
    QCOMPARE(answer.status, 401);
    QCOMPARE(toQString(text(answer.body, "message")), message);
}

void LocalBackendLiveTest::errorShapeFollowsTheApiVersion()
{
    const TestCoach coach = createCoach();
    const Json wrong{{"email", toStd(coach.email)}, {"password", "nope"}};
    const Answer legacy = post(QStringLiteral("/auth/v1/token?grant_type=password"), wrong);
    QCOMPARE(legacy.status, 400);
    // Without a version header the numeric status sits in code and the text in msg. The whole body
    // is compared, so a field too many would fail as well.
    QCOMPARE(dump(legacy.body), dump(json(R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})")));
    const Answer current = post(QStringLiteral("/auth/v1/token?grant_type=password"), wrong,
                                {{"apikey", key()}, {"X-Supabase-Api-Version", "2024-01-01"}});
    // With the version header, code holds the name of the error and the text moves to message; the
    // name is repeated in a response header.
    QCOMPARE(dump(current.body), dump(json(R"({"code":"invalid_credentials","message":"Invalid login credentials"})")));
    QCOMPARE(current.header("x-sb-error-code"), QByteArray("invalid_credentials"));
}

void LocalBackendLiveTest::accessTokenCarriesTheClaimsOfTheHostedService()
{
    const TestCoach coach = createCoach();
    const Answer answer = passwordGrant(coach);
    QCOMPARE(answer.status, 200);
    QCOMPARE(text(answer.body, "token_type"), std::string("bearer"));
    QCOMPARE(answer.body.at("expires_in").get<int>(), 3600);
    const QList<QByteArray> parts = QByteArray::fromStdString(text(answer.body, "access_token")).split('.');
    // Header, claims and signature, joined by dots; the first two are base64url-coded JSON.
    QCOMPARE(parts.size(), 3);
    const Json header = Json::parse(QByteArray::fromBase64(parts.at(0), QByteArray::Base64UrlEncoding).toStdString());
    QCOMPARE(text(header, "alg"), std::string("HS256"));
    const Json claims = Json::parse(QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding).toStdString());
    for (const char *claim : {"iss", "sub", "aud", "exp", "iat", "email", "phone", "app_metadata", "user_metadata",
                              "role", "aal", "amr", "session_id", "is_anonymous"})
        QVERIFY2(claims.contains(claim), claim);
    QCOMPARE(toQString(text(claims, "sub")), coach.userId);
    QCOMPARE(text(claims, "aud"), std::string("authenticated"));
    QCOMPARE(text(claims, "role"), std::string("authenticated"));
    // The answer repeats the token's own expiry, so a client can plan its refresh without opening
    // the token.
    QCOMPARE(claims.at("exp").get<qint64>(), answer.body.at("expires_at").get<qint64>());
    QCOMPARE(toQString(text(answer.body.at("user"), "id")), coach.userId);
    QVERIFY(QRegularExpression(QStringLiteral("^[a-z0-9]{12}$")).match(toQString(text(answer.body, "refresh_token"))).hasMatch());
}

void LocalBackendLiveTest::spentRefreshTokenIsHonouredBrieflyThenRevokesTheSessionsTokens()
{
    const TestCoach coach = createCoach();
    const std::string first = text(passwordGrant(coach).body, "refresh_token");
    // Spends the first token: from here on the second is the active one and the first is its
    // parent.
    const Answer rotated = refreshGrant(first);
    QCOMPARE(rotated.status, 200);
    const std::string second = text(rotated.body, "refresh_token");
    QVERIFY(second != first);
    // A client that lost the answer asks again at once: it gets the active token, no new one.
    QCOMPARE(text(refreshGrant(first).body, "refresh_token"), second);
    // Spending the second token makes the third active and moves the first one back to
    // grandparent.
    const std::string third = text(refreshGrant(second).body, "refresh_token");
    // The first token is now neither recent nor the parent of the active one: a reuse that
    // looks like theft revokes every refresh token of the session.
    QTest::qWait(1100);
    const Answer reused = refreshGrant(first);
    QCOMPARE(reused.status, 400);
    QCOMPARE(text(reused.body, "error_code"), std::string("refresh_token_already_used"));
    // The third token was never spent, so its refusal shows that the reuse ended the whole chain
    // and not just the first token.
    QCOMPARE(refreshGrant(third).status, 400);
}

void LocalBackendLiveTest::logoutEndsOnlyThisDevicesSession()
{
    const TestCoach coach = createCoach();
    // Two sign-ins of the same coach give two sessions, each with its own refresh token.
    const Answer laptop = passwordGrant(coach);
    const Answer desktop = passwordGrant(coach);
    const QByteArray bearer = "Bearer " + QByteArray::fromStdString(text(laptop.body, "access_token"));
    // The refused calls come first and must change nothing: without a user's token the answer is
    // 401, with an unknown scope 400. The same bearer then still logs out with 204.
    QCOMPARE(post(QStringLiteral("/auth/v1/logout?scope=local"), Json(), {{"apikey", key()}}).status, 401);
    QCOMPARE(post(QStringLiteral("/auth/v1/logout?scope=nowhere"), Json(), {{"apikey", key()}, {"Authorization", bearer}}).status, 400);
    QCOMPARE(post(QStringLiteral("/auth/v1/logout?scope=local"), Json(), {{"apikey", key()}, {"Authorization", bearer}}).status, 204);
    QCOMPARE(refreshGrant(text(laptop.body, "refresh_token")).status, 400);
    // This is the point of the local scope: the other session of the same coach can still be
    // refreshed.
    QCOMPARE(refreshGrant(text(desktop.body, "refresh_token")).status, 200);
    // The same token again: its session is gone.
    QCOMPARE(post(QStringLiteral("/auth/v1/logout?scope=local"), Json(), {{"apikey", key()}, {"Authorization", bearer}}).status, 403);
}

void LocalBackendLiveTest::testHooksNeedTheControlToken()
{
    // A wrong control token and none at all both give 404, the answer for a path that does not
    // exist, although the API key is right.
    const Answer answer = post(QStringLiteral("/__local/coaches"), Json{{"email", "intruder@test.local"}, {"password", "x"}},
                               {{"apikey", key()}, {"X-Local-Control", "guess"}});
    QCOMPARE(answer.status, 404);
    const Answer without = post(QStringLiteral("/__local/coaches"), Json{{"email", "intruder@test.local"}, {"password", "x"}});
    QCOMPARE(without.status, 404);
}

void LocalBackendLiveTest::tokensNotSignedAsIssuedAreRefused_data()
{
    QTest::addColumn<QString>("forgery");
    // The word in the column selects the way the test below builds its forged token.
    QTest::newRow("claims changed after signing") << QStringLiteral("altered");
    QTest::newRow("signed with another secret") << QStringLiteral("foreign");
}

void LocalBackendLiveTest::tokensNotSignedAsIssuedAreRefused()
{
    QFETCH(QString, forgery);
    const TestCoach coach = createCoach();
    const TestCoach victim = createCoach();
    // Both forgeries start from a token that the server really issued, so everything but the one
    // changed part is as it expects.
    const QByteArray token = QByteArray::fromStdString(text(passwordGrant(coach).body, "access_token"));
    const QList<QByteArray> parts = token.split('.');
    constexpr auto base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    QByteArray forged;
    if (forgery == QStringLiteral("altered")) {
        // The token of one coach made to speak for another, its signature left as it was.
        Json claims = Json::parse(QByteArray::fromBase64(parts.at(1), base64Url).toStdString());
        // The signature covers the header and the claims as issued, so it no longer fits once sub
        // names the other coach.
        claims["sub"] = toStd(victim.userId);
        forged = parts.at(0) + '.' + QByteArray::fromStdString(claims.dump()).toBase64(base64Url) + '.' + parts.at(2);
    } else {
        // Here header and claims stay untouched and the signature is a proper HMAC-SHA256 over
        // them; only the secret differs.
        const QByteArray input = parts.at(0) + '.' + parts.at(1);
        const QByteArray signature = QMessageAuthenticationCode::hash(input, "another-secret-of-thirty-two-characters",
                                                                      QCryptographicHash::Sha256);
        forged = input + '.' + signature.toBase64(base64Url);
    }
    const auto bearer = [&](const QByteArray &value) {
        return QList<QPair<QByteArray, QByteArray>>{{"apikey", key()}, {"Authorization", "Bearer " + value}};
    };
    // The genuine token has to pass first; otherwise the refusals below could have some other
    // cause.
    QCOMPARE(get(QStringLiteral("/rest/v1/students"), bearer(token)).status, 200);
    const Answer rows = get(QStringLiteral("/rest/v1/students"), bearer(forged));
    QCOMPARE(rows.status, 401);
    QCOMPARE(text(rows.body, "code"), std::string("PGRST301"));
    // The auth path refuses the same token with 403 where the table path gives 401.
    QCOMPARE(get(QStringLiteral("/auth/v1/user"), bearer(forged)).status, 403);
}

void LocalBackendLiveTest::readsGiveTheListedColumnsOrRefuseTheList_data()
{
    // The select parameter as sent; for a read that succeeds the keys of the row, in order, else
    // the status and code of the refusal.
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    // Refused rows list no keys, and successful ones have an empty code.
    const QStringList none;
    QTest::newRow("listed columns, in the order listed") << "note,id,name" << QStringList{u"note"_s, u"id"_s, u"name"_s} << 200 << "";
    // The spaces around the items and the quotes are not part of the names, so this asks for name
    // and id.
    QTest::newRow("a name in quotes and spaces around") << R"( "name" , id)" << QStringList{u"name"_s, u"id"_s} << 200 << "";
    // Three codes tell the refusals apart: 42703 for a plain name that is no column, PGRST127 for
    // forms of the select syntax that are not taken here, and PGRST100 for a list with an empty
    // item.
    QTest::newRow("a column the table lacks") << "id,nonesuch" << none << 400 << "42703";
    // In SQL a bare current_user is an expression with a value, so 42703 shows that the item was
    // treated strictly as a column name.
    QTest::newRow("a name of the database but no column") << "id,current_user" << none << 400 << "42703";
    // Inside quotes a doubled quote stands for one quote character, so the whole item is a single
    // odd name and not a name followed by SQL.
    QTest::newRow("a name that tries to leave its quotes") << R"(id,"name"" from students; --")" << none << 400 << "PGRST127";
    QTest::newRow("an alias") << "id,title:name" << none << 400 << "PGRST127";
    QTest::newRow("a cast") << "id,name::text" << none << 400 << "PGRST127";
    QTest::newRow("an embedded table") << "id,net_records(*)" << none << 400 << "PGRST127";
    QTest::newRow("all columns beside a name") << "*,id" << none << 400 << "PGRST127";
    QTest::newRow("an empty item") << "id,,name" << none << 400 << "PGRST100";
}

void LocalBackendLiveTest::readsGiveTheListedColumnsOrRefuseTheList()
{
    QFETCH(QString, select);
    QFETCH(QStringList, keys);
    QFETCH(int, status);
    QFETCH(QString, code);
    const TestCoach coach = createCoach();
    const QList<QPair<QByteArray, QByteArray>> headers{
        {"apikey", key()}, {"Authorization", "Bearer " + QByteArray::fromStdString(text(passwordGrant(coach).body, "access_token"))}};
    // A new id for each row lets the filter in the read below match exactly this student.
    const std::string studentId = toStd(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The student must exist before the read, so a failed insert stops the test here and is not
    // mistaken for a wrong column list.
    QCOMPARE(awaitTask(sendTask("POST", QStringLiteral("/rest/v1/students"),
                                QByteArray::fromStdString(Json{{"id", studentId}, {"name", "Ali"}, {"note", "n"}}.dump()),
                                headers)).status,
             201);
    // The select text goes in as written; QUrl encodes its spaces and quotes on the way.
    const Answer answer = get(u"/rest/v1/students?select="_s + select + u"&id=eq."_s + toQString(studentId), headers);
    QCOMPARE(answer.status, status);
    // A refusal has no row to look at, so the test ends after the code.
    if (status != 200) {
        QCOMPARE(toQString(text(answer.body, "code")), code);
        return;
    }
    QCOMPARE(answer.body.size(), std::size_t(1));
    QStringList got;
    // The keys are compared in the order they arrive, so Json has to keep the order of the
    // document: sorted keys would turn note, id, name into id, name, note.
    for (const auto &[name, value] : answer.body.at(0).items())
        got.append(toQString(name));
    QCOMPARE(got, keys);
    // Both successful lists include name, so its value can be checked for either.
    QCOMPARE(text(answer.body.at(0), "name"), std::string("Ali"));
}

// Starts a QCoreApplication without a GUI, which is enough for the network classes and the event
// loop used here.
QTEST_GUILESS_MAIN(LocalBackendLiveTest)
#include "local_backend_live_test.moc"
