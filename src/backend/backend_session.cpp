#include "backend/backend_session.h"

#include <QByteArray>
#include <QStringList>

namespace {

std::int64_t wholeNumber(const Json &object, const char *key, std::int64_t fallback)
{
    const Json *value = jsonio::find(object, key);
    if (!value)
        return fallback;
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    if (value->is_number_float())
        return static_cast<std::int64_t>(value->get<double>());
    return fallback;
}

QString textOf(const Json &object, const char *key)
{
    const Json *value = jsonio::find(object, key);
    return value && value->is_string() ? toQString(value->get<std::string>()) : QString();
}

} // namespace

QString BackendSession::userId() const { return user.is_object() ? textOf(user, "id") : QString(); }
QString BackendSession::email() const { return user.is_object() ? textOf(user, "email") : QString(); }

std::optional<BackendSession> BackendSession::fromJson(const Json &value, std::int64_t nowSecs)
{
    if (!value.is_object())
        return std::nullopt;
    BackendSession session;
    session.accessToken = textOf(value, "access_token");
    session.refreshToken = textOf(value, "refresh_token");
    const QString tokenType = textOf(value, "token_type");
    if (!tokenType.isEmpty())
        session.tokenType = tokenType;
    if (const Json *user = jsonio::find(value, "user"); user && user->is_object())
        session.user = *user;
    if (session.accessToken.isEmpty() || session.userId().isEmpty())
        return std::nullopt;
    session.expiresIn = wholeNumber(value, "expires_in", 0);
    // The token's own "exp" is what the servers check, so it wins over the answer's figure.
    std::int64_t expiresAt = 0;
    if (const auto payload = decodeJwtPayload(session.accessToken))
        expiresAt = wholeNumber(*payload, "exp", 0);
    if (expiresAt == 0)
        expiresAt = wholeNumber(value, "expires_at", 0);
    if (expiresAt == 0 && session.expiresIn > 0)
        expiresAt = nowSecs + session.expiresIn;
    session.expiresAt = expiresAt;
    return session;
}

Json BackendSession::toJson() const
{
    Json out = Json::object();
    out["access_token"] = toStd(accessToken);
    out["token_type"] = toStd(tokenType);
    out["expires_in"] = expiresIn;
    out["expires_at"] = expiresAt;
    out["refresh_token"] = toStd(refreshToken);
    out["user"] = user;
    return out;
}

Json BackendSession::toStoredJson() const
{
    Json out = toJson();
    Json compact = Json::object();
    if (user.is_object()) {
        for (const char *key : {"id", "email", "aud", "role"})
            if (const Json *value = jsonio::find(user, key))
                compact[key] = *value;
    }
    out["user"] = compact;
    return out;
}

std::optional<Json> decodeJwtPayload(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        parts.at(1).toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    try {
        Json payload = Json::parse(decoded.decoded.toStdString());
        if (!payload.is_object())
            return std::nullopt;
        return payload;
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}
