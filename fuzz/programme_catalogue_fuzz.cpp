// The programme catalogue reader over any asset file: the programme file and the special
// conditions file decode or fail with their Turkish failure text, never by crashing, whether the
// bytes leave the parser room to read in place or not.

#include "fuzz_support.h"

#include "counselling/preference_catalog_reader.h"

namespace {

// A special-conditions file that decodes, for the runs where the input stands for the programme file.
const QByteArray kConditions = R"({"conditions":[{"code":"9","description":"Erkek ve kız öğrenci alınır."}]})";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray exact(reinterpret_cast<const char *>(data), qsizetype(size));
    // The same bytes with spare room after them, as readCatalogFile leaves it.
    QByteArray roomy;
    roomy.reserve(qsizetype(size) + 256);
    roomy.append(exact);

    for (const QByteArray *bytes : {&exact, static_cast<const QByteArray *>(&roomy)}) {
        const DecodedPreferenceCatalog decoded = decodePreferenceCatalog(*bytes, kConditions);
        if (decoded.failure && (!decoded.programs.isEmpty() || !decoded.universities.isEmpty()))
            fuzzing::fail("decodePreferenceCatalog", "a failed file left records behind");
        for (const auto &[code, index] : decoded.programIndexByCode.asKeyValueRange())
            if (index < 0 || index >= decoded.programs.size() || decoded.programs.at(index).code != code)
                fuzzing::fail("decodePreferenceCatalog", "a code indexes another programme");
        (void)decodeSpecialConditions(*bytes);
    }
    (void)decodePreferenceCatalog(kConditions, std::nullopt);
    return 0;
}
