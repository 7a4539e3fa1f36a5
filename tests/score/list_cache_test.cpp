#include "score/list_cache.h"

#include <gtest/gtest.h>

#include <thread>

namespace score {
namespace {

using namespace std::chrono_literals;

class ListCacheTest : public ::testing::Test {
protected:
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
    void Fill(const ListCache::Key& key) { cache_.Store(key, Full(), cache_.Generation()); }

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
    cache_.Store(world_, std::make_shared<const std::vector<RankedEntry>>(),
                 cache_.Generation());
    cache_.AfterPost(Post("z", 0), {});
    EXPECT_EQ(cache_.Find(world_), nullptr);
}

TEST_F(ListCacheTest, MovingCountryDropsTheOldCountrysList) {
    Fill(vn_);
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
    const std::uint64_t generation = cache_.Generation();
    cache_.AfterPost(Post("z", 5), {});  // lands while the rows were being read
    cache_.Store(world_, Full(), generation);
    EXPECT_EQ(cache_.Find(world_), nullptr);
}

TEST_F(ListCacheTest, EntriesExpire) {
    ListCache brief(20ms, kKept);
    brief.Store(world_, Full(), brief.Generation());
    EXPECT_NE(brief.Find(world_), nullptr);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(brief.Find(world_), nullptr);
}

TEST_F(ListCacheTest, ZeroLifetimeKeepsNothing) {
    ListCache off(0ms, kKept);
    off.Store(world_, Full(), off.Generation());
    EXPECT_EQ(off.Find(world_), nullptr);
}

}  // namespace
}  // namespace score
