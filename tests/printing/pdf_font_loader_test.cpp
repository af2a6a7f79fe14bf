#include "printing/pdf_font_loader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include "support/async_support.h"

namespace {

void putU32(QByteArray &data, qsizetype at, quint32 value)
{
    data[at] = char(value >> 24);
    data[at + 1] = char(value >> 16);
    data[at + 2] = char(value >> 8);
    data[at + 3] = char(value);
}
quint32 getU32(const QByteArray &data, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData()) + at;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

struct Table {
    QByteArray tag;
    QByteArray data;
    int sharedWith = -1; // index of an earlier table whose data this record points at
};

// A collection of `fonts` fonts whose first font has the given tables; the second font, when present,
// points at the same tables.
QByteArray makeCollection(const QList<Table> &tables, quint32 fonts = 1)
{
    const qsizetype n = tables.size();
    const qsizetype headerSize = 12 + 4 * qsizetype(fonts);
    const qsizetype firstFont = headerSize;
    const qsizetype dataStart = firstFont + 12 + 16 * n;
    QByteArray out(dataStart, '\0');
    out.replace(0, 4, "ttcf");
    putU32(out, 8, fonts);
    for (quint32 f = 0; f < fonts; ++f)
        putU32(out, 12 + 4 * f, quint32(firstFont));
    putU32(out, firstFont, 0x00010000);
    out[firstFont + 4] = char(n >> 8);
    out[firstFont + 5] = char(n);
    out[firstFont + 6] = 0x12; // searchRange etc. are copied as they are
    QList<quint32> offsets;
    for (qsizetype j = 0; j < n; ++j) {
        quint32 offset;
        if (tables[j].sharedWith >= 0) {
            offset = offsets[tables[j].sharedWith];
        } else {
            offset = quint32(out.size());
            out.append(tables[j].data);
        }
        offsets.append(offset);
        const qsizetype record = firstFont + 12 + 16 * j;
        out.replace(record, 4, tables[j].tag);
        putU32(out, record + 4, 0xCAFEBABE);
        putU32(out, record + 8, offset);
        putU32(out, record + 12, quint32(tables[j].data.size()));
    }
    return out;
}

QString loaderMessage(const QByteArray &bytes)
{
    try {
        extractCollectionFont(bytes);
    } catch (const FontLoadError &error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

using testing_support::await;

} // namespace

class PdfFontLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void recognisesCollectionsByTheirTag()
    {
        QVERIFY(!isTrueTypeCollection("ttc"));
        QVERIFY(isTrueTypeCollection("ttcf"));
        QVERIFY(!isTrueTypeCollection(QByteArray("\x00\x01\x00\x00ttcf", 8)));
    }

    void malformedCollectionsFailWithTheirMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QByteArray fifteen(15, '\0');
        fifteen.replace(0, 4, "ttcf");
        QTest::newRow("15 bytes") << fifteen << QStringLiteral("Gecersiz TTC dosyasi.");
        QByteArray noFonts = makeCollection({{"head", QByteArray(54, 'h')}});
        putU32(noFonts, 8, 0);
        QTest::newRow("no fonts declared") << noFonts << QStringLiteral("TTC yazi tipi indeksi bulunamadi.");
        QByteArray tooLong = makeCollection({{"glyf", QByteArray(8, 'g')}});
        putU32(tooLong, 16 + 12 + 12, 9); // the table claims one byte more than the file holds
        QTest::newRow("table one byte past the end") << tooLong << QStringLiteral("TTC tablo verisi eksik.");
        QByteArray farFont = makeCollection({{"glyf", QByteArray(8, 'g')}});
        putU32(farFont, 12, 0xFFFFFFF0u);
        QTest::newRow("first font outside the file") << farFont << QStringLiteral("TTC tablo verisi eksik.");
        QByteArray manyTables = makeCollection({{"glyf", QByteArray(8, 'g')}});
        manyTables[16 + 4] = char(0xFF);
        QTest::newRow("records outside the file") << manyTables << QStringLiteral("TTC tablo verisi eksik.");
        QByteArray wrapAround = makeCollection({{"glyf", QByteArray(8, 'g')}});
        putU32(wrapAround, 16 + 12 + 8, 0xFFFFFFFCu); // offset + length overflows 32 bits
        QTest::newRow("offset plus length beyond 32 bits") << wrapAround << QStringLiteral("TTC tablo verisi eksik.");
    }
    void malformedCollectionsFailWithTheirMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QCOMPARE(loaderMessage(bytes), message);
    }

    void tableEndingAtTheEndOfTheFileIsCopied()
    {
        const QByteArray collection = makeCollection({{"glyf", QByteArray(8, 'g')}});
        const QByteArray font = extractCollectionFont(collection);
        QCOMPARE(font.size(), 12 + 16 + 8);
        QCOMPARE(font.mid(28), QByteArray(8, 'g'));
    }

    void firstFontWithoutTablesIsItsHeader()
    {
        const QByteArray collection = makeCollection({});
        const QByteArray font = extractCollectionFont(collection);
        QCOMPARE(font, collection.mid(16, 12));
    }

    void tablesAreAlignedAndPaddedWithZeros()
    {
        const QByteArray collection = makeCollection({{"aaaa", "12345"}, {"bbbb", "678"}});
        const QByteArray font = extractCollectionFont(collection);
        const quint32 base = 12 + 16 * 2;
        QCOMPARE(getU32(font, 12 + 8), base);
        QCOMPARE(getU32(font, 12 + 16 + 8), base + 8);
        QCOMPARE(font.size() % 4, 0);
        QCOMPARE(font.mid(base, 8), QByteArray("12345\0\0\0", 8));
        QCOMPARE(font.mid(base + 8, 4), QByteArray("678\0", 4));
        QCOMPARE(getU32(font, 12 + 4), 0xCAFEBABEu); // record checksums stay as they were
    }

    void onlyTheFirstFontIsTakenAndSharedTablesAreCopiedPerRecord()
    {
        const QByteArray collection = makeCollection({{"cmap", "abcd"}, {"cmap", "abcd", 0}}, 2);
        const QByteArray font = extractCollectionFont(collection);
        QCOMPARE(font.size(), 12 + 32 + 8);
        QCOMPARE(font.mid(44), QByteArray("abcdabcd"));
    }

    void headChecksumAdjustmentMakesTheMagicSum()
    {
        QByteArray head(54, '\x11');
        const QByteArray collection = makeCollection({{"OS/2", "xyz"}, {"head", head}});
        const QByteArray font = extractCollectionFont(collection);
        quint32 sum = 0;
        for (qsizetype at = 0; at + 4 <= font.size(); at += 4)
            sum += getU32(font, at);
        QCOMPARE(sum, 0xB1B0AFBAu);
    }

    void hugeFontsMadeOfSharedTablesAreRefused()
    {
        QList<Table> tables{{"glyf", QByteArray(1 << 20, 'g')}};
        for (int i = 0; i < 80; ++i)
            tables.append({"glyf", QByteArray(1 << 20, 'g'), 0});
        QCOMPARE(loaderMessage(makeCollection(tables)), QStringLiteral("TTC yazi tipi cok buyuk."));
    }

    void plainFontFilesComeBackUnchanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plain.ttf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc");
        file.close();
        QCOMPARE(await(loadPdfFontData(path)), QByteArray("abc"));
    }

    void missingFileFails()
    {
        QVERIFY_THROWS_EXCEPTION(FontLoadError, await(loadPdfFontData(QStringLiteral("/nonexistent/x.ttf"))));
    }

    void pairsAreTriedInOrderAndFallBack()
    {
        const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        const QString dejavuBold = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        if (!QFile::exists(dejavu) || !QFile::exists(dejavuBold))
            QSKIP("DejaVu fonts are not installed");
        QTemporaryDir dir;
        auto place = [&](const QString &source, const QString &name) { QVERIFY(QFile::copy(source, dir.filePath(name))); };

        // A readable cambria.ttc without cambriab.ttf: the Segoe UI pair is used.
        QFile broken(dir.filePath(QStringLiteral("cambria.ttc")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(makeCollection({{"head", QByteArray(54, 'h')}}));
        broken.close();
        place(dejavu, QStringLiteral("segoeui.ttf"));
        place(dejavuBold, QStringLiteral("seguisb.ttf"));
        PdfFontSet set = await(choosePdfFonts(dir.path()));
        QVERIFY(set.unicode);
        QCOMPARE(set.regularFamily, QStringLiteral("DejaVu Sans"));

        // A broken Segoe UI pair (not a font at all) moves on to Arial; none left gives the fall-back.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("segoeui.ttf"))));
        QFile junk(dir.filePath(QStringLiteral("segoeui.ttf")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a font");
        junk.close();
        set = await(choosePdfFonts(dir.path()));
        QVERIFY(!set.unicode);

        place(dejavu, QStringLiteral("arial.ttf"));
        place(dejavuBold, QStringLiteral("arialbd.ttf"));
        set = await(choosePdfFonts(dir.path()));
        QVERIFY(set.unicode);
    }

    void foldingForTheBuiltInFonts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("title") << QStringLiteral("Haftalık Ders Programı") << QStringLiteral("haftalik ders programi");
        QTest::newRow("upper-case Turkish letters fold too") << QStringLiteral("ÇĞÜŞÖİI") << QStringLiteral("cgusoii");
        QTest::newRow("other characters stay") << QStringLiteral("09:00 - Â") << QStringLiteral("09:00 - â");
    }
    void foldingForTheBuiltInFonts()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldPdfText(text), folded);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    PdfFontLoaderTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "pdf_font_loader_test.moc"
