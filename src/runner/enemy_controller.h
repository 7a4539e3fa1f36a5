#pragma once
// The chaser who runs behind the hero. It replays the hero's sideways and vertical moves a few
// physics steps late (a recorded path, not a copy of the input, so it also repeats bounce-backs
// and falls), and slides between a near place, visible behind the hero, and a far one off
// screen, as `Modules.distanceEnemy` says: 1 near, 2 far, 0 caught (it then stays put).
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "runner/hero_types.h"

namespace engine {
class ClipPlayer;
}  // namespace engine

namespace zelvaro {

class HeroController;

class EnemyController : public engine::Component {
public:
    // ---- set-up (scene data) --------------------------------------------------------------------
    engine::Handle<engine::ClipPlayer> aniEnemy;
    engine::ClipRef aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
    /// Animation speed multiplier, like the hero's `numSpeedAni`.
    float numEditSpeed = 0.75f;
    /// Physics steps between the hero's move and the chaser's.
    int timeDelayFollow = 10;
    bool playAudio = true;
    /// Speed of the near/far slide, times `Modules.speedGame`.
    int speedMoveNearFar = 15;
    /// z of the near and far places (far is further behind) and the x offset at run start.
    /// Near, the chaser runs right behind the hero, close to the run camera: only his head and
    /// shoulders show at the bottom of the screen, below the hero's feet, so no lane change of
    /// the hero can pass behind him.
    float pointZNear = -4.8f;
    float pointZFar = -30.0f;
    float pointX = 0.0f;

    // ---- run-time state -------------------------------------------------------------------------
    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    /// Hero position minus chaser position at run start.
    engine::Vec3 detalPoint{0.0f};
    std::vector<engine::Vec3> stepHero;
    std::vector<StatusHero> aniHero;
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    /// The end-of-run clip has been played.
    bool overGame = false;
    engine::Handle<HeroController> myHero;
    /// Where the chaser is steered across and up.
    engine::Vec3 pointNewEnemy{0.0f};
    float speedMove = 1.0f;
    float pointFinalMove = 1.0f;
    /// +1 sliding towards near, -1 towards far.
    int sightCheckMove = 1;

    // ---- operations -----------------------------------------------------------------------------
    /// Run start (`firstStart`) and revive: forgets the recorded path, takes its place for the
    /// current distance and measures its offset from the hero.
    void ReStart(bool firstStart);
    /// Places the chaser at the near or far place for the current distance, at `pointX` or at
    /// its own x, level with the hero; shows it when near.
    void SetNearFarPoint(bool newPointX);
    /// Switches the model on, except on the bonus road.
    void ShowMesh();
    void HideMesh();
    void CallAniNew(const engine::ClipRef& aniClip, StatusHero statusAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    /// Plays a clip at `speedAni` and says how long one pass takes (0 when nothing plays).
    float CallAniMenu(const engine::ClipRef& aniClip, float speedAni);

    /// True while the model is switched on.
    bool meshShown() const;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool Runs() const;
    void StartMoveNearFar();
    void RunMoveNearFar();
    void PlayReplayedClip();
    void SetMeshActive(bool active);
    engine::ClipPlayer* player() const;
};

}  // namespace zelvaro
