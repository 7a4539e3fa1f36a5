#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace score {

// One SQLite connection with its prepared statements, used by one thread at a time.
class SqliteConnection {
public:
    // A prepared statement in use: binds, steps, and is reset for the next use when it goes.
    class Query {
    public:
        Query(SqliteConnection& connection, const char* sql);
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        ~Query();

        Query& Bind(int index, std::int64_t value);
        Query& Bind(int index, std::string_view value);
        // True while a row is available; throws on an error.
        bool Step();
        std::int64_t Int(int column) const;
        bool IsNull(int column) const;
        std::string Text(int column) const;

    private:
        SqliteConnection& connection_;
        sqlite3_stmt* statement_;
    };

    explicit SqliteConnection(const std::string& path);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // Runs statements without parameters (schema, pragmas, transaction control).
    void Execute(const char* sql);

    sqlite3* handle() { return db_; }

private:
    [[noreturn]] void Fail(const char* what);
    sqlite3_stmt* Prepared(const char* sql);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace score
