#include "pages/autoplay_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "pages/button_item_buy.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "track/terrain_controller.h"

namespace zelvaro {

namespace {

const char* MoveName(AutoMove move) {
    switch (move) {
    case AutoMove::left: return "left";
    case AutoMove::right: return "right";
    case AutoMove::up: return "up";
    case AutoMove::down: return "down";
    case AutoMove::hoverboard: return "hoverboard";
    case AutoMove::none: break;
    }
    return "none";
}

HeroSituation Situation(const HeroController& h) {
    HeroSituation s;
    s.changingLane = !h.doneMoveLeftRight;
    s.lane = s.changingLane ? h.numberLaneNew : h.numberLaneOld;
    s.airborne = !h.doneJumpHero || h.checkFalling;
    if (s.airborne) {
        // Rough flight times: the rise slows to two thirds of the jump speed, the apex holds a
        // moment, the fall comes down at about 20 units a second. A flight item holds the hero up.
        const float y = h.object().position().y;
        const bool flight = PowerUps::Flying();
        const float rise = h.mesStartJump ? std::max(h.maxHeightJump - y, 0.0f) / std::max(h.speedJump * 0.8f, 1.0f) + 0.2f : 0.0f;
        const float top = h.mesStartJump ? h.maxHeightJump : y;
        // Falling already: from the body's speed down and gravity.
        float fall = std::max(top, 0.0f) / 20.0f;
        if (!h.mesStartJump) {
            const engine::RigidBody* body = h.body();
            const float down = body ? std::max(-body->velocity().y, 0.0f) : 0.0f;
            const float g = 9.81f;
            fall = (-down + std::sqrt(down * down + 2.0f * g * std::max(y, 0.0f))) / g;
        }
        s.landingIn = flight ? 3.0f : rise + fall;
        s.rising = h.mesStartJump || flight;
    }
    s.rolling = h.isDown;
    s.bouncing = !h.doneBackHero;
    s.height = h.object().position().y;
    s.canJump = h.CheckAniAllowJump();
    s.canRoll = h.CheckAniAllowDown();
    s.hoverboards = Profile.wallet.hoverboards;
    s.onHoverboard = Modules.powerUps.On(PowerUp::hoverboard);
    s.powerJump = Modules.powerUps.On(PowerUp::sneakers);
    return s;
}

}  // namespace

engine::Vec2 AutoplayDriver::ToScreen(engine::Vec2 p) const {
    const auto* system = world().FindSystem<engine::InputSystem>();
    const engine::Vec2 screen = system ? system->input().screenSize() : Modules.KTCScenes;
    // The canvas has y down from the top; the input's pixels have y up from the bottom.
    return engine::Vec2(p.x / Modules.KTCScenes.x * screen.x, (1.0f - p.y / Modules.KTCScenes.y) * screen.y);
}

void AutoplayDriver::Tap(engine::Vec2 canvasPoint) { TapScreen(ToScreen(canvasPoint)); }

void AutoplayDriver::TapScreen(engine::Vec2 p) {
    gesture_.push_back({engine::InputEvent::PointerMove(p), engine::InputEvent::PointerDown(p), engine::InputEvent::PointerUp(p)});
    gesture_.push_back({});
}

void AutoplayDriver::Perform(AutoMove move) {
    ++moves_;
    if (move == AutoMove::hoverboard) {
        // Two taps at one point, well within the double tap's time.
        Tap(engine::Vec2(240.0f, 560.0f));
        Tap(engine::Vec2(240.0f, 560.0f));
        return;
    }
    alternate_ = !alternate_;
    const engine::Vec2 start(alternate_ ? 200.0f : 280.0f, alternate_ ? 470.0f : 530.0f);
    engine::Vec2 end = start;
    switch (move) {
    case AutoMove::left: end.x -= swipeLength; break;
    case AutoMove::right: end.x += swipeLength; break;
    case AutoMove::up: end.y -= swipeLength; break;  // up the screen
    case AutoMove::down: end.y += swipeLength; break;
    default: break;
    }
    const engine::Vec2 a = ToScreen(start), b = ToScreen(end);
    gesture_.push_back({engine::InputEvent::PointerMove(a), engine::InputEvent::PointerDown(a)});
    gesture_.push_back({engine::InputEvent::PointerMove(b)});
    gesture_.push_back({engine::InputEvent::PointerUp(b)});
}

void AutoplayDriver::Update() {
    auto* system = world().FindSystem<engine::InputSystem>();
    if (!system) return;
    if (!gesture_.empty()) {
        for (engine::InputEvent& e : gesture_.front()) system->input().Push(std::move(e));
        gesture_.pop_front();
        return;
    }
    if (Modules.statusGame != StatusGame::play) return;
    // The main scene comes after start-up: its streamer is found once it is there.
    if (!terrain) {
        const auto found = world().FindComponents<TerrainController>();
        if (!found.empty()) terrain = found.front()->HandleAs<TerrainController>();
    }
    const TerrainController* t = terrain.get();
    engine::SceneObject* heroObject = Modules.mainCharacter.get();
    const HeroController* hero = heroObject ? heroObject->GetComponent<HeroController>() : nullptr;
    if (!t || !hero) return;
    // The guide's last step asks for the head start's button.
    if (Profile.progress.guide == "YES" && Modules.stepGuide == 5) {
        const double now = world().time().time;
        if (now < nextGuideMove_) return;
        nextGuideMove_ = now + 0.8;
        if (engine::SceneObject* box = Modules.containButtonBuy.get()) {
            for (std::size_t i = 0; i < box->childCount(); ++i) {
                engine::SceneObject* child = box->child(i);
                const auto* item = child->GetComponent<ButtonItemBuy>();
                const auto* rect = engine::ui::RectTransform::Of(*child);
                if (!item || item->codeItem != "headStart" || !rect || !child->activeInHierarchy()) continue;
                RunEvents::Emit("autoplay_move move=head_start guide=5");
                TapScreen(rect->screenRect().center());
                break;
            }
        }
        return;
    }
    // The first-run guide asks for each move in turn, on a street kept clear: do as it says.
    if (Profile.progress.guide == "YES" && Modules.stepGuide >= 0 && Modules.stepGuide <= 4) {
        const double now = world().time().time;
        if (now < nextGuideMove_ || !hero->doneMoveLeftRight || !hero->doneJumpHero || hero->checkFalling) return;
        static constexpr AutoMove kSteps[] = {AutoMove::left, AutoMove::right, AutoMove::up, AutoMove::down, AutoMove::hoverboard};
        const AutoMove move = kSteps[Modules.stepGuide];
        nextGuideMove_ = now + 0.8;
        RunEvents::Emit("autoplay_move move=%s guide=%d", MoveName(move), Modules.stepGuide);
        Perform(move);
        for (engine::InputEvent& e : gesture_.front()) system->input().Push(std::move(e));
        gesture_.pop_front();
        return;
    }
    const float sideways = hero->numSpeedAct * hero->speedMoveLeftRight;
    if (sideways > 0.0f) brain.laneChangeTime = hero->moveLeftRight / sideways;
    const TrackView view = reader.Read(*t);
    // Held, it still gets going after a stumble's halt: the street waits for a move.
    if (holdMoves && view.speed >= 0.5f) return;
    const AutoMove move = brain.Decide(view, Situation(*hero), world().time().time);
    if (brain.wrongMoves() != lastWrong_ || brain.lateMoves() != lastLate_) {
        RunEvents::Emit("autoplay_error kind=%s", brain.wrongMoves() != lastWrong_ ? "wrong" : "late");
        lastWrong_ = brain.wrongMoves();
        lastLate_ = brain.lateMoves();
    }
    if (move == AutoMove::none) return;
    RunEvents::Emit("autoplay_move move=%s", MoveName(move));
    Perform(move);
    // This frame's events go in now, so the page sees the press on the next frame.
    for (engine::InputEvent& e : gesture_.front()) system->input().Push(std::move(e));
    gesture_.pop_front();
}

}  // namespace zelvaro
