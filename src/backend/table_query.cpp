#include "backend/table_query.h"

#include "backend/backend_errors.h"

#include <QUrlQuery>

#include <utility>

using namespace Qt::StringLiterals;

TableQuery &TableQuery::eq(QString column, QString value)
{
    equalities.emplace_back(std::move(column), std::move(value));
    return *this;
}

TableQuery &TableQuery::orderBy(QString column, bool ascending, bool nullsFirst)
{
    order = Order{std::move(column), ascending, nullsFirst};
    return *this;
}

bool isPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 63 || name.at(0).isDigit())
        return false;
    for (const QChar c : name) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QByteArray encodeQueryValue(const QString &value)
{
    // Unreserved characters only stay as they are; "+", "&", "=", "," and the rest are encoded.
    return QUrl::toPercentEncoding(value);
}

QUrl TableQuery::url(const QUrl &restBase, const QString &table, bool withSelect) const
{
    if (!isPlainIdentifier(table))
        throw BackendUsageError(u"Geçersiz tablo adı."_s);
    QByteArray query;
    const auto add = [&query](const QByteArray &key, const QByteArray &value) {
        if (!query.isEmpty())
            query += '&';
        query += key + '=' + value;
    };
    if (withSelect)
        add("select", "*");
    for (const auto &[column, value] : equalities) {
        if (!isPlainIdentifier(column))
            throw BackendUsageError(u"Geçersiz sütun adı."_s);
        add(column.toLatin1(), "eq." + encodeQueryValue(value));
    }
    if (!columns.empty()) {
        QString list;
        for (const QString &column : columns) {
            if (!isPlainIdentifier(column))
                throw BackendUsageError(u"Geçersiz sütun adı."_s);
            list += (list.isEmpty() ? u"\""_s : u",\""_s) + column + u'"';
        }
        add("columns", encodeQueryValue(list));
    }
    if (order) {
        if (!isPlainIdentifier(order->column))
            throw BackendUsageError(u"Geçersiz sütun adı."_s);
        add("order", order->column.toLatin1() + (order->ascending ? ".asc" : ".desc")
                         + (order->nullsFirst ? ".nullsfirst" : ".nullslast"));
    }
    QUrl url = restBase;
    url.setPath(restBase.path() + u'/' + table);
    // Already encoded: keep Qt from decoding "%2B" back into "+".
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}
