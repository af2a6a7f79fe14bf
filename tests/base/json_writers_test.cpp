/*
 * Checks that writing JSON straight into text gives the same bytes as building a tree and dumping
 * it. Each case is one generic function that makes its calls on whichever writer it receives, so
 * the two writers cannot drift apart through different test input. After the calls, take hands
 * over the result, and the tree's result goes through dump before the comparison. Further tests
 * cover map keys that become equal once written, the outline that records where chosen objects lie
 * in the text, and the use of a writer again after take.
 */
#include "base/json_writers.h"

#include "support/test_support.h"

#include <QTest>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

// One value written by the same calls into either writer.
struct Writing {
    // Also serves as the name of the row in the test's data table.
    const char *name;
    std::function<void(jsonio::TreeWriter &)> tree;
    std::function<void(jsonio::TextWriter &)> text;
};

// A std::function has one fixed signature and cannot hold a generic function as such. The same
// callable is therefore stored twice, and each copy is compiled for its own writer type.
template <class Write> Writing both(const char *name, Write write) { return {name, write, write}; }

// The value is captured by copy because the returned function runs long after this call has ended.
// It stays generic, so both can store it for either writer.
template <class Value> auto aReal(Value value)
{
    return [value](auto &out) { out.real(value); };
}

auto aText(const QString &text)
{
    return [text](auto &out) { out.text(text); };
}

// A text of the UTF-16 units as given, lone surrogates and all.
QString units(std::initializer_list<char16_t> list)
{
    // char16_t and QChar are both 16 bits wide, and the length is passed so that a zero unit would
    // not end the text. Surrogates on their own have to be given as numbers, since a string
    // literal may not name one.
    return QString(reinterpret_cast<const QChar *>(list.begin()), qsizetype(list.size()));
}

QString everyControl()
{
    QString out;
    // The characters below 0x20 are the ones JSON requires to be escaped. 0x7f is added at the end
    // as a control character for which JSON has no such rule, so both writers must treat it alike.
    for (char16_t c = 0; c < 0x20; ++c)
        out.append(QChar(c));
    return out + QChar(0x7f);
}

