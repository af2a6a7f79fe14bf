/*
 * Turns a raw query string into decoded pairs, builds JSON answers, and measures how deep a JSON
 * text nests without parsing it. The pairs keep their order and duplicates, so a lookup returns
 * the first match. Error answers are built on the plain JSON answer and so share its content type.
 */
#include "http_types.h"

#include <QUrl>

std::optional<QString> HttpCall::queryValue(const QString &key) const
{
    for (const auto &[name, value] : query)
        if (name == key)
            return value;
    return std::nullopt;
}

std::vector<std::pair<QString, QString>> HttpCall::parseQuery(const QByteArray &rawQuery)
{
    std::vector<std::pair<QString, QString>> out;
    for (QByteArray part : rawQuery.split('&')) {
        // `a=1&&b=2` or a trailing `&` leaves empty pieces, which make no pair.
        if (part.isEmpty())
            continue;
        // This must come before percent-decoding, or a `%2B` would also end up as a space.
        part.replace('+', ' ');
        const qsizetype eq = part.indexOf('=');
        // Only the first `=` splits: `a=b=c` gives the value `b=c`, and a bare `a` gives an empty
        // value.
        const QByteArray key = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        out.emplace_back(QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                         QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return out;
}

HttpAnswer HttpAnswer::json(int status, const Json &body)
{
    return HttpAnswer{status, QByteArray::fromStdString(body.dump()),
                      {{"Content-Type", "application/json; charset=utf-8"}}, false};
}

HttpAnswer HttpAnswer::restError(int status, const std::string &code, const std::string &message,
                                 const std::string &details, const std::string &hint)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message;
    body["details"] = details.empty() ? Json(nullptr) : Json(details);
    body["hint"] = hint.empty() ? Json(nullptr) : Json(hint);
    HttpAnswer answer = json(status, body);
    answer.headers.emplace_back("Proxy-Status", QByteArray("PostgREST; error=") + QByteArray::fromStdString(code));
    return answer;
}

bool nestsDeeperThan(const QByteArray &text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, `[[1]]` passes and `[[[` returns true at its third bracket.
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}
