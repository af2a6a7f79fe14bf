/*
 * Finds out whether a newer version is published and fetches its installer. The manifest is read
 * as text, parsed into an UpdateInfo and compared with the running version. A download goes to a
 * partial file that gets its final name only after its SHA-256 matches the manifest's. Both
 * transfers run through TimedTransfer, which limits each phase of a request and keeps the first
 * failure until the awaiting coroutine turns it into an exception. The UpdateService methods only
 * start free coroutines with copies of their settings.
 */
#include "update/update_service.h"

#include "build_settings.h"

#include "platform/platform.h"

#include <QCoro/QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHashFunctions>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>

#include <memory>

using namespace Qt::StringLiterals;

namespace updatemessages {
QString manifestUnreadable() { return u"Güncelleme bilgisi okunamadı."_s; }
QString manifestIncomplete() { return u"Güncelleme bilgisi eksik."_s; }
QString checkFailed(int httpStatus) { return u"Güncelleme kontrolü başarısız. Kod: "_s + QString::number(httpStatus); }
QString checkTimedOut() { return u"Güncelleme kontrolü zaman aşımına uğradı."_s; }
QString insecureInstallerUrl() { return u"Güncelleme bağlantısı güvenli değil."_s; }
QString downloadFailed(int httpStatus) { return u"Kurulum dosyası indirilemedi. Kod: "_s + QString::number(httpStatus); }
QString downloadTimedOut() { return u"Güncelleme indirmesi zaman aşımına uğradı."_s; }
QString verificationFailed() { return u"İndirilen dosya doğrulanamadı."_s; }
// Tells a digest that is missing or malformed in the manifest from one that does not match the
// file, which is verificationFailed.
QString notVerifiable() { return u"Güncelleme dosyası doğrulanamıyor: güncelleme bilgisinde dosya özeti yok."_s; }
QString downloadIncomplete() { return u"Kurulum dosyası eksik indirildi. Tekrar deneyin."_s; }
QString installerTooLarge() { return u"Kurulum dosyası izin verilen boyutu aşıyor."_s; }
} // namespace updatemessages

// ---- AppVersion ----------------------------------------------------------------------------------

AppVersion AppVersion::parse(const QString &text)
{
    // Build metadata and pre-release tags are cut off, so "1.4.0-beta.2+77" is read as 1.4.0 and
    // compares equal to the final 1.4.0.
    QString core = text.section(u'+', 0, 0).section(u'-', 0, 0).trimmed();
    AppVersion version;
    version.parts.clear();
    // Empty pieces are skipped and characters other than ASCII digits are dropped from the rest:
    // "v2..5" gives 2 and 5.
    for (const QString &piece : core.split(u'.', Qt::SkipEmptyParts)) {
        std::string digits;
        for (QChar c : piece)
            if (c >= u'0' && c <= u'9')
                digits.push_back(char(c.unicode()));
        // A piece without a usable number counts as 0 instead of failing, so parse gives a version
        // for any text.
        version.parts.append(parseWholeNumber(digits).value_or(0));
    }
    // Keeps at least one part, so that an empty text becomes version 0 and toString has something
    // to print.
    if (version.parts.isEmpty())
        version.parts.append(0);
    return version;
}

// Compares part by part as numbers, so 1.10 is above 1.9. The shorter version is filled up with
// zeros, which makes 1.2 and 1.2.0 equal; qHash has to follow the same rule.
int AppVersion::compareTo(const AppVersion &other) const
{
    const qsizetype length = std::max(parts.size(), other.parts.size());
    for (qsizetype i = 0; i < length; ++i) {
        const std::int64_t mine = parts.value(i, 0);
        const std::int64_t theirs = other.parts.value(i, 0);
        if (mine != theirs)
            return mine < theirs ? -1 : 1;
    }
    return 0;
}

// Prints the parts as they were read, trailing zeros included, so two equal versions can give
// different texts. Compare versions, not these strings.
QString AppVersion::toString() const
{
    QStringList texts;
    for (std::int64_t part : parts)
        texts.append(QString::number(part));
    return texts.join(u'.');
}

