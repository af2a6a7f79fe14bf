#include "rest_service.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace {

// Parameters that shape the request rather than filter it.
bool isReserved(const QString &key)
{
    static const QStringList reserved{QStringLiteral("select"), QStringLiteral("order"), QStringLiteral("columns"),
                                      QStringLiteral("on_conflict"), QStringLiteral("apikey")};
    return reserved.contains(key);
}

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

std::string preference(const QByteArray &prefer, const std::string &name)
{
    // The first occurrence of each preference wins.
    for (const QByteArray &part : prefer.split(',')) {
        const QByteArray item = part.trimmed();
        const qsizetype eq = item.indexOf('=');
        if (eq > 0 && item.left(eq).trimmed().toStdString() == name)
            return item.mid(eq + 1).trimmed().toStdString();
    }
    return {};
}

} // namespace

HttpAnswer answerForDatabaseError(const PgError &error, bool anonymous)
{
    const std::string &state = error.sqlState;
    int status = 400;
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

RestService::RestService(std::string conninfo) : m_conninfo(std::move(conninfo)) {}

std::vector<std::string> RestService::setupProblems()
{
    std::vector<std::string> problems;
    for (const PgRow &row : db().exec("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                      "where n.nspname = 'public' and c.relkind in ('r', 'p') and not c.relrowsecurity"))
        problems.push_back("table public." + *row.at(0) + " has no row-level security");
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
    if (db().scalar("select (rolsuper or rolbypassrls)::text from pg_roles where rolname = current_user") == "true")
        problems.push_back("the connection role bypasses row-level security");
    return problems;
}

PgConnection &RestService::db()
{
    if (!m_db || !m_db->healthy())
        m_db = std::make_unique<PgConnection>(m_conninfo);
    return *m_db;
}

bool RestService::Table::has(const std::string &column) const
{
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

const RestService::Table *RestService::table(const std::string &name)
{
    if (const auto it = m_tables.find(name); it != m_tables.end())
        return &it->second;
    // The catalogue, not the request, supplies every name that reaches the SQL text.
    const auto columns = db().exec(
        "select a.attname from pg_attribute a join pg_class c on c.oid = a.attrelid "
        "join pg_namespace n on n.oid = c.relnamespace "
        "where n.nspname = 'public' and c.relname = $1 and c.relkind in ('r', 'p', 'v') "
        "and a.attnum > 0 and not a.attisdropped order by a.attnum",
        {name});
    if (columns.empty())
        return nullptr;
    Table table;
    table.name = name;
    for (const PgRow &row : columns)
        table.columns.push_back(*row.at(0));
    const auto keys = db().exec(
        "select a.attname from pg_index i join pg_class c on c.oid = i.indrelid "
        "join pg_namespace n on n.oid = c.relnamespace "
        "join pg_attribute a on a.attrelid = c.oid and a.attnum = any(i.indkey) "
        "where n.nspname = 'public' and c.relname = $1 and i.indisprimary order by array_position(i.indkey, a.attnum)",
        {name});
    for (const PgRow &row : keys)
        table.primaryKey.push_back(*row.at(0));
    return &m_tables.emplace(name, std::move(table)).first->second;
}

HttpAnswer RestService::handle(const HttpCall &call, const QString &tableName, const RequestRole &role)
{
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
    }
    return HttpAnswer::restError(405, "PGRST117", "Unsupported HTTP method: " + call.method.toStdString());
}

bool RestService::parseFilters(const Table &table, const HttpCall &call, std::vector<Filter> &filters, HttpAnswer &error)
{
    for (const auto &[key, value] : call.query) {
        if (isReserved(key))
            continue;
        const std::string column = key.toStdString();
        if (!table.has(column)) {
            error = HttpAnswer::restError(400, "42703", "column " + table.name + "." + column + " does not exist");
            return false;
        }
        // Everything after "eq." is the value, literally.
        if (!value.startsWith(QStringLiteral("eq."))) {
            error = HttpAnswer::restError(400, "PGRST100", "only eq filters are supported here: " + column);
            return false;
        }
        filters.push_back({column, value.mid(3).toStdString()});
    }
    return true;
}

std::vector<PgRow> RestService::inTransaction(const HttpCall &call, const RequestRole &role, bool readOnly,
                                              const std::string &sql, const std::vector<PgValue> &params)
{
    PgConnection &conn = db();
    return conn.transaction(
        [&] {
            conn.exec("select set_config('search_path', 'public, extensions', true), set_config('role', $1, true), "
                      "set_config('request.jwt.claims', $2, true), set_config('request.method', $3, true), "
                      "set_config('request.path', $4, true)",
                      {role.role, role.claims.dump(), call.method.toStdString(), call.path.toStdString()});
            return conn.exec(sql, params);
        },
        readOnly ? "begin read only" : "begin");
}

HttpAnswer RestService::read(const Table &table, const HttpCall &call, const RequestRole &role)
{
    const QString select = call.queryValue(QStringLiteral("select")).value_or(QStringLiteral("*"));
    if (select.trimmed() != QStringLiteral("*"))
        return HttpAnswer::restError(400, "PGRST100", "only select=* is supported here");
    std::vector<Filter> filters;
    HttpAnswer error;
    if (!parseFilters(table, call, filters, error))
        return error;
    std::string sql = "select coalesce(json_agg(t), '[]')::text from (select * from public." + quoteIdentifier(table.name);
    std::vector<PgValue> params;
    for (size_t i = 0; i < filters.size(); ++i) {
        sql += (i == 0 ? " where " : " and ") + quoteIdentifier(filters[i].column) + " = $" + std::to_string(i + 1);
        params.emplace_back(filters[i].value);
    }
    if (const auto order = call.queryValue(QStringLiteral("order"))) {
        std::string clause;
        for (const QString &term : order->split(QLatin1Char(','))) {
            const QStringList parts = term.split(QLatin1Char('.'));
            const std::string column = parts.value(0).toStdString();
            if (!table.has(column))
                return HttpAnswer::restError(400, "42703", "column " + table.name + "." + column + " does not exist");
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
    HttpAnswer answer;
    answer.status = 200;
    answer.body = QByteArray::fromStdString(*rows.front().at(0));
    answer.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    return answer;
}

HttpAnswer RestService::write(const Table &table, const HttpCall &call, const RequestRole &role)
{
    Json payload;
    try {
        payload = Json::parse(call.body.toStdString());
    } catch (const Json::exception &) {
        return HttpAnswer::restError(400, "PGRST102", "Empty or invalid json");
    }
    const bool single = payload.is_object();
    if (!single && !payload.is_array())
        return HttpAnswer::restError(400, "PGRST102", "Empty or invalid json");
    if (!single && payload.empty())
        return HttpAnswer::empty(201);
    // The union of the rows' keys; a key that some rows lack becomes NULL there, keys no row has
    // keep their column default (what the official clients ask for with "columns=").
    std::vector<std::string> columns;
    std::set<std::string> seen;
    auto takeColumns = [&](const Json &row) -> std::optional<HttpAnswer> {
        if (!row.is_object())
            return HttpAnswer::restError(400, "PGRST102", "All array elements must be objects");
        for (const auto &item : row.items()) {
            if (!table.has(item.key()))
                return HttpAnswer::restError(400, "PGRST204", "Could not find the '" + item.key() + "' column of '"
                                                                  + table.name + "' in the schema cache");
            if (seen.insert(item.key()).second)
                columns.push_back(item.key());
        }
        return std::nullopt;
    };
    if (single) {
        if (auto refused = takeColumns(payload))
            return *refused;
    } else {
        for (const Json &row : payload)
            if (auto refused = takeColumns(row))
                return *refused;
    }
    const QByteArray prefer = call.header("prefer");
    const std::string resolution = preference(prefer, "resolution");
    const bool representation = preference(prefer, "return") == "representation";
    const std::string target = "public." + quoteIdentifier(table.name);
    std::string sql = "with ins as (insert into " + target + " (" + joinColumns(columns) + ") select "
        + joinColumns(columns, "r.") + " from jsonb_populate_recordset(null::" + target + ", $1::jsonb) r";
    if (resolution == "merge-duplicates" || resolution == "ignore-duplicates") {
        std::vector<std::string> conflict = table.primaryKey;
        if (const auto onConflict = call.queryValue(QStringLiteral("on_conflict"))) {
            conflict.clear();
            for (const QString &name : onConflict->split(QLatin1Char(','))) {
                const std::string column = name.trimmed().toStdString();
                if (!table.has(column))
                    return HttpAnswer::restError(400, "42703", "column " + table.name + "." + column + " does not exist");
                conflict.push_back(column);
            }
        }
        if (conflict.empty())
            return HttpAnswer::restError(400, "42P10", "there is no unique or exclusion constraint matching the ON CONFLICT specification");
        std::string updates;
        for (const std::string &column : columns) {
            if (std::find(conflict.begin(), conflict.end(), column) != conflict.end())
                continue;
            updates += (updates.empty() ? "" : ", ") + quoteIdentifier(column) + " = excluded." + quoteIdentifier(column);
        }
        sql += " on conflict (" + joinColumns(conflict) + ")";
        sql += resolution == "ignore-duplicates" || updates.empty() ? " do nothing" : " do update set " + updates;
    }
    sql += " returning *, (xmax = 0) as pgrst_inserted) "
           "select count(*) filter (where pgrst_inserted)::text, "
           "coalesce(json_agg(to_jsonb(ins) - 'pgrst_inserted'), '[]')::text from ins";
    // The body goes to the database as it came: checked above, never copied or written again.
    const std::string body = call.body.toStdString();
    const auto rows = inTransaction(call, role, false, sql, {single ? "[" + body + "]" : body});
    const bool inserted = rows.front().at(0).value_or("0") != "0";
    // A merge that only updated answers 200, anything that inserted 201.
    const int status = resolution.empty() || inserted ? 201 : 200;
    if (!representation)
        return HttpAnswer::empty(status);
    HttpAnswer answer;
    answer.status = status;
    answer.body = QByteArray::fromStdString(*rows.front().at(1));
    answer.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    answer.headers.emplace_back("Preference-Applied", "return=representation");
    return answer;
}

HttpAnswer RestService::erase(const Table &table, const HttpCall &call, const RequestRole &role)
{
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
    for (size_t i = 0; i < filters.size(); ++i) {
        sql += (i == 0 ? " where " : " and ") + quoteIdentifier(filters[i].column) + " = $" + std::to_string(i + 1);
        params.emplace_back(filters[i].value);
    }
    inTransaction(call, role, false, sql, params);
    return HttpAnswer::empty(204);
}
