#include "pages/page_main_game.h"

#include <cmath>

#include "engine/input/input_system.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/hero_controller.h"
#include "state/modules.h"

namespace zelvaro {

void PageMainGame::OnCreated() {
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
}

HeroController* PageMainGame::Hero() {
    engine::SceneObject* hero = Modules.mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

void PageMainGame::CallMove(RunMove move, bool checkMoreMove) {
    HeroController* hero = Hero();
    if (!hero) return;
    switch (move) {
    case RunMove::left: hero->MoveLeft(checkMoreMove); break;
    case RunMove::right: hero->MoveRight(checkMoreMove); break;
    case RunMove::up: hero->MoveUp(checkMoreMove); break;
    case RunMove::down: hero->MoveDown(checkMoreMove); break;
    case RunMove::hoverboard: hero->UseSkis(); break;
    }
}

engine::Vec2 PageMainGame::PointerPosition() const {
    const auto* input = world().FindSystem<engine::InputSystem>();
    return input ? input->input().pointerPosition() : engine::Vec2(0.0f);
}

engine::Vec2 PageMainGame::ScreenSize() const {
    const auto* input = world().FindSystem<engine::InputSystem>();
    return input ? input->input().screenSize() : Modules.KTCScenes;
}

void PageMainGame::Update() {
    const auto* system = world().FindSystem<engine::InputSystem>();
    if (!system) return;
    const engine::Input& input = system->input();
    if (world().time().timeScale == 0.0f) {
        InputButtonUp();
        return;
    }
    if (Modules.statusGame != StatusGame::play) return;
    if (input.GetPointerDown()) InputButtonDown();
    if (input.GetPointer()) InputButtonStay();
    if (input.GetPointerUp()) InputButtonUp();
    for (RunMove move : keys_.Poll(input, world().time().unscaledTime)) CallMove(move, true);
}

void PageMainGame::InputButtonDown() {
    const engine::Vec2 p = PointerPosition();
    const engine::Vec2 screen = ScreenSize();
    const float tapRange = screen.x / Modules.KTCScenes.x * 10.0f;
    const engine::Vec2 d = p - oldTap;
    if (std::sqrt(d.x * d.x + d.y * d.y) <= tapRange) {
        CallMove(RunMove::hoverboard, true);
        oldTap = engine::Vec2(-1000.0f, -1000.0f);
    } else {
        oldTap = p;
        Invoke(&PageMainGame::ResetDoubleTap, 0.25f);
    }
    startPos = p;
    firstSwipe = true;
}

void PageMainGame::InputButtonStay() {
    if (!firstSwipe) return;
    const engine::Vec2 p = PointerPosition();
    const engine::Vec2 screen = ScreenSize();
    const float dx = std::fabs(p.x - startPos.x);
    const float dy = std::fabs(p.y - startPos.y);
    RunMove move;
    const char* word;
    if (dx <= dy) {
        if (dy <= minSwipeDistY * screen.y / Modules.KTCScenes.y) return;
        if (p.y > startPos.y) {
            move = RunMove::up, word = "up";
        } else if (p.y < startPos.y) {
            move = RunMove::down, word = "down";
        } else {
            return;
        }
    } else {
        if (dx <= minSwipeDistX * screen.x / Modules.KTCScenes.x) return;
        if (p.x > startPos.x) {
            move = RunMove::right, word = "right";
        } else {
            move = RunMove::left, word = "left";
        }
    }
    const bool checkMoreMove = oldSwipe.empty();
    oldSwipe = word;
    CallMove(move, checkMoreMove);
    firstSwipe = false;
}

void PageMainGame::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
}

void PageMainGame::ResetDoubleTap() { oldTap = engine::Vec2(-1000.0f, -1000.0f); }

}  // namespace zelvaro