size_t qHash(const AppVersion &version, size_t seed) noexcept
{
    // Trailing zeros do not change the version, so they must not change the hash.
    qsizetype length = version.parts.size();
    while (length > 0 && version.parts.at(length - 1) == 0)
        --length;
    // 1.2 and 1.2.0 both hash the parts 1 and 2. A version of zeros alone hashes an empty range,
    // so 0 and 0.0 agree as well.
    return qHashRange(version.parts.cbegin(), version.parts.cbegin() + length, seed);
}

// ---- UpdateInfo ------------------------------------------------------------------------------------

namespace {

constexpr auto kLatestVersion = "latestVersion";
constexpr auto kInstallerUrl = "installerUrl";
constexpr auto kDownloadUrl = "downloadUrl";
constexpr auto kInstallerFileName = "installerFileName";
constexpr auto kMinimumVersion = "minimumVersion";
constexpr auto kForceUpdate = "forceUpdate";
constexpr auto kIsForced = "isForced";
constexpr auto kDownloadPageUrl = "downloadPageUrl";
constexpr auto kSha256 = "sha256";
constexpr auto kReleaseNotes = "releaseNotes";

// Trimming here means that a field holding only blanks counts as empty in the fallbacks and
// required-field checks below.
QString trimmedText(const Json &json, const char *key) { return jsonio::text(jsonio::find(json, key)).trimmed(); }

QString orDefault(const QString &text, const QString &fallback) { return text.isEmpty() ? fallback : text; }

// Accepts the JSON value true and nothing else: a missing key, the text "true" or the number 1 all
// give false, without an error.
bool isTrue(const Json &json, const char *key)
{
    const Json *value = jsonio::find(json, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// An absolute https address with a host: the only kind the app downloads from or sends a browser to.
bool isSecureAddress(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
}

// The manifest decides what the coach is offered to install, so it is read over https only; plain
// http is allowed to this machine alone, where tests serve it.
bool isAllowedManifestAddress(const QUrl &url)
{
    if (isSecureAddress(url))
        return true;
    if (!url.isValid() || url.scheme().compare(u"http"_s, Qt::CaseInsensitive) != 0)
        return false;
    // Only an address literal fills this object; a host name leaves it null and no name is looked
    // up. Localhost is therefore matched by its text and other hosts by their loopback range.
    const QHostAddress host(url.host());
    return url.host().compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || (!host.isNull() && host.isLoopback());
}

// Names Windows reserves for devices, with any extension.
bool isReservedDeviceName(const QString &stem)
{
    static const QStringList reserved = {u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s, u"CONIN$"_s, u"CONOUT$"_s};
    const QString upper = stem.trimmed().toUpper();
    if (reserved.contains(upper))
        return true;
    // Matches COM or LPT followed by one digit, so "com3" is reserved and "COM10", five characters
    // long, is not. The caller passes the text before the first dot, since an extension does not
    // free the name.
    if (upper.size() == 4 && (upper.startsWith(u"COM"_s) || upper.startsWith(u"LPT"_s)))
        return upper.at(3) >= u'0' && upper.at(3) <= u'9';
    return false;
}

} // namespace

// Reads the fields and fills in defaults but does not insist on any; fromManifestText checks the
// required ones. The version has to be read first because two defaults are built from it.
UpdateInfo UpdateInfo::fromJson(const Json &json, const QString &defaultDownloadPageUrl)
{
    UpdateInfo info;
    info.latestVersion = trimmedText(json, kLatestVersion);
    info.installerUrl = trimmedText(json, kInstallerUrl);
    // A manifest may give the address under either key; installerUrl wins when both are filled.
    if (info.installerUrl.isEmpty())
        info.installerUrl = trimmedText(json, kDownloadUrl);
    info.installerFileName =
        orDefault(trimmedText(json, kInstallerFileName), u"Vestrel-Setup-"_s + info.latestVersion + u".exe"_s);
    // Without a minimum the latest version takes its place, and checkForUpdatesWith then marks
    // each newer version as required. A manifest that wants an optional update must name a lower
    // minimum.
    info.minimumVersion = orDefault(trimmedText(json, kMinimumVersion), info.latestVersion);
    info.forceUpdate = isTrue(json, kForceUpdate) || isTrue(json, kIsForced);
    info.downloadPageUrl = orDefault(trimmedText(json, kDownloadPageUrl), defaultDownloadPageUrl);
    info.sha256 = trimmedText(json, kSha256);

    const Json *notes = jsonio::find(json, kReleaseNotes);
    // Missing notes leave the list empty, while a value of another type is reported through
    // failType. Blank entries are left out and the order of the others is kept.
    if (!jsonio::isMissing(notes)) {
        if (!notes->is_array())
            jsonio::failType(kReleaseNotes, u"liste");
        for (const Json &item : *notes) {
            const QString note = jsonio::text(&item).trimmed();
            if (!note.isEmpty())
                info.releaseNotes.append(note);
        }
    }
    return info;
}

// Only the version and the installer address are required. Whether that address is https and the
// digest well formed is left to the download, so a check can still report an update that cannot be
// fetched.
UpdateInfo UpdateInfo::fromManifestText(const QString &text, const QString &defaultDownloadPageUrl)
{
    const Json json = jsonio::parse(toStd(text));
    if (!json.is_object())
        throw UpdateException(updatemessages::manifestUnreadable());
    UpdateInfo info = fromJson(json, defaultDownloadPageUrl);
    if (info.latestVersion.isEmpty() || info.installerUrl.isEmpty())
        throw UpdateException(updatemessages::manifestIncomplete());
    return info;
}

// Works on the name without its extension and puts ".exe" back at the end. The result has at most
// 105 characters: a stem of 100, a possible underscore and the extension.
QString UpdateInfo::safeInstallerFileName() const
{
    // Keeps the installer inside the download folder and gives Windows a name it can create:
    // no separators or wildcard characters, no control characters, no device names, no trailing
    // dots or spaces (Windows drops them), and a length well inside the path limit.
    constexpr qsizetype kMaxStemLength = 100;
    static const QString forbidden = u"\\/:*?\"<>|"_s;
    QString name;
    name.reserve(installerFileName.size());
    for (QChar c : installerFileName)
        name.append(forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f ? u'-' : c);

    QString stem = name.endsWith(u".exe"_s) ? name.chopped(4) : name;
    stem = stem.trimmed();
    if (stem.size() > kMaxStemLength) {
        // Cut on a whole character: half of a surrogate pair is no character Windows can store.
        stem.truncate(stem.at(kMaxStemLength - 1).isHighSurrogate() ? kMaxStemLength - 1 : kMaxStemLength);
    }
    // Has to come after the cut above, which can leave a dot or a space at the new end.
    while (!stem.isEmpty() && (stem.endsWith(u'.') || stem.endsWith(u' ')))
        stem.chop(1);
    // A name such as "..." has nothing left by now and gets a fixed one.
    if (stem.isEmpty())
        stem = u"Vestrel-Setup"_s;
    // Tested on the finished stem, since trimming can uncover a device name: "con .exe" has become
    // "con" and turns into "_con.exe".
    if (isReservedDeviceName(stem.section(u'.', 0, 0)))
        stem.prepend(u'_');
    return stem + u".exe"_s;
}

// A SHA-256 digest is 32 bytes, hence 64 hex digits. Both cases pass because validateHash lowers
// the text before comparing.
bool UpdateInfo::isVerifiable() const
{
    if (sha256.size() != 64)
        return false;
    return std::all_of(sha256.cbegin(), sha256.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// ---- Settings ----------------------------------------------------------------------------------------

QString runningVersion() { return QStringLiteral(VESTREL_VERSION).section(u'+', 0, 0); }

// Fills in what the build and the platform decide; time and size limits keep the defaults of
// UpdateSettings. The folder is only named here and is created by the download.
UpdateSettings UpdateSettings::fromBuild()
{
    UpdateSettings settings;
    settings.manifestUrl = QUrl(QStringLiteral(VESTREL_UPDATE_MANIFEST_URL));
    settings.defaultDownloadPageUrl = QStringLiteral(VESTREL_DOWNLOAD_PAGE_URL);
    settings.currentVersion = runningVersion();
    settings.downloadFolder = QDir(platform::temporaryFolder()).filePath(u"vestrel-updates"_s);
    return settings;
}

// ---- Transfers -------------------------------------------------------------------------------------

namespace {

using std::chrono::milliseconds;

// The time limits of one request: until the request is on its way (name resolution, connection,
// TLS), then until the response headers arrive, then for the body. The body limit is either a
// deadline for the whole body or, for large downloads, the longest pause between two pieces.
struct TransferLimits {
    // Starts again at each redirect, so it limits one hop and not the whole chain.
    milliseconds connect;
    milliseconds response;
    // Left empty, it means that the timer stops once the headers are in.
    std::optional<milliseconds> body;
    // When true, each piece of data restarts the body limit, so a slow download may take any time
    // as long as it keeps moving.
    bool bodyLimitIsStall = false;
    QString timeoutMessage;
};

// One GET request with its own network client, timed phase by phase. A failure decided here
// (a time-out, a refused status, a full sink) aborts the reply and is kept for the coroutine that
// awaits the reply. The object is released with deleteLater: the reply finishes inside this
// object's own slots, and the awaiting coroutine may end right there.
class TimedTransfer : public QObject {
public:
    // Decides on the response headers; a message stops the transfer with that failure.
    std::function<std::optional<QString>(QNetworkReply *)> onHeaders;
    // Takes each piece of the body as it arrives; a message stops the transfer. Without it the
    // reply keeps the body for readAll.
    std::function<std::optional<QString>(const QByteArray &)> onData;

    // The manager and the timer are members and also children of this object. As members they are
    // destroyed before the QObject base, which removes them from the child list, so neither is
    // deleted twice.
    explicit TimedTransfer(TransferLimits limits) : m_limits(std::move(limits)), m_nam(this), m_timer(this)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { fail(m_limits.timeoutMessage); });
    }

    // Meant for one call per object, because the flags for headers and failure are not reset. Set
    // onHeaders and onData beforehand. The returned reply belongs to the manager and lives no
    // longer than this object.
    QNetworkReply *start(QNetworkRequest request)
    {
        // Follows redirects, but not from https down to http, so the address check made before the
        // request also holds for the scheme at the end of the chain.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        m_reply = m_nam.get(request);
        arm(m_limits.connect);
        connect(m_reply, &QNetworkReply::redirected, this, [this] { arm(m_limits.connect); });
        // The test keeps a signal that comes after the headers from putting the response limit in
        // place of the body limit.
        connect(m_reply, &QNetworkReply::requestSent, this, [this] {
            if (!m_headersSeen)
                arm(m_limits.response);
        });
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { headersArrived(); });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { dataArrived(); });
        // Stopping the timer first keeps a completed reply from timing out. The last read then
        // picks up bytes that no readyRead announced.
        connect(m_reply, &QNetworkReply::finished, this, [this] {
            m_timer.stop();
            if (!m_failure)
                dataArrived();
        });
        return m_reply;
    }

    QNetworkReply *reply() const { return m_reply; }
    const std::optional<QString> &failure() const { return m_failure; }

    // Drops pooled connections; the manager itself goes with this object.
    void close() { m_nam.clearConnectionCache(); }

private:
    // Starting a running QTimer restarts it, so a new phase replaces the limit of the one before.
    void arm(milliseconds limit) { m_timer.start(limit); }

    // Can be called repeatedly, from metaDataChanged and from dataArrived; the flag lets onHeaders
    // run once and keeps a body deadline from being extended.
    void headersArrived()
    {
        if (m_headersSeen || m_failure)
            return;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A redirect that is being followed is not yet the answer.
        if (status.isValid() && status.toInt() >= 300 && status.toInt() < 400)
            return;
        m_headersSeen = true;
        if (onHeaders) {
            if (auto problem = onHeaders(m_reply)) {
                fail(*problem);
                return;
            }
        }
        if (m_limits.body)
            arm(*m_limits.body);
        else
            m_timer.stop();
    }

    void dataArrived()
    {
        if (m_failure || !onData)
            return;
        // Makes sure that onHeaders has judged the status and the length before the first byte
        // reaches onData. It may have failed the transfer just now, hence the second look at
        // m_failure.
        if (!m_headersSeen)
            headersArrived();
        if (m_failure)
            return;
        const QByteArray piece = m_reply->readAll();
        if (piece.isEmpty())
            return;
        // In the finished handler the timer is already stopped, and the isActive test keeps the
        // last read from starting it again.
        if (m_limits.bodyLimitIsStall && m_limits.body && m_timer.isActive())
            arm(*m_limits.body);
        if (auto problem = onData(piece))
            fail(*problem);
    }

    // The reply is aborted from the event loop, not from inside one of its own signals, which it
    // does not survive cleanly; what still arrives until then is ignored.
    void fail(const QString &message)
    {
        // The first failure wins. Aborting makes the reply finish with an error of its own, which
        // must not hide the reason kept here.
        if (m_failure)
            return;
        m_failure = message;
        m_timer.stop();
        // With this object as context, the queued call is dropped if the object is gone before the
        // event loop reaches it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_reply && !m_reply->isFinished())
                    m_reply->abort();
            },
            Qt::QueuedConnection);
    }

    TransferLimits m_limits;
    QNetworkAccessManager m_nam;
    QTimer m_timer;
    QNetworkReply *m_reply = nullptr;
    bool m_headersSeen = false;
    std::optional<QString> m_failure;
};

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};
using TransferHandle = std::unique_ptr<TimedTransfer, DeleteLater>;

