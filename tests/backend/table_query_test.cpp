// The query strings of table requests: filters reach the server as one literal value each.

#include "backend/backend_errors.h"
#include "backend/table_query.h"

#include <QTest>
#include <QUrlQuery>

// Checks the URLs that TableQuery builds, without sending a request. A query collects filters, an
// order and column lists, and url() turns them into the address of one table; its last argument
// tells reads from other requests and decides whether a select list is written. Expected values
// are mostly compared in encoded form, because decoding could hide a character that was left bare.
// Names are checked in url(), not when they are added, so a bad one surfaces only there.
class TableQueryTest : public QObject {
    Q_OBJECT
private slots:
    void readsAskForAllColumnsFilterAndOrder();
    void filterValuesArePercentEncoded_data();
    void filterValuesArePercentEncoded();
    void membershipListsQuoteEveryValue_data();
    void membershipListsQuoteEveryValue();
    void orderSpellings_data();
    void orderSpellings();
    void namesThatAreNotPlainIdentifiersAreRefused_data();
    void namesThatAreNotPlainIdentifiersAreRefused();
    void writesOfAListNameTheirColumnsQuoted();
    void readsOfListedColumnsNameThemInTheirOrder();
};

static const QUrl kRest(QStringLiteral("https://abcd.supabase.co/rest/v1"));

void TableQueryTest::readsAskForAllColumnsFilterAndOrder()
{
    TableQuery query;
    query.eq(QStringLiteral("student_id"), QStringLiteral("42")).orderBy(QStringLiteral("updated_at"));
    // Without a column list a read asks for *. Parameters come out as select, filters, then order,
    // and an order given by column alone means descending with nulls last.
    QCOMPARE(query.url(kRest, QStringLiteral("students"), true).toEncoded(),
             QByteArray("https://abcd.supabase.co/rest/v1/students?select=*&student_id=eq.42&order=updated_at.desc.nullslast"));
    // With nothing to say there is no question mark either.
    QCOMPARE(TableQuery().url(kRest, QStringLiteral("students"), false).toEncoded(),
             QByteArray("https://abcd.supabase.co/rest/v1/students"));
}

void TableQueryTest::filterValuesArePercentEncoded_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("encoded");
    // A bare plus in a query string is commonly decoded as a space, which would turn +03:00 into a
    // broken time zone, so it is sent as %2B.
    QTest::newRow("a plus stays a plus, not a space") << "2026-01-01T10:00:00+03:00" << QByteArray("2026-01-01T10%3A00%3A00%2B03%3A00");
    QTest::newRow("an ampersand cannot start another parameter") << "a&id=eq.x" << QByteArray("a%26id%3Deq.x");
    QTest::newRow("commas and brackets stay inside the value") << "in.(a,b)" << QByteArray("in.%28a%2Cb%29");
    QTest::newRow("quotes and spaces") << "O'Neil \"x\"" << QByteArray("O%27Neil%20%22x%22");
    // Each non-ASCII letter becomes its UTF-8 bytes: Ö gives C3 96 and ğ gives C4 9F, while the
    // plain letters stay as they are.
    QTest::newRow("Turkish letters as UTF-8") << "Öğrenci" << QByteArray("%C3%96%C4%9Frenci");
    QTest::newRow("a percent sign itself") << "100%" << QByteArray("100%25");
}

void TableQueryTest::filterValuesArePercentEncoded()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, encoded);
    TableQuery query;
    query.eq(QStringLiteral("name"), value);
    const QByteArray url = query.url(kRest, QStringLiteral("students"), false).toEncoded();
    // The eq. operator is put before the encoded value, so a value that itself looks like an
    // operator, such as in.(a,b), is still compared as text.
    QCOMPARE(url, QByteArray("https://abcd.supabase.co/rest/v1/students?name=eq.") + encoded);
}

void TableQueryTest::membershipListsQuoteEveryValue_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("list");
    // The outer brackets belong to the list and the inner quotes to each value, so a1 and b2
    // become ("a1","b2").
    QTest::newRow("ids") << QStringList{QStringLiteral("a1"), QStringLiteral("b2")} << QStringLiteral(R"(("a1","b2"))");
    QTest::newRow("reserved characters stay inside their value")
        << QStringList{QStringLiteral("x,y"), QStringLiteral("(z).")} << QStringLiteral(R"(("x,y","(z)."))");
    // The backslashes added before quotes must not be doubled again: say "hi" becomes "say
    // \"hi\"", while a\b becomes "a\\b".
    QTest::newRow("quotes and backslashes are escaped")
        << QStringList{QStringLiteral(R"(say "hi")"), QStringLiteral(R"(a\b)")} << QStringLiteral(R"(("say \"hi\"","a\\b"))");
    QTest::newRow("no values") << QStringList() << QStringLiteral("()");
}

