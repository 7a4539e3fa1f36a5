/*
 * Runs the game's score post against a test service that records what it receives. Tests set a
 * reply, run ScorePost::Run as a coroutine on the owner, then compare the recorded request, the
 * owner's flag and the race counters. A record counts as delivered when status 200 comes with
 * exactly "Done"; the counts it carried then leave the counters, otherwise they stay and the same
 * record is sent again. The secret and the growing post number are also followed across a wiped
 * save store.
 */
#include "online/score_post.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "online/score_forms.h"
#include "online/score_secret.h"
#include "score_service_fixture.h"
#include "state/all_languages.h"
#include "state/profile.h"
#include "state/save_load_data.h"

namespace zelvaro::testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Starts a test with a service that accepts and a fixed record of 2 wins, 1 loss and 3 fails.
// ExpectCountersKept compares with the same three numbers, so they have to change together.
class ScorePostTest : public ScoreServiceTest {
protected:
    void SetUp() override {
        ScoreServiceTest::SetUp();
        SetAnswer("/PostScoreZV.php", "Done");
        // A player the start-up load left not logged in to the social network.
        Modules.fbName = AllLanguages::topNoName[Profile.settings.language];
        Modules.fbLinkAvatar = "Null";
        // Halfway between two integers: rounding half to even sends 1234, while rounding half up
        // would send 1235.
        Profile.progress.bestScore = 1234.5f;
        Modules.winNow = 2;
        Modules.loseNow = 1;
        Modules.failNow = 3;
    }
    /// Posts once and returns what the service received (nothing if no request was made).
    std::optional<RecordedRequest> Post() {
        // Counting first tells a new request from an older one, as the recorded list grows through
        // the test.
        const std::size_t before = Requests().size();
        owner->StartCoroutine(ScorePost::Run(owner->statusPost));
        EXPECT_TRUE(Settle());
        const auto requests = Requests();
        if (requests.size() == before) return std::nullopt;
        return requests.back();
    }
    // Gives the first value under that name; the marker keeps a missing field apart from an empty
    // one.
    static std::string Field(const RecordedRequest& request, const std::string& name) {
        for (const auto& [key, value] : request.fields) {
            if (key == name) return value;
        }
        return "(absent)";
    }
    void ExpectCountersKept() {
        EXPECT_EQ(Modules.winNow, 2);
        EXPECT_EQ(Modules.loseNow, 1);
        EXPECT_EQ(Modules.failNow, 3);
    }
};

TEST_F(ScorePostTest, PostsTheRecordFieldsInOrderThenTheSecret) {
    Profile.settings.language = 1;
    Modules.fbName = AllLanguages::topNoName[1];
    SaveLoadData::SaveData("CodeCountry", "VN", true);
    const auto request = Post();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, "/PostScoreZV.php");
    ASSERT_EQ(request->fields.size(), 11u);
    // These two cannot be known beforehand, so they are copied into the expected list. That
    // comparison fixes their names and places, and the checks after it look at the values.
    const std::string secret = request->fields[9].second;
    const std::string number = request->fields[10].second;
    const Fields expected{{"table", "useZelvaro"},
                          {"idUser", "device-under-test-0001"},
                          {"name", AllLanguages::topNoName[1]},
                          {"avatar", "Null"},
                          {"score", "1234"},
                          {"country", "VN"},
                          {"win", "2"},
                          {"lose", "1"},
                          {"fail", "3"},
                          {"secret", secret},
                          {"postNumber", number}};
    EXPECT_EQ(request->fields, expected);
    EXPECT_GE(std::stoll(number), now.ToSeconds() * 1000) << "numbered from the device clock";
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(owner->statusPost);
    EXPECT_EQ(Modules.winNow, 0);
    EXPECT_EQ(Modules.loseNow, 0);
    EXPECT_EQ(Modules.failNow, 0);
}

TEST_F(ScorePostTest, MissingValuesAreSentAsNullAndScoresRoundHalfToEven) {
    struct Case {
        std::string avatar, country;
        float score;
        std::string sentAvatar, sentCountry, sentScore;
    };
    // 2.5 and 3.5 lie halfway and go to their even neighbours 2 and 4, while 99.49 simply rounds
    // down. The third avatar contains & and =, which must come back whole from the form encoding.
    const std::vector<Case> cases{
        {"", "", 2.5f, "Null", "Null", "2"},
        {"Null", "", 3.5f, "Null", "Null", "4"},
        {"http://pics.example/p?id=7&s=128", "FR", 99.49f, "http://pics.example/p?id=7&s=128", "FR", "99"},
        {"Null", "", 0.0f, "Null", "Null", "0"},
    };
    for (const Case& c : cases) {
        Modules.fbLinkAvatar = c.avatar;
        Profile.progress.bestScore = c.score;
        if (c.country.empty()) {
            SaveLoadData::DeleteVar("CodeCountry");
        } else {
            SaveLoadData::SaveData("CodeCountry", c.country, true);
        }
        const auto request = Post();
        ASSERT_TRUE(request);
        EXPECT_EQ(Field(*request, "avatar"), c.sentAvatar);
        EXPECT_EQ(Field(*request, "country"), c.sentCountry);
        EXPECT_EQ(Field(*request, "score"), c.sentScore) << c.score;
    }
}