// Empty when no HTTP answer came at all, for example after a failed connection; throwIfFailed then
// falls through to the network error.
std::optional<int> httpStatus(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
}

bool isSuccess(int status) { return status >= 200 && status <= 299; }

// After the reply finished: the failure decided by the transfer, a refused status, or the
// network's own error, in that order.
void throwIfFailed(const TimedTransfer &transfer, const std::function<QString(int)> &statusMessage)
{
    if (transfer.failure())
        throw UpdateException(*transfer.failure());
    QNetworkReply *reply = transfer.reply();
    // Tested before the reply's error because Qt reports a status such as 404 as an error too, and
    // this message carries the code.
    if (const auto status = httpStatus(reply); status && !isSuccess(*status))
        throw UpdateException(statusMessage(*status));
    if (reply->error() != QNetworkReply::NoError)
        throw AppError(u"Bağlantı hatası: "_s + reply->errorString());
}

// Applies the status rule of throwIfFailed as soon as the headers are in, so an error page is not
// read as a manifest or written to the installer file.
std::optional<QString> refuseStatus(QNetworkReply *reply, const std::function<QString(int)> &statusMessage)
{
    if (const auto status = httpStatus(reply); status && !isSuccess(*status))
        return statusMessage(*status);
    return std::nullopt;
}

