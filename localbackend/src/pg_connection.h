#pragma once

#include <libpq-fe.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// A failure reported by PostgreSQL, with its SQLSTATE so that the server can answer as the hosted
// table interface would.
class PgError : public std::runtime_error {
public:
    PgError(std::string sqlState, const std::string &message, std::string detail = {}, std::string hint = {})
        : std::runtime_error(message), sqlState(std::move(sqlState)), detail(std::move(detail)), hint(std::move(hint))
    {
    }
    std::string sqlState;
    std::string detail;
    std::string hint;
};

using PgValue = std::optional<std::string>;
using PgRow = std::vector<PgValue>;

// One connection. Every statement takes its values as bound parameters (text format, types left
// to the server), never spliced into the SQL text.
class PgConnection {
public:
    explicit PgConnection(const std::string &conninfo);
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    std::vector<PgRow> exec(const std::string &sql, const std::vector<PgValue> &params = {});
    // Runs `sql` and returns the first column of the first row, or none.
    PgValue scalar(const std::string &sql, const std::vector<PgValue> &params = {});
    // Runs `work` between "begin" and "commit"; any failure rolls back and is rethrown.
    template <typename Work>
    auto transaction(Work &&work, const char *begin = "begin")
    {
        exec(begin);
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                exec("commit");
            } else {
                auto result = work();
                exec("commit");
                return result;
            }
        } catch (...) {
            try {
                exec("rollback");
            } catch (const PgError &) {
            }
            throw;
        }
    }
    bool healthy() const;
    void reset();

private:
    PGconn *m_conn = nullptr;
};

// Quotes a name taken from the catalogue for use as an identifier.
std::string quoteIdentifier(const std::string &name);
