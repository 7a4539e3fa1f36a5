/*
 * Exercises KeyValueStore against real files: values across a reopen, batched commits, damaged or
 * newer files, a lock held elsewhere and a writer killed in the middle of its work. Tests often
 * open another store on the same path, so that they see what reached the file and not what the
 * first store remembers. A file that can't be used is expected to be moved aside and replaced by
 * an empty store, while a file that is merely locked must stay where it is.
 */
#include "engine/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir_ = fs::temp_directory_path() / ("zv-kv-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "store.db").string();
    }
    // Runs after the test body has ended, so stores that are locals there are destroyed before
    // their directory goes.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string path_;
};

}  // namespace

TEST_F(KeyValueStoreTest, ValuesSurviveReopenWithTheirTypes) {
    {
        // The inner scope ends this store before the next one opens, so the values checked below
        // have to come from the file.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetString("name", "Ánh;Null");
        store.SetInt("coins", -42);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetString("name"), "Ánh;Null");
    EXPECT_EQ(store.GetInt("coins"), -42);
    EXPECT_FALSE(store.HasKey("gone"));
    // A key read as the other type gives the fallback, as a missing key does.
    EXPECT_EQ(store.GetInt("name", 7), 7);
    EXPECT_EQ(store.GetString("coins", "x"), "x");
    store.DeleteAll();
    // The store above is still open here, so DeleteAll must reach the file without waiting for a
    // close.
    KeyValueStore again;
    ASSERT_TRUE(again.Open(path_));
    EXPECT_EQ(again.size(), 0u);
}

TEST_F(KeyValueStoreTest, BatchCommitsOnce) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path_));
    const auto before = store.commitCount();
    {
        // The batch commits when it goes out of scope, so the braces must close before the count
        // is read: 50 writes, one commit.
        KeyValueStore::Batch batch(store);
        for (int i = 0; i < 50; ++i) store.SetInt("k" + std::to_string(i), i);
    }
    EXPECT_EQ(store.commitCount() - before, 1u);
    KeyValueStore reader;
    ASSERT_TRUE(reader.Open(path_));
    EXPECT_EQ(reader.GetInt("k49"), 49);
}

TEST_F(KeyValueStoreTest, BrokenOrNewerFilesAreMovedAside) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path);
    };
    const Case cases[] = {
        {"garbage", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(5000, '\x5a'); }},
        {"truncated header",
         [](const std::string& p) {
             // SQLite's file header is the first 100 bytes, so this keeps the header and cuts off
             // everything after it.
             fs::resize_file(p, 100);
         }},
        {"newer format",
         [](const std::string& p) {
             KeyValueStore s;
             s.Open(p);
             s.Close();
             // Written by a later version of the game.
             std::string cmd = "sqlite3 '" + p + "' 'PRAGMA user_version=99'";
             // Needs the sqlite3 command-line program. A failure here leaves only this lambda, and
             // the loop goes on with a file that was not changed.
             ASSERT_EQ(std::system(cmd.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            KeyValueStore s;
            ASSERT_TRUE(s.Open(path_));
            s.SetInt("coins", 5);
        }
        c.spoil(path_);
        QuietLog quiet;
        // Compared before and after, because earlier cases have already raised warnings.
        const int warnings = Log::WarningCount();
        KeyValueStore store;
        // Open succeeds although the old file was unusable; the caller learns of the loss from the
        // warning and from movedAsidePath.
        EXPECT_TRUE(store.Open(path_));
        EXPECT_GT(Log::WarningCount(), warnings);
        EXPECT_FALSE(store.movedAsidePath().empty());
        EXPECT_TRUE(fs::exists(store.movedAsidePath()));
        EXPECT_FALSE(store.HasKey("coins"));
        store.SetInt("coins", 9);  // the fresh store works
        KeyValueStore reader;
        ASSERT_TRUE(reader.Open(path_));
        EXPECT_EQ(reader.GetInt("coins"), 9);
        EXPECT_TRUE(reader.movedAsidePath().empty());
    }
}

TEST_F(KeyValueStoreTest, DamagedStartsWithinOneSecondKeepEveryBackup) {
    QuietLog quiet;
    std::set<std::string> backups;
    for (int i = 0; i < 3; ++i) {
        // A different letter each round lets the contents show later which damaged file a backup
        // holds.
        std::ofstream(path_, std::ios::binary) << std::string(5000, static_cast<char>('a' + i));
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path_));
        backups.insert(store.movedAsidePath());
    }
    // A set drops duplicates, so three entries mean three different names.
    ASSERT_EQ(backups.size(), 3u) << "each damaged start has its own backup";
    std::set<char> contents;  // nothing was overwritten: all three damaged files are there
    for (const std::string& b : backups) {
        std::ifstream in(b, std::ios::binary);
        const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(body.size(), 5000u) << b;
        contents.insert(body[0]);
    }
    EXPECT_EQ(contents, (std::set<char>{'a', 'b', 'c'}));
}

TEST_F(KeyValueStoreTest, StoreBusyInAnotherProcessIsNotMovedAside) {
    {
        KeyValueStore first;
        ASSERT_TRUE(first.Open(path_));
        first.SetInt("SaveCoin", 1234);
    }
    // A second instance of the game, or a backup tool, holding a write transaction.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without any write having to happen.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    KeyValueStore second;
    // The result is ignored on purpose: what counts is that the file stays in place and its value
    // can be read.
    second.Open(path_);
    const std::string moved = second.movedAsidePath();
    const int coins = second.GetInt("SaveCoin", -1);
    // The lock is released before anything is checked, so a failed check can't leave it held.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(moved.empty()) << "a healthy store was moved aside to " << moved;
    EXPECT_EQ(coins, 1234);
}

TEST_F(KeyValueStoreTest, WriterKilledMidWriteLeavesOldOrNewValue) {
    // A child writes a counter and a matching text in one batch as fast as it can; it is killed
    // at a moment of our choosing. The two must always agree, and the store must open cleanly.
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            KeyValueStore store;
            if (!store.Open(path_)) ::_exit(2);
            // The file is kept between rounds, so each child counts on from where the killed one
            // stopped.
            const int start = store.GetInt("n", 0);
            for (int i = start + 1;; ++i) {
                {
                    KeyValueStore::Batch batch(store);
                    store.SetInt("n", i);
                    // The length runs from 1 to 997 letters before the digits, so the record keeps
                    // changing size. For i = 1 the text is "xx1".
                    store.SetString("text", std::string(i % 997 + 1, 'x') + std::to_string(i));
                }
                // Sent after the batch has closed, so at least three commits are done when the
                // parent hears of it.
                if (i == start + 3) (void)!::write(ready[1], "r", 1);
            }
        }
        ::close(ready[1]);
        char c;
        // The parent has closed its own write end, so if the child ends early this read returns 0
        // and fails instead of waiting forever.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(1000 * (round * 7 % 20));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Shows that the child really died from the signal and did not leave through _exit. It has
        // also been reaped by now, so none of its locks remain.
        ASSERT_TRUE(WIFSIGNALED(status));

        KeyValueStore store;
        ASSERT_TRUE(store.Open(path_));
        EXPECT_TRUE(store.movedAsidePath().empty()) << "a killed writer must not break the store";
        const int n = store.GetInt("n", -1);
        ASSERT_GT(n, 0);
        // Rebuilds the text from n with the child's formula; a mismatch would mean half of a batch
        // was stored.
        EXPECT_EQ(store.GetString("text"), std::string(n % 997 + 1, 'x') + std::to_string(n));
    }
}
