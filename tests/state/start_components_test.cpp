// The main scene's small start-up components: the resource hand-over, the pool shown with the
// main page, and the diagnostics label.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/input/input_system.h"
#include "engine/ui/label.h"
#include "state/check_active_main.h"
#include "state/debug_controller.h"
#include "state/list_resources_game.h"
#include "state/profile.h"
#include "state_fixture.h"

namespace zelvaro {
namespace {

// The language tables are static and outlive a test, so this fixture puts the font lists back and
// empties the icon list before the base class tears down the rest.
class StartComponentsTest : public testing::StateTest {
protected:
    void TearDown() override {
        AllLanguages::listFontLangA = fontsA;
        AllLanguages::listFontLangB = fontsB;
        AllLanguages::listIconLang.clear();
        StateTest::TearDown();
    }
    engine::ui::Label* MakeLabel(const char* name) {
        return world.CreateObject(name)->AddComponent<engine::ui::Label>();
    }
    // Copies, taken when the fixture object is built and so before the test body can replace the
    // lists.
    const std::vector<FontChoice> fontsA = AllLanguages::listFontLangA, fontsB = AllLanguages::listFontLangB;
};

TEST_F(StartComponentsTest, ResourcesReachTheRecordAndTheLanguageTablesWhenTheyStart) {
    auto* holder = world.CreateObject("ListResources");
    auto* resources = holder->AddComponent<ListResourcesGame>();
    resources->listIconLang = {"flag_0", "flag_1"};
    // One entry per language, so that any valid language index finds a font. The two lists differ
    // in path and face, which shows later which of them was used.
    resources->listFontLangA = std::vector<FontChoice>(AllLanguages::kLanguageCount, FontChoice{"a.ttf", 0});
    resources->listFontLangB = std::vector<FontChoice>(AllLanguages::kLanguageCount, FontChoice{"b.ttc", 2});
    auto picture = std::make_shared<engine::Picture>();
    resources->iconAvatarNull = picture;
    resources->listIconBonus = {picture, picture};
    resources->listChallenge = {ListChallengeClass{"Z", {}}};
    // Every clip by its name, each a sound of its own.
    std::vector<SoundRef> sounds;
    // Walks the component's own clip table and gives each entry a distinct sound object, so two
    // clips that changed places would be noticed when the pointers are compared.
    for (const auto& field : ListResourcesGame::ClipFields()) {
        sounds.push_back(std::make_shared<engine::Sound>());
        ASSERT_TRUE(resources->SetClip(field.name, sounds.back()));
    }
    // An unknown name is reported by the return value.
    EXPECT_FALSE(resources->SetClip("audioNoSuchClip", sounds.front()));
    EXPECT_EQ(ListResourcesGame::ClipFields().size(), 24u);
    Profile.settings.language = 1;
    auto* wait = MakeLabel("TextWaitAMoment");
    resources->textWaitAMoment = wait->object().handle();
    // Set to something other than the expected 60, so the last check proves that the start-up
    // changed it.
    world.time().targetFrameRate = 30;

    world.Frame(0.02f);  // Start
    EXPECT_EQ(AllLanguages::listIconLang, resources->listIconLang);
    EXPECT_EQ(AllLanguages::listFontLangB[3].path, "b.ttc");
    EXPECT_EQ(Modules.iconAvatarNull, picture);
    EXPECT_EQ(Modules.listIconBonus.size(), 2u);
    ASSERT_EQ(Modules.listChallenge.size(), 1u);
    EXPECT_EQ(Modules.listChallenge[0].value, "Z");
    // `sounds` was filled in table order, so index i means the same clip in both. `field.record`
    // is a pointer to the matching member of the global record.
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const auto& field = ListResourcesGame::ClipFields()[i];
        EXPECT_EQ(Modules.*field.record, sounds[i]) << field.name;
    }
    EXPECT_EQ(wait->text, AllLanguages::menuWaitMoment[1]);
    ASSERT_TRUE(wait->font);
    // Language 1 takes its font from list B here; list A would have given "a.ttf" with face 0.
    EXPECT_EQ(wait->font->path, "b.ttc");
    EXPECT_EQ(wait->font->faceIndex, 2);
    EXPECT_EQ(world.time().targetFrameRate, 60);
}

TEST_F(StartComponentsTest, ThePoolIsShownWhileTheMainObjectIsEnabled) {
    auto* pool = world.CreateObject("PoolTerrains");
    pool->SetActive(false);
    Modules.poolTerrains = pool->handle();
    auto* main = world.CreateObject("ContainMainGame");
    // No frame is run in this test: the pool has to follow at once when the component is added,
    // enabled or disabled.
    auto* check = main->AddComponent<CheckActiveMain>();
    EXPECT_TRUE(pool->activeSelf());
    main->SetActive(false);
    EXPECT_FALSE(pool->activeSelf());
    main->SetActive(true);
    EXPECT_TRUE(pool->activeSelf());
    // Disabling the component alone hides the pool too, although its object stays active.
    check->SetEnabled(false);
    EXPECT_FALSE(pool->activeSelf());
    // Without a pool there is nothing to show, and nothing goes wrong.
    world.Destroy(pool);
    world.SweepDestroyed();
    // Runs the enabling path and then the disabling path while the record's handle refers to a
    // destroyed pool.
    check->SetEnabled(true);
    main->SetActive(false);
}

TEST_F(StartComponentsTest, DiagnosticsAddAFrameRateLineEverySecondAndKeepTheLastThirty) {
    engine::InputSystem input(world);
    auto* label = MakeLabel("TextDebug");
    engine::SceneObject* holder = world.CreateObject("Debug");
    // Kept inactive while the component is added, so that `textDebug` is set before the component
    // becomes active.
    holder->SetActive(false);
    auto* debug = holder->AddComponent<DebugController>();
    debug->textDebug = label->object().handle();
    holder->SetActive(true);
    world.Frame(0.02f);  // Start; the label is the record's from creation on
    EXPECT_EQ(Modules.textDebug.get(), &label->object());
    // This takes 51 frames of 0.02 s, just past the one-second mark, and 1 / 0.02 gives the 50.0
    // in the line.
    Run(1.01f, 0.02f);
    EXPECT_EQ(label->text, "\nFPS:50.0");
    Run(1.0f, 0.02f);
    EXPECT_EQ(label->text, "\nFPS:50.0\nFPS:50.0");

    std::string many;
    // Forty lines with 39 line breaks, as the last one has none.
    for (int i = 1; i <= 40; ++i) many += "line " + std::to_string(i) + (i < 40 ? "\n" : "");
    label->text = many;
    debug->ClearText();
    // Thirty lines have 29 breaks between them, and the first one kept is 40 - 30 + 1 = 11.
    EXPECT_EQ(std::count(label->text.begin(), label->text.end(), '\n'), 29);
    // `rfind` with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(label->text.rfind("line 11\n", 0), 0u) << label->text;
    EXPECT_NE(label->text.find("line 40"), std::string::npos);
    debug->ClearText();
    EXPECT_EQ(label->text.rfind("line 11\n", 0), 0u) << "thirty lines stay as they are";

    // Every 3 s the label is cut back on its own.
    label->text = many;
    // With the two runs above, the total passes 3 s, so the periodic cut falls within this run.
    Run(1.5f, 0.02f);
    // One break more than after a cut is allowed, since a frame rate line may be added after it.
    EXPECT_LE(std::count(label->text.begin(), label->text.end(), '\n'), 30);
    EXPECT_EQ(label->text.find("line 10\n"), std::string::npos) << label->text;

    // F3 hides and shows the label.
    input.input().Push(engine::InputEvent::KeyDown(engine::Key::f3));
    world.Frame(0.02f);
    EXPECT_FALSE(label->object().activeSelf());
    // The key is released for a frame so that the next press counts as a new one.
    input.input().Push(engine::InputEvent::KeyUp(engine::Key::f3));
    world.Frame(0.02f);
    input.input().Push(engine::InputEvent::KeyDown(engine::Key::f3));
    world.Frame(0.02f);
    EXPECT_TRUE(label->object().activeSelf());
}

}  // namespace
}  // namespace zelvaro
