// The interface's animation definitions (data/animations/ui_effects.json): they load, the menu
// camera reaches "CameraMenuRun" after "TriPlay" (the run camera waits for that state), and the
// race result panel answers its triggers.
#include <gtest/gtest.h>

#include "engine/animation/animation_library.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

using namespace engine;

namespace {

AnimationLibrary& Library() {
    static AnimationLibrary library = [] {
        AnimationLibrary l;
        EXPECT_TRUE(l.LoadFile(std::string(ZELVARO_SOURCE_DIR) + "/data/animations/ui_effects.json"));
        EXPECT_TRUE(l.LoadFile(std::string(ZELVARO_SOURCE_DIR) + "/data/animations/message_box.json"));
        return l;
    }();
    return library;
}

TEST(UiEffects, EveryNamedEffectIsThere) {
    for (const char* clip : {"CameraMenuRun", "BGEffectBonusRoadShow", "TextEffectBonusRoadRun", "TextEffectWinLoseRun"}) {
        EXPECT_TRUE(Library().FindClip(clip)) << clip;
    }
    EXPECT_TRUE(Library().FindController("MessageBox"));  // "TriOpen" and "TriClose"
    EXPECT_TRUE(Library().FindController("ResultPanel"));
}

TEST(UiEffects, TheMenuCameraReachesItsRunStateAfterPlay) {
    World world;
    AnimationSystem animation(world);
    SceneObject* cam = world.CreateObject("MainCamera");
    auto* animator = cam->AddComponent<Animator>(Library().FindController("MenuCamera"));
    for (int i = 0; i < 120; ++i) world.Frame(0.05f);
    EXPECT_EQ(animator->currentStateName(), "CameraMenuIdle");  // no run without the trigger
    animator->SetTrigger("TriPlay");
    for (int i = 0; i < 40; ++i) world.Frame(0.05f);
    EXPECT_EQ(animator->currentStateName(), "CameraMenuRun");
    EXPECT_NEAR(cam->localPosition().z, -7.0f, 1e-3f);  // behind the hero
}

TEST(UiEffects, TheResultPanelShowsAWinOrALossAndCloses) {
    World world;
    AnimationSystem animation(world);
    SceneObject* panel = &ui::RectTransform::Create(world, "ResultOnline", nullptr)->object();
    panel->AddComponent<ui::Image>();  // what the alpha and colour tracks tint
    Log::SetQuiet(true);               // nobody answers "DeactiveBox" here
    auto* animator = panel->AddComponent<Animator>(Library().FindController("ResultPanel"));
    world.Frame(0.05f);
    EXPECT_EQ(animator->currentStateName(), "Hidden");
    for (const char* trigger : {"TriWin", "TriLose"}) {
        animator->SetTrigger(trigger);
        for (int i = 0; i < 20; ++i) world.Frame(0.05f);
        EXPECT_EQ(animator->currentStateName(), "Shown") << trigger;
        EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-3f);
        animator->SetTrigger("TriClose");
        for (int i = 0; i < 20; ++i) world.Frame(0.05f);
        EXPECT_EQ(animator->currentStateName(), "Hidden") << trigger;
    }
    Log::SetQuiet(false);
}

}  // namespace
