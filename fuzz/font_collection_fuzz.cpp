// The font-collection extraction over any file found in the font folder: it cuts out the first
// font or fails with FontLoadError, never reading outside the file and never making a font larger
// than its limit.

#include "fuzz_support.h"

#include "printing/pdf_font_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!isTrueTypeCollection(bytes))
        return 0;
    try {
        const QByteArray font = extractCollectionFont(bytes);
        if (std::uint64_t(font.size()) > kMaxExtractedFontBytes)
            fuzzing::fail("extractCollectionFont", "a font beyond the size limit");
    } catch (const FontLoadError &) {
    }
    return 0;
}