TEST_F(ScorePostTest, AnyReplyButDoneIsAFailureAndKeepsTheCounters) {
    struct Case {
        std::string body;
        int status;
    };
    // The body must match to the character: a newline, a space or another case is enough to fail.
    // The last two show that "Done" does not help under an error status.
    const std::vector<Case> cases{
        {"Done\n", 200}, {" Done", 200}, {"done", 200}, {"", 200}, {"<html>Server error</html>", 500},
        {"Done", 500},   {"Done", 403},
    };
    engine::QuietLog quiet;
    for (const Case& c : cases) {
        SetAnswer("/PostScoreZV.php", c.body, c.status);
        owner->statusPost = true;
        ASSERT_TRUE(Post());
        EXPECT_FALSE(owner->statusPost) << c.status << " " << c.body;
        ExpectCountersKept();
    }
}

TEST_F(ScorePostTest, ACountryCodeEditedByHandIsNotSent) {
    SaveLoadData::SaveData("CodeCountry", "VN", true);
    store.SetString("CodeCountry", "US");  // the twin no longer matches
    const auto request = Post();
    ASSERT_TRUE(request);
    // Neither the edited code nor the old one goes out; a mismatch counts as having no country.
    EXPECT_EQ(Field(*request, "country"), "Null");
}

TEST_F(ScorePostTest, WithoutAServiceTheRecordIsNotPosted) {
    engine::QuietLog quiet;
    Modules.SetServiceBase("");
    owner->statusPost = true;
    EXPECT_FALSE(Post());
    EXPECT_FALSE(owner->statusPost);
    ExpectCountersKept();
}

TEST_F(ScorePostTest, ADeviceWithoutIdentifierPostsNothingAndCountsAsPosted) {
    device.SetIdentifier("Null");
    EXPECT_FALSE(Post());
    // Unlike a post without a service, this one ends as a success, yet the counters stay because
    // nothing was delivered.
    EXPECT_TRUE(owner->statusPost);
    ExpectCountersKept();
}

TEST_F(ScorePostTest, TheSecretIsMadeOnceKeptInTheStoreAndNeverLogged) {
    const std::string logPath = (dir / "score.log").string();
    ASSERT_TRUE(engine::Log::OpenFile(logPath));
    // Debug level lets the detailed messages into the file too, so a secret written in one of them
    // would be found.
    engine::Log::SetLevel(engine::LogLevel::debug);
    const auto first = Post();
    SetAnswer("/PostScoreZV.php", "not yours");
    {
        engine::QuietLog quiet;
        Post();
    }
    const auto second = Requests().back();
    engine::Log::SetLevel(engine::LogLevel::info);
    engine::Log::CloseFile();

    ASSERT_TRUE(first);
    const std::string secret = Field(*first, "secret");
    EXPECT_EQ(Field(second, "secret"), secret);
    EXPECT_EQ(SaveLoadData::LoadData(ScoreSecret::kKey, true), secret);  // kept with its twin
    std::ifstream in(logPath);
    std::stringstream log;
    log << in.rdbuf();
    // An empty log would make the search below pass without proving anything.
    EXPECT_FALSE(log.str().empty());
    EXPECT_EQ(log.str().find(secret), std::string::npos);
}

