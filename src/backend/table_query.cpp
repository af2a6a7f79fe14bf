#include "backend/table_query.h"

#include "backend/backend_errors.h"

#include <QUrlQuery>

#include <utility>

using namespace Qt::StringLiterals;

TableQuery &TableQuery::select(std::vector<QString> columns)
{
    selected = std::move(columns);
    return *this;
}

TableQuery &TableQuery::eq(QString column, QString value)
{
    equalities.emplace_back(std::move(column), std::move(value));
    return *this;
}

TableQuery &TableQuery::in(QString column, QStringList values)
{
    memberships.emplace_back(std::move(column), std::move(values));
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

QString inListText(const QStringList &values)
{
    QString out = u"("_s;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += u',';
        out += u'"';
        for (const QChar c : values[i]) {
            if (c == u'"' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out += u'"';
    }
    return out + u')';
}

QUrl TableQuery::url(const QUrl &restBase, const QString &table, bool withSelect) const
{
    if (!isPlainIdentifier(table))
        throw BackendUsageError(u"Geçersiz tablo adı."_s);
    // Every column name reaches the query string as it is, so it must be a plain identifier.
    const auto checked = [](const QString &column) -> const QString & {
        if (!isPlainIdentifier(column))
            throw BackendUsageError(u"Geçersiz sütun adı."_s);
        return column;
    };
    QByteArray query;
    const auto add = [&query](const QByteArray &key, const QByteArray &value) {
        if (!query.isEmpty())
            query += '&';
        query += key + '=' + value;
    };
    if (withSelect) {
        QByteArray list;
        for (const QString &column : selected)
            list += (list.isEmpty() ? "" : ",") + checked(column).toLatin1();
        add("select", list.isEmpty() ? QByteArray("*") : list);
    }
    for (const auto &[column, value] : equalities)
        add(checked(column).toLatin1(), "eq." + encodeQueryValue(value));
    for (const auto &[column, values] : memberships)
        add(checked(column).toLatin1(), "in." + encodeQueryValue(inListText(values)));
    if (!columns.empty()) {
        QString list;
        for (const QString &column : columns)
            list += (list.isEmpty() ? u"\""_s : u",\""_s) + checked(column) + u'"';
        add("columns", encodeQueryValue(list));
    }
    if (order)
        add("order", checked(order->column).toLatin1() + (order->ascending ? ".asc" : ".desc")
                         + (order->nullsFirst ? ".nullsfirst" : ".nullslast"));
    QUrl url = restBase;
    url.setPath(restBase.path() + u'/' + table);
    // Already encoded: keep Qt from decoding "%2B" back into "+".
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}
