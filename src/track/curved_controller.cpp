/*
 * Each physics step in play moves four bend settings along straight runs. StepSetting keeps a
 * run's state in its flag and drift: with the flag off it only draws a slope, and later steps add
 * that slope until a limit ends the run.
 */
#include "track/curved_controller.h"

#include "engine/render/world_bend.h"
#include "engine/scene_object.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

void CurvedController::Start() {
    // With the curved world switched off the whole object goes inactive.
    if (Profile.settings.curvedWorld == 0) {
        object().SetActive(false);
        return;
    }
    bend_ = GetComponent<engine::WorldBend>();
}

void CurvedController::FixedUpdate() {
    if (Modules.statusGame == StatusGame::play) Step();
}

void CurvedController::StepSetting(float& setting, float lo, float hi, engine::Vec2 speedRange, bool& running, float& drift) {
    if (!running) {
        // The world speed counts only at the draw, so a run keeps its slope when the speed
        // changes.
        drift = LookRandom::Range(speedRange.x, speedRange.y) * Modules.speedGame;
        running = true;
        return;
    }
    // With a limit of 1, 0.995 plus a drift of 0.01 is clamped to 1, and the next step draws
    // again.
    setting += drift;
    if (setting > hi) {
        setting = hi;
        running = false;
    } else if (setting < lo) {
        setting = lo;
        running = false;
    }
}

void CurvedController::Step() {
    if (!bend_) bend_ = GetComponent<engine::WorldBend>();
    if (!bend_) return;
    StepSetting(bend_->horizontalBend, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend);
    StepSetting(bend_->verticalBend, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend);
    StepSetting(bend_->horizontalBias, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias);
    StepSetting(bend_->verticalBias, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias);
}

}  // namespace zelvaro
