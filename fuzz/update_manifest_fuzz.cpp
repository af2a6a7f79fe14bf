// The update manifest reader over any body the update site could send: it yields a manifest or
// fails with the app's own errors, and what it yields keeps the promises the download relies on:
// an installer file name that stays one safe Windows name, whole characters only.

#include "fuzz_support.h"

#include "update/update_service.h"

#include <QStringDecoder>

namespace {

void checkFileName(const QString &name)
{
    if (!name.endsWith(QStringLiteral(".exe")) || name.size() > 104)
        fuzzing::fail("safeInstallerFileName", "not a short .exe name: " + name.toStdString());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\\/:*?\"<>|").contains(c))
            fuzzing::fail("safeInstallerFileName", "a character Windows refuses: " + name.toStdString());
        const bool pairedHigh = c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const bool pairedLow = c.isLowSurrogate() && i > 0 && name.at(i - 1).isHighSurrogate();
        if ((c.isHighSurrogate() && !pairedHigh) || (c.isLowSurrogate() && !pairedLow))
            fuzzing::fail("safeInstallerFileName", "half of a surrogate pair");
    }
    const QString stem = name.chopped(4);
    if (stem.isEmpty() || stem.endsWith(u'.') || stem.endsWith(u' '))
        fuzzing::fail("safeInstallerFileName", "a stem Windows would change: " + name.toStdString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Decoded as the check decodes the body: text that is no UTF-8 is refused before parsing.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(QByteArrayView(data, qsizetype(size)));
    if (decoder.hasError())
        return 0;
    UpdateInfo info;
    try {
        info = UpdateInfo::fromManifestText(text, QStringLiteral("https://vestrel.example/indir"));
    } catch (const AppError &) {
        return 0;
    }
    checkFileName(info.safeInstallerFileName());
    (void)info.isVerifiable();
    const AppVersion latest = AppVersion::parse(info.latestVersion);
    const AppVersion minimum = AppVersion::parse(info.minimumVersion);
    if ((latest < minimum) != (minimum > latest))
        fuzzing::fail("AppVersion", "the comparison disagrees with itself");
    if (latest == minimum && qHash(latest) != qHash(minimum))
        fuzzing::fail("AppVersion", "equal versions hash differently");
    UpdateSettings settings;
    settings.defaultDownloadPageUrl = QStringLiteral("https://vestrel.example/indir");
    const QUrl page = UpdateService(settings).downloadPageFor(info);
    if (page.scheme() != QStringLiteral("https"))
        fuzzing::fail("downloadPageFor", "a page that is not https: " + page.toString().toStdString());
    return 0;
}
