/*
 * Checks when a cached ranking may still be served. A reader takes the generation, reads its rows
 * and stores them under that generation; each post is then reported to the cache, which drops the
 * lists it could have changed and makes older generations unusable. Dropping too little would
 * serve stale rankings, dropping too much would only cost reads, and the tests pin both sides.
 * Lifetime, the number of lists and concurrent readers are covered as well.
 */
#include "score/list_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace score {
namespace {

using namespace std::chrono_literals;

class ListCacheTest : public ::testing::Test {
protected:
    // Must equal the number of rows in Full(): a list with fewer rows than this counts as not
    // full, and any post would then drop it.
    static constexpr std::size_t kKept = 3;

    ListCache::Rows Full() {
        return std::make_shared<const std::vector<RankedEntry>>(std::vector<RankedEntry>{
            {"a", "A", "Null", 300}, {"b", "B", "Null", 200}, {"c", "C", "Null", 100}});
    }
    static RecordPost Post(const std::string& idUser, std::int64_t score,
                           const std::string& country = "VN", std::int64_t win = 0) {
        RecordPost post;
        post.table = "useZelvaro";
        post.idUser = idUser;
        post.score = score;
        post.country = country;
        post.win = win;
        return post;
    }
    // Takes the generation at the moment of storing, so the rows are accepted as current. Only
    // ReadThatRacedAPostIsNotKept separates the two steps.
    void Fill(const ListCache::Key& key) { cache_.Store(key, Full(), cache_.Generation()); }

