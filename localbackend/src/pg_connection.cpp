/*
 * Wraps one libpq connection and turns its C results into rows of optional strings and its
 * failures into PgError. Statements all go through exec, including those of scalar and of the
 * header's transaction template, so errors are raised in one place. The object owns the PGconn and
 * must not be used by two threads at once.
 */
#include "pg_connection.h"

namespace {

std::string fieldOf(const PGresult *result, int field)
{
    const char *value = PQresultErrorField(result, field);
    return value ? std::string(value) : std::string();
}

} // namespace

PgConnection::PgConnection(const std::string &conninfo) : m_conn(PQconnectdb(conninfo.c_str()))
{
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The message lives inside the connection object, so it is copied before PQfinish frees
        // it. A failed PQconnectdb still has to be finished.
        const std::string message = PQerrorMessage(m_conn);
        PQfinish(m_conn);
        m_conn = nullptr;
        throw PgError("08006", message);
    }
}

PgConnection::~PgConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

bool PgConnection::healthy() const { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }

void PgConnection::reset()
{
    if (m_conn)
        PQreset(m_conn);
}

std::vector<PgRow> PgConnection::exec(const std::string &sql, const std::vector<PgValue> &params)
{
    std::vector<const char *> values;
    values.reserve(params.size());
    // The pointers borrow from params, which outlives the call; a null pointer is sent as SQL
    // NULL.
    for (const PgValue &param : params)
        values.push_back(param ? param->c_str() : nullptr);
    PGresult *result = PQexecParams(m_conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                    nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string state = fieldOf(result, PG_DIAG_SQLSTATE);
        std::string message = fieldOf(result, PG_DIAG_MESSAGE_PRIMARY);
        // A lost connection may leave no error fields; the connection's message and state 08006
        // then stand in.
        if (message.empty())
            message = PQerrorMessage(m_conn);
        PgError error(state.empty() ? "08006" : state, message, fieldOf(result, PG_DIAG_MESSAGE_DETAIL),
                      fieldOf(result, PG_DIAG_MESSAGE_HINT));
        PQclear(result);
        throw error;
    }
    std::vector<PgRow> rows;
    const int rowCount = PQntuples(result);
    const int columnCount = PQnfields(result);
    rows.reserve(static_cast<size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        PgRow row;
        row.reserve(static_cast<size_t>(columnCount));
        // PQgetvalue gives "" for NULL too, so PQgetisnull must tell them apart.
        for (int c = 0; c < columnCount; ++c)
            row.push_back(PQgetisnull(result, r, c) ? PgValue() : PgValue(std::string(PQgetvalue(result, r, c))));
        rows.push_back(std::move(row));
    }
    PQclear(result);
    return rows;
}

// No row and a NULL value both give none.
PgValue PgConnection::scalar(const std::string &sql, const std::vector<PgValue> &params)
{
    const auto rows = exec(sql, params);
    if (rows.empty() || rows.front().empty())
        return std::nullopt;
    return rows.front().front();
}

std::string quoteIdentifier(const std::string &name)
{
    std::string out = "\"";
    for (const char c : name) {
        // An inner quote is doubled: a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}
