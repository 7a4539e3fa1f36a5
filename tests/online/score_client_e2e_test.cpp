// The score client against the real zelvaro-score service: records posted by the game's own
// post, lists built into panels from the service's own replies.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "online/score_list_panel.h"
#include "online/score_post.h"
#include "online/score_secret.h"
#include "online/text_loading.h"
#include "platform/curl_http_client.h"
#include "platform/http_system.h"
#include "png_support.h"
#include "real_score_service.h"
#include "state/all_languages.h"
#include "state/profile.h"
#include "state/save_load_data.h"
#include "state/state_fixture.h"
#include "support/loopback_server.h"

namespace zelvaro::testing {
namespace {

// Runs the post and fetch coroutines and holds the flag a post reports into. ScorePost::Run writes
// to statusPost itself, not to a copy, so the owner has to live until the coroutine ends.
class Owner : public engine::Component {
public:
    bool statusPost = false;
};

// One record to post. An empty country means that none is stored, and "Null" is the avatar text
// for a player without a picture. The tests fill it by position, so the order of the fields
// matters.
struct Player {
    std::string device, name;
    float score;
    std::string country;
    int win = 0, lose = 0, fail = 0;
    std::string avatar = "Null";
};

class ScoreClientEndToEndTest : public StateTest {
protected:
    // The service comes up before the base address is set, because the address is built from the
    // port it got at start. The page, row template and loading label after that are what the
    // panel's handles point to.
    void SetUp() override {
        StateTest::SetUp();
        service = std::make_unique<RealScoreService>((dir / "score.sqlite").string(), (dir / "score.log").string());
        ASSERT_GT(service->port(), 0) << "zelvaro-score did not start:\n" << service->Log();
        Modules.SetServiceBase(service->BaseUrl());
        owner = world.CreateObject("Owner")->AddComponent<Owner>();
        page = world.CreateObject("ContainAchievement");
        Modules.containAchievement = page->handle();

        engine::SceneObject* listTemplate = world.CreateObject("ListTemp");
        // FetchInto looks these names up again in the built panel: Content holds the rows, and a
        // row is read through its Index, Name and Score labels.
        engine::SceneObject* item = world.CreateObject("Item", world.CreateObject("Content", listTemplate));
        item->AddComponent<engine::ui::Image>();
        world.CreateObject("Avatar", item)->AddComponent<engine::ui::Image>();
        for (const char* name : {"Name", "Score", "Index"}) world.CreateObject(name, item)->AddComponent<engine::ui::Label>();
        listTemplate->SetActive(false);
        engine::SceneObject* loading = world.CreateObject("PanelLoading", page);
        loading->AddComponent<engine::ui::Label>();
        loading->AddComponent<TextLoading>();
        loading->SetActive(false);
        list.listTemplate = listTemplate->handle();
        list.parent = world.CreateObject("ParentList", page)->handle();
        list.loadingPanel = loading->handle();
    }
    void TearDown() override {
        // Our kept-alive connections go first, or the service waits for them when it stops.
        system.reset();
        // The system was built on a reference to this client, so the client may only go after it.
        // Resetting again does nothing when a test has already released both.
        client.reset();
        if (service) {
            EXPECT_EQ(service->Stop(), 0);
        }
        StateTest::TearDown();
    }