    // An hour is far longer than a test runs, so a list missing from this cache was dropped or
    // refused, not expired.
    ListCache cache_{1h, kKept};
    const ListCache::Key world_{ListKind::world, "useZelvaro", ""};
    const ListCache::Key vn_{ListKind::country, "useZelvaro", "VN"};
    const ListCache::Key fr_{ListKind::country, "useZelvaro", "FR"};
    const ListCache::Key races_{ListKind::races, "useZelvaro", ""};
};

TEST_F(ListCacheTest, KeepsAListUntilAPostCanChangeIt) {
    Fill(world_);
    ASSERT_NE(cache_.Find(world_), nullptr);
    cache_.AfterPost(Post("z", 99), {});  // below the last listed score, not listed
    EXPECT_NE(cache_.Find(world_), nullptr);
    cache_.AfterPost(Post("z", 100), {});  // reaches the last listed score
    EXPECT_EQ(cache_.Find(world_), nullptr);
    Fill(world_);
    cache_.AfterPost(Post("b", 1), {});  // listed: its name or picture may change
    EXPECT_EQ(cache_.Find(world_), nullptr);
}

TEST_F(ListCacheTest, AListNotFullIsDroppedByAnyPost) {
    // With no rows there is no last listed score to stay below, so even a post of 0 could enter
    // the list.
    cache_.Store(world_, std::make_shared<const std::vector<RankedEntry>>(),
                 cache_.Generation());
    cache_.AfterPost(Post("z", 0), {});
    EXPECT_EQ(cache_.Find(world_), nullptr);
}

TEST_F(ListCacheTest, MovingCountryDropsTheOldCountrysList) {
    Fill(vn_);
    // These rows leave out player "a", whom Full() contains. Otherwise the FR list would be
    // dropped because the poster is listed, and the score comparison would go untested.
    cache_.Store(fr_,
                 std::make_shared<const std::vector<RankedEntry>>(std::vector<RankedEntry>{
                     {"x", "X", "Null", 300}, {"y", "Y", "Null", 200}, {"w", "W", "Null", 100}}),
                 cache_.Generation());
    PostOutcome outcome;
    outcome.previousCountry = "VN";
    cache_.AfterPost(Post("a", 1, "FR"), outcome);
    EXPECT_EQ(cache_.Find(vn_), nullptr);
    EXPECT_NE(cache_.Find(fr_), nullptr) << "score 1 cannot enter a full FR list";
}

TEST_F(ListCacheTest, MovingCountryWithAnEarlierBestDropsTheNewCountrysList) {
    cache_.Store(fr_,
                 std::make_shared<const std::vector<RankedEntry>>(std::vector<RankedEntry>{
                     {"x", "X", "Null", 300}, {"y", "Y", "Null", 200}, {"w", "W", "Null", 100}}),
                 cache_.Generation());
    PostOutcome outcome;
    outcome.previousCountry = "VN";
    // The posted score of 1 is below the last listed 100, but the stored best of 1000 is not; the
    // comparison has to use the best.
    outcome.bestScore = 1000;  // the record keeps the best it reached in VN
    cache_.AfterPost(Post("a", 1, "FR"), outcome);
    EXPECT_EQ(cache_.Find(fr_), nullptr);
}

TEST_F(ListCacheTest, RaceListChangesOnlyWithRacesOrItsOwnPlayers) {
    Fill(races_);
    cache_.AfterPost(Post("z", 1000), {});
    EXPECT_NE(cache_.Find(races_), nullptr);
    cache_.AfterPost(Post("z", 0, "VN", 1), {});
    EXPECT_EQ(cache_.Find(races_), nullptr);
}

TEST_F(ListCacheTest, ReadThatRacedAPostIsNotKept) {
    // Taken before the post, as a reader does before its query. The cache holds no list at this
    // point, so the post must advance the generation even when it drops nothing.
    const std::uint64_t generation = cache_.Generation();
    cache_.AfterPost(Post("z", 5), {});  // lands while the rows were being read
    cache_.Store(world_, Full(), generation);
    EXPECT_EQ(cache_.Find(world_), nullptr);
}

TEST_F(ListCacheTest, EntriesExpire) {
    // The cache reads this variable through the lambda, so time moves only when the test moves it.
    // It is declared before the cache and therefore outlives it.
    auto now = std::chrono::steady_clock::time_point() + 1h;
    ListCache brief(20ms, kKept, [&] { return now; });
    brief.Store(world_, Full(), brief.Generation());
    now += 19ms;
    EXPECT_NE(brief.Find(world_), nullptr);
    // Age is now exactly 20 ms: an entry lives while its age is below the lifetime and is gone on
    // reaching it.
    now += 1ms;
    EXPECT_EQ(brief.Find(world_), nullptr);
    // Stored again, it lives its full lifetime from then.
    brief.Store(world_, Full(), brief.Generation());
    now += 19ms;
    EXPECT_NE(brief.Find(world_), nullptr);
}

TEST_F(ListCacheTest, RepeatedPostLeavesTheRaceListAlone) {
    Fill(races_);
    PostOutcome repeat;
    repeat.repeat = true;  // its races were counted by the first of the two posts
    cache_.AfterPost(Post("z", 0, "VN", 1), repeat);
    EXPECT_NE(cache_.Find(races_), nullptr);
}

TEST_F(ListCacheTest, KeepsABoundedNumberOfLists) {
    for (std::size_t i = 0; i < ListCache::kMaxLists + 10; ++i) {
        Fill({ListKind::country, "useZelvaro", "C" + std::to_string(i)});
    }
    // Once the limit is reached, new lists are turned away and the ones already held stay; "C0",
    // the first stored, is still there.
    EXPECT_NE(cache_.Find({ListKind::country, "useZelvaro", "C0"}), nullptr);
    EXPECT_EQ(cache_.Find({ListKind::country, "useZelvaro",
                           "C" + std::to_string(ListCache::kMaxLists + 5)}),
              nullptr);
}

TEST_F(ListCacheTest, ReadersAndPostsTogetherNeverSeeADroppedList) {
    // A post drops a list a reader may be looking at: the reader keeps its snapshot, and a
    // read after the post never sees the dropped rows.
    std::atomic<bool> stop{false};
    // The threads use EXPECT, not ASSERT: a fatal failure in the loop below would leave the test
    // with unjoined threads, and destroying those ends the process.
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                if (const auto rows = cache_.Find(world_)) {
                    EXPECT_EQ(rows->size(), kKept);
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        Fill(world_);
        // Player "a" is in Full(), so even a score of 1 drops the list. This thread is the only
        // one that stores, so nothing can put the list back before the next check.
        cache_.AfterPost(Post("a", 1), {});
        EXPECT_EQ(cache_.Find(world_), nullptr);
    }
    stop = true;
    for (std::thread& reader : readers) reader.join();
}

TEST_F(ListCacheTest, ZeroLifetimeKeepsNothing) {
    ListCache off(0ms, kKept);
    off.Store(world_, Full(), off.Generation());
    EXPECT_EQ(off.Find(world_), nullptr);
}

}  // namespace
}  // namespace score