// Takes its arguments by value: the coroutine goes on after the caller's references may have
// ended. The same holds for the other coroutines here.
QCoro::Task<QString> readTextWith(UpdateSettings settings, QUrl url)
{
    TransferHandle transfer(new TimedTransfer({settings.manifestConnectTimeout, settings.manifestResponseTimeout,
                                               settings.manifestBodyTimeout, false, updatemessages::checkTimedOut()}));
    transfer->onHeaders = [](QNetworkReply *reply) { return refuseStatus(reply, updatemessages::checkFailed); };
    QNetworkReply *reply = transfer->start(QNetworkRequest(url));
    co_await reply;
    transfer->close();
    throwIfFailed(*transfer, updatemessages::checkFailed);

    // The whole body is still in the reply, since this transfer sets no onData.
    const QByteArray body = reply->readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString does the decoding, so the error state can only be asked for after
    // it.
    QString text = decoder.decode(body);
    if (decoder.hasError())
        throw UpdateException(updatemessages::manifestUnreadable());
    co_return text;
}

QCoro::Task<UpdateInfo> loadManifestWith(UpdateSettings settings)
{
    // Tasks are named before they are awaited: GCC 12 may destroy temporaries of a co_await
    // expression twice.
    if (!isAllowedManifestAddress(settings.manifestUrl))
        throw UpdateException(updatemessages::insecureInstallerUrl());
    auto reading = readTextWith(settings, settings.manifestUrl);
    const QString text = co_await reading;
    co_return UpdateInfo::fromManifestText(text, settings.defaultDownloadPageUrl);
}

