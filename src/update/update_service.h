#pragma once

// src/update: the update check, the installer download and its verification.

#include "base/app_error.h"
#include "base/json_support.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

// A failure of the update check or the installer download; its message is what the update
// dialog shows.
class UpdateException : public AppError {
public:
    using AppError::AppError;
};

// The messages of UpdateException, shared with the tests and the dialog.
namespace updatemessages {
QString manifestUnreadable();             // the manifest is not a JSON object (or not UTF-8)
QString manifestIncomplete();             // no latest version or no installer address
QString checkFailed(int httpStatus);      // the manifest request answered outside 2xx
QString checkTimedOut();                  // a time-out of the manifest request
QString insecureInstallerUrl();           // the installer or the manifest address is not https
QString downloadFailed(int httpStatus);   // the installer request answered outside 2xx
QString downloadTimedOut();               // a time-out of the installer request, or a stalled body
QString verificationFailed();             // the downloaded file's digest differs
QString notVerifiable();                  // the manifest gives no usable digest
QString downloadIncomplete();             // fewer bytes arrived than the server announced
QString installerTooLarge();              // the installer is larger than the size limit
} // namespace updatemessages

// A version number: whole numbers compared position by position, missing positions counting 0.
class AppVersion {
public:
    QList<std::int64_t> parts{0};

    // Never fails: build metadata ("+...") and a pre-release suffix ("-...") are dropped, every
    // non-digit is removed from each dotted piece, unreadable pieces count 0.
    static AppVersion parse(const QString &text);

    // Negative, zero or positive as this version is lower than, equal to or higher than other.
    int compareTo(const AppVersion &other) const;
    bool operator==(const AppVersion &other) const { return compareTo(other) == 0; }
    std::strong_ordering operator<=>(const AppVersion &other) const { return compareTo(other) <=> 0; }

    // The parts joined by ".".
    QString toString() const;
};
// Equal versions (1.2 and 1.2.0) hash equally.
size_t qHash(const AppVersion &version, size_t seed = 0) noexcept;

// The update manifest as the app reads it.
struct UpdateInfo {
    QString latestVersion;
    QString minimumVersion;
    bool forceUpdate = false;
    QString installerUrl;
    QString installerFileName;
    QString downloadPageUrl;
    QString sha256;
    QStringList releaseNotes;

    // Reads the manifest object with its defaults; never fails on a missing key, fails with
    // DataFormatError when "releaseNotes" is present and not a list.
    static UpdateInfo fromJson(const Json &json, const QString &defaultDownloadPageUrl);
    // The manifest as the check reads its text: a JSON object with a latest version and an
    // installer address. Fails with DataFormatError or UpdateException.
    static UpdateInfo fromManifestText(const QString &text, const QString &defaultDownloadPageUrl);

    // installerFileName made safe as a single Windows file name ending in ".exe".
    QString safeInstallerFileName() const;
    // The manifest gives a SHA-256 digest (64 hexadecimal characters) to check the installer with;
    // an installer is only ever started when this holds and the digest matched.
    bool isVerifiable() const;

    bool operator==(const UpdateInfo &) const = default;
};

struct UpdateCheckResult {
    QString currentVersion;
    UpdateInfo info;
    bool updateAvailable = false;
    bool updateRequired = false;

    bool operator==(const UpdateCheckResult &) const = default;
};

// The settings of the update service: addresses and the running version come from the build, the
// time limits are those of the product; tests shorten them.
struct UpdateSettings {
    QUrl manifestUrl;
    QString defaultDownloadPageUrl;
    // The running version, build metadata already cut off.
    QString currentVersion;
    // Where installers are downloaded to.
    QString downloadFolder;

    std::chrono::milliseconds manifestConnectTimeout{8000};
    std::chrono::milliseconds manifestResponseTimeout{12000};
    std::chrono::milliseconds manifestBodyTimeout{12000};
    std::chrono::milliseconds installerConnectTimeout{12000};
    std::chrono::milliseconds installerResponseTimeout{20000};
    // The longest wait for the next piece of the installer body.
    std::chrono::milliseconds installerStallTimeout{30000};
    std::int64_t maxInstallerBytes = std::int64_t(1) << 30;

    // The settings of this build: its manifest and download page addresses, its version, the
    // folder "vestrel-updates" in the system's temporary folder.
    static UpdateSettings fromBuild();
};

// The running version as the build reports it: the text before the first "+".
QString runningVersion();

// Reads the update manifest, downloads and verifies the installer, starts it, opens the download
// page. A value: copies are cheap, and every operation runs on its own copy of the settings, so a
// task outlives the service it came from.
class UpdateService {
public:
    using ProgressCallback = std::function<void(std::int64_t received, std::optional<std::int64_t> total)>;

    explicit UpdateService(UpdateSettings settings = UpdateSettings::fromBuild());
    const UpdateSettings &settings() const { return m_settings; }

    // Reads the manifest and compares the running version with it. Fails with UpdateException,
    // DataFormatError or a network AppError; nothing is cached.
    QCoro::Task<UpdateCheckResult> checkForUpdates() const;
    // Reads and validates the manifest; refuses a manifest address that is not https (plain http
    // only to this machine).
    QCoro::Task<UpdateInfo> loadManifest() const;
    // One GET request within the manifest time limits; the body decoded as UTF-8.
    QCoro::Task<QString> readText(const QUrl &url) const;

    // Downloads the installer over https into the download folder, checks its digest and returns
    // the final file's path. The body goes to "<name>.download" first and is renamed only after
    // the check. Refuses a manifest without a usable digest.
    QCoro::Task<QString> downloadInstaller(const UpdateInfo &info, ProgressCallback onProgress = {}) const;

    // Returns when the file's SHA-256 equals the expected digest (letter case ignored); otherwise
    // deletes the file and fails. An empty digest fails too: nothing unverified is kept.
    static void validateHash(const QString &filePath, const QString &expectedSha256);

    // Starts the installer without arguments and without a shell.
    void launchInstaller(const QString &filePath) const;

    // The page the coach is sent to: the manifest's download page when it is an absolute https
    // address, otherwise the build's default page.
    QUrl downloadPageFor(const UpdateInfo &info) const;
    // Opens downloadPageFor(info) in the browser.
    void openDownloadPage(const UpdateInfo &info) const;

private:
    UpdateSettings m_settings;
};
