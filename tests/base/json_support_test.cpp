/*
 * Checks the reading and writing of JSON: number parsing, lenient and strict readers, stable
 * reals, the fast parser, the list reader fed in pieces, and the sharing of repeated texts. The
 * plain parser serves as the yardstick for the fast ones: an input goes through both, and the
 * results must agree in value, printed text and number kind, or both must refuse it. A piecewise
 * reader is driven in a fixed order, with pieces appended front to back, then finish, whose result
 * tells whether the text was one whole list. Text sharing depends on a scope object that is alive
 * while texts are read, so those tests compare buffer addresses and not only contents.
 */
#include "base/json_stream.h"
#include "base/json_support.h"
#include "support/test_support.h"

#include <QTest>

#include <thread>

#include <limits>

#include <functional>

using testing_support::json;

class JsonSupportTest : public QObject {
    Q_OBJECT

private slots:
    void parsesDecimalsWithoutLocale_data()
    {
        // Rows marked unreadable carry 0.0 merely to fill the column; the test does not compare
        // it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        QTest::newRow("plain integer") << QStringLiteral("12") << true << 12.0;
        QTest::newRow("point decimal") << QStringLiteral("2.5") << true << 2.5;
        QTest::newRow("surrounding white space") << QStringLiteral("  -0.25 ") << true << -0.25;
        QTest::newRow("leading plus") << QStringLiteral("+3") << true << 3.0;
        QTest::newRow("exponent") << QStringLiteral("1e2") << true << 100.0;
        QTest::newRow("comma is not a decimal point here") << QStringLiteral("2,5") << false << 0.0;
        QTest::newRow("nan is unreadable") << QStringLiteral("nan") << false << 0.0;
        QTest::newRow("infinity is unreadable") << QStringLiteral("inf") << false << 0.0;
        // The largest double is about 1.8e308, so 1e999 could only become infinity, which is
        // refused just as the word for it is.
        QTest::newRow("overflow to infinity is unreadable") << QStringLiteral("1e999") << false << 0.0;
        QTest::newRow("hex is unreadable") << QStringLiteral("0x10") << false << 0.0;
        QTest::newRow("two points") << QStringLiteral("1.234.5") << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("sign alone") << QStringLiteral("-") << false << 0.0;
    }
    void parsesDecimalsWithoutLocale()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(double, value);
        // The parser reports failure through an empty optional, so a readable zero and an
        // unreadable text stay apart. The optional may be dereferenced only when the row says the
        // text is readable.
        const auto parsed = parseDecimal(text.toStdString());
        QCOMPARE(parsed.has_value(), readable);
        if (readable)
            QCOMPARE(*parsed, value);
    }

    void parsesWholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("value");
        QTest::newRow("year") << QStringLiteral("2028") << true << qint64(2028);
        QTest::newRow("negative with spaces") << QStringLiteral(" -7 ") << true << qint64(-7);
        QTest::newRow("a real text is no whole number") << QStringLiteral("2028.0") << false << qint64(0);
        // A signed 64-bit integer ends at 9223372036854775807, about 9.2e18, while this text is
        // just under 1e20. The parser has to refuse it and neither wrap nor clamp.
        QTest::newRow("beyond 64 bits") << QStringLiteral("99999999999999999999") << false << qint64(0);
        QTest::newRow("plus minus") << QStringLiteral("+-1") << false << qint64(0);
    }
    void parsesWholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(qint64, value);
        const auto parsed = parseWholeNumber(text.toStdString());
        QCOMPARE(parsed.has_value(), readable);
        if (readable)
            QCOMPARE(*parsed, value);
    }

    // One input is read in three ways. In the asDouble column -1.0 stands for unreadable, because
    // the test passes it as the fallback, and "none" stands for an empty result in the other two
    // columns.
    void lenientReaders_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<double>("asDouble");
        QTest::addColumn<QString>("asText");
        QTest::addColumn<QString>("asInt");
        // A JSON number with a fraction is cut to an integer, so 2.5 gives 2, whereas a text must
        // be a whole number already: the text "2,5" further down gives no integer at all.
        QTest::newRow("a JSON real") << QStringLiteral("2.5") << 2.5 << QStringLiteral("2.5") << QStringLiteral("2");
        QTest::newRow("a real is cut toward zero") << QStringLiteral("-2027.9") << -2027.9 << QStringLiteral("-2027.9")
                                                  << QStringLiteral("-2027");
        QTest::newRow("text with a decimal comma") << QStringLiteral("\"2,5\"") << 2.5 << QStringLiteral("2,5")
                                                   << QStringLiteral("none");
        // A decimal comma is accepted, a thousands point beside it is not. Read with the comma as
        // a point this would be 1.234.5, the form with two points that the decimal parser refuses,
        // so the fallback comes back and not 1234.5.
        QTest::newRow("text with thousands and comma is unreadable") << QStringLiteral("\"1.234,5\"") << -1.0
                                                                      << QStringLiteral("1.234,5") << QStringLiteral("none");
        QTest::newRow("a year as text") << QStringLiteral("\"2028\"") << 2028.0 << QStringLiteral("2028")
                                        << QStringLiteral("2028");
        QTest::newRow("true has a text form but no number") << QStringLiteral("true") << -1.0 << QStringLiteral("true")
                                                            << QStringLiteral("none");
        QTest::newRow("null is missing") << QStringLiteral("null") << -1.0 << QStringLiteral("none") << QStringLiteral("none");
        // 1e19 is above the 64-bit limit of about 9.2e18. Converting such a double to an integer
        // is undefined in C++, so the reader has to check the range before it cuts the fraction
        // off.
        QTest::newRow("a real beyond 64 bits is no whole number")
            << QStringLiteral("1e19") << 1e19 << QStringLiteral("1e+19") << QStringLiteral("none");
    }
    void lenientReaders()
    {
        QFETCH(QString, input);
        QFETCH(double, asDouble);
        QFETCH(QString, asText);
        QFETCH(QString, asInt);
        const Json value = Json::parse(input.toStdString());
        QCOMPARE(jsonio::toDouble(&value, -1.0), asDouble);
        // The readers take a pointer to the value, which is how a lookup that may find nothing can
        // be passed straight on to them.
        QCOMPARE(jsonio::textForm(&value).value_or(QStringLiteral("none")), asText);
        const auto whole = jsonio::nullableInt(&value);
        QCOMPARE(whole ? QString::number(*whole) : QStringLiteral("none"), asInt);
    }

    // Blank items are dropped, and the fallback steps in when no item is left or when the value is
    // no list. An item that is kept is not trimmed, so " Sabah " holds its spaces, and the number
    // 3 is taken in its text form.
    void stringListsDropBlankItems()
    {
        const QStringList fallback{QStringLiteral("Akşam")};
        const Json blanks = json(R"(["  ", ""])");
        QCOMPARE(jsonio::stringList(&blanks, fallback), fallback);
        const Json spaced = json(R"([" Sabah ", 3])");
        QCOMPARE(jsonio::stringList(&spaced, fallback), (QStringList{QStringLiteral(" Sabah "), QStringLiteral("3")}));
        const Json notAList = json(R"("Sabah")");
        QCOMPARE(jsonio::stringList(&notAList, fallback), fallback);
    }

    void doubleMapsKeepTheObjectsOrder()
    {
        // The keys stand in an order that sorting would change, since Fen would then come first.
        // This shows that the map follows the object and not the alphabet.
        const Json object = json(R"({"Türkçe": 30, "Matematik": "12,5", "Fen": "x"})");
        const OrderedMap<double> map = jsonio::doubleMap(&object);
        QCOMPARE(map.keys(), (QStringList{QStringLiteral("Türkçe"), QStringLiteral("Matematik"), QStringLiteral("Fen")}));
        QCOMPARE(map.value(QStringLiteral("Matematik")), 12.5);
        // The fallback here is -1, so a result of 0.0 proves that the key is present: an
        // unreadable number is stored as zero and its member is not dropped.
        QCOMPARE(map.value(QStringLiteral("Fen"), -1), 0.0);
        QCOMPARE(testing_support::dump(jsonio::realObject(map)),
                 QStringLiteral(R"({"Türkçe":30.0,"Matematik":12.5,"Fen":0.0})"));
    }

    // Strict readers separate absence from error. A missing key and an explicit null both give an
    // empty result, while a value of another type throws, so a caller can treat an empty result as
    // nothing given.
    void strictReadersRefuseOtherTypes()
    {
        const Json object = json(R"({"text": "a", "number": 3, "list": [], "nothing": null})");
        QCOMPARE(jsonio::strictText(object, "text").value(), QStringLiteral("a"));
        QVERIFY(!jsonio::strictText(object, "missing").has_value());
        QVERIFY(!jsonio::strictText(object, "nothing").has_value());
        QVERIFY_THROWS_EXCEPTION(DataFormatError, jsonio::strictText(object, "number"));
        QVERIFY_THROWS_EXCEPTION(DataFormatError, jsonio::strictObject(object, "list"));
        QVERIFY_THROWS_EXCEPTION(DataFormatError, jsonio::strictInt(object, "text"));
        QCOMPARE(jsonio::strictInt(object, "number").value(), 3);
        QVERIFY(jsonio::strictList(object, "list") != nullptr);
    }

    void realsAreWrittenStably()
    {
        // A backend may hand back 3 for a real column; we write 3.0 and that text is stable.
        const Json fromBackend = json(R"({"v": 3})");
        const Json written = jsonio::real(jsonio::toDouble(jsonio::find(fromBackend, "v")));
        QCOMPARE(testing_support::dump(written), QStringLiteral("3.0"));
        // Reading the written value and writing it again must change nothing, or a record would
        // look altered after each round trip although nobody had edited it.
        const Json again = jsonio::real(jsonio::toDouble(&written));
        QCOMPARE(testing_support::dump(again), QStringLiteral("3.0"));
        QCOMPARE(testing_support::dump(jsonio::real(0.1)), QStringLiteral("0.1"));
    }

    void realsAreWrittenAsDumpWritesThem_data()
    {
        QTest::addColumn<double>("number");
        QTest::newRow("a whole number keeps its point") << 45.0;
        // The sum is 0.30000000000000004 when written with the fewest digits that read back to the
        // same double; a writer that stopped at fifteen digits would give 0.3, which is another
        // number.
        QTest::newRow("the shortest digits that read back") << 0.1 + 0.2;
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("a large exponent") << 1e21;
        QTest::newRow("a small exponent") << 1.5e-7;
        QTest::newRow("the largest real") << std::numeric_limits<double>::max();
        QTest::newRow("the smallest subnormal") << std::numeric_limits<double>::denorm_min();
    }
    void realsAreWrittenAsDumpWritesThem()
    {
        QFETCH(double, number);
        // The writer gets no length, so the buffer must have at least realTextRoom characters. The
        // text's length comes from the returned end pointer, and the string is built from that
        // length without looking for a terminating zero.
        char text[jsonio::realTextRoom];
        char *end = jsonio::writeFiniteReal(text, number);
        QCOMPARE(std::string(text, std::size_t(end - text)), jsonio::dump(Json(number)));
    }

    void malformedJsonIsADataFormatError_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("a cut-off object") << QByteArray(R"({"a":)");
        QTest::newRow("a number beyond a double") << QByteArray("1e400");
        QTest::newRow("a negative number beyond a double inside a record") << QByteArray(R"({"targetNet":-1e400})");
        // The JSON library alone would stop at the NUL and take the text for "[1]".
        QTest::newRow("a NUL byte after a whole list") << QByteArray("[1]\0[2]", 7);
        // The length is given because a QByteArray built from the literal alone would end at the
        // NUL. The seven bytes are the two brackets, the two quotes, a, the NUL and b.
        QTest::newRow("a NUL byte in a text") << QByteArray("[\"a\0b\"]", 7);
    }
    void malformedJsonIsADataFormatError()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(DataFormatError, jsonio::parse(text.toStdString()));
    }

    // The fast reader of the backend's answers must build exactly what the plain parser builds:
    // the same text, the same number kinds, the same key order.
    void fastParsingGivesWhatParsingGives_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("rows of a table") << QStringLiteral(R"([{"id":"a","n":1,"x":2.5,"t":null,"b":true},{"id":"b"}])");
        // The expected object is {"a":3,"b":2}. The later value goes into the place the key
        // already has, and adding a second member or moving the key to the end would both fail the
        // comparison.
        QTest::newRow("a repeated key keeps its first place and its last value")
            << QStringLiteral(R"({"a":1,"b":2,"a":3})");
        QTest::newRow("a repeated key in a large object")
            << QStringLiteral(R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12,"k13":13,"k1":0})");
        // -0 and 0 print alike as integers and compare equal, yet the first is a signed integer
        // and the second an unsigned one, so only the comparison of kinds can tell them apart. The
        // two reals differ in print, as -0.0 and 0.0.
        QTest::newRow("negative zero as integer") << QStringLiteral(R"([-0, 0, -0.0, 0.0])");
        // The first number is the highest signed 64-bit integer. The second is one more and still
        // fits an unsigned one. The third is 2 to the power of 64 and the last is one below the
        // lowest signed value, so neither fits an integer and both become reals.
        QTest::newRow("integers beyond 63 and 64 bits")
            << QStringLiteral(R"([9223372036854775807, 9223372036854775808, 18446744073709551616, -9223372036854775809])");
        QTest::newRow("reals") << QStringLiteral(R"([1.0, 1e2, 12.25, -3.5E-3, 0.1])");
        // An escaped pair of surrogates must be joined into one character. The escaped zero is
        // valid JSON and becomes part of the text, in contrast to a raw NUL byte, which the
        // parsers refuse.
        QTest::newRow("escapes and Turkish letters") << QStringLiteral("[\"\\u0130pek \\\"\\\\ \\u00e7\\n\", \"Şule\", \"\\ud83d\\ude00\", \"a\\u0000b\"]");
        QTest::newRow("nested") << QStringLiteral(R"({"p":{"days":[{"b":[{"s":"09:00"}]}]},"e":{},"l":[]})");
        QTest::newRow("white space around") << QStringLiteral(" \n [ 1 , 2 ] \t");
        QTest::newRow("brackets and commas inside strings")
            << QStringLiteral("[\"a,]b\", {\"k\": \"}],[\", \"l\": [\"\\\\\"]}, \"\\\\\"]");
    }
    void fastParsingGivesWhatParsingGives()
    {
        QFETCH(QString, text);
        const std::string input = text.toStdString();
        const Json expected = jsonio::parse(input);
        const Json fast = jsonio::parseFast(input);
        QCOMPARE(QString::fromStdString(jsonio::dump(fast)), QString::fromStdString(jsonio::dump(expected)));
        QVERIFY(fast == expected);
        // Number kinds too: an unsigned integer, a signed one and a real print alike but read apart.
        const auto kinds = [](const Json &value) {
            std::string out;
            std::function<void(const Json &)> walk = [&](const Json &v) {
                out += std::to_string(int(v.type()));
                // Iterating over a plain value such as a number yields that value itself once.
                // Without the check for a structured value, the walk would call itself on the same
                // number without end.
                for (const Json &child : v)
                    if (v.is_structured())
                        walk(child);
            };
            walk(value);
            return out;
        };
        QCOMPARE(kinds(fast), kinds(expected));
        // The list readers accept nothing but a list, so inputs with an object at the top are
        // compared through parseFast alone.
        if (expected.is_array()) {
            const auto list = jsonio::parseListFast(input);
            QVERIFY(list.has_value());
            QCOMPARE(qsizetype(list->size()), qsizetype(expected.size()));
            for (std::size_t i = 0; i < list->size(); ++i)
                QVERIFY((*list)[i] == expected[i]);
            // Read one element at a time, the same elements of the same kinds.
            std::vector<Json> streamed;
            // The callback owns the element it is given and may move it out. The return value
            // matters as much as the elements, because it alone says that the text was a whole
            // list.
            QVERIFY(jsonio::forEachListItem(input, [&streamed](Json &&item) { streamed.push_back(std::move(item)); }));
            QCOMPARE(qsizetype(streamed.size()), qsizetype(expected.size()));
            for (std::size_t i = 0; i < streamed.size(); ++i) {
                QVERIFY(streamed[i] == expected[i]);
                QCOMPARE(kinds(streamed[i]), kinds(expected[i]));
            }
        }
    }

    void fastParsingRefusesWhatParsingRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("cut short") << QStringLiteral(R"([{"a":1)");
        QTest::newRow("a trailing comma") << QStringLiteral("[1,]");
        QTest::newRow("two documents") << QStringLiteral("[1] [2]");
        QTest::newRow("a number too large for a real") << QStringLiteral("[1e400]");
        QTest::newRow("a NUL byte after the list") << QStringLiteral("[1]") + QChar(0) + QStringLiteral(" garbage");
    }
    void fastParsingRefusesWhatParsingRefuses()
    {
        QFETCH(QString, text);
        const std::string input = text.toStdString();
        bool refused = false;
        // Any standard exception counts as a refusal here. The list readers below report the same
        // fault by an empty result or by false and do not throw.
        try {
            jsonio::parseFast(input);
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY(!jsonio::parseListFast(input).has_value());
        int taken = 0;
        // The test demands only the false result and makes no claim about elements handed over
        // before the fault was met. A caller must therefore not treat received elements as the
        // whole list until the call has returned true.
        QVERIFY(!jsonio::forEachListItem(input, [&taken](Json &&) { ++taken; }));
    }

    // A list read in pieces, however its text is cut, gives the elements parsing it whole gives;
    // long lists are read in runs, cut where rows open alike, which a row's own lists of objects,
    // texts and escapes must not fool.
    void listsReadInPiecesGiveWhatParsingGives_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pieceBytes");
        // Joins count rows into one list text, with the separator between rows only. The return
        // type is spelled out so that a finished QString leaves the function, even where joining
        // with + builds an expression that still refers to the local text.
        const auto rows = [](int count, const std::function<QString(int)> &row, const QString &separator) -> QString {
            QString out = QStringLiteral("[");
            for (int i = 0; i < count; ++i)
                out += (i > 0 ? separator : QString()) + row(i);
            return out + QStringLiteral("]");
        };
        // arg puts its value in place of each %1, so row 7 has the id r7, the integer 7 and the
        // real 7.25. The ü and ç take two bytes each in UTF-8, so pieces of one byte also cut
        // through letters.
        const QString compact = rows(
            3000, [](int i) { return QStringLiteral(R"({"id":"r%1","n":%1,"x":%1.25,"t":"Türkçe","b":true})").arg(i); },
            QStringLiteral(","));
        // Lists inside the rows whose objects open exactly as the rows do, and texts holding that opening.
        const QString nested = rows(
            2500,
            [](int i) {
                // Written without a raw literal, which moc misreads with escapes inside.
                return QStringLiteral("{\"id\":\"r%1\",\"items\":[{\"id\":\"a\"},{\"id\":\"b\",\"q\":\"},{\\\"id\\\":\\\"c\"}],\"s\":\"},{\\\"id\\\":\\\"%1\\\\\"}").arg(i);
            },
            QStringLiteral(","));
        // White space between the rows and after the colons changes where a row begins and how it
        // opens. The inner object with id 3 opens just as the rows do, so that opening alone
        // cannot mark the start of a row.
        const QString spaced = rows(
            3000, [](int i) { return QStringLiteral(R"({"id": %1, "d": {"k": [1, 2, {"id": 3}]}})").arg(i); },
            QStringLiteral(", \n "));
        // Each row holds a text of 150000 characters, so with pieces of 5000 bytes one row spans
        // about thirty pieces before it can be handed over.
        const QString large = rows(
            6, [](int i) { return QStringLiteral(R"({"id":%1,"p":"%2"})").arg(i).arg(QString(150000, QLatin1Char('y'))); },
            QStringLiteral(","));
        // Changes row 2900 to an integer -0 and row 2950 to a real -0.0, far behind the start of
        // the list. The replacement does nothing if the searched text is absent, so a change to
        // the format of the compact rows has to be repeated in these two patterns.
        QString negativeZero = compact;
        negativeZero.replace(QStringLiteral(R"("n":2900,)"), QStringLiteral(R"("n":-0,)"));
        negativeZero.replace(QStringLiteral(R"("x":2950.25)"), QStringLiteral(R"("x":-0.0)"));
        const QString others = rows(
            30000, [](int i) { return i % 3 == 0 ? QStringLiteral("null") : i % 3 == 1 ? QString::number(i) : QStringLiteral("\"a,]b\""); },
            QStringLiteral(","));
        // A piece of one byte cuts at each possible place, and ten million bytes are more than
        // these texts have, so the whole list then comes in a single piece.
        for (const int bytes : {1, 7, 4096, 100000, 10000000}) {
            QTest::addRow("rows that open alike, pieces of %d", bytes) << compact << bytes;
            QTest::addRow("rows holding lists and texts that open as rows do, pieces of %d", bytes) << nested << bytes;
            QTest::addRow("rows apart by white space, pieces of %d", bytes) << spaced << bytes;
            QTest::addRow("elements that are no objects, pieces of %d", bytes) << others << bytes;
        }
        QTest::newRow("elements longer than a run") << large << 5000;
        QTest::newRow("negative zeros in later rows") << negativeZero << 4096;
        QTest::newRow("a short list") << QStringLiteral(R"( [ {"id":1}, 2, "x" ] )") << 3;
        QTest::newRow("an empty list") << QStringLiteral(" [ ] ") << 1;
    }
    void listsReadInPiecesGiveWhatParsingGives()
    {
        QFETCH(QString, text);
        QFETCH(int, pieceBytes);
        const std::string input = text.toStdString();
        const Json expected = jsonio::parse(input);
        // Read from pieces that are copied, and from pieces read where they lie, which are
        // overwritten once read: nothing of a piece may be used after its call.
        for (const bool inPlace : {false, true}) {
            std::vector<Json> items;
            jsonio::ListItemStream stream([&items](Json &&item) { items.push_back(std::move(item)); });
            // The last piece may be shorter, since substr stops at the end of the text.
            for (std::size_t at = 0; at < input.size(); at += std::size_t(pieceBytes)) {
                const std::string_view piece = std::string_view(input).substr(at, std::size_t(pieceBytes));
                if (!inPlace) {
                    stream.append(piece);
                    continue;
                }
                // Reading in place needs kListPieceRoom spare bytes behind the piece. They are
                // filled with quotes, which would open or close a text if the reader took them for
                // part of the list.
                std::vector<char> room(piece.size() + jsonio::kListPieceRoom, '"');
                std::copy(piece.begin(), piece.end(), room.begin());
                stream.appendInPlace(room.data(), piece.size(), room.size());
                std::fill(room.begin(), room.end(), '{');
            }
            // Elements are counted only after finish, when no more can arrive. A stream that has
            // not been finished says nothing about whether the list was complete.
            QVERIFY(stream.finish());
            QCOMPARE(qsizetype(items.size()), qsizetype(expected.size()));
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Equality alone would let 0.0 pass for -0.0, so the printed forms are compared as
                // well. The failure is raised by hand to name the index of the element, which
                // helps in a list of thousands.
                if (items[i] != expected[i] || items[i].dump() != expected[i].dump())
                    QFAIL(qPrintable(QStringLiteral("element %1: %2").arg(i).arg(QString::fromStdString(items[i].dump()))));
                QCOMPARE(int(items[i].type()), int(expected[i].type()));
            }
        }
    }

    // What parsing refuses, a list read in pieces refuses too, also where the fault lies far in.
    void listsReadInPiecesRefuseWhatParsingRefuses_data()
    {
        QTest::addColumn<QString>("text");
        // The prefix ends with a comma behind its last row, so what each case appends decides the
        // fault: a bracket makes a trailing comma, another comma makes two in a row, and a row
        // with a bracket would complete a valid list.
        QString rows = QStringLiteral("[");
        for (int i = 0; i < 4000; ++i)
            rows += QStringLiteral(R"({"id":"r%1","n":%1},)").arg(i);
        QTest::newRow("a trailing comma after many rows") << rows + QStringLiteral("]");
        QTest::newRow("two commas between rows far in") << rows + QStringLiteral(R"(,{"id":"x"}])");
        QTest::newRow("cut short far in") << rows + QStringLiteral(R"({"id":"x")");
        QTest::newRow("more after the list") << rows + QStringLiteral(R"({"id":"x"}] [])");
        QTest::newRow("NUL bytes and more after the list")
            << rows + QStringLiteral(R"({"id":"x"}])") + QString(12, QChar(0)) + QStringLiteral(R"(, "b": 1})");
        QTest::newRow("a row cut open far in") << rows + QStringLiteral(R"({"id":"x"},"n":1}])");
        QString numbers = QStringLiteral("[");
        for (int i = 0; i < 40000; ++i)
            numbers += QString::number(i) + QLatin1Char(',');
        QTest::newRow("a trailing comma after many numbers") << numbers + QStringLiteral("]");
        QTest::newRow("two commas between numbers far in") << numbers + QStringLiteral(",1]");
        // A text of 256 KiB whose last comma ends a long stretch: a run may end right there.
        QTest::newRow("a trailing comma ending a long stretch")
            << QStringLiteral("[") + QStringLiteral("1,").repeated(131071) + QStringLiteral("]");
        QTest::newRow("a comma first") << QStringLiteral("[,1]");
        QTest::newRow("a negative zero before a trailing comma") << QStringLiteral("[-0,]");
        QTest::newRow("an object") << QStringLiteral(R"({"id":1})");
        QTest::newRow("nothing") << QString();
        QTest::newRow("white space only") << QStringLiteral("  \n ");
    }
    void listsReadInPiecesRefuseWhatParsingRefuses()
    {
        QFETCH(QString, text);
        const std::string input = text.toStdString();
        QVERIFY(!jsonio::parseListFast(input).has_value());
        for (const bool inPlace : {false, true}) {
            // The last size exceeds the text by one, so the text goes in as one piece, and the
            // step stays above zero for the empty text. That text is never appended at all, and
            // finish must still give false.
            for (const std::size_t bytes : {std::size_t(1), std::size_t(5000), std::size_t(100000), input.size() + 1}) {
                jsonio::ListItemStream stream([](Json &&) {});
                for (std::size_t at = 0; at < input.size(); at += bytes) {
                    const std::string_view piece = std::string_view(input).substr(at, bytes);
                    if (!inPlace) {
                        stream.append(piece);
                        continue;
                    }
                    std::vector<char> room(piece.begin(), piece.end());
                    // The spare bytes are spaces here, which JSON permits around values. A refusal
                    // therefore comes from the piece and not from what lies behind it.
                    room.resize(piece.size() + jsonio::kListPieceRoom, ' ');
                    stream.appendInPlace(room.data(), piece.size(), room.size());
                }
                QVERIFY(!stream.finish());
            }
        }
    }

    void fastListReadingTellsAListFromOtherValues()
    {
        QVERIFY(jsonio::parseListFast("[]").has_value());
        // An empty list is a result with no elements, which a caller can tell from the empty
        // optional given for a text that is no list.
        QVERIFY(jsonio::parseListFast("[]")->empty());
        QVERIFY(!jsonio::parseListFast(R"({"a":1})").has_value());
        QVERIFY(!jsonio::parseListFast("null").has_value());
        // Invalid UTF-8 is refused by both parsers.
        QVERIFY(!jsonio::parseListFast(std::string("[\"\xff\"]")).has_value());
    }

    // Texts read while a SharedTexts lives share one QString per distinct short text; ids, long
    // texts and texts read outside of one get their own.
    void sharedTextsMakeEachRepeatedTextOnce()
    {
        const std::string lesson = "Matematik";
        // With 36 characters the id is shorter than other texts that are shared, so it is its form
        // and not its length that keeps it apart. Ids seldom repeat, and keeping them would only
        // fill the table.
        const std::string id = "0b7c1f4e-2a3d-4c5b-9e8f-112233445566";
        const std::string longText(80, 'x');
        // Equal addresses mean one shared buffer. Both temporaries live until the whole expression
        // ends, so two separate buffers cannot happen to have the same address.
        QVERIFY(toQString(lesson).constData() != toQString(lesson).constData());
        {
            // The object needs a name: an unnamed one would be destroyed at the end of its own
            // statement, and the texts read after it would not be shared.
            const SharedTexts sharing;
            const QString first = toQString(lesson);
            QCOMPARE(toQString(lesson).constData(), first.constData());
            QCOMPARE(first, QStringLiteral("Matematik"));
            QVERIFY(toQString(id).constData() != toQString(id).constData());
            QVERIFY(toQString(longText).constData() != toQString(longText).constData());
            {
                // A scope inside another has a table of its own, which finds the same kept text;
                // leaving it brings the outer one back.
                const SharedTexts inner;
                QCOMPARE(toQString(lesson).constData(), first.constData());
                QVERIFY(toQString(id).constData() != toQString(id).constData());
            }
            QCOMPARE(toQString(lesson).constData(), first.constData());
        }
        QVERIFY(toQString(lesson).constData() != toQString(lesson).constData());
    }

    // A shared text outlives the reading that made it, and later readings, on any thread, give
    // the same text; changing a copy changes nothing else.
    void sharedTextsOutliveTheirReading()
    {
        const std::string title = "Deneme sınavı";
        QString kept;
        {
            const SharedTexts sharing;
            kept = toQString(title);
        }
        QCOMPARE(kept, QStringLiteral("Deneme sınavı"));
        QString fromAnotherThread;
        // The first scope has ended before this thread starts, so the second reading cannot get
        // the text from that scope's own table. join comes before the result is read, which makes
        // the other thread's write visible here.
        std::thread reader([&] {
            const SharedTexts sharing;
            fromAnotherThread = toQString(title);
        });
        reader.join();
        QCOMPARE(fromAnotherThread.constData(), kept.constData());
        QString changed = fromAnotherThread;
        // QString copies share a buffer until one of them is written to. The append gives this
        // copy a buffer of its own, so the following change of its first letter reaches neither of
        // the others.
        changed.append(u'!');
        changed[0] = u'd';
        QCOMPARE(changed, QStringLiteral("deneme sınavı!"));
        QCOMPARE(kept, QStringLiteral("Deneme sınavı"));
        QCOMPARE(fromAnotherThread, kept);
    }

    // Whatever its length up to the longest shared one, a text read again from another buffer is the
    // shared one, and a text of the same length that differs in its first or last byte is its own.
    void sharedTextsTellTextsOfOneLengthApart_data()
    {
        QTest::addColumn<int>("length");
        // The lengths lie below, at and above eight bytes, and go on through longer texts up to
        // 64. This covers texts that fill a block of eight exactly and texts with a remainder.
        for (const int length : {1, 7, 8, 9, 16, 25, 63, 64})
            QTest::addRow("%d bytes", length) << length;
    }
    void sharedTextsTellTextsOfOneLengthApart()
    {
        QFETCH(int, length);
        std::string text;
        // The letters run from a to z and start again, so a capital Z occurs nowhere in the text
        // and putting it at either end is sure to change it.
        for (int i = 0; i < length; ++i)
            text += char('a' + i % 26);
        std::string firstChanged = text;
        firstChanged.front() = 'Z';
        std::string lastChanged = text;
        lastChanged.back() = 'Z';
        const SharedTexts sharing;
        const QString shared = toQString(text);
        // The copied string has its own buffer, so a match must come from comparing the bytes and
        // cannot come from the address of the input.
        QCOMPARE(toQString(std::string(text)).constData(), shared.constData());
        // At a length of one both changed texts are "Z". The second round then finds the text kept
        // by the first, and the checks still hold because they compare it with the unchanged text
        // and with a repeat of itself.
        for (const std::string &other : {firstChanged, lastChanged}) {
            const QString read = toQString(other);
            QVERIFY(read.constData() != shared.constData());
            QCOMPARE(read, QString::fromStdString(other));
            QCOMPARE(toQString(std::string(other)).constData(), read.constData());
        }
        QCOMPARE(shared, QString::fromStdString(text));
    }
};

QTEST_GUILESS_MAIN(JsonSupportTest)
#include "json_support_test.moc"
