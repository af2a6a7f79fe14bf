#pragma once

#include "http_types.h"
#include "pg_connection.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

// Who a table request runs as: the database role and the claims that auth.uid() reads.
struct RequestRole {
    std::string role = "anon";
    Json claims = Json{{"role", "anon"}};
};

// The table subset of the hosted REST interface: read of all columns or of listed ones, with equality ("eq") and membership ("in")
// filters and one ordering, insert, upsert merging on the primary key, and delete with a filter, each
// answering as the hosted service does (a single object on request, the column list of a write,
// column defaults for keys a row leaves out). What the subset does not serve is refused as a feature
// not implemented. Each request is one
// transaction on a connection as `authenticator`, switched to the request's role and claims with
// transaction-local settings, so row-level security decides what the coach sees and changes.
// Table and column names are only those the catalogue knows; values travel as bound parameters.
class RestService {
public:
    explicit RestService(std::string conninfo);

    HttpAnswer handle(const HttpCall &call, const QString &table, const RequestRole &role);

    // What would let a request see other coaches' rows: a public table without row-level security,
    // or a connection role that owns a table or bypasses the policies. Empty when all is sound.
    std::vector<std::string> setupProblems();

private:
    struct Table {
        std::string name;
        std::vector<std::string> columns;
        std::vector<std::string> primaryKey;
        // Column defaults as the catalogue spells them, by column.
        std::map<std::string, std::string> defaults;
        bool has(const std::string &column) const;
    };
    struct Filter {
        std::string column;
        // "eq": the value itself; "in": a PostgreSQL array literal of the listed values.
        std::string value;
        bool list = false;
    };

    const Table *table(const std::string &name);
    HttpAnswer read(const Table &table, const HttpCall &call, const RequestRole &role);
    HttpAnswer write(const Table &table, const HttpCall &call, const RequestRole &role);
    HttpAnswer erase(const Table &table, const HttpCall &call, const RequestRole &role);
    // The columns a read's "select" names, none for all of them ("*"); fills `error` for an unknown
    // column or anything beyond a plain list of names.
    bool parseSelect(const Table &table, const HttpCall &call, std::vector<std::string> &columns, HttpAnswer &error);
    // Splits the query into filters; fills `error` for anything outside the supported subset.
    bool parseFilters(const Table &table, const HttpCall &call, std::vector<Filter> &filters, HttpAnswer &error);
    // " where ..." of the filters, each value a bound parameter.
    static std::string whereClause(const std::vector<Filter> &filters, std::vector<PgValue> &params);
    // The keys of each row of a write's body, in the order of their first appearance, or none for
    // an element that is no object.
    using RowKeys = std::vector<std::optional<std::vector<std::string_view>>>;
    // The columns a write names and, without columns=, the check that its rows agree on their keys.
    bool writeColumns(const Table &table, const HttpCall &call, const RowKeys &rows, std::vector<std::string> &columns,
                      HttpAnswer &error);
    // `check` sees the statement's rows before the commit and may throw to roll the request back.
    std::vector<PgRow> inTransaction(const HttpCall &call, const RequestRole &role, bool readOnly,
                                     const std::string &sql, const std::vector<PgValue> &params,
                                     const std::function<void(const std::vector<PgRow> &)> &check = {});
    PgConnection &db();

    std::string m_conninfo;
    std::unique_ptr<PgConnection> m_db;
    std::map<std::string, Table> m_tables;
};

// The table interface's answer to a database error (status by SQLSTATE; 42501 is 401 for anon).
HttpAnswer answerForDatabaseError(const PgError &error, bool anonymous);