TEST_F(ScorePostTest, APostWithoutDoneIsSentAgainUnchangedAndItsRacesLeaveOnce) {
    SetAnswer("/PostScoreZV.php", "", 500);  // stored or not, the game cannot tell
    engine::QuietLog quiet;
    const auto lost = Post();
    ASSERT_TRUE(lost);
    ExpectCountersKept();
    Modules.winNow += 1;  // a race finished meanwhile
    SetAnswer("/PostScoreZV.php", "Done");
    const auto again = Post();
    ASSERT_TRUE(again);
    // The win counter stands at 3 by now, but the repeat still says 2, as the lost post did. Its
    // "Done" takes off those 2 and leaves 1.
    for (const char* field : {"postNumber", "win", "lose", "fail"}) {
        EXPECT_EQ(Field(*again, field), Field(*lost, field)) << field;
    }
    EXPECT_TRUE(owner->statusPost);
    EXPECT_EQ(Modules.winNow, 1) << "the race after the lost post waits for the next one";
    EXPECT_EQ(Modules.loseNow, 0);
    EXPECT_EQ(Modules.failNow, 0);
    const auto next = Post();
    ASSERT_TRUE(next);
    // The confirmed record is finished with, so this is a new one with a higher number.
    EXPECT_GT(std::stoll(Field(*next, "postNumber")), std::stoll(Field(*lost, "postNumber")));
    EXPECT_EQ(Field(*next, "win"), "1");
    EXPECT_EQ(Modules.winNow, 0);
}

TEST_F(ScorePostTest, NumbersKeepGrowingAfterTheSaveStoreIsWiped) {
    const auto first = Post();
    ASSERT_TRUE(first);
    const auto second = Post();
    ASSERT_TRUE(second);
    EXPECT_GT(std::stoll(Field(*second, "postNumber")), std::stoll(Field(*first, "postNumber")));
    SaveLoadData::DeleteAllVar("");
    // The wipe also removes any number kept in the store, so growth has to come from the clock. A
    // number is at least the clock's seconds times 1000, so one second more lifts that floor by
    // 1000, past the two numbers used before.
    now = platform::DateTime::FromSeconds(now.ToSeconds() + 1);
    const auto afterWipe = Post();
    ASSERT_TRUE(afterWipe);
    EXPECT_GT(std::stoll(Field(*afterWipe, "postNumber")), std::stoll(Field(*second, "postNumber")));
}

TEST_F(ScorePostTest, AWipedSaveStoreMakesTheSameSecretFromTheInstallKey) {
    device.SetInstallKey(std::string(64, '7'));
    const auto first = Post();
    ASSERT_TRUE(first);
    // The stored secret goes with everything else; the install key is set on the device and
    // survives, so the same secret can be made from it again.
    SaveLoadData::DeleteAllVar("");
    const auto recovered = Post();
    ASSERT_TRUE(recovered);
    EXPECT_EQ(Field(*recovered, "secret"), Field(*first, "secret"));
    EXPECT_EQ(Field(*first, "secret").size(), 64u);
    // Another install's key, or the same key with another identifier, makes another secret.
    EXPECT_NE(ScoreSecret::FromInstallKey(std::string(64, '8'), "device-under-test-0001"),
              Field(*first, "secret"));
    EXPECT_NE(ScoreSecret::FromInstallKey(std::string(64, '7'), "device-under-test-0002"),
              Field(*first, "secret"));
    // The key itself is never sent.
    EXPECT_EQ(first->body.find(std::string(64, '7')), std::string::npos);
}

TEST_F(ScorePostTest, ASlowReplyIsStillWaitedForAfterTheClientsBound) {
    // Both have to stay well below the 1.0 seconds waited for below, or the request would not have
    // outlived its bound.
    Modules.requestTime = 0.1f;
    Modules.maxTime = 0.3f;
    SetAnswer("/PostScoreZV.php", "Done", 200, /*held=*/true);
    owner->statusPost = false;
    owner->StartCoroutine(ScorePost::Run(owner->statusPost));
    // Well past the bound the task still waits for the reply, and the request still runs.
    RunUntil([this] { return world.time().time > 1.0; });
    EXPECT_EQ(world.coroutineCount(), 1u);
    EXPECT_EQ(client.runningCount(), 1u);
    Release();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(owner->statusPost);
    EXPECT_EQ(Modules.winNow, 0);
}

TEST_F(ScorePostTest, DeactivatingTheOwnerStopsThePost) {
    SetAnswer("/PostScoreZV.php", "Done", 200, /*held=*/true);
    owner->statusPost = false;
    owner->StartCoroutine(ScorePost::Run(owner->statusPost));
    // The request has to be under way first, otherwise deactivating the owner would stop a post
    // that had not sent anything.
    RunUntil([this] { return client.runningCount() == 1; });
    owner->object().SetActive(false);
    world.Frame(0.02f);
    EXPECT_EQ(client.runningCount(), 0u);  // the request went with its task
    // The held reply is let go only now, when no task is left to receive it; it must change
    // neither the flag nor the counters.
    Release();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(owner->statusPost);
    ExpectCountersKept();
}

}  // namespace
}  // namespace zelvaro::testing
