/*
 * Builds score panels from replies set by the tests and checks the requests sent, the rows shown
 * and what is left when there is no list. The fixture makes a small scene: a switched-off template
 * with one row, a parent for the panels and a loading label. Fetch() sets the answer for a kind of
 * list, runs the panel's own fetch and settles; the helpers after it read the objects that are
 * left. `list` lives through the whole test, so a second fetch meets the panel of the first.
 */
#include "online/score_list_panel.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "online/text_loading.h"
#include "png_support.h"
#include "score_service_fixture.h"
#include "state/all_languages.h"

namespace zelvaro::testing {
namespace {

const engine::Color kTemplateColour{1.0f, 1.0f, 1.0f, 1.0f};

class ScoreListPanelTest : public ScoreServiceTest {
protected:
    void SetUp() override {
        ScoreServiceTest::SetUp();
        page = world.CreateObject("ContainAchievement");
        Modules.containAchievement = page->handle();

        engine::SceneObject* listTemplate = world.CreateObject("ListTemp");
        engine::SceneObject* content = world.CreateObject("Content", listTemplate);
        engine::SceneObject* item = world.CreateObject("Item", content);
        // Not zero, so a copied row that lost the template's local layout would be noticed.
        item->SetLocalPosition({0, -10, 0});
        item->AddComponent<engine::ui::Image>()->color = kTemplateColour;
        templatePicture = std::make_shared<engine::Picture>();
        world.CreateObject("Avatar", item)->AddComponent<engine::ui::Image>()->picture = templatePicture;
        for (const char* name : {"Name", "Score", "Index"}) {
            // Marked texts such as "t-Name" tell the template's own labels from those filled from
            // a reply.
            world.CreateObject(name, item)->AddComponent<engine::ui::Label>()->text = std::string("t-") + name;
        }
        // The template is switched off, so a built panel has to be switched on by the fetch; the
        // test of ranks and stripes checks that it is.
        listTemplate->SetActive(false);

        engine::SceneObject* loading = world.CreateObject("PanelLoading", page);
        loading->AddComponent<engine::ui::Label>();
        loading->AddComponent<TextLoading>();
        loading->SetActive(false);

        list.listTemplate = listTemplate->handle();
        list.parent = world.CreateObject("ParentList", page)->handle();
        list.loadingPanel = loading->handle();
        // The built panel is expected at exactly this local position under its parent.
        list.point = {5, -40, 0};
    }

    /// Fetches `kind` into `list` with the service answering `reply`, and lets every task end.
    void Fetch(ScoreListKind kind, const std::string& reply, int status = 200) {
        SetAnswer(Path(kind), reply, status);
        // The callback counts the panels built, so a fetch that builds none must leave `built` as
        // it was.
        owner->StartCoroutine(list.Fetch(*owner, kind, [this] { ++built; }));
        ASSERT_TRUE(Settle());
        world.Frame(0.02f);  // sweeps a replaced panel
    }
    static std::string Path(ScoreListKind kind) {
        switch (kind) {
            case ScoreListKind::world:
                return "/GetScoreZV.php";
            case ScoreListKind::country:
                return "/GetScoreCountryZV.php";
            case ScoreListKind::multiplayer:
                // Leaves the switch for the return below, so the function has a value on every
                // path. Without a default label the compiler can warn when a new kind is not
                // handled.
                break;
        }
        return "/GetDataMultiplayerZV.php";
    }
    // A missing child or label gives "(none)", so a comparison fails with readable text instead of
    // a null pointer.
    static std::string LabelText(engine::SceneObject& row, const char* child) {
        engine::SceneObject* object = row.FindChild(child);
        auto* label = object ? object->GetComponent<engine::ui::Label>() : nullptr;
        return label ? label->text : "(none)";
    }
    /// The rows shown, as "index name score".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        engine::SceneObject* content = list.panel ? list.panel->FindChild("Content") : nullptr;
        if (!content) return rows;
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            engine::SceneObject* row = content->child(i);
            // Content can hold a template row that no line used, switched off; it is no part of
            // the list.
            if (!row->activeSelf()) continue;
            rows.push_back(LabelText(*row, "Index") + " " + LabelText(*row, "Name") + " " + LabelText(*row, "Score"));
        }
        return rows;
    }
    // Call it only after a fetch that built a panel: unlike Rows(), it takes the panel as given.
    // Switched-off rows are left out here too, so the colours match Rows() one for one.
    std::vector<engine::Color> RowColours() const {
        std::vector<engine::Color> colours;
        engine::SceneObject* content = list.panel->FindChild("Content");
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            if (content->child(i)->activeSelf()) colours.push_back(content->child(i)->GetComponent<engine::ui::Image>()->color);
        }
        return colours;
    }
    std::size_t PanelsUnderParent() const {
        std::size_t n = 0;
        // Adds 1 for a child that is staying and 0 for one already marked for destruction.
        for (std::size_t i = 0; i < list.parent->childCount(); ++i) n += !list.parent->child(i)->isDestroying();
        return n;
    }

    engine::SceneObject* page = nullptr;
    std::shared_ptr<engine::Picture> templatePicture;
    ScoreListPanel list;
    int built = 0;
};

