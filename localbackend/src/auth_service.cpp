/*
 * Serves sign-in, token refresh, logout and the user record from tables in the auth schema, and
 * signs the access tokens itself. token() sends a request to a password or refresh grant; both end
 * in sessionAnswer, which reads the stored user and session, so the rows must be written before it
 * runs. logout() and user() go through authenticate first, which accepts a signed token only while
 * its session row exists. That row ties the parts together: deleting it ends access tokens and
 * refresh tokens alike. Queries go through db(), which opens the connection on first use.
 */
#include "auth_service.h"

#include "jwt.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <utility>

namespace {

const std::string kInvalidLogin = "Invalid login credentials";

qint64 nowSecs() { return QDateTime::currentSecsSinceEpoch(); }

// Sets ok only for a JSON object, because the callers look up fields by name. An array or a bare
// number parses without an exception but still leaves ok false, so check ok before using the
// value.
Json parseBody(const QByteArray &body, bool &ok)
{
    try {
        Json value = Json::parse(body.toStdString());
        ok = value.is_object();
        return value;
    } catch (const Json::exception &) {
        ok = false;
        return Json();
    }
}

// A missing field and one of another type both come back as empty text, so callers need just one
// empty check. For example {"email": 5} is answered like a request without an e-mail. The body
// must already be an object.
std::string textField(const Json &body, const char *key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::string> bearerToken(const HttpCall &call)
{
    const QByteArray value = call.header("authorization");
    // The scheme is compared in lower case, but the token is cut from the original value because
    // its letters are case-sensitive. "bearer " is 7 characters long, so a value of 7 or fewer
    // holds no token, and "Bearer abc" gives "abc".
    if (!value.toLower().startsWith("bearer ") || value.size() <= 7)
        return std::nullopt;
    return value.mid(7).trimmed().toStdString();
}

} // namespace

std::string randomToken(int length)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    // The bound 36 is the number of letters and digits in the alphabet, without the array's
    // closing zero byte; change both together. A length of zero or less gives empty text.
    for (int i = 0; i < length; ++i)
        out += alphabet[QRandomGenerator::system()->bounded(36)];
    return out;
}

AuthService::AuthService(AuthSettings settings) : m_settings(std::move(settings)) {}

// Connects on first use and again once the held connection reports itself unhealthy. A replacement
// destroys the old object, so call db() anew for each statement rather than keeping the reference.
PgConnection &AuthService::db()
{
    if (!m_db || !m_db->healthy())
        m_db = std::make_unique<PgConnection>(m_settings.conninfo);
    return *m_db;
}

HttpAnswer AuthService::authError(const HttpCall &call, int status, const std::string &code,
                                  const std::string &message) const
{
    // The error shape follows the API version the client asks for, as the hosted service does.
    const QByteArray version = call.header("x-supabase-api-version");
    Json body = Json::object();
    HttpAnswer answer;
    // Dates written year first sort as text in the order of time, so a plain comparison is enough:
    // "2024-01-01" and later get the newer shape, "2023-06-01" or no header the older one.
    if (!version.isEmpty() && version >= "2024-01-01") {
        body["code"] = code;
        body["message"] = message;
        answer = HttpAnswer::json(status, body);
        answer.headers.emplace_back("X-Supabase-Api-Version", "2024-01-01");
    } else {
        // In the older shape "code" is the numeric HTTP status and the textual code moves to
        // "error_code"; in the newer shape "code" is the text. Both shapes repeat the textual code
        // in the x-sb-error-code header.
        body["code"] = status;
        body["error_code"] = code;
        body["msg"] = message;
        answer = HttpAnswer::json(status, body);
    }
    answer.headers.emplace_back("x-sb-error-code", QByteArray::fromStdString(code));
    return answer;
}

// The body is checked before the grant type, so broken JSON is answered with bad_json even when
// the grant is unknown. The grant itself comes from the query string, not from the body.
HttpAnswer AuthService::token(const HttpCall &call)
{
    bool ok = false;
    const Json body = parseBody(call.body, ok);
    if (!ok)
        return authError(call, 400, "bad_json", "Could not parse request body as JSON");
    const QString grant = call.queryValue(QStringLiteral("grant_type")).value_or(QString());
    if (grant == QStringLiteral("password"))
        return passwordGrant(call, body);
    if (grant == QStringLiteral("refresh_token"))
        return refreshGrant(call, body);
    return authError(call, 400, "invalid_credentials", "unsupported_grant_type");
}