// Runs the manifest's version numbers against the running one. With 1.2 running, 1.4 as the latest
// and 1.3 as the minimum, the update is available and required; with a minimum of 1.1 it is only
// available.
QCoro::Task<UpdateCheckResult> checkForUpdatesWith(UpdateSettings settings)
{
    const QString current = settings.currentVersion;
    auto loading = loadManifestWith(settings);
    UpdateInfo info = co_await loading;
    const AppVersion running = AppVersion::parse(current);
    UpdateCheckResult result;
    result.currentVersion = current;
    result.updateAvailable = running < AppVersion::parse(info.latestVersion);
    result.updateRequired = info.forceUpdate || running < AppVersion::parse(info.minimumVersion);
    // Moved last, because the comparisons above still read from it.
    result.info = std::move(info);
    co_return result;
}

// A missing file is fine; one that cannot be deleted throws, so the caller does not go on with a
// stale file in its way.
void removeIfExists(const QString &path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        throw AppError(u"Dosya silinemedi: "_s + QDir::toNativeSeparators(path));
}

// Checks the address and the digest before it touches the disk or the network, streams the body
// into the partial file, verifies it and renames it. Errors thrown here reach the caller when it
// awaits the task.
QCoro::Task<QString> downloadInstallerWith(UpdateSettings settings, UpdateInfo info,
                                           UpdateService::ProgressCallback onProgress)
{
    const QUrl url(info.installerUrl);
    if (!isSecureAddress(url))
        throw UpdateException(updatemessages::insecureInstallerUrl());
    if (!info.isVerifiable())
        throw UpdateException(updatemessages::notVerifiable());

    if (!QDir().mkpath(settings.downloadFolder))
        throw AppError(u"İndirme klasörü oluşturulamadı: "_s + QDir::toNativeSeparators(settings.downloadFolder));
    const QString target = QDir(settings.downloadFolder).filePath(info.safeInstallerFileName());
    const QString partial = target + u".download"_s;
    // A transfer that failed earlier may have left its partial file here; downloads start from
    // zero and do not resume.
    removeIfExists(partial);

    auto file = std::make_unique<QFile>(partial);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(u"Kurulum dosyası yazılamadı: "_s + file->errorString());

    TransferHandle transfer(new TimedTransfer({settings.installerConnectTimeout, settings.installerResponseTimeout,
                                               settings.installerStallTimeout, true,
                                               updatemessages::downloadTimedOut()}));
    std::optional<std::int64_t> total;
    std::int64_t received = 0;
    const std::int64_t limit = settings.maxInstallerBytes;
    transfer->onHeaders = [&total, limit](QNetworkReply *reply) -> std::optional<QString> {
        if (auto refused = refuseStatus(reply, updatemessages::downloadFailed))
            return refused;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A missing length or one below 1 leaves total empty. Progress is then reported without a
        // total, and the completeness check is skipped.
        if (length.isValid() && length.toLongLong() >= 1)
            total = length.toLongLong();
        if (total && *total > limit)
            return updatemessages::installerTooLarge();
        return std::nullopt;
    };
    QFile *sink = file.get();
    transfer->onData = [&, sink](const QByteArray &piece) -> std::optional<QString> {
        received += piece.size();
        // Counts what really arrives, since the announced length may be absent or wrong. With a
        // limit of 100, two pieces of 60 stop at 120, before the second is written.
        if (received > limit)
            return updatemessages::installerTooLarge();
        // Writing fewer bytes than asked, as on a full disk, ends the transfer at once.
        if (sink->write(piece) != piece.size())
            return u"Kurulum dosyası yazılamadı: "_s + sink->errorString();
        if (onProgress)
            onProgress(received, total);
        return std::nullopt;
    };

    QNetworkRequest request(url);
    // The announced length must be the length of what is written, so no transfer compression.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = transfer->start(request);
    co_await reply;
    transfer->close();
    // The callbacks above refer to this frame; nothing may call them once it goes on.
    transfer->onData = {};
    transfer->onHeaders = {};

    const bool flushed = file->flush();
    // Closed before the check and the rename, since Windows does not rename a file that is held
    // open this way. The flush result is kept for later, so that a failed transfer is reported
    // first.
    file->close();
    if (transfer->failure())
        throw UpdateException(*transfer->failure());
    // Stands before throwIfFailed so that a connection lost after 80 of 100 bytes is reported as
    // an incomplete download to try again and not as a general network error.
    if (total && received < *total)
        throw UpdateException(updatemessages::downloadIncomplete());
    throwIfFailed(*transfer, updatemessages::downloadFailed);
    if (!flushed)
        throw AppError(u"Kurulum dosyası yazılamadı: "_s + file->errorString());

    // Throws and deletes the partial file on a mismatch, so the lines below see only a file with
    // the announced digest.
    UpdateService::validateHash(partial, info.sha256);
    // QFile::rename does not overwrite, so an installer left by an earlier download has to go
    // first.
    removeIfExists(target);
    if (!QFile::rename(partial, target))
        throw AppError(u"Kurulum dosyası taşınamadı: "_s + QDir::toNativeSeparators(target));
    co_return target;
}

} // namespace