TEST_F(ScoreListPanelTest, EachListAsksItsScriptWithItsFields) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The test saves no country, and the country list then asks for "Null" rather than leaving the
    // field out.
    const std::vector<std::pair<ScoreListKind, Fields>> cases{
        {ScoreListKind::world, {{"table", "useZelvaro"}, {"limit", "30"}}},
        {ScoreListKind::country, {{"table", "useZelvaro"}, {"limit", "30"}, {"country", "Null"}}},
        {ScoreListKind::multiplayer, {{"table", "useZelvaro"}, {"limit", "30"}}},
    };
    for (const auto& [kind, fields] : cases) {
        Fetch(kind, "Ann;Null;900");
        // The last request is the one for the list, because the avatar "Null" causes no picture
        // request after it.
        const RecordedRequest request = Requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, Path(kind));
        // Compares the pairs in order, so a field in the wrong place fails as well.
        EXPECT_EQ(request.fields, fields);
    }
}

TEST_F(ScoreListPanelTest, RowsFollowTheReplyWithRanksAndStripes) {
    Fetch(ScoreListKind::world, "Ann;Null;900\nBob;Null;800\nCid;Null;0700\n");
    // Ranks count from 1, and the score stays text: "0700" keeps its zero.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Ann 900", "2 Bob 800", "3 Cid 0700"}));
    // Stripes alternate from the template's colour: ranks 1 and 3 keep it, rank 2 gets the line
    // colour.
    EXPECT_EQ(RowColours(), (std::vector<engine::Color>{kTemplateColour, Modules.colorListLine, kTemplateColour}));
    EXPECT_EQ(built, 1);
    ASSERT_TRUE(list.panel);
    EXPECT_EQ(list.panel->parent(), list.parent.get());
    EXPECT_EQ(list.panel->localPosition(), engine::Vec3(5, -40, 0));
    EXPECT_TRUE(list.panel->activeInHierarchy());
    EXPECT_FALSE(list.loadingPanel->activeSelf());
    EXPECT_EQ(list.avatars->size(), 3u);
    // The rows keep the template row's local layout; the template itself is untouched.
    EXPECT_EQ(list.panel->FindPath("Content")->child(2)->localPosition(), engine::Vec3(0, -10, 0));
    EXPECT_EQ(LabelText(*list.listTemplate->FindPath("Content/Item"), "Name"), "t-Name");
}

TEST_F(ScoreListPanelTest, EmptyLinesLeaveGapsInTheRanks) {
    struct Case {
        std::string reply;
        std::vector<std::string> rows;
        std::size_t avatars;
    };
    // Ranks count lines while the cache counts rows: Ann, an empty line and Cid give ranks 1 and 3
    // but two avatar slots. A line with too few fields makes no row either, yet uses up its rank.
    const std::vector<Case> cases{
        {"Ann;Null;900\n\nCid;Null;700", {"1 Ann 900", "3 Cid 700"}, 2},
        {"\nBob;Null;800", {"2 Bob 800"}, 1},  // the unused template row shows nobody
        {"Ann;Null\nBob;Null;800", {"2 Bob 800"}, 1},
    };
    engine::QuietLog quiet;
    for (const Case& c : cases) {
        Fetch(ScoreListKind::country, c.reply);
        EXPECT_EQ(Rows(), c.rows) << c.reply;
        EXPECT_EQ(list.avatars->size(), c.avatars) << c.reply;
    }
    Fetch(ScoreListKind::country, "Ann;Null;900\n\nCid;Null;700");
    // The stripe follows the line and not the row: Cid is the second row shown but stands on the
    // third line, so he keeps the template's colour.
    EXPECT_EQ(RowColours(), (std::vector<engine::Color>{kTemplateColour, kTemplateColour}));  // rank 3 is even
    Fetch(ScoreListKind::country, "\nBob;Null;800");
    EXPECT_EQ(RowColours(), (std::vector<engine::Color>{Modules.colorListLine}));
}