// The database does the password check: crypt() takes the salt and cost out of the stored hash and
// gives the same hash again only for the right password. Accounts without a password are left out
// by the query and so get the same answer as a wrong one.
HttpAnswer AuthService::passwordGrant(const HttpCall &call, const Json &body)
{
    const std::string email = textField(body, "email");
    const std::string password = textField(body, "password");
    if (email.empty())
        return authError(call, 400, "validation_failed", "missing email or phone");
    // One answer for an unknown e-mail and a wrong password, so accounts cannot be probed.
    const auto rows = db().exec(
        "select id::text from auth.users where lower(email) = lower($1) and encrypted_password is not null "
        "and encrypted_password = extensions.crypt($2, encrypted_password)",
        {email, password});
    if (rows.empty())
        return authError(call, 400, "invalid_credentials", kInvalidLogin);
    const std::string userId = *rows.front().at(0);
    // The session id is made before the inserts because the session row, the refresh token row and
    // the signed claims must all carry the same one.
    const std::string sessionId = *db().scalar("select gen_random_uuid()::text");
    const std::string refresh = randomToken(12);
    // The session, its first refresh token and the sign-in time are written together, so a failure
    // cannot leave a session without a token. The answer is built afterwards because it reads the
    // session's created_at and the user's last_sign_in_at back from the tables.
    db().transaction([&] {
        db().exec("insert into auth.sessions (id, user_id) values ($1::uuid, $2::uuid)", {sessionId, userId});
        db().exec("insert into auth.refresh_tokens (token, user_id, session_id) values ($1, $2, $3::uuid)",
                  {refresh, userId, sessionId});
        db().exec("update auth.users set last_sign_in_at = now() where id = $1::uuid", {userId});
    });
    return sessionAnswer(userId, sessionId, refresh);
}

