/*
 * Translates HTTP requests on tables into single SQL statements and their results into HTTP
 * answers. handle looks the table up in a cache filled from the catalogue, then hands over to
 * read, write or erase. These check the names in the request against the cached columns, build the
 * statement with bound values and run it through inTransaction, which first takes on the caller's
 * role and claims. An exception thrown in there rolls back and becomes an answer in handle. The
 * connection and the cache are shared by all the methods without a lock, so an instance must stay
 * on one thread at a time.
 */
#include "rest_service.h"

#include <QStringList>

#include <simdjson.h>

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <utility>

namespace {

// Parameters that shape the request rather than filter it.
bool isReserved(const QString &key)
{
    // parseFilters skips these names before it looks at the columns, so a table column called
    // "order", for instance, cannot be filtered on.
    static const QStringList reserved{QStringLiteral("select"), QStringLiteral("order"), QStringLiteral("columns"),
                                      QStringLiteral("on_conflict"), QStringLiteral("apikey")};
    return reserved.contains(key);
}

// The prefix is put before the quoted name as it is: columns a and b with "r." give r."a", r."b".
std::string joinColumns(const std::vector<std::string> &columns, const std::string &prefix = {})
{
    std::string out;
    for (const std::string &column : columns) {
        if (!out.empty())
            out += ", ";
        out += prefix + quoteIdentifier(column);
    }
    return out;
}

// The values of an "in" list, "(a,"b,c",...)", as PostgREST reads it: a value in double quotes may
// hold the reserved characters, with a backslash escaping the next character; none when malformed.
std::optional<std::vector<std::string>> inListValues(const QString &text)
{
    if (!text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const QString inner = text.mid(1, text.size() - 2);
    std::vector<std::string> values;
    // "()" is a valid empty list. It ends up as the array {} and matches no row.
    if (inner.isEmpty())
        return values;
    qsizetype at = 0;
    while (true) {
        QString value;
        // For (a,"b,c") the first value runs up to the comma and gives a; the second starts with a
        // quote, so its comma belongs to the value and the result is b,c.
        if (at < inner.size() && inner[at] == QLatin1Char('"')) {
            ++at;
            bool closed = false;
            while (at < inner.size()) {
                const QChar c = inner[at++];
                if (c == QLatin1Char('\\') && at < inner.size()) {
                    value += inner[at++];
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            // After a closing quote only a comma or the end of the list may follow, so "a"b is
            // malformed, as is a quote that is never closed.
            if (!closed || (at < inner.size() && inner[at] != QLatin1Char(',')))
                return std::nullopt;
        } else {
            // An unquoted value is taken as it stands, blanks included.
            while (at < inner.size() && inner[at] != QLatin1Char(','))
                value += inner[at++];
        }
        values.push_back(value.toStdString());
        // The end is tested after the value is stored, so "(a,)" gives two values, a and an empty
        // one.
        if (at >= inner.size())
            return values;
        ++at; // the comma
    }
}

// A PostgreSQL array literal of texts, every element quoted; the database casts it to the column's
// array type.
std::string arrayLiteral(const std::vector<std::string> &values)
{
    // Quoting each element keeps commas, braces, empty strings and the word NULL as plain text.
    // The values a and b"c become {"a","b\"c"}.
    std::string out = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        out += '"';
        for (const char c : values[i]) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

std::string preference(const QByteArray &prefer, const std::string &name)
{
    // The first occurrence of each preference wins.
    for (const QByteArray &part : prefer.split(',')) {
        // With "return=representation, count=exact" the name count gives "exact". An item without
        // "=" is passed over, and a preference that is absent gives the same empty string as one
        // without a value.
        const QByteArray item = part.trimmed();
        const qsizetype eq = item.indexOf('=');
        if (eq > 0 && item.left(eq).trimmed().toStdString() == name)
            return item.mid(eq + 1).trimmed().toStdString();
    }
    return {};
}

// What the hosted service serves and this subset does not: refused the way the hosted service
// refuses a feature it lacks, never as a schema error.
HttpAnswer notImplemented(const std::string &what)
{
    return HttpAnswer::restError(400, "PGRST127", "Feature not implemented", what + " is not served by the local backend",
                                 "It serves select=* or a list of columns, eq filters, one order, insert, upsert on "
                                 "the primary key and delete with a filter");
}

// A column the table does not have, refused as the database refuses it.
HttpAnswer unknownColumn(const std::string &table, const std::string &column)
{
    return HttpAnswer::restError(400, "42703", "column " + table + "." + column + " does not exist");
}

bool wantsObject(const HttpCall &call)
{
    // Only the start of the header is compared, so parameters after the media type are accepted,
    // but the type has to be the first one listed.
    return call.header("accept").trimmed().toLower().startsWith("application/vnd.pgrst.object+json");
}

// A request for one object whose statement gave another number of rows; rolls a write back.
struct NotSingular {
    // The count as the database printed it. The type does not derive from std::exception, so
    // handle has to catch it by name; read reports the same case without throwing, as it has
    // nothing to undo.
    std::string rows;
};

HttpAnswer notSingular(const std::string &rows)
{
    return HttpAnswer::restError(406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                                 "The result contains " + rows + " rows");
}

HttpAnswer jsonBody(int status, const std::string &body, bool object)
{
    // The body is already JSON text made by the database; the flag changes only the content type.
    HttpAnswer answer;
    answer.status = status;
    answer.body = QByteArray::fromStdString(body);
    answer.headers.emplace_back("Content-Type", object ? "application/vnd.pgrst.object+json; charset=utf-8"
                                                       : "application/json; charset=utf-8");
    return answer;
}

} // namespace

HttpAnswer answerForDatabaseError(const PgError &error, bool anonymous)
{
    const std::string &state = error.sqlState;
    // States not listed below answer 400, as faults of the request such as a bad value or a broken
    // check constraint.
    int status = 400;
    // A missing privilege is 401 for an anonymous caller, who may sign in, and 403 for one who
    // already has. Unique and foreign key violations are conflicts. The rfind call is a prefix
    // test: class 08, including the 08006 that PgConnection raises itself, means the database is
    // out of reach.
    if (state == "42501")
        status = anonymous ? 401 : 403;
    else if (state == "23505" || state == "23503")
        status = 409;
    else if (state == "42P01")
        status = 404;
    else if (state.rfind("08", 0) == 0 || state == "57P01")
        status = 503;
    else if (state == "57014")
        status = 500;
    HttpAnswer answer = HttpAnswer::restError(status, state, error.what(), error.detail, error.hint);
    if (status == 401)
        answer.headers.emplace_back("WWW-Authenticate", "Bearer");
    return answer;
}

// Only stores the settings; the first call of db() connects, so a connection failure shows up
// there as a PgError.
RestService::RestService(std::string conninfo) : m_conninfo(std::move(conninfo)) {}

// Gathers one readable message for each finding, and an empty list means that none of the checks
// found anything. A failing query throws instead, so the caller must not take an exception for a
// pass.
std::vector<std::string> RestService::setupProblems()
{
    std::vector<std::string> problems;
    for (const PgRow &row : db().exec("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                      "where n.nspname = 'public' and c.relkind in ('r', 'p') and not c.relrowsecurity"))
        problems.push_back("table public." + *row.at(0) + " has no row-level security");
    // PostgreSQL normally exempts a table's owner from its row policies, so being able to act as
    // the owner would defeat them.
    for (const PgRow &row : db().exec("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                      "where n.nspname = 'public' and pg_has_role(current_user, c.relowner, 'USAGE')"))
        problems.push_back("the connection role can act as the owner of public." + *row.at(0));
    // Anonymous requests get nothing; signed-in ones only the row operations the policies govern.
    for (const PgRow &row : db().exec(
             "select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
             "where n.nspname = 'public' and c.relkind in ('r', 'p') and ("
             "has_table_privilege('anon', c.oid, 'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') "
             "or has_table_privilege('authenticated', c.oid, 'TRUNCATE, REFERENCES, TRIGGER'))"))
        problems.push_back("public." + *row.at(0) + " grants anything to anonymous requests or more than the row operations to signed-in ones");
    // Superusers and roles with BYPASSRLS are not subject to policies at all. The boolean is cast
    // to text, hence the comparison with "true".
    if (db().scalar("select (rolsuper or rolbypassrls)::text from pg_roles where rolname = current_user") == "true")
        problems.push_back("the connection role bypasses row-level security");
    return problems;
}

PgConnection &RestService::db()
{
    // healthy() reports what libpq last noticed, so a dropped connection fails the statement that
    // meets it and is replaced at the next call. The replacement destroys the old object; a
    // reference obtained earlier must not be kept across calls.
    if (!m_db || !m_db->healthy())
        m_db = std::make_unique<PgConnection>(m_conninfo);
    return *m_db;
}

bool RestService::Table::has(const std::string &column) const
{
    // The match is exact and case-sensitive.
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

const RestService::Table *RestService::table(const std::string &name)
{
    // An entry stays for the life of this object, so a column added later is not seen by a service
    // that has already cached the table. Names that were not found are not cached and are looked
    // up again each time.
    if (const auto it = m_tables.find(name); it != m_tables.end())
        return &it->second;
    // The catalogue, not the request, supplies every name that reaches the SQL text.
    const auto columns = db().exec(
        "select a.attname from pg_attribute a join pg_class c on c.oid = a.attrelid "
        "join pg_namespace n on n.oid = c.relnamespace "
        "where n.nspname = 'public' and c.relname = $1 and c.relkind in ('r', 'p', 'v') "
        "and a.attnum > 0 and not a.attisdropped order by a.attnum",
        {name});
    // A missing relation and one without columns look the same here, and both end as 404 in
    // handle.
    if (columns.empty())
        return nullptr;
    Table table;
    table.name = name;
    for (const PgRow &row : columns)
        table.columns.push_back(*row.at(0));
    // The key columns come in index order, not table order. A view has no primary key, so its list
    // stays empty and an upsert on it has to name on_conflict.
    const auto keys = db().exec(
        "select a.attname from pg_index i join pg_class c on c.oid = i.indrelid "
        "join pg_namespace n on n.oid = c.relnamespace "
        "join pg_attribute a on a.attrelid = c.oid and a.attnum = any(i.indkey) "
        "where n.nspname = 'public' and c.relname = $1 and i.indisprimary order by array_position(i.indkey, a.attnum)",
        {name});
    for (const PgRow &row : keys)
        table.primaryKey.push_back(*row.at(0));
    // pg_get_expr turns the stored default back into SQL text, such as now(), which write can put
    // into its statement.
    const auto defaults = db().exec(
        "select a.attname, pg_get_expr(d.adbin, d.adrelid) from pg_attrdef d "
        "join pg_attribute a on a.attrelid = d.adrelid and a.attnum = d.adnum "
        "join pg_class c on c.oid = d.adrelid join pg_namespace n on n.oid = c.relnamespace "
        "where n.nspname = 'public' and c.relname = $1",
        {name});
    for (const PgRow &row : defaults)
        table.defaults.emplace(*row.at(0), *row.at(1));
    return &m_tables.emplace(name, std::move(table)).first->second;
}

HttpAnswer RestService::handle(const HttpCall &call, const QString &tableName, const RequestRole &role)
{
    // This lookup stands outside the try block, so a database error in it reaches the caller;
    // RestPool::work turns it into an answer. The lookup also comes before the method check, so an
    // unknown table is 404 whatever the method.
    const Table *found = table(tableName.toStdString());
    if (!found)
        return HttpAnswer::restError(404, "PGRST205", "Could not find the table 'public." + tableName.toStdString()
                                                          + "' in the schema cache");
    try {
        if (call.method == "GET")
            return read(*found, call, role);
        if (call.method == "POST")
            return write(*found, call, role);
        if (call.method == "DELETE")
            return erase(*found, call, role);
    } catch (const PgError &error) {
        return answerForDatabaseError(error, role.role == "anon");
    } catch (const NotSingular &refused) {
        return notSingular(refused.rows);
    }
    return HttpAnswer::restError(405, "PGRST117", "Unsupported HTTP method: " + call.method.toStdString());
}

// On false, error holds the finished answer and the filters gathered so far must not be used. On
// true, the filters keep the order of the query and their columns are known to exist.
bool RestService::parseFilters(const Table &table, const HttpCall &call, std::vector<Filter> &filters, HttpAnswer &error)
{
    static const QStringList shaping{QStringLiteral("limit"), QStringLiteral("offset"), QStringLiteral("or"),
                                     QStringLiteral("and"), QStringLiteral("not.or"), QStringLiteral("not.and")};
    for (const auto &[key, value] : call.query) {
        if (isReserved(key))
            continue;
        // Tested before the columns, since these names would otherwise be reported as unknown
        // columns.
        if (shaping.contains(key)) {
            error = notImplemented("the " + key.toStdString() + " parameter");
            return false;
        }
        const std::string column = key.toStdString();
        if (!table.has(column)) {
            error = unknownColumn(table.name, column);
            return false;
        }
        // Everything after "eq." is the value, literally.
        if (value.startsWith(QStringLiteral("eq."))) {
            // Cutting three characters keeps later dots: eq.a.b compares with "a.b", and a bare
            // "eq." compares with the empty string.
            filters.push_back({column, value.mid(3).toStdString(), false});
            continue;
        }
        if (value.startsWith(QStringLiteral("in."))) {
            const auto values = inListValues(value.mid(3));
            if (!values) {
                error = HttpAnswer::restError(400, "PGRST100", "malformed in list: " + column);
                return false;
            }
            // The whole list travels as one array parameter; the flag makes whereClause write "=
            // any(...)" for it.
            filters.push_back({column, arrayLiteral(*values), true});
            continue;
        }
        // The operator is the text up to the first dot, so gt.5 is reported as gt.
        error = notImplemented("the " + value.section(QLatin1Char('.'), 0, 0).toStdString() + " operator (" + column + ")");
        return false;
    }
    return true;
}

bool RestService::parseSelect(const Table &table, const HttpCall &call, std::vector<std::string> &columns,
                              HttpAnswer &error)
{
    const QString select = call.queryValue(QStringLiteral("select")).value_or(QStringLiteral("*"));
    // The list is left empty for "*", and read takes an empty list to mean all columns.
    if (select.trimmed() == QStringLiteral("*"))
        return true;
    for (QString item : select.split(QLatin1Char(','))) {
        item = item.trimmed();
        if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')))
            item = item.mid(1, item.size() - 2);
        // Splitting "a,,b" gives an empty item in the middle, which is a malformed request and not
        // an unknown column.
        if (item.isEmpty()) {
            error = HttpAnswer::restError(400, "PGRST100", "failed to parse select parameter (" + select.toStdString() + ")");
            return false;
        }
        // Aliases, casts, JSON paths, embedded tables and "*" beside names are the hosted service's alone.
        const bool plain = std::all_of(item.begin(), item.end(), [](QChar c) {
            return c.isLetterOrNumber() || c == QLatin1Char('_');
        });
        // The quotes are already gone here, so a quoted name holding a blank or a dot is refused
        // as well.
        if (!plain) {
            error = notImplemented("the select item " + item.toStdString());
            return false;
        }
        const std::string column = item.toStdString();
        if (!table.has(column)) {
            error = unknownColumn(table.name, column);
            return false;
        }
        columns.push_back(column);
    }
    return true;
}

std::string RestService::whereClause(const std::vector<Filter> &filters, std::vector<PgValue> &params)
{
    std::string sql;
    for (const Filter &filter : filters) {
        // The value is appended first, so the new size is its parameter number, also when params
        // already holds values. Filters a=eq.1 and b=in.(x,y) on an empty list give where "a" = $1
        // and "b" = any($2), with the parameters 1 and {"x","y"}.
        params.emplace_back(filter.value);
        const std::string parameter = "$" + std::to_string(params.size());
        sql += (sql.empty() ? " where " : " and ") + quoteIdentifier(filter.column)
            + (filter.list ? " = any(" + parameter + ")" : " = " + parameter);
    }
    return sql;
}

// Runs one statement as the caller and returns its rows. For reads the transaction is opened read
// only, so the database itself rejects a write made by something the query calls.
std::vector<PgRow> RestService::inTransaction(const HttpCall &call, const RequestRole &role, bool readOnly,
                                              const std::string &sql, const std::vector<PgValue> &params,
                                              const std::function<void(const std::vector<PgRow> &)> &check)
{
    PgConnection &conn = db();
    return conn.transaction(
        [&] {
            // This must come before the statement, because the policies judge it by the role and
            // claims set here. The third argument, true, limits each setting to the transaction,
            // so the kept connection falls back to its login role afterwards and one caller's
            // identity does not reach the next request.
            conn.exec("select set_config('search_path', 'public, extensions', true), set_config('role', $1, true), "
                      "set_config('request.jwt.claims', $2, true), set_config('request.method', $3, true), "
                      "set_config('request.path', $4, true)",
                      {role.role, role.claims.dump(), call.method.toStdString(), call.path.toStdString()});
            std::vector<PgRow> rows = conn.exec(sql, params);
            // The check runs before the commit, so an exception from it undoes what the statement
            // wrote.
            if (check)
                check(rows);
            return rows;
        },
        readOnly ? "begin read only" : "begin");
}

HttpAnswer RestService::read(const Table &table, const HttpCall &call, const RequestRole &role)
{
    std::vector<std::string> selected;
    HttpAnswer error;
    if (!parseSelect(table, call, selected, error))
        return error;
    if (!preference(call.header("prefer"), "count").empty())
        return notImplemented("counting rows (Prefer: count)");
    std::vector<Filter> filters;
    if (!parseFilters(table, call, filters, error))
        return error;
    // The statement gives one row with three texts: the array of rows, their number and the first
    // row alone. Being an aggregate without grouping, it returns that row even when nothing
    // matches; json_agg is then NULL and coalesce turns it into an empty array.
    std::string sql = "select coalesce(json_agg(t), '[]')::text, count(*)::text, (json_agg(t) -> 0)::text "
                      "from (select " + (selected.empty() ? std::string("*") : joinColumns(selected)) + " from public."
        + quoteIdentifier(table.name);
    std::vector<PgValue> params;
    sql += whereClause(filters, params);
    if (const auto order = call.queryValue(QStringLiteral("order"))) {
        std::string clause;
        // For "a.desc.nullslast,b" this gives order by "a" desc nulls last, "b". The clause
        // belongs inside the subquery, so that the rows reach json_agg already sorted.
        for (const QString &term : order->split(QLatin1Char(','))) {
            const QStringList parts = term.split(QLatin1Char('.'));
            const std::string column = parts.value(0).toStdString();
            if (!table.has(column))
                return unknownColumn(table.name, column);
            std::string item = quoteIdentifier(column);
            for (qsizetype i = 1; i < parts.size(); ++i) {
                const QString &modifier = parts.at(i);
                if (modifier == QStringLiteral("asc"))
                    item += " asc";
                else if (modifier == QStringLiteral("desc"))
                    item += " desc";
                else if (modifier == QStringLiteral("nullsfirst"))
                    item += " nulls first";
                else if (modifier == QStringLiteral("nullslast"))
                    item += " nulls last";
                else
                    return HttpAnswer::restError(400, "PGRST100", "unknown order modifier");
            }
            clause += (clause.empty() ? " order by " : ", ") + item;
        }
        sql += clause;
    }
    sql += ") t";
    const auto rows = inTransaction(call, role, true, sql, params);
    const PgRow &result = rows.front();
    if (!wantsObject(call))
        return jsonBody(200, *result.at(0), false);
    // The number has to be tested before the third text is used, which is NULL when no row
    // matched.
    if (*result.at(1) != "1")
        return notSingular(*result.at(1));
    return jsonBody(200, *result.at(2), true);
}

HttpAnswer RestService::write(const Table &table, const HttpCall &call, const RequestRole &role)
{
    // Only the body's shape is looked at here (a row or a list of rows, and their keys); the body
    // goes to the database as it came.
    const std::string_view text(call.body.constData(), std::size_t(call.body.size()));
    // The keys gathered below are views into the parser's memory, so the parser must live until
    // writeColumns has copied them. The payload of the second branch is declared out here for the
    // same reason.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    Json payload;
    bool single = false;
    // One entry for each row of the body, in order; an entry without a value marks an element that
    // is not an object, which writeColumns refuses.
    RowKeys rows;
    const auto keysOf = [](const auto &object, auto key) {
        std::vector<std::string_view> keys;
        for (const auto &member : object) {
            const std::string_view name = key(member);
            // A repeated key is one column, at its first place.
            if (std::find(keys.begin(), keys.end(), name) == keys.end())
                keys.push_back(name);
        }
        return keys;
    };
    if (parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS) {
        single = root.is_object();
        if (!single && !root.is_array())
            return HttpAnswer::restError(400, "PGRST102", "Empty or invalid json");
        const auto take = [&](simdjson::dom::element row) {
            simdjson::dom::object object;
            if (row.get_object().get(object) != simdjson::SUCCESS)
                rows.emplace_back();
            else
                rows.emplace_back(keysOf(object, [](const simdjson::dom::key_value_pair &member) { return member.key; }));
        };
        if (single) {
            take(root);
        } else {
            const simdjson::dom::array list = root.get_array().value_unsafe();
            for (simdjson::dom::element row : list)
                take(row);
        }
    } else {
        // What the fast parser refuses (a number beyond its range) the plain one decides.
        try {
            // This result too serves only to find the shape and the keys; the database still
            // receives the original text and decides about the number itself.
            payload = Json::parse(text);
        } catch (const Json::exception &) {
            return HttpAnswer::restError(400, "PGRST102", "Empty or invalid json");
        }
        single = payload.is_object();
        if (!single && !payload.is_array())
            return HttpAnswer::restError(400, "PGRST102", "Empty or invalid json");
        const auto take = [&](const Json &row) {
            if (!row.is_object())
                rows.emplace_back();
            else
                rows.emplace_back(keysOf(row.items(), [](const auto &member) { return std::string_view(member.key()); }));
        };
        if (single)
            take(payload);
        else
            for (const Json &row : payload)
                take(row);
    }
    // An empty list has nothing to insert and is answered without a statement. It also gives
    // writeColumns the first row it relies on.
    if (!single && rows.empty())
        return HttpAnswer::empty(201);
    std::vector<std::string> columns;
    HttpAnswer refused;
    if (!writeColumns(table, call, rows, columns, refused))
        return refused;
    const QByteArray prefer = call.header("prefer");
    const std::string resolution = preference(prefer, "resolution");
    const bool representation = preference(prefer, "return") == "representation";
    const std::string target = "public." + quoteIdentifier(table.name);
    // The function makes a typed row of each object, with null for a key the object lacks. The
    // alias r matches the prefix used in the select list.
    std::string rowsFrom = "jsonb_populate_recordset(null::" + target + ", $1::jsonb) r";
    if (preference(prefer, "missing") == "default") {
        // A listed key that a row leaves out takes the column default, evaluated for each row; the
        // expressions come from the catalogue.
        std::string base;
        // The cast from row(...) to the table's type goes by position, so each column needs an
        // entry in table order, null where it has no default. For columns id with default now()
        // and name, base becomes now(), null.
        for (const std::string &column : table.columns) {
            const auto found = table.defaults.find(column);
            base += (base.empty() ? "" : ", ") + (found == table.defaults.end() ? std::string("null") : found->second);
        }
        // jsonb_populate_record starts from that base row and replaces only what the object holds,
        // so an explicit null in the body wins over the default.
        rowsFrom = "jsonb_array_elements($1::jsonb) e cross join lateral jsonb_populate_record(row(" + base + ")::"
            + target + ", e.value) r";
    }
    // Only the written columns are named, so the others get their defaults from the insert itself.
    std::string sql = "with ins as (insert into " + target + " (" + joinColumns(columns) + ") select "
        + joinColumns(columns, "r.") + " from " + rowsFrom;
    // Under any other resolution this stays a plain insert, where a duplicate raises 23505 and is
    // answered 409.
    if (resolution == "merge-duplicates" || resolution == "ignore-duplicates") {
        std::vector<std::string> conflict = table.primaryKey;
        if (const auto onConflict = call.queryValue(QStringLiteral("on_conflict"))) {
            conflict.clear();
            for (const QString &name : onConflict->split(QLatin1Char(','))) {
                const std::string column = name.trimmed().toStdString();
                if (!table.has(column))
                    return unknownColumn(table.name, column);
                conflict.push_back(column);
            }
        }
        if (conflict.empty())
            return HttpAnswer::restError(400, "42P10", "there is no unique or exclusion constraint matching the ON CONFLICT specification");
        std::string updates;
        // The conflict columns are equal on both sides and need no update. With columns id and
        // name and the key id, the clause becomes do update set "name" = excluded."name".
        for (const std::string &column : columns) {
            if (std::find(conflict.begin(), conflict.end(), column) != conflict.end())
                continue;
            updates += (updates.empty() ? "" : ", ") + quoteIdentifier(column) + " = excluded." + quoteIdentifier(column);
        }
        sql += " on conflict (" + joinColumns(conflict) + ")";
        // When a row consists of key columns alone there is nothing to set, and an empty set list
        // would not parse, so it becomes do nothing.
        sql += resolution == "ignore-duplicates" || updates.empty() ? " do nothing" : " do update set " + updates;
    }
    // The written rows are built only when they go back (as the hosted service does): for thousands of
    // rows that costs as much as the write itself.
    const bool object = wantsObject(call);
    // A freshly inserted row has xmax 0, while one updated through the conflict clause does not,
    // which tells the two apart. The marker is taken out of the rows before they go back. Both
    // branches return four columns in the same places (inserted, array, total, first row), so the
    // code below can read either by index.
    if (representation)
        sql += " returning *, (xmax = 0) as pgrst_inserted) "
               "select count(*) filter (where pgrst_inserted)::text, "
               "coalesce(json_agg(to_jsonb(ins) - 'pgrst_inserted'), '[]')::text, count(*)::text, "
               "(json_agg(to_jsonb(ins) - 'pgrst_inserted') -> 0)::text from ins";
    else
        sql += " returning (xmax = 0) as pgrst_inserted) "
               "select count(*) filter (where pgrst_inserted)::text, null::text, count(*)::text, null::text from ins";
    // The body goes to the database as it came: checked above, never copied or written again.
    const std::string body = call.body.toStdString();
    // The statement expects an array, so a lone object is wrapped: {"a":1} is sent as [{"a":1}].
    // The callback applies the one-object rule to the number of rows written, before the commit.
    const auto written = inTransaction(call, role, false, sql, {single ? "[" + body + "]" : body},
                                       [object](const std::vector<PgRow> &result) {
                                           if (object && *result.front().at(2) != "1")
                                               throw NotSingular{*result.front().at(2)};
                                       });
    const bool inserted = written.front().at(0).value_or("0") != "0";
    // A merge that only updated answers 200, anything that inserted 201.
    const int status = resolution.empty() || inserted ? 201 : 200;
    if (!representation)
        return HttpAnswer::empty(status);
    // The first row alone is used only for an object request, where the callback has already made
    // sure that exactly one row was written.
    HttpAnswer answer = jsonBody(status, *written.front().at(object ? 3 : 1), object);
    answer.headers.emplace_back("Preference-Applied", "return=representation");
    return answer;
}

// Settles which columns the insert names, and needs at least one row. On false, error holds the
// answer. The names are copied into strings, so the result no longer depends on the parsed body.
bool RestService::writeColumns(const Table &table, const HttpCall &call, const RowKeys &rows,
                               std::vector<std::string> &columns, HttpAnswer &error)
{
    const auto unknown = [&](const std::string &column) {
        error = HttpAnswer::restError(400, "PGRST204", "Could not find the '" + column + "' column of '" + table.name
                                                           + "' in the schema cache");
        return false;
    };
    // Goes through all the rows first, because the code below dereferences them without asking
    // again.
    for (const auto &row : rows) {
        if (!row) {
            error = HttpAnswer::restError(400, "PGRST102", "All array elements must be objects");
            return false;
        }
    }
    if (const auto listed = call.queryValue(QStringLiteral("columns"))) {
        // columns="a","b": only these are written; a listed key a row lacks is null there (or its
        // default with missing=default), a key not listed is ignored.
        for (QString name : listed->split(QLatin1Char(','))) {
            name = name.trimmed();
            if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
                name = name.mid(1, name.size() - 2);
            const std::string column = name.toStdString();
            if (!table.has(column))
                return unknown(column);
            // A name listed twice is kept once, since PostgreSQL rejects an insert that names a
            // column twice.
            if (std::find(columns.begin(), columns.end(), column) == columns.end())
                columns.push_back(column);
        }
    } else {
        // Without it the first row's keys are the columns, and every row must have exactly those.
        for (const std::string_view key : *rows.front()) {
            const std::string column(key);
            if (!table.has(column))
                return unknown(column);
            columns.push_back(column);
        }
        // Sorted copies make the comparison independent of key order: a row with b, a matches a
        // first row with a, b, while a row with only a does not. The original order is kept in
        // columns.
        std::vector<std::string_view> expected(rows.front()->begin(), rows.front()->end());
        std::sort(expected.begin(), expected.end());
        std::vector<std::string_view> keys;
        for (const auto &row : rows) {
            keys.assign(row->begin(), row->end());
            std::sort(keys.begin(), keys.end());
            if (keys != expected) {
                error = HttpAnswer::restError(400, "PGRST102", "All object keys must match");
                return false;
            }
        }
    }
    // Reached by {} or a list of such objects; an insert with an empty column list would not be
    // valid SQL.
    if (columns.empty()) {
        error = notImplemented("a row without columns");
        return false;
    }
    return true;
}

HttpAnswer RestService::erase(const Table &table, const HttpCall &call, const RequestRole &role)
{
    // Parameters such as select or order do not count as filters, so a request that carries only
    // those is still refused below.
    std::vector<Filter> filters;
    HttpAnswer error;
    if (!parseFilters(table, call, filters, error))
        return error;
    // Without a filter this would remove every row the coach may see.
    if (filters.empty())
        return HttpAnswer::restError(400, "21000", "DELETE requires a WHERE clause", {},
                                     "Add a filter to the request");
    std::string sql = "delete from public." + quoteIdentifier(table.name);
    std::vector<PgValue> params;
    sql += whereClause(filters, params);
    // The result is not looked at: deleting nothing, because no row matched or the policies hide
    // it, is answered 204 as well.
    inTransaction(call, role, false, sql, params);
    return HttpAnswer::empty(204);
}