TEST_F(ScoreListPanelTest, NoListShowsTheLoadingLabelForWorldAndCountry) {
    engine::QuietLog quiet;
    struct Case {
        std::string reply;
        int status;
    };
    // Three ways to have no list: the text "null", an empty body, and a good list that comes with
    // status 500.
    const std::vector<Case> replies{{"null", 200}, {"", 200}, {"Ann;Null;900", 500}};
    for (ScoreListKind kind : {ScoreListKind::world, ScoreListKind::country}) {
        for (const Case& c : replies) {
            // The case before left the label on, and the check below would then pass whatever this
            // fetch did.
            list.loadingPanel->SetActive(false);
            Fetch(kind, c.reply, c.status);
            EXPECT_FALSE(list.panel) << c.reply;
            EXPECT_TRUE(list.loadingPanel->activeSelf()) << c.reply;
            EXPECT_EQ(list.loadingPanel->GetComponent<TextLoading>()->baseText, AllLanguages::topLoading[0]);
        }
    }
    EXPECT_EQ(built, 0);
}

TEST_F(ScoreListPanelTest, NoMultiplayerListLeavesThePanelsAsTheyWere) {
    Fetch(ScoreListKind::multiplayer, "Ann;Null;3");
    engine::SceneObject* first = list.panel.get();
    Fetch(ScoreListKind::multiplayer, "null");
    // The same object, not a new panel with equal rows.
    EXPECT_EQ(list.panel.get(), first);
    EXPECT_EQ(Rows(), std::vector<std::string>{"1 Ann 3"});
    EXPECT_FALSE(list.loadingPanel->activeSelf());
    EXPECT_EQ(list.loadingPanel->GetComponent<TextLoading>()->baseText, "Loading");  // never started
}

TEST_F(ScoreListPanelTest, WithoutAServiceTheLoadingLabelShows) {
    engine::QuietLog quiet;
    // With no base address there is nothing to ask, so the fetch has to end without a request.
    Modules.SetServiceBase("");
    owner->StartCoroutine(list.Fetch(*owner, ScoreListKind::country));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(list.panel);
    EXPECT_TRUE(list.loadingPanel->activeSelf());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ScoreListPanelTest, ASecondFetchReplacesThePanel) {
    Fetch(ScoreListKind::country, "Ann;Null;900\nBob;Null;800");
    // A handle tests false once its object is destroyed, which a raw pointer could not tell.
    const ObjectRef first = list.panel;
    // Holding the old cache keeps its address from being used again, so the comparison below
    // proves that the second list has a new one.
    const std::shared_ptr<AvatarCache> firstAvatars = list.avatars;
    Fetch(ScoreListKind::country, "Cid;Null;700");
    EXPECT_FALSE(first);  // destroyed
    EXPECT_EQ(PanelsUnderParent(), 1u);
    EXPECT_EQ(Rows(), std::vector<std::string>{"1 Cid 700"});
    EXPECT_NE(list.avatars, firstAvatars);
    EXPECT_EQ(list.avatars->size(), 1u);
}

TEST_F(ScoreListPanelTest, RowPicturesLoadOnlyWhileTheLeaderboardIsOpen) {
    SetAnswer("/pic.png", GreyPng(300, 200), 200, false, "image/png");
    const std::string reply = "Ann;" + server.Url("/pic.png") + ";900\nBob;Null;800";
    Fetch(ScoreListKind::world, reply);
    engine::SceneObject* content = list.panel->FindChild("Content");
    auto avatarOf = [&](std::size_t row) { return content->child(row)->FindChild("Avatar")->GetComponent<engine::ui::Image>(); };
    ASSERT_NE(avatarOf(0)->picture, templatePicture);
    // The served picture is 300 wide and is cut to 128 for the row.
    EXPECT_EQ(avatarOf(0)->picture->width, 128.0f);
    EXPECT_EQ(avatarOf(1)->picture, templatePicture);  // "Null"
    ASSERT_EQ(list.avatars->size(), 2u);
    EXPECT_TRUE((*list.avatars)[0]);
    EXPECT_FALSE((*list.avatars)[1]);

    page->SetActive(false);  // another owner builds the list while the page is closed
    // Counted here because the first fetch has already made requests, for the list and for Ann's
    // picture.
    const std::size_t before = Requests().size();
    Fetch(ScoreListKind::world, reply);
    EXPECT_EQ(Requests().size(), before + 1);  // the list, no picture
    EXPECT_EQ(list.panel->FindPath("Content/Item/Avatar")->GetComponent<engine::ui::Image>()->picture, templatePicture);
    // The slot exists for the row but stays empty.
    EXPECT_FALSE((*list.avatars)[0]);
}

TEST_F(ScoreListPanelTest, ABrokenTemplateBuildsNothing) {
    engine::QuietLog quiet;
    // The reply below is good; only the renamed child keeps the panel from being built.
    list.listTemplate->FindChild("Content")->SetName("Other");
    Fetch(ScoreListKind::world, "Ann;Null;900");
    EXPECT_FALSE(list.panel);
    EXPECT_EQ(built, 0);
}

}  // namespace
}  // namespace zelvaro::testing
