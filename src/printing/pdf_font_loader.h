#pragma once

#include "base/app_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>

// A font file that cannot be used: unreadable, or a malformed TrueType collection. Either way the
// font choice moves on to the next pair.
class FontLoadError : public AppError {
public:
    using AppError::AppError;
};

// One table of the font being cut out of a collection.
struct FontTable {
    std::uint32_t entryOffset = 0; // where the table's 16-byte record lies in the collection
    std::uint32_t srcOffset = 0;   // where its data lies in the collection
    std::uint32_t newOffset = 0;   // where its data goes in the new font
    std::uint32_t length = 0;      // its data's length
};

// True when the data starts with the collection tag "ttcf".
bool isTrueTypeCollection(const QByteArray &bytes);

// The first font of a TrueType collection as a stand-alone TrueType font: its offset table, its table
// records with new offsets, and its tables each aligned to 4 bytes, with the head table's
// checkSumAdjustment recomputed. Every offset is checked before it is read, and the result is capped
// in size, so a broken or hostile file fails with FontLoadError instead of reading out of bounds.
QByteArray extractCollectionFont(const QByteArray &bytes);

// Reads a font file off the UI thread; a collection comes back as its first font, any other file
// unchanged. Fails with FontLoadError.
QCoro::Task<QByteArray> loadPdfFontData(QString path);

// The regular and bold fonts of a printed document. With the built-in fall-back (unicode false) the
// texts are folded to plain lower-case Latin letters (foldPdfText).
struct PdfFontSet {
    QString regularFamily;
    QString boldFamily;
    bool unicode = false;
};

// The regular and bold font files, tried in this order.
struct PdfFontPair {
    QString regular;
    QString bold;
};
const QList<PdfFontPair> &pdfFontPairs();

// Loads the first pair of pdfFontPairs() found in the folder whose two files both load, registers both
// with the application's font database and returns their families; when no pair loads, a generic sans
// family with unicode false. Never fails.
QCoro::Task<PdfFontSet> choosePdfFonts(QString fontFolder);

// Lower case by the one-to-one Unicode mapping, then ı ğ ü ş ö ç become i g u s o c.
QString foldPdfText(const QString &text);

// The limit on the size of a font cut out of a collection.
constexpr std::uint64_t kMaxExtractedFontBytes = 64ull * 1024 * 1024;
