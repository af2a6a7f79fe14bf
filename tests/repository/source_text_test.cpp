// Every text file of the repository is valid UTF-8, and every Turkish text of the app's sources is
// a UTF-16 literal (u"..."), so that no compiler's code page can change what a coach reads.

#include "support/test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The byte offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points
// past U+10FFFF included), or none.
std::optional<qsizetype> firstInvalidUtf8(const QByteArray &bytes)
{
    // Bytes are read as unsigned, because with a signed char a lead byte such as 0xC3 would be
    // negative and the comparison with 0x80 would go wrong.
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        int extra = 0;
        char32_t code = 0;
        // The smallest code point that needs a sequence of this length; a smaller result means an
        // overlong form.
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead byte's high bits give the number of continuation bytes, and its remaining
            // low bits start the code point.
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            // Reached by a continuation byte without a lead, such as 0x80, and by bytes from 0xF8
            // up, such as 0xFE.
            return i;
        }
        // Must come before the loop below, which reads up to data[i + extra]. For "ab\xc3" i is 2
        // and 2 + 1 reaches the size 3, so the answer is 2.
        if (i + extra >= size)
            return i;
        for (int k = 1; k <= extra; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return i;
            // Each continuation byte adds six bits: 0xC3 0x96 gives 0x03, then (0x03 << 6) | 0x16
            // = 0xD6, the letter Ö.
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return std::nullopt;
}

// The line counts from 1 and is the one where the literal or word starts. The text is an excerpt
// or a short reason, ready for the failure message.
struct LiteralFault {
    int line = 0;
    QString text;
};

// isLetterOrNumber goes by Unicode, so Turkish letters count as part of an identifier as well.
bool isIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The places of a C++ source where a non-ASCII character stands outside a UTF-16 literal: in a
// narrow, UTF-8 or wide string or character literal, or in the code itself. Comments may hold any
// text; QStringLiteral("...") is a UTF-16 literal.
QList<LiteralFault> literalFaults(const QString &text)
{
    // The scan looks at one place at a time and jumps over whole comments and literals. Each
    // branch must move i forward, and line must grow by the newlines that were jumped over.
    const QStringView source(text);
    QList<LiteralFault> faults;
    const qsizetype n = source.size();
    int line = 1;
    qsizetype i = 0;
    const auto nonAscii = [](QStringView text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
    };
    while (i < n) {
        const QChar c = source.at(i);
        if (c == u'\n') {
            ++line, ++i;
            continue;
        }
        if (source.mid(i, 2) == u"//") {
            // Stops on the newline itself, so that the branch above counts it.
            const qsizetype end = source.indexOf(u'\n', i);
            i = end < 0 ? n : end;
            continue;
        }
        if (source.mid(i, 2) == u"/*") {
            qsizetype end = source.indexOf(u"*/", i + 2);
            end = end < 0 ? n : end + 2;
            line += int(source.mid(i, end - i).count(u'\n'));
            i = end;
            continue;
        }
        // A literal starts with an optional encoding prefix, an optional R and a quote, where no
        // identifier runs into it (1'000 is a number, not a character literal).
        qsizetype at = i;
        QString prefix;
        if (i == 0 || !isIdentifierChar(source.at(i - 1))) {
            // "u8" has to be tried before "u", which would match as well and leave the 8 standing
            // between prefix and quote.
            for (const char16_t *candidate : {u"u8", u"u", u"U", u"L"}) {
                if (source.mid(i).startsWith(QStringView(candidate))) {
                    prefix = QString::fromUtf16(candidate);
                    break;
                }
            }
            at = i + prefix.size();
        }
        // A prefix alone proves nothing: in "int u = 1" no quote follows, so the place is treated
        // as code.
        const bool raw = at < n && source.at(at) == u'R' && at + 1 < n && source.at(at + 1) == u'"';
        const qsizetype quoteAt = raw ? at + 1 : at;
        const bool startsLiteral = (i == 0 || !isIdentifierChar(source.at(i - 1))) && quoteAt < n
            && (source.at(quoteAt) == u'"' || (!raw && source.at(quoteAt) == u'\''));
        if (!startsLiteral) {
            if (c.unicode() <= 0x7F) {
                ++i;
                continue;
            }
            // One fault for the whole word.
            qsizetype end = i;
            // The word is taken from its first non-ASCII character on, and i then jumps behind it,
            // so "öğrenci" counts once and not once per Turkish letter.
            while (end < n && (isIdentifierChar(source.at(end)) || source.at(end).unicode() > 0x7F))
                ++end;
            faults.append({line, u"non-ASCII code: "_s + source.mid(i, end - i).toString()});
            i = end;
            continue;
        }
        qsizetype bodyStart = 0, bodyEnd = 0, stop = 0;
        if (raw) {
            const qsizetype open = source.indexOf(u'(', quoteAt + 1);
            // A raw string ends only at its own delimiter. For uR"x(...)x" the text between quote
            // and parenthesis is "x", so the scan looks for )x" and passes over a plain )" inside.
            const QString closing = u')' + source.mid(quoteAt + 1, open - quoteAt - 1).toString() + u'"';
            bodyStart = open + 1;
            bodyEnd = source.indexOf(closing, bodyStart);
            if (open < 0 || bodyEnd < 0)
                return faults << LiteralFault{line, u"unterminated raw string"_s};
            stop = bodyEnd + closing.size();
        } else {
            const QChar quote = source.at(quoteAt);
            qsizetype k = quoteAt + 1;
            // A backslash takes the next character with it, so the middle quote of "\"" does not
            // end the literal. An unescaped newline stops the loop, since an ordinary literal
            // cannot cross lines.
            while (k < n && source.at(k) != quote && source.at(k) != u'\n')
                k += source.at(k) == u'\\' ? 2 : 1;
            if (k >= n || source.at(k) != quote)
                return faults << LiteralFault{line, u"unterminated literal"_s};
            bodyStart = quoteAt + 1;
            bodyEnd = k;
            stop = k + 1;
        }
        const QStringView body = source.mid(bodyStart, bodyEnd - bodyStart);
        // The macro adds the UTF-16 prefix itself, so a literal without one is accepted right
        // behind its parenthesis. Trimming allows blanks or a line break between the two.
        const bool inQStringLiteral =
            prefix.isEmpty() && source.left(i).trimmed().endsWith(u"QStringLiteral(");
        if (nonAscii(body) && prefix != u"u" && !inQStringLiteral)
            faults.append({line, body.left(40).toString()});
        // Counted only after the fault is recorded, so a raw string over several lines is reported
        // at its first line.
        line += int(body.count(u'\n'));
        i = stop;
    }
    return faults;
}

