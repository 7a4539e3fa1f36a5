#pragma once
// The persistent key-value store: text and integer values under text keys in an SQLite file.
// Every write is durable when the call returns (or, inside a Batch, when the batch ends), and a
// process killed mid-write leaves the old or the new value. A corrupt file, or one written by a
// newer format, is moved aside with a log line and a fresh store is started.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    static constexpr int kFormatVersion = 1;

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Opens or creates the store at `path`. False only when no store can be made there at all
    /// (the store then keeps values in memory for this run).
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    /// Where a broken store file was moved at the last Open, empty if none was.
    const std::string& movedAsidePath() const { return movedAside_; }

    bool HasKey(std::string_view key) const;
    /// The text under `key`; `fallback` when missing or when the key holds an integer.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    /// The integer under `key`; `fallback` when missing or when the key holds a text.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Makes every write so far durable. Writes already are, outside a batch; inside one this
    /// commits what the batch has written so far.
    void Flush();
    std::size_t size() const { return values_.size(); }

    /// Groups the writes made while it lives into one transaction: one disk sync, all or nothing.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

    /// Number of transactions committed to disk (benchmarks and tests read it).
    std::uint64_t commitCount() const { return commits_; }

private:
    using Value = std::variant<std::int32_t, std::string>;
    bool OpenFile(const std::string& path, std::string& problem, bool& broken);
    void MoveAside(const std::string& reason);
    void Write(std::string_view key, const Value* value);  // null: delete
    bool Exec(const char* sql);
    void Begin();
    void Commit();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::string path_;
    std::string movedAside_;
    std::map<std::string, Value, std::less<>> values_;
    int batchDepth_ = 0;
    bool inTransaction_ = false;
    std::uint64_t commits_ = 0;
};

}  // namespace engine
