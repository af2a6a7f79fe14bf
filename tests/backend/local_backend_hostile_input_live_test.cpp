// The local backend under hostile input, byte for byte on a raw connection: malformed tokens,
// bodies too deep or too large, and loose HTTP framing each get one clear answer, and the server
// keeps serving everyone else.

#include "support/local_backend_support.h"
#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QUuid>
#include <QTest>

using namespace testing_support;

namespace {

// Talks to the backend through a bare socket, which can carry framing that an HTTP client class
// would not send. exchange opens a connection, writes the pieces and has readAnswer cut the
// replies out of a shared buffer into RawAnswer values; exchangeOne is its short form for a single
// reply. The refusal tests check status and code, then call serverStillServes, which asks again on
// a new connection. A reply that never came shows as status 0.
struct RawAnswer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    // The server ended the connection after its answer.
    bool closed = false;

    // Parses without exceptions: an empty or broken body gives a discarded value, which is no
    // object, so code() returns an empty string for it.
    Json json() const { return Json::parse(body.toStdString(), nullptr, false); }
    std::string code() const
    {
        const Json value = json();
        const auto found = value.is_object() ? value.find("code") : value.end();
        return found != value.end() && found->is_string() ? found->get<std::string>() : std::string();
    }
};

// Reads one answer from the connection: its head, then as many body bytes as it announces.
bool readAnswer(QTcpSocket &socket, QByteArray &pending, RawAnswer &answer, QDeadlineTimer deadline)
{
    // Both stay -1 until the head is complete. The caller owns pending, which may already hold
    // bytes of this answer, read along with the one before.
    qsizetype headEnd = -1;
    qsizetype length = -1;
    while (true) {
        if (headEnd < 0 && (headEnd = pending.indexOf("\r\n\r\n")) >= 0) {
            answer.head = pending.left(headEnd);
            // In "HTTP/1.1 401" the digits start at index 9, after the eight characters of the
            // protocol and a space.
            answer.status = answer.head.mid(9, 3).toInt();
            // A head without a Content-Length line counts as having an empty body.
            length = 0;
            for (const QByteArray &line : answer.head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
        }
        // With a head of 100 bytes and a length of 20 the answer is whole at 124 bytes, the 4
        // being the blank line's separator. Whatever lies beyond stays in pending for the next
        // call.
        if (headEnd >= 0 && pending.size() >= headEnd + 4 + length) {
            answer.body = pending.mid(headEnd + 4, length);
            pending.remove(0, headEnd + 4 + length);
            return true;
        }
        // Buffered bytes are taken before the state is looked at, so an answer followed at once by
        // a close is still read to its end.
        if (socket.bytesAvailable() > 0) {
            pending += socket.readAll();
            continue;
        }
        if (socket.state() != QAbstractSocket::ConnectedState || deadline.hasExpired())
            return false;
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
}

// Sends the bytes, in the given pieces, on a fresh connection and reads `count` answers; with
// `waitForClose`, also whether the server then ends the connection.
QList<RawAnswer> exchange(const QList<QByteArray> &pieces, int count = 1, bool waitForClose = false)
{
    QTcpSocket socket;
    const QUrl base = localBackend().baseUrl;
    socket.connectToHost(base.host(), quint16(base.port()));
    if (!socket.waitForConnected(3000))
        return {};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        socket.write(pieces.at(i));
        socket.waitForBytesWritten(3000);
        // A pause between pieces, so that the server reads them as separate arrivals.
        if (i + 1 < pieces.size())
            QTest::qWait(20);
    }
    QList<RawAnswer> answers;
    QByteArray pending;
    // One deadline covers all the answers together, not five seconds for each.
    const QDeadlineTimer deadline(5000);
    for (int i = 0; i < count; ++i) {
        RawAnswer answer;
        // The caller learns of a missing answer from a list shorter than count.
        if (!readAnswer(socket, pending, answer, deadline))
            break;
        answers.append(answer);
    }
    if (!answers.isEmpty() && waitForClose) {
        // The state is asked first because waitForDisconnected returns false on a socket that is
        // already unconnected.
        answers.last().closed = socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(2000);
    }
    return answers;
}

RawAnswer exchangeOne(const QByteArray &raw, bool waitForClose = false)
{
    const QList<RawAnswer> answers = exchange({raw}, 1, waitForClose);
    return answers.isEmpty() ? RawAnswer{} : answers.first();
}

QByteArray key() { return localBackend().apiKey.toUtf8(); }

QByteArray request(const QByteArray &method, const QByteArray &path, const QByteArray &extraHeaders = {},
                   const QByteArray &body = {})
{
    // extraHeaders goes in unchanged, so each header in it must bring its own line ending.
    QByteArray out = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key() + "\r\n" + extraHeaders;
    if (!body.isEmpty() || method == "POST")
        out += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

// A table read only the key may make: the server still answers it.
bool serverStillServes()
{
    const RawAnswer answer = exchangeOne(request("GET", "/rest/v1/students"));
    // The code 42501 tells this refusal, for a read without a user's token, from the PGRST301
    // given for a malformed token.
    return answer.status == 401 && answer.code() == "42501";
}

QByteArray accessToken(const TestCoach &coach)
{
    const Json credentials{{"email", toStd(coach.email)}, {"password", toStd(coach.password)}};
    const RawAnswer answer = exchangeOne(request("POST", "/auth/v1/token?grant_type=password", {},
                                                 QByteArray::fromStdString(credentials.dump())));
    const Json body = answer.json();
    // A failed sign-in gives an empty token instead of an exception, so the caller has to check
    // for it.
    return body.is_object() && body.contains("access_token") ? QByteArray::fromStdString(body["access_token"].get<std::string>())
                                                             : QByteArray();
}

QByteArray base64Url(const QByteArray &bytes)
{
    // The parts of a JWT use the URL alphabet and drop the = padding.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace

class LocalBackendHostileInputLiveTest : public QObject {
    Q_OBJECT

private slots:
    void malformedTokensAreRefusedAndTheServerKeepsServing_data()
    {
        QTest::addColumn<QByteArray>("token");
        const QByteArray claims = base64Url(R"({"sub":"00000000-0000-0000-0000-000000000000","role":"authenticated"})");
        // Claims and third part stay the same, so these rows differ in the header alone. The
        // explicit return type makes the joined pieces an owned QByteArray even where Qt is set to
        // build strings lazily from references to temporaries.
        auto withHeader = [&](const QByteArray &header) -> QByteArray { return base64Url(header) + '.' + claims + ".c2ln"; };
        QTest::newRow("alg given as a number") << withHeader(R"({"alg":1,"typ":"JWT"})");
        QTest::newRow("alg given as null") << withHeader(R"({"alg":null})");
        QTest::newRow("alg given as a list") << withHeader(R"({"alg":["HS256"]})");
        QTest::newRow("a header without alg") << withHeader(R"({"typ":"JWT"})");
        QTest::newRow("a header that is a list") << withHeader(R"(["HS256"])");
        QTest::newRow("a header that is no JSON") << withHeader("{alg");
        // 1e400 is beyond the largest double, about 1.8e308, so the number is what spoils this
        // header; its alg is well formed.
        QTest::newRow("a header holding a number beyond a double") << withHeader(R"({"alg":"HS256","x":1e400})");
        QTest::newRow("claims that are a number") << QByteArray(base64Url(R"({"alg":"HS256"})") + '.' + base64Url("7") + ".c2ln");
        QTest::newRow("parts that are no base64") << QByteArray("*.*.*");
        QTest::newRow("two parts") << QByteArray("a.b");
    }
    void malformedTokensAreRefusedAndTheServerKeepsServing()
    {
        QFETCH(QByteArray, token);
        const RawAnswer answer = exchangeOne(request("GET", "/rest/v1/students", "Authorization: Bearer " + token + "\r\n"));
        QCOMPARE(answer.status, 401);
        QCOMPARE(answer.code(), std::string("PGRST301"));
        QVERIFY(serverStillServes());
    }

    void bodiesBeyondTheLimitsAreRefusedAtTheEdge()
    {
        const TestCoach coach = createCoach();
        const QByteArray bearer = "Authorization: Bearer " + accessToken(coach) + "\r\n";
        // The header name, the scheme and the line ending take 24 bytes, so this fails when
        // sign-in gave no token and the tests below would run without a user.
        QVERIFY(bearer.size() > 40);

        // 200 KB of nesting, 100,000 levels deep, from a signed-in coach.
        const QByteArray deep = QByteArray(100'000, '[') + QByteArray(100'000, ']');
        // At 200,000 bytes the body is refused for its depth, with 400, and not for its size,
        // which gives 413 below.
        const RawAnswer tooDeep = exchangeOne(request("POST", "/rest/v1/students", bearer, deep));
        QCOMPARE(tooDeep.status, 400);
        QCOMPARE(tooDeep.code(), std::string("PGRST102"));
        QVERIFY(serverStillServes());

        // Refused on the announced length, before any of the body is read.
        const RawAnswer tooLarge = exchangeOne("POST /rest/v1/students HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key()
                                               + "\r\n" + bearer + "Content-Length: 9000000\r\n\r\n[", true);
        // Only one of the announced 9,000,000 bytes was sent, so a server waiting for the whole
        // body could not have answered.
        QCOMPARE(tooLarge.status, 413);
        QVERIFY(tooLarge.closed);
        const RawAnswer authTooLarge = exchangeOne("POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                   "apikey: " + key() + "\r\nContent-Length: 2000000\r\n\r\n{");
        // The auth path refuses 2,000,000 bytes already, and names the reason in error_code where
        // the table path uses code.
        QCOMPARE(authTooLarge.status, 413);
        QCOMPARE(authTooLarge.json().value("error_code", std::string()), std::string("request_entity_too_large"));

        // Rows at the depth the app writes still go through, one object as well as a list.
        auto student = [&] {
            // Each call makes a new id, so the three rows inserted below do not collide. The plan
            // nests eight levels deep counting the row itself, and nine inside the list.
            Json row{{"id", toStd(QUuid::createUuid().toString(QUuid::WithoutBraces))}, {"coach_id", toStd(coach.userId)}};
            row["generated_plan"] = Json::parse(R"({"days": [{"blocks": [{"title": "Matematik", "tags": [[1]]}]}]})");
            return row;
        };
        QCOMPARE(exchangeOne(request("POST", "/rest/v1/students", bearer, QByteArray::fromStdString(student().dump()))).status,
                 201);
        const Json list = Json::array({student(), student()});
        QCOMPARE(exchangeOne(request("POST", "/rest/v1/students", bearer, QByteArray::fromStdString(list.dump()))).status, 201);
    }

    void looseFramingIsAnsweredWith400AndClosed_data()
    {
        QTest::addColumn<QByteArray>("raw");
        // The head is left open for each row to finish. The key alone is enough here: an empty
        // list in sound framing gets 201, as wellFramedRequestsShareOneConnection shows, so a 400
        // comes from the framing.
        const QByteArray start = "POST /rest/v1/students HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key() + "\r\n";
        QTest::newRow("Content-Length given twice") << QByteArray(start + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n[]");
        QTest::newRow("two different Content-Lengths") << QByteArray(start + "Content-Length: 2\r\nContent-Length: 7\r\n\r\n[]");
        QTest::newRow("a negative Content-Length") << QByteArray(start + "Content-Length: -1\r\n\r\n[]");
        QTest::newRow("a Content-Length with a sign") << QByteArray(start + "Content-Length: +2\r\n\r\n[]");
        // The two headers disagree about the body: by length it is "2" and a carriage return, by
        // chunks it is "[]".
        QTest::newRow("Content-Length and Transfer-Encoding together")
            << QByteArray(start + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n[]\r\n0\r\n\r\n");
        QTest::newRow("a transfer coding other than chunked") << QByteArray(start + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n");
        QTest::newRow("a malformed chunk size") << QByteArray(start + "Transfer-Encoding: chunked\r\n\r\nzz\r\n[]\r\n0\r\n\r\n");
        // After the one announced byte, "[", a line ending is due, but "]" follows.
        QTest::newRow("a chunk longer than its size") << QByteArray(start + "Transfer-Encoding: chunked\r\n\r\n1\r\n[]\r\n0\r\n\r\n");
        QTest::newRow("a folded header line") << QByteArray(start + "X-Note: a\r\n b\r\nContent-Length: 2\r\n\r\n[]");
        QTest::newRow("space before the colon") << QByteArray(start + "Content-Length : 2\r\n\r\n[]");
        QTest::newRow("a bare carriage return in a header") << QByteArray(start + "X-Note: a\rb\r\nContent-Length: 2\r\n\r\n[]");
        // This row and the two after it carry no key, yet expect the same answer as the others:
        // framing is judged before the key.
        QTest::newRow("garbage instead of a request line") << QByteArray("HELLO THERE\r\n\r\n");
        // The length is given because the bytes include zeros, at the first of which a plain C
        // string would end.
        QTest::newRow("binary noise") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\r\n\r\n", 11);
        QTest::newRow("an unknown HTTP version") << QByteArray("GET /rest/v1/students HTTP/2.0\r\n\r\n");
    }
    void looseFramingIsAnsweredWith400AndClosed()
    {
        QFETCH(QByteArray, raw);
        const RawAnswer answer = exchangeOne(raw, true);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.code(), std::string("08P01"));
        // Once the framing is in doubt, nobody can tell where a next request would begin, so the
        // connection must not be used again.
        QVERIFY(answer.closed);
        QVERIFY(serverStillServes());
    }

    void wellFramedRequestsShareOneConnection()
    {
        // A chunked body, then a pipelined read split across arrivals: both answered, in order,
        // on a connection that stays open.
        const QByteArray chunked = "POST /rest/v1/students HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key()
            + "\r\nTransfer-Encoding: chunked\r\n\r\n1;note=x\r\n[\r\n1\r\n]\r\n0\r\n\r\n";
        const QByteArray read = request("GET", "/rest/v1/students");
        // The first piece ends after "GET /rest/v1" and the second after "Host: 127.", so the
        // server must keep a partial request line, then a partial header, until the rest arrives.
        const QList<RawAnswer> answers = exchange({chunked + read.left(12), read.mid(12, 30), read.mid(42)}, 2, false);
        QCOMPARE(answers.size(), 2);
        // The two one-byte chunks join to "[]", with the extension after the first size ignored.
        // Inserting an empty list succeeds without a user.
        QCOMPARE(answers.at(0).status, 201);
        // The differing statuses also prove the order of the answers.
        QCOMPARE(answers.at(1).status, 401);
        QCOMPARE(answers.at(1).code(), std::string("42501"));
    }
};

QTEST_GUILESS_MAIN(LocalBackendHostileInputLiveTest)
#include "local_backend_hostile_input_live_test.moc"
