#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

// What a table request asks for beyond its table: the columns of a read, equality and membership
// filters and one ordering. It turns into the query string of the REST interface; every value is percent-encoded,
// "+" included (the interface reads a bare "+" as a space).
struct TableQuery {
    struct Order {
        QString column;
        bool ascending = false;
        bool nullsFirst = false;
    };

    // For reads: the columns the rows are to carry, in this order ("select="); all when empty.
    std::vector<QString> selected;
    std::vector<std::pair<QString, QString>> equalities;
    // The column's value is one of the list ("in"); an empty list matches no row.
    std::vector<std::pair<QString, QStringList>> memberships;
    std::optional<Order> order;
    // For writes of a list: the columns the rows give ("columns="); the hosted service refuses a
    // list whose rows have different keys without it, and writes null for a listed key a row lacks.
    std::vector<QString> columns;

    TableQuery &select(std::vector<QString> columns);
    TableQuery &eq(QString column, QString value);
    TableQuery &in(QString column, QStringList values);
    // Descending with missing values last unless told otherwise: what the store's loads use.
    TableQuery &orderBy(QString column, bool ascending = false, bool nullsFirst = false);

    bool hasFilter() const { return !equalities.empty() || !memberships.empty(); }

    // The URL of a request for `table` under `restBase`. `withSelect` adds "select=" (reads): the
    // selected columns, or "*".
    // Throws BackendUsageError when a table or column name is not a plain identifier.
    QUrl url(const QUrl &restBase, const QString &table, bool withSelect) const;
};

// A plain SQL-style identifier: letters, digits and "_", not starting with a digit.
bool isPlainIdentifier(const QString &name);
// Percent-encodes a filter value so that the server decodes exactly the original text.
QByteArray encodeQueryValue(const QString &value);
// The list of an "in" filter: every value in double quotes, a quote or backslash inside escaped
// with a backslash, so that commas, dots and parentheses in a value stay part of it.
QString inListText(const QStringList &values);
