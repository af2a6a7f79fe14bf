#include "printing/pdf_font_loader.h"

#include "platform/font_folder.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cstring>
#include <optional>

namespace {

std::uint32_t readU32(const QByteArray &data, std::uint64_t at)
{
    if (at + 4 > std::uint64_t(data.size()))
        throw FontLoadError(QStringLiteral("TTC tablo verisi eksik."));
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData()) + at;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

std::uint16_t readU16(const QByteArray &data, std::uint64_t at)
{
    if (at + 2 > std::uint64_t(data.size()))
        throw FontLoadError(QStringLiteral("TTC tablo verisi eksik."));
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData()) + at;
    return std::uint16_t((p[0] << 8) | p[1]);
}

void writeU32(QByteArray &data, std::uint64_t at, std::uint32_t value)
{
    char *p = data.data() + at;
    p[0] = char((value >> 24) & 0xFF);
    p[1] = char((value >> 16) & 0xFF);
    p[2] = char((value >> 8) & 0xFF);
    p[3] = char(value & 0xFF);
}

struct FileRead {
    QByteArray bytes;
    QString error;
};

FileRead readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    FileRead out;
    out.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        out.error = file.errorString();
    return out;
}

} // namespace

bool isTrueTypeCollection(const QByteArray &bytes) { return bytes.size() >= 4 && bytes.startsWith("ttcf"); }

QByteArray extractCollectionFont(const QByteArray &bytes)
{
    const std::uint64_t size = std::uint64_t(bytes.size());
    if (size < 16)
        throw FontLoadError(QStringLiteral("Gecersiz TTC dosyasi."));
    if (readU32(bytes, 8) == 0)
        throw FontLoadError(QStringLiteral("TTC yazi tipi indeksi bulunamadi."));
    const std::uint64_t first = readU32(bytes, 12);
    if (first + 12 > size)
        throw FontLoadError(QStringLiteral("TTC tablo verisi eksik."));
    const std::uint64_t tableCount = readU16(bytes, first + 4);
    if (first + 12 + 16 * tableCount > size)
        throw FontLoadError(QStringLiteral("TTC tablo verisi eksik."));

    QList<FontTable> tables;
    tables.reserve(qsizetype(tableCount));
    std::uint64_t position = 12 + 16 * tableCount;
    for (std::uint64_t j = 0; j < tableCount; ++j) {
        const std::uint64_t record = first + 12 + 16 * j;
        const std::uint64_t source = readU32(bytes, record + 8);
        const std::uint64_t length = readU32(bytes, record + 12);
        if (source + length > size)
            throw FontLoadError(QStringLiteral("TTC tablo verisi eksik."));
        tables.append({std::uint32_t(record), std::uint32_t(source), std::uint32_t(position), std::uint32_t(length)});
        position += (length + 3) / 4 * 4;
        // Shared tables are copied once per record, so a small file can describe a huge font.
        if (position > kMaxExtractedFontBytes)
            throw FontLoadError(QStringLiteral("TTC yazi tipi cok buyuk."));
    }

    QByteArray out(qsizetype(position), '\0');
    std::memcpy(out.data(), bytes.constData() + first, 12);
    std::optional<std::uint64_t> head;
    for (qsizetype k = 0; k < tables.size(); ++k) {
        const FontTable &table = tables[k];
        const std::uint64_t recordAt = 12 + 16 * std::uint64_t(k);
        std::memcpy(out.data() + recordAt, bytes.constData() + table.entryOffset, 16);
        writeU32(out, recordAt + 8, table.newOffset);
        std::memcpy(out.data() + table.newOffset, bytes.constData() + table.srcOffset, table.length);
        if (std::memcmp(bytes.constData() + table.entryOffset, "head", 4) == 0)
            head = table.newOffset;
    }
    if (head && *head + 12 <= std::uint64_t(out.size())) {
        writeU32(out, *head + 8, 0);
        std::uint32_t sum = 0;
        for (std::uint64_t at = 0; at + 4 <= std::uint64_t(out.size()); at += 4)
            sum += readU32(out, at);
        writeU32(out, *head + 8, 0xB1B0AFBAu - sum);
    }
    return out;
}

QCoro::Task<QByteArray> loadPdfFontData(QString path)
{
    const FileRead read = co_await QtConcurrent::run(readWholeFile, path);
    if (!read.error.isEmpty())
        throw FontLoadError(read.error);
    if (isTrueTypeCollection(read.bytes))
        co_return extractCollectionFont(read.bytes);
    co_return read.bytes;
}

const QList<PdfFontPair> &pdfFontPairs()
{
    static const QList<PdfFontPair> pairs{
        {QStringLiteral("cambria.ttc"), QStringLiteral("cambriab.ttf")},
        {QStringLiteral("segoeui.ttf"), QStringLiteral("seguisb.ttf")},
        {QStringLiteral("arial.ttf"), QStringLiteral("arialbd.ttf")},
    };
    return pairs;
}

namespace {

// Registers font data with the application's font database; the family, or none when Qt cannot use it.
std::optional<QString> registerFont(const QByteArray &data)
{
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return std::nullopt;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return std::nullopt;
    return families.first();
}

} // namespace

QCoro::Task<PdfFontSet> choosePdfFonts(QString fontFolder)
{
    const QDir folder(fontFolder);
    for (const PdfFontPair &pair : pdfFontPairs()) {
        if (fontFolder.isEmpty())
            break;
        try {
            const QByteArray regular = co_await loadPdfFontData(folder.filePath(pair.regular));
            const QByteArray bold = co_await loadPdfFontData(folder.filePath(pair.bold));
            const auto regularFamily = registerFont(regular);
            const auto boldFamily = registerFont(bold);
            if (regularFamily && boldFamily)
                co_return PdfFontSet{*regularFamily, *boldFamily, true};
        } catch (const FontLoadError &) {
            // This pair is unusable; the next one may do.
        }
    }
    co_return PdfFontSet{QStringLiteral("Sans Serif"), QStringLiteral("Sans Serif"), false};
}

QString foldPdfText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Qt keeps "İ" as it is; its one-to-one lower case is the plain "i".
        const QChar lower = c.unicode() == u'İ' ? QChar(u'i') : c.toLower();
        switch (lower.unicode()) {
        case u'ı': out.append(u'i'); break;
        case u'ğ': out.append(u'g'); break;
        case u'ü': out.append(u'u'); break;
        case u'ş': out.append(u's'); break;
        case u'ö': out.append(u'o'); break;
        case u'ç': out.append(u'c'); break;
        default: out.append(lower);
        }
    }
    return out;
}