// Exchanges a refresh token for a new session answer. An unspent token is rotated; a spent one
// either gets the active token again or causes the session's tokens to be revoked.
HttpAnswer AuthService::refreshGrant(const HttpCall &call, const Json &body)
{
    const std::string token = textField(body, "refresh_token");
    if (token.empty())
        return authError(call, 400, "validation_failed", "Refresh token is not valid");
    // The join drops tokens whose session row is gone, so a token from a logged-out session is
    // answered as not found. The last column tells whether the row changed within
    // refreshReuseSecs; rotation sets updated_at, so for a spent token this is the time since it
    // was spent. Booleans are cast to text and compared with "true" and "false" below.
    const auto rows = db().exec(
        "select r.id::text, r.user_id, r.revoked::text, r.session_id::text, "
        "(r.updated_at > now() - make_interval(secs => $2::int))::text "
        "from auth.refresh_tokens r join auth.sessions s on s.id = r.session_id where r.token = $1",
        {token, std::to_string(m_settings.refreshReuseSecs)});
    if (rows.empty())
        return authError(call, 400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
    const PgRow &row = rows.front();
    const std::string userId = *row.at(1);
    const std::string sessionId = *row.at(3);
    if (*row.at(2) == "false") {
        // Rotation: the presented token is spent and its child becomes the session's token.
        const std::string next = randomToken(12);
        // Spending the old token and storing its child must succeed together: with only the first
        // step the session would have no usable token. The child records the presented token as
        // its parent, which the reuse check below depends on.
        db().transaction([&] {
            db().exec("update auth.refresh_tokens set revoked = true, updated_at = now() where id = $1::bigint",
                      {*row.at(0)});
            db().exec("insert into auth.refresh_tokens (token, user_id, session_id, parent) values ($1, $2, $3::uuid, $4)",
                      {next, userId, sessionId, token});
            db().exec("update auth.sessions set updated_at = now() where id = $1::uuid", {sessionId});
        });
        return sessionAnswer(userId, sessionId, next);
    }
    // A spent token: a client that lost the answer (recent reuse, or the parent of the active
    // token) gets the active token again. Any other reuse looks like theft: every refresh token of
    // the session is revoked, so no one can refresh it any more, while the session itself stays
    // until its access tokens expire, as on the hosted service.
    const auto active = db().exec(
        "select token from auth.refresh_tokens where session_id = $1::uuid and revoked = false order by id desc limit 1",
        {sessionId});
    const bool recent = *row.at(4) == "true";
    // With A rotated to B and B to C, C is active. Presenting B gives C however late it comes,
    // because B is C's parent. Presenting A gives C only within the reuse window, 10 seconds by
    // default; after that the session's tokens are revoked. The empty check must come first, as
    // front() needs a row.
    const bool parentOfActive = !active.empty()
        && db().scalar("select parent from auth.refresh_tokens where token = $1", {*active.front().at(0)}) == token;
    if (!active.empty() && (recent || parentOfActive))
        return sessionAnswer(userId, sessionId, *active.front().at(0));
    // After this the session has no active token, so a later reuse finds active empty and is
    // refused even inside the window.
    db().exec("update auth.refresh_tokens set revoked = true where session_id = $1::uuid and not revoked", {sessionId});
    return authError(call, 400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
}

// Lets the database build the user object, so times and metadata arrive as JSON already. An
// unknown id gives an empty object, which user() turns into an error. The coalesce calls matter to
// sessionAnswer: reading a null e-mail as a string would throw.
Json AuthService::userJson(const std::string &userId)
{
    const auto rows = db().exec(
        "select json_build_object("
        "'id', u.id, 'aud', coalesce(u.aud, ''), 'role', coalesce(u.role, ''), 'email', coalesce(u.email, ''), "
        "'email_confirmed_at', u.email_confirmed_at, 'phone', '', 'confirmed_at', u.email_confirmed_at, "
        "'last_sign_in_at', u.last_sign_in_at, 'app_metadata', u.raw_app_meta_data, "
        "'user_metadata', u.raw_user_meta_data, 'identities', '[]'::json, 'created_at', u.created_at, "
        "'updated_at', u.updated_at, 'is_anonymous', u.is_anonymous)::text from auth.users u where u.id = $1::uuid",
        {userId});
    if (rows.empty())
        return Json::object();
    Json user = Json::parse(*rows.front().at(0));
    // Times that are not set are left out of the answer instead of being sent as null.
    for (const char *key : {"email_confirmed_at", "confirmed_at", "last_sign_in_at"})
        if (user.contains(key) && user[key].is_null())
            user.erase(key);
    return user;
}

// Builds the answer shared by both grants: a signed access token, the refresh token passed in and
// the user. It writes nothing to the database, so the session and the refresh token must be stored
// beforehand.
HttpAnswer AuthService::sessionAnswer(const std::string &userId, const std::string &sessionId,
                                      const std::string &refreshToken)
{
    const Json user = userJson(userId);
    // The clock is read once so that exp, iat, expires_in and expires_at agree: with a lifetime of
    // 3600, exp is exactly iat plus 3600.
    const qint64 now = nowSecs();
    // A lifetime set for this user wins over the general setting. It takes effect with the next
    // token issued; tokens already signed keep their exp.
    const qint64 lifetime = m_lifetimes.value(QString::fromStdString(userId), m_settings.tokenLifetimeSecs);
    // The sign-in time comes from the session row, not from the clock, so a refreshed token still
    // tells when the password was given while iat moves on. The current time stands in only when
    // no value is found.
    const auto signedInAt = db().scalar("select floor(extract(epoch from created_at))::bigint::text from auth.sessions where id = $1::uuid",
                                        {sessionId});
    Json claims = Json::object();
    claims["iss"] = m_settings.issuer.toStdString();
    claims["sub"] = userId;
    claims["aud"] = "authenticated";
    claims["exp"] = now + lifetime;
    claims["iat"] = now;
    claims["email"] = user.value("email", std::string());
    claims["phone"] = "";
    claims["app_metadata"] = user.value("app_metadata", Json::object());
    claims["user_metadata"] = user.value("user_metadata", Json::object());
    claims["role"] = "authenticated";
    claims["aal"] = "aal1";
    claims["amr"] = Json::array({Json{{"method", "password"}, {"timestamp", signedInAt ? std::stoll(*signedInAt) : now}}});
    claims["session_id"] = sessionId;
    claims["is_anonymous"] = false;

    Json body = Json::object();
    body["access_token"] = jwt::sign(claims, m_settings.jwtSecret).toStdString();
    body["token_type"] = "bearer";
    body["expires_in"] = lifetime;
    body["expires_at"] = now + lifetime;
    body["refresh_token"] = refreshToken;
    body["user"] = user;
    return HttpAnswer::json(200, body);
}

// Returns the refusal to send, or none on success. The claims are filled in only on success, so
// callers must test the result before reading them. A missing token is answered with 401, a token
// that fails a check with 403.
std::optional<HttpAnswer> AuthService::authenticate(const HttpCall &call, Json &claims)
{
    const auto token = bearerToken(call);
    if (!token)
        return authError(call, 401, "no_authorization", "This endpoint requires a valid Bearer token");
    // No leeway here, unlike the table interface.
    const auto verified = jwt::verify(QByteArray::fromStdString(*token), m_settings.jwtSecret, nowSecs(), 0);
    if (verified.failure != jwt::Failure::none)
        return authError(call, 403, "bad_jwt", "invalid JWT: unable to parse or verify signature");
    if (verified.claims.value("sub", std::string()).empty())
        return authError(call, 403, "bad_jwt", "invalid claim: missing sub claim");
    const std::string sessionId = verified.claims.value("session_id", std::string());
    // A valid signature is not enough: logout deletes the session row, and this lookup then
    // refuses access tokens that have not expired yet. A token without a session_id claim skips
    // the lookup.
    if (!sessionId.empty() && !db().scalar("select 1 from auth.sessions where id = $1::uuid", {sessionId}))
        return authError(call, 403, "session_not_found", "Session from session_id claim in JWT does not exist");
    claims = verified.claims;
    return std::nullopt;
}

HttpAnswer AuthService::logout(const HttpCall &call)
{
    Json claims;
    if (auto refused = authenticate(call, claims))
        return *refused;
    const std::string userId = claims.value("sub", std::string());
    const std::string sessionId = claims.value("session_id", std::string());
    QString scope = call.queryValue(QStringLiteral("scope")).value_or(QStringLiteral("global"));
    // Without a session id in the token, "local" and "others" have no session to keep or remove,
    // so whatever scope was asked for becomes global.
    if (sessionId.empty())
        scope = QStringLiteral("global");
    // Only session rows are deleted here. That is enough to end refreshing too, since refreshGrant
    // joins each token to its session. "others" spares the caller's own session, and an empty
    // scope counts as global.
    if (scope == QStringLiteral("local"))
        db().exec("delete from auth.sessions where id = $1::uuid", {sessionId});
    else if (scope == QStringLiteral("others"))
        db().exec("delete from auth.sessions where user_id = $1::uuid and id <> $2::uuid", {userId, sessionId});
    else if (scope == QStringLiteral("global") || scope.isEmpty())
        db().exec("delete from auth.sessions where user_id = $1::uuid", {userId});
    else
        return authError(call, 400, "validation_failed", "Unsupported logout scope");
    return HttpAnswer::empty(204);
}

HttpAnswer AuthService::user(const HttpCall &call)
{
    Json claims;
    if (auto refused = authenticate(call, claims))
        return *refused;
    const Json user = userJson(claims.value("sub", std::string()));
    if (user.empty())
        return authError(call, 403, "user_not_found", "User from sub claim in JWT does not exist");
    return HttpAnswer::json(200, user);
}

std::string AuthService::createUser(const std::string &email, const std::string &password)
{
    // The conflict branch keeps the existing id and replaces the hash, and "returning" gives a row
    // in both cases, so the result can be read directly. The address is stored in lower case, and
    // the lookups lower their input as well, so "A@x" and "a@x" are one account.
    const auto id = db().scalar(
        "insert into auth.users (id, email, encrypted_password, email_confirmed_at) "
        "values (gen_random_uuid(), lower($1), extensions.crypt($2, extensions.gen_salt('bf')), now()) "
        "on conflict (email) do update set encrypted_password = excluded.encrypted_password, updated_at = now() "
        "returning id::text",
        {email, password});
    return *id;
}

std::optional<std::string> AuthService::userIdForEmail(const std::string &email)
{
    return db().scalar("select id::text from auth.users where lower(email) = lower($1)", {email});
}

std::optional<std::string> AuthService::userIdForRefreshToken(const std::string &token)
{
    // Revoked tokens are found as well, because the query does not look at their state.
    return db().scalar("select user_id from auth.refresh_tokens where token = $1", {token});
}
