#pragma once

#include "backend/backend_settings.h"
#include "base/json_support.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// Access to the local backend that the "local_backend" fixture starts for the live tests: its
// address and key, fresh coach accounts, and the test hooks (injected faults, counters, token
// lifetime). Every live test works with coaches of its own, so tests can run in parallel.
namespace testing_support {

struct LocalBackendFacts {
    QUrl baseUrl;
    QString apiKey;
    QByteArray controlToken;
};

// Read once from the file named by VESTREL_LOCAL_BACKEND_FACTS; fails the test run without it.
const LocalBackendFacts &localBackend();
BackendSettings localBackendSettings();

struct TestCoach {
    QString email;
    QString password;
    QString userId;
};

// A new account with a unique e-mail address and a random password.
TestCoach createCoach();

// Makes the next `count` requests of the user fail with `status` (after `delayMs`), stall for
// `delayMs` and then be carried out and answered, or get no answer: with `drop` the server holds
// the request for `delayMs` and closes the connection without carrying it out (give a delay past
// the client's time-out; a connection closed at once makes the network layer resend the request).
// `scope` is "rest", "auth" or "all"; the fault starts after `after` requests of that scope passed.
enum class FaultMode { fail, stall, drop };
void injectFault(const QString &userId, FaultMode mode, int count, QString scope = QStringLiteral("rest"),
                 int status = 503, int delayMs = 0, int after = 0);
void clearFaults(const QString &userId);
// Access tokens issued to the user from now on live this long.
void setTokenLifetime(const QString &userId, int seconds);
// Counters of the user's requests: "password_grants", "refresh_grants", "logouts", "rest_requests";
// "pending_faults" is 1 while an injected fault of the user is still to come.
Json userStats(const QString &userId);

} // namespace testing_support