// ---- UpdateService -----------------------------------------------------------------------------

UpdateService::UpdateService(UpdateSettings settings) : m_settings(std::move(settings)) {}

// The settings are copied into the coroutine, so the running task does not refer to this service.
QCoro::Task<UpdateCheckResult> UpdateService::checkForUpdates() const { return checkForUpdatesWith(m_settings); }

QCoro::Task<UpdateInfo> UpdateService::loadManifest() const { return loadManifestWith(m_settings); }

QCoro::Task<QString> UpdateService::readText(const QUrl &url) const { return readTextWith(m_settings, url); }

QCoro::Task<QString> UpdateService::downloadInstaller(const UpdateInfo &info, ProgressCallback onProgress) const
{
    return downloadInstallerWith(m_settings, info, std::move(onProgress));
}

// Returns quietly on a match; in every other case it deletes the file and throws, so a path that
// survives the call has been verified.
void UpdateService::validateHash(const QString &filePath, const QString &expectedSha256)
{
    QFile file(filePath);
    QByteArray actual;
    if (file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Reads the file through to its end. A failed open or read leaves the digest empty, which
        // counts as a mismatch below.
        if (hash.addData(&file))
            actual = hash.result().toHex();
        file.close();
    }
    // toHex writes lower case, so the expected text is brought to the same form.
    const QString expected = expectedSha256.trimmed().toLower();
    if (expected.isEmpty() || actual.isEmpty() || QString::fromLatin1(actual) != expected) {
        QFile::remove(filePath);
        throw UpdateException(expected.isEmpty() ? updatemessages::notVerifiable() : updatemessages::verificationFailed());
    }
}

void UpdateService::launchInstaller(const QString &filePath) const { platform::startInstaller(filePath); }

// Uses the installer address when no page is given. Whatever is not https with a host gives way to
// the page from the settings.
QUrl UpdateService::downloadPageFor(const UpdateInfo &info) const
{
    const QUrl page(info.downloadPageUrl.isEmpty() ? info.installerUrl : info.downloadPageUrl);
    if (isSecureAddress(page))
        return page;
    return QUrl(m_settings.defaultDownloadPageUrl);
}

void UpdateService::openDownloadPage(const UpdateInfo &info) const { platform::openWebPage(downloadPageFor(info)); }