// The macro has to expand to a string literal, because QStringLiteral builds its text at compile
// time.
QString sourceDir() { return QStringLiteral(VESTREL_SOURCE_DIR); }

// The repository's own text files: sources, scripts, schema, build files, documents.
QStringList textFiles()
{
    // Compared with QFileInfo::suffix(), which is the part after the last dot: "config.h.in" is
    // found by "in".
    static const QStringList suffixes{u"cpp"_s, u"h"_s, u"in"_s, u"txt"_s, u"cmake"_s, u"sh"_s, u"sql"_s,
                                      u"nsi"_s, u"md"_s, u"json"_s, u"qrc"_s, u"js"_s};
    QStringList files;
    for (const QString &folder : {u"src"_s, u"tests"_s, u"bench"_s, u"localbackend"_s, u"cmake"_s, u"scripts"_s,
                                  u"supabase"_s, u"installer"_s, u"assets"_s, u".ci"_s}) {
        // Hidden files have to be asked for, as QDirIterator leaves them out otherwise. A folder
        // that does not exist simply yields nothing.
        QDirIterator it(sourceDir() + u'/' + folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(u"/node_modules/"_s))
                continue;
            const QFileInfo info(path);
            // Files named "run" have no suffix to go by, so they are chosen by name.
            if (suffixes.contains(info.suffix()) || info.fileName() == u"run"_s)
                files << path;
        }
    }
    // The root is not walked like the folders above; only these files are taken from it.
    for (const QString &top : {u"CMakeLists.txt"_s, u"CMakePresets.json"_s, u"README.md"_s, u".gitignore"_s})
        if (QFileInfo::exists(sourceDir() + u'/' + top))
            files << sourceDir() + u'/' + top;
    return files;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // qFatal ends the whole run, so an unreadable file cannot pass as an empty and therefore valid
    // one.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

class SourceTextTest : public QObject {
    Q_OBJECT
private slots:
    void invalidUtf8IsFound_data();
    void invalidUtf8IsFound();
    void literalRule_data();
    void literalRule();
    void everyTextFileIsUtf8();
    void everyTurkishTextOfTheAppIsAUtf16Literal();
};