void TableQueryTest::membershipListsQuoteEveryValue()
{
    QFETCH(QStringList, values);
    QFETCH(QString, list);
    QCOMPARE(inListText(values), list);
    TableQuery query;
    query.in(QStringLiteral("student_id"), values);
    // Holds for the empty list too: it stays a filter, written as in.(), since dropping it would
    // widen the request to every row.
    QVERIFY(query.hasFilter());
    const QUrl url = query.url(kRest, QStringLiteral("net_records"), false);
    // The server reads back exactly the list text.
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("student_id"), QUrl::FullyDecoded), QStringLiteral("in.") + list);
}

void TableQueryTest::orderSpellings_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<bool>("nullsFirst");
    QTest::addColumn<QByteArray>("order");
    QTest::newRow("newest first, missing values last") << false << false << QByteArray("order=start_at.desc.nullslast");
    QTest::newRow("oldest first, missing values first") << true << true << QByteArray("order=start_at.asc.nullsfirst");
}

void TableQueryTest::orderSpellings()
{
    QFETCH(bool, ascending);
    QFETCH(bool, nullsFirst);
    QFETCH(QByteArray, order);
    TableQuery query;
    query.orderBy(QStringLiteral("start_at"), ascending, nullsFirst);
    // The question mark directly before order shows that it is the only parameter, and that an
    // order is written for a request that is not a read as well.
    QVERIFY(query.url(kRest, QStringLiteral("appointments"), false).toEncoded().endsWith(QByteArray(QByteArray("?") + order)));
}

void TableQueryTest::namesThatAreNotPlainIdentifiersAreRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("a table with a path in it") << "students/../x" << "id";
    QTest::newRow("a table with a query in it") << "students?select=id" << "id";
    // Put in unchecked, this name would end its own condition and start another:
    // id=eq.1&name=eq.1.
    QTest::newRow("a column with an operator in it") << "students" << "id=eq.1&name";
    QTest::newRow("an empty column") << "students" << "";
    QTest::newRow("a column starting with a digit") << "students" << "1id";
}

void TableQueryTest::namesThatAreNotPlainIdentifiersAreRefused()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    TableQuery query;
    // Adding the bad column must not throw, as this line is outside the expected exception; the
    // refusal belongs to url() below.
    query.eq(column, QStringLiteral("1"));
    QVERIFY_THROWS_EXCEPTION(BackendUsageError, query.url(kRest, table, true));
}

void TableQueryTest::writesOfAListNameTheirColumnsQuoted()
{
    TableQuery query;
    query.columns = {QStringLiteral("id"), QStringLiteral("student_id")};
    const QUrl url = query.url(kRest, QStringLiteral("net_records"), false);
    // %22 is the quote and %2C the comma, so the parameter reads "id","student_id" once decoded.
    QCOMPARE(url.toEncoded(), QByteArray("https://abcd.supabase.co/rest/v1/net_records?columns=%22id%22%2C%22student_id%22"));
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("columns"), QUrl::FullyDecoded),
             QStringLiteral("\"id\",\"student_id\""));
    // Quoting alone would not stop this name: its inner quotes would close the first name and open
    // another, adding coach_id to the list.
    query.columns.push_back(QStringLiteral("name\",\"coach_id"));
    QVERIFY_THROWS_EXCEPTION(BackendUsageError, query.url(kRest, QStringLiteral("net_records"), false));
}

void TableQueryTest::readsOfListedColumnsNameThemInTheirOrder()
{
    TableQuery query;
    // The listed columns replace the * and keep the order they were given in, here student_id
    // before status.
    query.select({QStringLiteral("student_id"), QStringLiteral("status")}).eq(QStringLiteral("is_active"), QStringLiteral("true"));
    QCOMPARE(query.url(kRest, QStringLiteral("topic_progress"), true).toEncoded(),
             QByteArray("https://abcd.supabase.co/rest/v1/topic_progress?select=student_id,status&is_active=eq.true"));
    // The list belongs to reads alone.
    QCOMPARE(query.url(kRest, QStringLiteral("topic_progress"), false).toEncoded(),
             QByteArray("https://abcd.supabase.co/rest/v1/topic_progress?is_active=eq.true"));
    // Names in a select list are written without quotes, so this single entry would read as the
    // two columns status and coach_id.
    query.selected.push_back(QStringLiteral("status,coach_id"));
    QVERIFY_THROWS_EXCEPTION(BackendUsageError, query.url(kRest, QStringLiteral("topic_progress"), true));
}

QTEST_GUILESS_MAIN(TableQueryTest)
#include "table_query_test.moc"
