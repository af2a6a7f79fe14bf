/*
 * Signs claims into three-part HS256 tokens and checks such tokens again. Both directions share
 * one signature helper, which works on the encoded text, so they must use the same base64 form.
 * Checking goes from form to header, signature, claim types and expiry, and the first step that
 * fails decides the result.
 */
#include "jwt.h"

#include <QList>
#include <QMessageAuthenticationCode>

namespace jwt {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray signature(const QByteArray &signingInput, const QByteArray &secret)
{
    return QMessageAuthenticationCode::hash(signingInput, secret, QCryptographicHash::Sha256).toBase64(kBase64Url);
}

} // namespace

QByteArray sign(const nlohmann::ordered_json &claims, const QByteArray &secret)
{
    const QByteArray header = QByteArray(R"({"alg":"HS256","typ":"JWT"})").toBase64(kBase64Url);
    const QByteArray payload = QByteArray::fromStdString(claims.dump()).toBase64(kBase64Url);
    const QByteArray input = header + '.' + payload;
    return input + '.' + signature(input, secret);
}

bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences gather in one byte and the loop has no early exit; only unequal lengths return
    // sooner.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

Verified verify(const QByteArray &token, const QByteArray &secret, qint64 nowSecs, qint64 leewaySecs)
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return {Failure::malformed, {}};
    // Without the abort flag Qt skips invalid characters, so a damaged part could still decode.
    const auto header = QByteArray::fromBase64Encoding(parts.at(0), kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    const auto payload = QByteArray::fromBase64Encoding(parts.at(1), kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!header || !payload)
        return {Failure::malformed, {}};
    nlohmann::ordered_json headerJson;
    nlohmann::ordered_json claims;
    try {
        headerJson = nlohmann::ordered_json::parse(header.decoded.toStdString());
        claims = nlohmann::ordered_json::parse(payload.decoded.toStdString());
    } catch (const nlohmann::ordered_json::exception &) {
        return {Failure::malformed, {}};
    }
    // Types are checked before any value is taken: the header comes from whoever sent the request.
    if (!headerJson.is_object() || !claims.is_object())
        return {Failure::malformed, {}};
    const auto alg = headerJson.find("alg");
    if (alg == headerJson.end() || !alg->is_string() || alg->get_ref<const std::string &>() != "HS256")
        return {Failure::malformed, {}};
    // The signature covers the parts as received; JSON written out again could differ in spacing
    // and would not match.
    if (!sameSecret(signature(parts.at(0) + '.' + parts.at(1), secret), parts.at(2)))
        return {Failure::badSignature, {}};
    // The claims the servers read as texts are texts, or the token is no token of ours.
    for (const char *key : {"sub", "role", "session_id"}) {
        const auto claim = claims.find(key);
        if (claim != claims.end() && !claim->is_string())
            return {Failure::malformed, {}};
    }
    const auto exp = claims.find("exp");
    // With exp 1000 and a leeway of 30, the token passes at 1029 and is expired at 1030. A missing
    // or non-numeric exp also counts as expired.
    if (exp == claims.end() || !exp->is_number() || exp->get<double>() + static_cast<double>(leewaySecs) <= static_cast<double>(nowSecs))
        return {Failure::expired, claims};
    return {Failure::none, claims};
}

} // namespace jwt
