#include "engine/ui/event_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_scene_support.h"

using namespace uitest;

// The run screen: a full-screen touch surface behind the HUD buttons.
TEST(UiEventTrigger, TheTouchSurfaceGetsWhatTheButtonsDoNotTake) {
    UiScene s(Vec2(540, 900));
    Image* surface = s.Panel("TouchSurface", Rect(0, 0, 480, 800));
    surface->color = Color(0.0f);  // invisible, still catches touches
    auto* trigger = surface->object().AddComponent<EventTrigger>();
    std::vector<std::string> log;
    trigger->onPointerDown = [&](const PointerEvent& e) { log.push_back("down " + std::to_string(int(e.position.x))); };
    trigger->onPointerUp = [&](const PointerEvent& e) { log.push_back("up " + std::to_string(int(e.position.x))); };
    int pause = 0;
    s.MakeButton("ButtonPause", Rect(400, 720, 80, 80), &pause);
    s.Press(Vec2(100, 100));
    s.MoveTo(Vec2(300, 100));  // a swipe: no drag handler, so the press stays with the surface
    s.Release(Vec2(300, 100));
    s.Tap(Vec2(495, 855));     // on the pause button
    EXPECT_EQ(log, (std::vector<std::string>{"down 100", "up 300"}));
    EXPECT_EQ(pause, 1);
}
