#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <optional>

// HS256 tokens, as the hosted auth service signs them with its project secret.
namespace jwt {

QByteArray sign(const nlohmann::ordered_json &claims, const QByteArray &secret);

enum class Failure { none, malformed, badSignature, expired };

struct Verified {
    Failure failure = Failure::none;
    nlohmann::ordered_json claims;
};

// Checks form, signature and "exp" (with `leewaySecs` of clock skew) against `nowSecs`. Never
// throws: any token that is not well formed is `malformed`. On success the claims "sub", "role"
// and "session_id" are texts where present.
Verified verify(const QByteArray &token, const QByteArray &secret, qint64 nowSecs, qint64 leewaySecs);

// Compares two secrets in time that does not depend on where they differ.
bool sameSecret(const QByteArray &a, const QByteArray &b);

} // namespace jwt
