/*
 * Keeps the whole key-value table in memory and mirrors changes to SQLite. Opening verifies the
 * file, loads its rows into `values_` and prepares the two statements that writes reuse; lookups
 * then touch only the map. A change begins a transaction if none is open, runs its statement and,
 * outside a batch, commits at once. With no database open, the same calls work on the map alone. A
 * file judged broken is renamed out of the way and opening is tried once more.
 */
#include "engine/key_value_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/log.h"

namespace engine {
namespace {

constexpr const char* kCategory = "store";
constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;

std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

/// Renames `from` to `to` unless `to` exists; errno EEXIST when it does.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    // The kernel checks for `to` and renames in one step, so nothing can create `to` in between,
    // as it could with a separate check.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

// A second call does nothing. Writes still pending from a batch are committed first, and both
// statements are finalized before the close because sqlite3_close refuses a connection that still
// has statements.
void KeyValueStore::Close() {
    if (!db_) return;
    if (inTransaction_) Commit();
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    put_ = del_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool KeyValueStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(kCategory, "'", sql, "' failed: ", err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool KeyValueStore::OpenFile(const std::string& path, std::string& problem, bool& broken) {
    // Only a file that is not (or no longer) a store is broken; a lock held elsewhere, a full or
    // read-only disk leave the file as it is.
    broken = false;
    auto fail = [&](int code) {
        problem = sqlite3_errmsg(db_);
        broken = code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR;
        return false;
    };
    // SQLite usually hands back a handle even when opening fails, so `db_` may be set on this
    // path; Open then releases it through Close. NOMUTEX means two threads must not use this
    // connection at once.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        problem = db_ ? sqlite3_errmsg(db_) : "cannot open";
        return false;
    }
    // Waits up to two seconds for a lock held elsewhere before a statement reports busy.
    sqlite3_busy_timeout(db_, 2000);
    // Reading the header and checking the pages finds a file that is not (or no longer) a store.
    sqlite3_stmt* check = nullptr;
    if (const int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr); code != SQLITE_OK) {
        return fail(code);
    }
    const int rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) {
        sqlite3_finalize(check);
        return fail(rc);
    }
    // A healthy file yields the single row "ok", so the first row decides. The text is copied
    // because finalizing the statement frees it.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    const std::string verdict = text ? text : "";
    sqlite3_finalize(check);
    if (verdict != "ok") {
        problem = "damaged (" + verdict + ")";
        broken = true;
        return false;
    }
    // A new file reports version 0, and so does a failed read here; both go on to be stamped
    // below.
    sqlite3_stmt* version = nullptr;
    int userVersion = 0;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW) {
        userVersion = sqlite3_column_int(version, 0);
    }
    sqlite3_finalize(version);
    // With format 1, a file marked 2 is refused before the table or version is written. The
    // version stamped below is a literal and must be kept equal to kFormatVersion.
    if (userVersion > kFormatVersion) {
        problem = "written by a newer format (" + std::to_string(userVersion) + ")";
        broken = true;
        return false;
    }
    // WAL with full sync: a commit is on disk when it returns, and a torn write rolls back.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
        !Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "ival INTEGER, sval TEXT) WITHOUT ROWID") ||
        (userVersion != kFormatVersion && !Exec("PRAGMA user_version=1"))) {
        return fail(sqlite3_errcode(db_));
    }
    sqlite3_stmt* all = nullptr;
    if (const int code = sqlite3_prepare_v2(db_, "SELECT key, type, ival, sval FROM kv", -1, &all, nullptr);
        code != SQLITE_OK) {
        return fail(code);
    }
    values_.clear();
    int step;
    while ((step = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!k) continue;
        if (sqlite3_column_int(all, 1) == kTypeInt) {
            values_[k] = static_cast<std::int32_t>(sqlite3_column_int(all, 2));
        } else {
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all, 3));
            values_[k] = std::string(v ? v : "");
        }
    }
    sqlite3_finalize(all);
    // Anything but DONE means the loop stopped early. `fail` is called for its verdict on
    // `broken`, and its message is then wrapped.
    if (step != SQLITE_DONE) {
        fail(step);
        problem = "unreadable rows (" + problem + ")";
        return false;
    }
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, type, ival, sval) VALUES (?1, ?2, ?3, ?4)", -1,
                           &put_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// Closes first, so that SQLite has let go of the files before they are renamed.