void SourceTextTest::invalidUtf8IsFound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The expected byte offset, with -1 for valid text.
    QTest::addColumn<int>("at");
    QTest::newRow("Turkish letters are valid") << QByteArray("\xc3\x96\xc4\x9f" "renci \xc5\x9f") << -1;
    QTest::newRow("a byte order mark is valid") << QByteArray("\xef\xbb\xbf" "x") << -1;
    QTest::newRow("a four-byte character is valid") << QByteArray("a\xf0\x9f\x99\x82") << -1;
    // The literal is split because a hex escape swallows all hex digits that follow, and the "e"
    // is one.
    QTest::newRow("a code page 1254 letter is not") << QByteArray("Ay\xfe" "e") << 2;
    QTest::newRow("a lone continuation byte is not") << QByteArray("ab\x80") << 2;
    QTest::newRow("a sequence cut at the end is not") << QByteArray("ab\xc3") << 2;
    // 0xC0 0xAF decodes to 0x2F, which is below the 0x80 that two bytes must reach.
    QTest::newRow("an overlong slash is not") << QByteArray("\xc0\xaf") << 0;
    // These three bytes decode to 0xD800, the first surrogate.
    QTest::newRow("an encoded surrogate is not") << QByteArray("x\xed\xa0\x80") << 1;
    // Decodes to 0x110000, one past the last code point.
    QTest::newRow("a code point past U+10FFFF is not") << QByteArray("\xf4\x90\x80\x80") << 0;
}

void SourceTextTest::invalidUtf8IsFound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, at);
    const std::optional<qsizetype> found = firstInvalidUtf8(bytes);
    QCOMPARE(found ? int(*found) : -1, at);
}

void SourceTextTest::literalRule_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("faults");
    QTest::newRow("a UTF-16 literal may hold Turkish") << u"auto a = u\"Öğrenci\"_s;"_s << 0;
    QTest::newRow("a UTF-16 raw literal may hold Turkish") << u"auto a = uR\"(Ayşe \"x\")\";"_s << 0;
    QTest::newRow("a UTF-16 character literal may hold a Turkish letter") << u"text.replace(u'ş', u's');"_s << 0;
    QTest::newRow("QStringLiteral is a UTF-16 literal") << u"QStringLiteral(\"Akşam\")"_s << 0;
    QTest::newRow("comments may hold Turkish") << u"// Görüşme\n/* Ödev\n Deneme */ int a;"_s << 0;
    QTest::newRow("a narrow literal with Turkish is a fault") << u"fail(key, \"tam sayı\");"_s << 1;
    QTest::newRow("a narrow raw literal with Turkish is a fault") << u"json(R\"({\"a\":\"ç\"})\");"_s << 1;
    QTest::newRow("a UTF-8 literal with Turkish is a fault") << u"auto a = u8\"ğ\";"_s << 1;
    QTest::newRow("a wide literal with Turkish is a fault") << u"auto a = L\"ğ\";"_s << 1;
    QTest::newRow("a Turkish identifier is a fault") << u"int öğrenci = 0;"_s << 1;
    QTest::newRow("an escaped quote does not end a literal") << u"auto a = \"\\\"\" \"ı\";"_s << 1;
    // The first literal runs to )x" and may hold its ş; the fault is the narrow "ü" after it.
    QTest::newRow("a raw literal ends only at its own delimiter") << u"uR\"x()\" ş)x\" \"ü\""_s << 1;
    QTest::newRow("a digit separator is no character literal") << u"int a = 1'000; auto b = u\"ı\";"_s << 0;
    QTest::newRow("a quote in a comment starts no literal") << u"// it's\nauto a = u\"ö\";"_s << 0;
}

void SourceTextTest::literalRule()
{
    QFETCH(QString, source);
    QFETCH(int, faults);
    QCOMPARE(literalFaults(source).size(), faults);
}

void SourceTextTest::everyTextFileIsUtf8()
{
    const QStringList files = textFiles();
    // Guards against a wrong source folder, where an empty list would let the test pass without
    // reading anything.
    QVERIFY(files.size() > 100);
    QStringList faults;
    for (const QString &path : files) {
        // Only the first bad byte of a file is reported, but the loop goes on, so one run names
        // all affected files.
        if (const auto at = firstInvalidUtf8(contents(path)))
            faults << QDir(sourceDir()).relativeFilePath(path) + u" at byte "_s + QString::number(*at);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void SourceTextTest::everyTurkishTextOfTheAppIsAUtf16Literal()
{
    QStringList faults;
    int checked = 0;
    // Only the app's sources are held to this rule; the tests are checked for UTF-8 alone.
    QDirIterator it(sourceDir() + u"/src"_s, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++checked;
        for (const LiteralFault &fault : literalFaults(QString::fromUtf8(contents(path))))
            faults << QDir(sourceDir()).relativeFilePath(path) + u':' + QString::number(fault.line) + u": "_s + fault.text;
    }
    QVERIFY(checked > 50);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_GUILESS_MAIN(SourceTextTest)
#include "source_text_test.moc"
