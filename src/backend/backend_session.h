#pragma once

#include "base/json_support.h"

#include <QString>

#include <cstdint>
#include <optional>

// A signed-in session as the authentication service hands it out. Its JSON form is the service's
// own token response ("access_token", "token_type", "expires_in", "expires_at", "refresh_token",
// "user"), which is also the form kept between runs.
struct BackendSession {
    QString accessToken;
    QString tokenType = QStringLiteral("bearer");
    std::int64_t expiresIn = 0;
    // Unix seconds; taken from the access token's "exp" claim when the answer lacks it.
    std::int64_t expiresAt = 0;
    QString refreshToken;
    Json user = Json::object();

    // The user's id ("user"."id"), which is the coach id of the store.
    QString userId() const;
    QString email() const;

    // Expired counts from `marginSecs` before the expiry time (the client uses 30 s).
    bool isExpired(std::int64_t nowSecs, std::int64_t marginSecs = 30) const { return nowSecs + marginSecs >= expiresAt; }

    // Reads a token response or a stored session. None when the access token or the user id is
    // missing (a session without refresh token is read, and the client then ends it); `nowSecs` fills "expires_at" from "expires_in" when neither the answer
    // nor the token carries it.
    static std::optional<BackendSession> fromJson(const Json &value, std::int64_t nowSecs);
    Json toJson() const;
    // The form kept between runs: the same keys, with the user cut down to what the app reads
    // ("id", "email", "aud", "role"), since some credential stores take only a few kilobytes.
    Json toStoredJson() const;

    bool operator==(const BackendSession &) const = default;
};

// The payload of a JWT, decoded without checking its signature (only the server can check it;
// the client reads "exp" and "sub"). None when the token is not a well-formed JWT.
std::optional<Json> decodeJwtPayload(const QString &token);
