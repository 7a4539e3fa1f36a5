// The bonus-road and race result banners, and their colour ramps.
#include "pages/run_banners.h"

#include <gtest/gtest.h>

#include "engine/render/text_drawer.h"
#include "engine/ui/label.h"
#include "pages/page_hooks.h"
#include "state/profile.h"
#include "state/save_fixture.h"

using namespace zelvaro;

namespace {

// Builds two hidden banners, two lines for the bonus road and three for a race result, and hands
// them to Modules, whose calls fill them in.
class BannersTest : public zelvaro::testing::SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        Modules.LoadDataSave();
        InstallPageHooks(Modules);
        bonus = Banner("PanelTextEffectBonus", 2);
        winLose = Banner("PanelTextEffectWinLose", 3);
        Modules.panelTextEffectBonus = bonus->handle();
        Modules.panelTextEffectWinLose = winLose->handle();
    }
    // A panel whose child 1 holds the lines, each a label with a Gradient.
    engine::SceneObject* Banner(const char* name, int lines) {
        engine::SceneObject* panel = world.CreateObject(name);
        // Takes the place of child 0, so that the lines' parent becomes child 1, where Line()
        // looks for it.
        world.CreateObject("Background", panel);
        engine::SceneObject* texts = world.CreateObject("Texts", panel);
        for (int i = 0; i < lines; ++i) {
            engine::SceneObject* line = world.CreateObject("Line" + std::to_string(i), texts);
            line->AddComponent<engine::ui::Label>();
            line->AddComponent<Gradient>();
        }
        // Starts hidden, so a later check that the panel is active proves that the call showed it.
        panel->SetActive(false);
        return panel;
    }
    // Follows the panel to child 1 and then to line i. Nothing is checked for null, so i must be
    // below the number of lines the banner was built with.
    static engine::ui::Label& Line(engine::SceneObject* panel, int i) {
        return *panel->child(1)->child(static_cast<std::size_t>(i))->GetComponent<engine::ui::Label>();
    }

    engine::SceneObject* bonus = nullptr;
    engine::SceneObject* winLose = nullptr;
};

TEST_F(BannersTest, TheBonusRoadBannerColoursByTypeAndLeavesARaceResultOnScreen) {
    const struct {
        int type;
        engine::Color end;
        const AllLanguages::Texts& top;
    } cases[] = {{1, {1, 0, 0, 1}, AllLanguages::playLoseTop},
                 {0, {0, 1, 0, 1}, AllLanguages::playWinTop},
                 {2, {1, 0.59f, 0, 1}, AllLanguages::playBonus}};
    for (const auto& c : cases) {
        // Hiding the banner first matters for the last case: type 2 follows type 0, and a type 0
        // still on screen would keep its words.
        bonus->SetActive(false);
        Modules.ShowMessageBonusRoad(c.type);
        EXPECT_TRUE(bonus->activeSelf());
        EXPECT_EQ(Line(bonus, 0).text, c.top[0]);
        EXPECT_TRUE(Line(bonus, 1).gradient.enabled);
        EXPECT_EQ(Line(bonus, 1).gradient.end, c.end);
        EXPECT_EQ(Modules.oldTypeMessage, c.type);
    }
    // A race result (type 0) still showing is not replaced by the bonus road's words.
    bonus->SetActive(false);
    Modules.ShowMessageBonusRoad(0);
    // The banner is still showing type 0, so both the text and the remembered type must stay.
    Modules.ShowMessageBonusRoad(2);
    EXPECT_EQ(Line(bonus, 0).text, AllLanguages::playWinTop[0]);
    EXPECT_EQ(Modules.oldTypeMessage, 0);
}

TEST_F(BannersTest, TheRaceResultPaysItsBonusOnlyWithATitleAndAPositiveValue) {
    // A missing title or a bonus of 0 is enough to stop the payment; only the last case has both
    // and goes from 100 to 150 coins.
    const struct {
        std::string title;
        int bonus;
        bool paid;
    } cases[] = {{"", 50, false}, {"Win ladder", 0, false}, {"Win ladder", 50, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + std::to_string(c.bonus));
        Profile.wallet.coins = 100;
        Modules.ShowMessageWinLose(0, c.title, c.bonus);
        EXPECT_EQ(Line(winLose, 0).text, AllLanguages::playYouWin[0]);
        // The title line is hidden when nothing is paid, so no words from an earlier result stay
        // visible.
        EXPECT_EQ(Line(winLose, 1).object().activeSelf(), c.paid);
        EXPECT_EQ(Profile.wallet.coins, c.paid ? 150 : 100);
        if (c.paid) {
            EXPECT_EQ(Line(winLose, 1).text, c.title);
            EXPECT_EQ(Line(winLose, 2).text, "+50 " + AllLanguages::playCoins[0]);
            EXPECT_EQ(Verified("SaveCoin"), "150");
        }
    }
    // Type 1 is a loss: other words, and a ramp that ends in red.
    Modules.ShowMessageWinLose(1, "", 0);
    EXPECT_EQ(Line(winLose, 0).text, AllLanguages::playYouLose[0]);
    EXPECT_EQ(Line(winLose, 0).gradient.end, engine::Color(1, 0, 0, 1));
}

TEST(GradientTest, TheRampRunsFromEndAtTheBottomToStartAtTheTopShiftedByTheOffset) {
    engine::ui::TextGradient g;
    g.start = engine::Color(1.0f);
    g.end = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    // The range is 10 to 20, so 15 lies halfway at 0.5, and an offset of 0.25 lowers that to 0.25.
    // Results are held within 0 and 1: 10 with offset 0.5 would give -0.5 and stays 0, while 20
    // with offset -0.5 would give 1.5 and stays 1.
    const struct {
        float c, offset, grey;
    } cases[] = {{10, 0, 0}, {20, 0, 1}, {15, 0, 0.5f}, {15, 0.25f, 0.25f}, {10, 0.5f, 0}, {20, -0.5f, 1}};
    for (const auto& c : cases) {
        g.offset = c.offset;
        EXPECT_FLOAT_EQ(g.At(c.c, 10, 20).r, c.grey) << c.c << " " << c.offset;
    }
}

TEST(GradientTest, OnTheScreenTheTextsBottomOrLeftEdgeTakesTheEndColour) {
    engine::ui::TextGradient g;
    g.start = engine::Color(1.0f);
    g.end = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    // The text covers x from 0 to 100 and y from 10 to 30. As y grows downwards, the bottom edge
    // is 30, so y = 20 gives (30 - 20) / 20 = 0.5. A horizontal ramp uses x alone, from 0 at the
    // left to 1 at the right.
    engine::GlyphShade shade{&g, engine::Vec2(0.0f, 10.0f),
                             engine::Vec2(100.0f, 30.0f)};  // screen pixels, y down
    const struct {
        bool horizontal;
        engine::Vec2 corner;
        float grey;
    } cases[] = {{false, {50, 30}, 0},
                 {false, {50, 10}, 1},
                 {false, {0, 20}, 0.5f},
                 {true, {0, 12}, 0},
                 {true, {100, 12}, 1}};
    for (const auto& c : cases) {
        // The shade holds a pointer to this gradient, so turning the ramp here takes effect
        // without building a new shade.
        g.horizontal = c.horizontal;
        EXPECT_FLOAT_EQ(shade.At(c.corner).r, c.grey) << c.corner.x << "," << c.corner.y;
    }
}

}  // namespace
