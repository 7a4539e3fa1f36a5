/*
 * Wraps a SQLite handle and caches its prepared statements by SQL text. A Query borrows a
 * statement, binds and steps it, and resets it on destruction; the connection finalizes it at the
 * end. A Query must therefore not outlive its connection, and two live ones with the same SQL
 * would share one statement.
 */
#include "score/sqlite_connection.h"

#include <stdexcept>

namespace score {

SqliteConnection::SqliteConnection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // The destructor does not run when the constructor throws, so the handle is closed here,
        // after its error text has been copied.
        sqlite3_close(db_);
        throw std::runtime_error("cannot open SQLite database " + path + ": " + reason);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Writers queue on the service's own lock; the timeout covers another process
    // (an import) holding the write lock.
    sqlite3_busy_timeout(db_, 5000);
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& entry : statements_) sqlite3_finalize(entry.second);
    sqlite3_close(db_);
}

void SqliteConnection::Fail(const char* what) {
    throw std::runtime_error(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db_));
}

void SqliteConnection::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw std::runtime_error("SQLite: " + reason);
    }
}

sqlite3_stmt* SqliteConnection::Prepared(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        Fail("prepare");
    }
    statements_.emplace(sql, statement);
    return statement;
}

SqliteConnection::Query::Query(SqliteConnection& connection, const char* sql)
    : connection_(connection), statement_(connection.Prepared(sql)) {}

SqliteConnection::Query::~Query() {
    sqlite3_reset(statement_);
    // A reset keeps the bound values. Clearing them makes a parameter that the next user leaves
    // unbound NULL, as SqliteScoreStore does for a post without a number.
    sqlite3_clear_bindings(statement_);
}

SqliteConnection::Query& SqliteConnection::Query::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) connection_.Fail("bind");
    return *this;
}

SqliteConnection::Query& SqliteConnection::Query::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before the first
    // step.
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        connection_.Fail("bind");
    }
    return *this;
}

bool SqliteConnection::Query::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.Fail("step");
}

bool SqliteConnection::Query::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteConnection::Query::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteConnection::Query::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // Asked for after the text, since fetching the text may convert the value and change its size.
    // A NULL column gives an empty string; use IsNull to tell them apart.
    const int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace score
