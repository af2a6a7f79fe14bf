#pragma once

#include "http_types.h"
#include "pg_connection.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct AuthSettings {
    std::string conninfo;   // as supabase_auth_admin, the owner of the auth schema
    QByteArray jwtSecret;
    QString issuer;         // <base>/auth/v1
    qint64 tokenLifetimeSecs = 3600;
    qint64 refreshReuseSecs = 10;
};

// The password and refresh-token grants, logout and the user endpoint of the hosted auth service,
// over the auth schema of the local database. Passwords are bcrypt hashes made by pgcrypto.
class AuthService {
public:
    explicit AuthService(AuthSettings settings);

    HttpAnswer token(const HttpCall &call);
    HttpAnswer logout(const HttpCall &call);
    HttpAnswer user(const HttpCall &call);

    // Creates a confirmed e-mail account, or gives an existing one the new password; returns its id.
    std::string createUser(const std::string &email, const std::string &password);

    // Who a request belongs to, for the test hooks; none when unknown.
    std::optional<std::string> userIdForEmail(const std::string &email);
    std::optional<std::string> userIdForRefreshToken(const std::string &token);

    void setIssuer(QString issuer) { m_settings.issuer = std::move(issuer); }

    // An error in the shape of the API version the request asks for.
    HttpAnswer authError(const HttpCall &call, int status, const std::string &code, const std::string &message) const;

    // A shorter access-token lifetime for one user, so tests can see tokens expire.
    void setTokenLifetime(const std::string &userId, qint64 secs) { m_lifetimes[QString::fromStdString(userId)] = secs; }

private:
    HttpAnswer passwordGrant(const HttpCall &call, const Json &body);
    HttpAnswer refreshGrant(const HttpCall &call, const Json &body);
    HttpAnswer sessionAnswer(const std::string &userId, const std::string &sessionId, const std::string &refreshToken);
    Json userJson(const std::string &userId);
    // Checks the bearer token of a user endpoint and that its session still exists.
    std::optional<HttpAnswer> authenticate(const HttpCall &call, Json &claims);
    PgConnection &db();

    AuthSettings m_settings;
    std::unique_ptr<PgConnection> m_db;
    QHash<QString, qint64> m_lifetimes;
};

// A random text of `length` characters from [a-z0-9], from the system's secure source.
std::string randomToken(int length);