void KeyValueStore::MoveAside(const std::string& reason) {
    Close();
    namespace fs = std::filesystem;
    // Several damaged starts within one second must each keep their own backup: never overwrite.
    const std::string base = path_ + ".broken-" + Stamp();
    std::string target;
    std::string failure;
    // Tries the base name, then base-2, base-3 and so on to base-9999, and then gives up. Only a
    // name already taken leads to another try; other errors end the loop.
    for (int n = 1;; ++n) {
        target = n == 1 ? base : base + "-" + std::to_string(n);
        if (n > 9999) {
            failure = "no free backup name";
            break;
        }
        // SQLite would pair a leftover side file with a new backup of the same name, so such a
        // name counts as taken.
        if (fs::exists(target + "-wal") || fs::exists(target + "-shm")) continue;
        if (RenameNoReplace(path_, target)) break;
        if (errno == EEXIST) continue;
        failure = std::strerror(errno);
        break;
    }
    // The side files take the backup's new name because the WAL may hold commits not yet in the
    // main file. If the main rename failed, they stay beside it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!failure.empty()) break;
        std::error_code ignored;
        if (fs::exists(path_ + suffix)) fs::rename(path_ + suffix, target + suffix, ignored);
    }
    const bool failed = !failure.empty();
    movedAside_ = failed ? std::string() : target;
    Log::Error(kCategory, "store ", path_, " is ", reason, "; moved aside to ", failed ? "(failed: " + failure + ")" : target,
               " and starting a fresh one");
}

bool KeyValueStore::Open(const std::string& path) {
    Close();
    path_ = path;
    movedAside_.clear();
    // An error here is not reported, since opening the file then fails and gives the reason.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string problem;
    bool broken = false;
    if (OpenFile(path, problem, broken)) return true;
    // Only a broken file is moved; a lock or a full disk goes straight to memory-only use. The
    // second verdict is not acted on, so one Open makes at most one backup.
    if (broken) {
        MoveAside(problem);
        problem.clear();
        if (OpenFile(path, problem, broken)) return true;
    }
    Log::Error(kCategory, "cannot create a store at ", path, ": ", problem, "; values last only for this run");
    Close();
    values_.clear();
    return false;
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return fallback;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // Write only borrows the value, so it can be moved into the map afterwards. The map takes it
    // whatever the disk write returned, so later reads see the latest value.
    Value v = std::string(value);
    Write(key, &v);
    values_.insert_or_assign(std::string(key), std::move(v));
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Value v = value;
    Write(key, &v);
    values_.insert_or_assign(std::string(key), v);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    Write(key, nullptr);
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    if (!db_) return;
    Begin();
    Exec("DELETE FROM kv");
    if (batchDepth_ == 0) Commit();
}

// A null `value` selects the delete statement, which has only the key parameter.
void KeyValueStore::Write(std::string_view key, const Value* value) {
    if (!db_) return;
    Begin();
    sqlite3_stmt* st = value ? put_ : del_;
    sqlite3_reset(st);
    // The length is passed because a string_view need not end in a zero byte, and TRANSIENT makes
    // SQLite take its own copy.
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        // Bindings survive a reset, so the unused column is set to null each time. Storing 7 after
        // a text binds type 0, ival 7 and a null sval, which drops the earlier text.
        if (const auto* i = std::get_if<std::int32_t>(value)) {
            sqlite3_bind_int(st, 2, kTypeInt);
            sqlite3_bind_int(st, 3, *i);
            sqlite3_bind_null(st, 4);
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_int(st, 2, kTypeText);
            sqlite3_bind_null(st, 3);
            sqlite3_bind_text(st, 4, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
        Log::Error(kCategory, "write of '", std::string(key), "' failed: ", sqlite3_errmsg(db_));
    }
    sqlite3_reset(st);
    if (batchDepth_ == 0) Commit();
}

// Inside a batch the first write opens the transaction and later ones join it. IMMEDIATE takes the
// write lock now, so a conflict shows up here and not at a later statement.
void KeyValueStore::Begin() {
    if (inTransaction_ || !db_) return;
    if (Exec("BEGIN IMMEDIATE")) inTransaction_ = true;
}

void KeyValueStore::Commit() {
    if (!inTransaction_ || !db_) return;
    // Cleared before the attempt because either outcome ends the transaction. A failed COMMIT can
    // leave it open in SQLite, and without the rollback the next BEGIN would fail.
    inTransaction_ = false;
    if (Exec("COMMIT")) {
        ++commits_;
    } else {
        Exec("ROLLBACK");
    }
}

// Inside a batch the next write begins a new transaction, so all-or-nothing then holds separately
// for the writes before and after the flush.
void KeyValueStore::Flush() { Commit(); }

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) { ++store_.batchDepth_; }

KeyValueStore::Batch::~Batch() {
    // Batches nest: an inner one takes the depth from 2 to 1 and commits nothing, and the
    // outermost reaches 0 and commits. A batch without writes has no transaction to commit.
    if (--store_.batchDepth_ == 0) store_.Commit();
}

}  // namespace engine
