#include "platform/platform.h"

#include "base/app_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifndef Q_OS_WIN
#include <QDesktopServices>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace platform {

QString temporaryFolder() { return QDir::tempPath(); }

namespace {

void start(const QString &program, const QStringList &arguments, const QString &failurePrefix)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        throw AppError(failurePrefix + process.errorString());
}

} // namespace

void startProgram(const QString &program, const QStringList &arguments)
{
    start(program, arguments, u"Program başlatılamadı: "_s);
}

void startInstaller(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw AppError(u"Kurulum dosyası bulunamadı: "_s + QDir::toNativeSeparators(path));
#ifndef Q_OS_WIN
    // A downloaded file carries no execute permission outside Windows; the caller has verified it.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
#endif
    start(QDir::toNativeSeparators(path), {}, u"Kurulum başlatılamadı: "_s);
}

void openWebPage(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        throw AppError(u"İndirme sayfası açılamadı: adres geçersiz."_s);
#ifdef Q_OS_WIN
    start(u"rundll32"_s, {u"url.dll,FileProtocolHandler"_s, url.toString(QUrl::FullyEncoded)},
          u"İndirme sayfası açılamadı: "_s);
#else
    if (!QDesktopServices::openUrl(url))
        throw AppError(u"İndirme sayfası açılamadı."_s);
#endif
}

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MB come from the heap, not from a mapping of their own that goes back at
    // once, and up to 256 MB freed at the heap's top stay with the process.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

} // namespace platform
