#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

using Json = nlohmann::ordered_json;

// One request, copied out of the HTTP layer so that it can be answered later (stalls).
struct HttpCall {
    QByteArray method;
    QString path;
    // Query parameters decoded the way the hosted table interface decodes them ("+" is a space).
    std::vector<std::pair<QString, QString>> query;
    QHash<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;

    QByteArray header(const QByteArray &lowerName) const { return headers.value(lowerName); }
    std::optional<QString> queryValue(const QString &key) const;
    static std::vector<std::pair<QString, QString>> parseQuery(const QByteArray &rawQuery);
};

// Whether a JSON text nests arrays and objects deeper than `limit`, counted over the raw text
// without building anything (strings and their escapes are skipped), so a hostile body is turned
// away before any recursive step sees it.
bool nestsDeeperThan(const QByteArray &text, int limit);

struct HttpAnswer {
    int status = 200;
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // Close the connection without any answer (a lost network).
    bool drop = false;

    static HttpAnswer json(int status, const Json &body);
    static HttpAnswer empty(int status) { return HttpAnswer{status, {}, {}, false}; }
    // The table interface's error body.
    static HttpAnswer restError(int status, const std::string &code, const std::string &message,
                                const std::string &details = {}, const std::string &hint = {});
};