const std::vector<Writing> &writings()
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    // Built at the first call and kept afterwards. The data slot passes only an index, so the
    // order and number of entries must be the same when the test looks the entry up.
    static const std::vector<Writing> list = {
        both("a whole real keeps its point", aReal(45.0)),
        both("a real has the shortest digits that read back", aReal(0.1)),
        both("a sum of reals keeps every digit it needs", aReal(0.1 + 0.2)),
        both("negative zero keeps its sign", aReal(-0.0)),
        both("a large real takes an exponent", aReal(1e21)),
        both("a real just below the exponent form is written whole", aReal(1e20)),
        both("a small real takes an exponent", aReal(1e-7)),
        both("the largest real", aReal(kLargest)),
        both("the largest negative real", aReal(-kLargest)),
        both("the smallest subnormal", aReal(std::numeric_limits<double>::denorm_min())),
        both("a real that is no number is null", aReal(std::numeric_limits<double>::quiet_NaN())),
        both("an infinite real is null", aReal(-std::numeric_limits<double>::infinity())),
        both("zero", [](auto &out) { out.integer(std::int64_t(0)); }),
        both("the lowest 64-bit integer",
             [](auto &out) { out.integer(std::numeric_limits<std::int64_t>::min()); }),
        both("the highest 64-bit integer",
             [](auto &out) { out.integer(std::numeric_limits<std::int64_t>::max()); }),
        both("no integer is null", [](auto &out) { out.integer(std::optional<int>()); }),
        both("the lowest int",
             [](auto &out) { out.integer(std::optional<int>(std::numeric_limits<int>::min())); }),
        both("true and false",
             [](auto &out) {
                 out.beginArray();
                 out.boolean(true);
                 out.boolean(false);
                 out.endArray();
             }),
        both("an empty text", aText(QString())),
        both("quotes and backslashes are escaped", aText(uR"(a "quoted" \path\ and a / slash)"_s)),
        both("every control character is escaped", aText(everyControl())),
        both("a control after eight plain characters", aText(u"abcdefgh\tijklmnop\u0001"_s)),
        both("Turkish letters are written as UTF-8", aText(u"Öğrenci çalışması: ĞÜŞİÖÇ ğüşıöç"_s)),
        both("three-byte characters", aText(u"€ 中文 \uFFFF"_s)),
        both("a pair of surrogates is one character", aText(u"not 😀 emoji"_s)),
        both("a lone high surrogate", aText(units({u'a', 0xd83d, u'b'}))),
        both("a lone low surrogate at the end",
             aText(units({u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', 0xde00}))),
        both("no text is null", [](auto &out) { out.text(std::optional<QString>()); }),
        both("a text given as a view", [](auto &out) { out.text(QStringView(u"görünüm \"x\"")); }),
        both("a local time with milliseconds", [](auto &out) { out.date(at(2026, 3, 1, 9, 30, 5)); }),
        both("a UTC time with microseconds",
             [](auto &out) { out.date(DateTime::fromParts(2026, 3, 1, 9, 30, 5, 120, 7, true)); }),
        both("a year before the common era", [](auto &out) { out.date(DateTime::fromParts(-44, 3, 15)); }),
        both("a five-digit year",
             [](auto &out) { out.date(DateTime::fromParts(12026, 1, 1, 0, 0, 0, 0, 0, true)); }),
        both("no time is null", [](auto &out) { out.date(std::optional<DateTime>()); }),
        both("an empty list",
             [](auto &out) {
                 out.beginArray();
                 out.endArray();
             }),
        both("an empty object",
             [](auto &out) {
                 out.beginObject();
                 out.endObject();
             }),
        both("an empty map", [](auto &out) { out.object(OrderedMap<double>(), [](auto &, double) {}); }),
        both("lists in lists",
             [](auto &out) {
                 // Gives [[],[1,[null]]]. A comma is due after the closed empty list but not after
                 // an opening bracket, so the text writer has to return to the right state at each
                 // closing.
                 out.beginArray();
                 out.beginArray();
                 out.endArray();
                 out.beginArray();
                 out.integer(std::int64_t(1));
                 out.beginArray();
                 out.null();
                 out.endArray();
                 out.endArray();
                 out.endArray();
             }),
        both("an object of members of every kind",
             [](auto &out) {
                 // Gives {"id":"x","list":["a",""],"none":null,"nested":{"deeper":{}},"last":2.5}.
                 // The member behind the two nested objects shows that their closing leaves the
                 // outer object ready for a comma and another key.
                 out.beginObject();
                 out.key("id");
                 out.text(u"x"_s);
                 out.key("list");
                 jsonio::writeList(out, QStringList{u"a"_s, u""_s},
                                   [](auto &writer, const QString &item) { writer.text(item); });
                 out.key("none");
                 out.null();
                 out.key("nested");
                 out.beginObject();
                 out.key("deeper");
                 out.beginObject();
                 out.endObject();
                 out.endObject();
                 out.key("last");
                 out.real(2.5);
                 out.endObject();
             }),
        both("map keys are escaped as texts are",
             [](auto &out) {
                 const OrderedMap<QString> map{{u"Matematik::\"Türev\""_s, u"Tekrar"_s},
                                               {u"a\\b\n"_s, u""_s}};
                 out.object(map, [](auto &writer, const QString &value) { writer.text(value); });
             }),
        both("map keys with lone surrogates that meet are one member",
             [](auto &out) {
                 // Neither 0xd800 nor 0xdbff can be written as UTF-8 on its own, so both keys end
                 // up as the same text. The text writer has to notice this, or the object would
                 // hold one key twice where the tree has a single member.
                 const OrderedMap<double> map{
                     {units({u'x', 0xd800}), 1.0}, {u"y"_s, 2.0}, {units({u'x', 0xdbff}), 3.0}};
                 out.object(map, [](auto &writer, double value) { writer.real(value); });
             }),
        both("a finished value among others",
             [](auto &out) {
                 out.beginArray();
                 out.integer(std::int64_t(1));
                 // A value that is already a tree is inserted between two plain integers, so the
                 // commas around it are checked together with its own content.
                 out.json(Json::parse(R"({"b":[1,2.5,"x"],"a":null})"));
                 out.integer(std::int64_t(2));
                 out.endArray();
             }),
    };
    return list;
}

} // namespace

class JsonWritersTest : public QObject {
    Q_OBJECT

private slots:
    void textIsWhatDumpGivesTheTree_data()
    {
        // The column holds an index because a Writing, with its two functions, is not a type known
        // to the meta-type system.
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < writings().size(); ++i)
            QTest::newRow(writings()[i].name) << int(i);
    }
    void textIsWhatDumpGivesTheTree()
    {
        QFETCH(int, index);
        const Writing &writing = writings()[std::size_t(index)];
        jsonio::TreeWriter tree;
        writing.tree(tree);
        jsonio::TextWriter text(1);
        writing.text(text);
        // The bytes must match exactly, so digits, escapes and the order of members are covered by
        // this one comparison.
        QCOMPARE(text.take(), jsonio::dump(tree.take()));
    }

    // The tree writer gives what the records' JSON helpers gave before it: a map through operator[].
    void mapsWithMeetingKeysGiveWhatOperatorBracketsGive()
    {
        const OrderedMap<QString> map{
            {units({u'x', 0xd800}), u"ilk"_s}, {u"y"_s, u"orta"_s}, {units({u'x', 0xdc01}), u"son"_s}};
        jsonio::TreeWriter tree;
        tree.object(map, [](auto &writer, const QString &value) { writer.text(value); });
        const Json written = tree.take();
        QCOMPARE(jsonio::dump(written), jsonio::dump(jsonio::textObject(map)));
        // The first and last key become the same text, so three entries give two members: the
        // joined one in first place with the value "son", then y.
        QCOMPARE(written.size(), std::size_t(2));
    }

    void outlineHoldsTheValuesOfTheNotedObjectsMembers()
    {
        // The same calls fill the tree, which supplies the expected values, and the text, whose
        // recorded positions are under test.
        const auto write = [](auto &out) {
            out.beginObject();
            out.key("id");
            out.text(u"ö\"1"_s);
            out.key("records");
            out.beginArray();
            for (int i = 0; i < 2; ++i) {
                out.beginObject();
                out.key("n");
                out.integer(std::int64_t(i));
                out.key("inner");
                out.beginObject();
                out.key("skipped");
                out.boolean(true);
                out.endObject();
                out.endObject();
            }
            out.endArray();
            out.key("map");
            out.object(OrderedMap<double>{{u"k"_s, 1.0}},
                       [](auto &writer, double value) { writer.real(value); });
            out.key("last");
            out.null();
            out.endObject();
        };
        jsonio::TreeWriter tree;
        write(tree);
        const Json form = tree.take();
        jsonio::TextOutline outline;
        jsonio::TextWriter out;
        // Bit n of the mask asks for the objects at depth n, here 1 and 3. Lists count as a level
        // too: the outer object is 1, the list of records 2, a record 3 and its inner object 4.
        // The outline has to be attached before the first write so that it sees the outer object
        // open.
        out.noteObjects(outline, 1u << 1 | 1u << 3);
        write(out);
        const std::string text = out.take();

        // The outermost object, and the two records at depth 3; the map (depth 2) and the records'
        // inner objects (depth 4) are not noted.
        QCOMPARE(outline.objects().size(), std::size_t(3));
        const auto &root = outline.objects()[0];
        QCOMPARE(root.depth, 1);
        QVERIFY(root.within.empty());
        // The outline stores positions and lengths and no text of its own, so its spans mean
        // something only together with the string taken from this writer.
        QCOMPARE(text.substr(root.text.at, root.text.length), text);
        for (const char *key : {"id", "records", "map", "last"}) {
            const auto span = outline.member(root, key);
            QVERIFY2(span.has_value(), key);
            QCOMPARE(text.substr(span->at, span->length), jsonio::dump(form[key]));
        }
        // The key n occurs in the text, but only inside the records. A lookup covers an object's
        // own members and does not reach into the objects it contains.
        QVERIFY(!outline.member(root, "n").has_value());
        // Noted objects stand in the order in which they were opened. The outer one has index 0,
        // so the object at index i is record i - 1 of the list.
        for (std::size_t i = 1; i < 3; ++i) {
            const auto &record = outline.objects()[i];
            QCOMPARE(record.depth, 3);
            // A record has no key of its own, so the outline gives the key of the list that holds
            // it; for the outermost object this is empty.
            QCOMPARE(record.within, std::string_view("records"));
            QCOMPARE(text.substr(record.text.at, record.text.length), jsonio::dump(form["records"][i - 1]));
            for (const char *key : {"n", "inner"}) {
                const auto span = outline.member(record, key);
                QVERIFY2(span.has_value(), key);
                QCOMPARE(text.substr(span->at, span->length), jsonio::dump(form["records"][i - 1][key]));
            }
        }
    }

    void aWriterIsEmptyAgainOnceTaken()
    {
        jsonio::TextWriter out;
        out.text(u"bir"_s);
        QCOMPARE(out.take(), std::string("\"bir\""));
        // The writer has already written one value. Were its state not reset by take, the second
        // result could begin with a comma or still hold the first text.
        out.beginArray();
        out.text(u"iki"_s);
        out.endArray();
        QCOMPARE(out.take(), std::string("[\"iki\"]"));
    }
};

QTEST_GUILESS_MAIN(JsonWritersTest)
#include "json_writers_test.moc"