    // True once no coroutine and no request is left. Gives up after 5000 frames, which is 100
    // seconds of world time but may be little more than 5 real ones; the sleep gives the service,
    // a separate process, time to answer.
    bool Settle() {
        for (int i = 0; i < 5000; ++i) {
            if (world.coroutineCount() == 0 && client->runningCount() == 0) return true;
            world.Frame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    /// Posts as `player` would from this install; the owner's statusPost afterwards.
    bool Post(const Player& player) {
        device.SetIdentifier(player.device);
        Modules.fbName = player.name;
        Modules.fbLinkAvatar = player.avatar;
        Profile.progress.bestScore = player.score;
        Modules.winNow = player.win;
        Modules.loseNow = player.lose;
        Modules.failNow = player.fail;
        // The stored code outlives a post, so without the delete a player with no country would be
        // sent with the previous player's.
        if (player.country.empty()) {
            SaveLoadData::DeleteVar("CodeCountry");
        } else {
            SaveLoadData::SaveData("CodeCountry", player.country, true);
        }
        owner->statusPost = !owner->statusPost;  // the post must set it either way
        owner->StartCoroutine(ScorePost::Run(owner->statusPost));
        EXPECT_TRUE(Settle());
        return owner->statusPost;
    }
    /// Fetches a list into the panel; the rows shown as "index name score".
    std::vector<std::string> Fetch(ScoreListKind kind) { return FetchInto(list, kind); }
    // Runs one fetch to its end and reads the rows back from the labels. Inactive rows are left
    // out, and a panel that was never built gives an empty list, not a failure.
    std::vector<std::string> FetchInto(ScoreListPanel& panel, ScoreListKind kind) {
        owner->StartCoroutine(panel.Fetch(*owner, kind));
        EXPECT_TRUE(Settle());
        world.Frame(0.02f);
        std::vector<std::string> rows;
        engine::SceneObject* content = panel.panel ? panel.panel->FindChild("Content") : nullptr;
        for (std::size_t i = 0; content && i < content->childCount(); ++i) {
            engine::SceneObject* row = content->child(i);
            if (!row->activeSelf()) continue;
            auto text = [&](const char* child) { return row->FindChild(child)->GetComponent<engine::ui::Label>()->text; };
            rows.push_back(text("Index") + " " + text("Name") + " " + text("Score"));
        }
        return rows;
    }
    // An accepted post must also have emptied the three counters. An ASSERT in here leaves only
    // this helper; the calling test goes on.
    void PostAll(const std::vector<Player>& players) {
        for (const Player& player : players) {
            ASSERT_TRUE(Post(player)) << player.device << "\n" << service->Log();
            EXPECT_EQ(Modules.winNow + Modules.loseNow + Modules.failNow, 0);
        }
    }

    std::unique_ptr<RealScoreService> service;
    // Declared before system, whose initializer dereferences it; members are initialized in the
    // order of declaration.
    std::unique_ptr<platform::CurlHttpClient> client = std::make_unique<platform::CurlHttpClient>();
    std::unique_ptr<platform::HttpSystem> system = std::make_unique<platform::HttpSystem>(world, *client);
    Owner* owner = nullptr;
    engine::SceneObject* page = nullptr;
    ScoreListPanel list;
};

TEST_F(ScoreClientEndToEndTest, PanelsAreBuiltFromTheServicesLists) {
    // The world list follows the score (900, 700, 500); the multiplayer list follows the wins and
    // shows them in the score column (3, 2, 1). Bob's name loses its semicolon on the way, and
    // 900.4 is shown as 900.
    PostAll({{"dev-ann", "Ann", 500.0f, "VN", 1, 0, 0},
             {"dev-bob", "Bob;Smith", 900.4f, "VN", 3, 1, 0},
             {"dev-cid", "Cid", 700.0f, "FR", 2, 0, 1}});
    // Posting Cid left "FR" in the store, which would make the country list the French one.
    SaveLoadData::SaveData("CodeCountry", "VN", true);  // this player's own country
    EXPECT_EQ(Fetch(ScoreListKind::world), (std::vector<std::string>{"1 BobSmith 900", "2 Cid 700", "3 Ann 500"}));
    EXPECT_EQ(Fetch(ScoreListKind::country), (std::vector<std::string>{"1 BobSmith 900", "2 Ann 500"}));
    EXPECT_EQ(Fetch(ScoreListKind::multiplayer), (std::vector<std::string>{"1 BobSmith 3", "2 Cid 2", "3 Ann 1"}));
    EXPECT_FALSE(list.loadingPanel->activeSelf());
}

TEST_F(ScoreClientEndToEndTest, RowPicturesComeFromTheAddressesThePlayersPosted) {
    LoopbackServer pictures;
    pictures.server.Get("/ann.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(GreyPng(256, 256), "image/png");
    });
    pictures.Start();
    PostAll({{"dev-ann", "Ann", 500.0f, "VN", 0, 0, 0, pictures.Url("/ann.png")}, {"dev-bob", "Bob", 400.0f, "VN"}});
    ASSERT_EQ(Fetch(ScoreListKind::world), (std::vector<std::string>{"1 Ann 500", "2 Bob 400"}));
    engine::SceneObject* content = list.panel->FindChild("Content");
    auto picture = [&](std::size_t row) {
        return content->child(row)->FindChild("Avatar")->GetComponent<engine::ui::Image>()->picture;
    };
    ASSERT_TRUE(picture(0));
    EXPECT_EQ(picture(0)->width, 128.0f);
    EXPECT_EQ(picture(0)->texture->width, 256);
    EXPECT_FALSE(picture(1));  // "Null": the template's (empty) picture stays
    // Our open connections go before the picture server stops, for the reason given in TearDown,
    // which then finds both pointers empty.
    system.reset();
    client.reset();
    pictures.Stop();
}

TEST_F(ScoreClientEndToEndTest, ListsHoldAtMostThirtyRows) {
    std::vector<Player> players;
    // Scores run from 1000 for P0 to 1032 for P32, so the best thirty end at P3 with 1003, and P0
    // to P2 drop out.
    for (int i = 0; i < 33; ++i) players.push_back({"dev-" + std::to_string(i), "P" + std::to_string(i), 1000.0f + i, "VN"});
    PostAll(players);
    const auto rows = Fetch(ScoreListKind::world);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows.front(), "1 P32 1032");
    EXPECT_EQ(rows.back(), "30 P3 1003");
}

TEST_F(ScoreClientEndToEndTest, ALowerScoreKeepsTheBestAndNoCountryShowsTheLoadingLabel) {
    PostAll({{"dev-ann", "Ann", 800.0f, ""}, {"dev-ann", "Ann", 300.0f, ""}});
    EXPECT_EQ(Fetch(ScoreListKind::world), std::vector<std::string>{"1 Ann 800"});
    // Never found a country: "Null" is asked for, and the service has no list for it.
    ScoreListPanel country = list;
    // The copy shares the template, parent and loading label with list, but must not keep the
    // panel the world fetch built, or the checks below would read its rows.
    country.panel = ObjectRef();
    EXPECT_TRUE(FetchInto(country, ScoreListKind::country).empty());
    EXPECT_FALSE(country.panel);
    EXPECT_TRUE(country.loadingPanel->activeSelf());
    EXPECT_EQ(country.loadingPanel->GetComponent<TextLoading>()->baseText, AllLanguages::topLoading[0]);
}

TEST_F(ScoreClientEndToEndTest, APostWithAnotherSecretIsRefusedAndKeepsTheCounters) {
    PostAll({{"dev-ann", "Ann", 500.0f, "VN", 1, 0, 0}});
    const std::string mine = ScoreSecret::Get();
    // As long as a real secret and also made of hex digits, so only its value is wrong.
    SaveLoadData::SaveData(ScoreSecret::kKey, std::string(64, 'a'), true);  // someone else's install
    engine::QuietLog quiet;
    EXPECT_FALSE(Post({"dev-ann", "Thief", 99999.0f, "VN", 7, 0, 0}));
    EXPECT_EQ(Modules.winNow, 7);
    EXPECT_EQ(Fetch(ScoreListKind::world), std::vector<std::string>{"1 Ann 500"});
    EXPECT_EQ(Fetch(ScoreListKind::multiplayer), std::vector<std::string>{"1 Ann 1"});

    // With the first secret back, the 7 wins are added once to the 1 already stored, giving 8.
    SaveLoadData::SaveData(ScoreSecret::kKey, mine, true);
    EXPECT_TRUE(Post({"dev-ann", "Ann", 600.0f, "VN", 7, 0, 0}));
    EXPECT_EQ(Fetch(ScoreListKind::multiplayer), std::vector<std::string>{"1 Ann 8"});
}

}  // namespace
}  // namespace zelvaro::testing
