#pragma once
// An automatic player for demo runs and benchmarks: it looks down the track for obstacles in
// each lane and changes to the clearest lane, jumps a low obstacle or rolls under a raised one
// it cannot go round, and now and then jumps, rolls or changes lane on its own (drawn from the game's seeded
// generator, so a seeded run is the same every time). It calls the hero's moves like swipes.
#include "engine/component.h"
#include "engine/handle.h"

namespace zelvaro {

class HeroController;
class TerrainController;

class HeroAutopilot : public engine::Component {
public:
    engine::Handle<HeroController> hero;
    engine::Handle<TerrainController> terrain;
    /// Obstacles nearer than this ahead make the lane blocked.
    float lookAhead = 40.0f;
    /// An obstacle this near is dealt with now.
    float reactDistance = 26.0f;
    /// Seconds between lane changes of its own.
    float wanderInterval = 1.5f;
    /// From this game time on (when not negative) the next stumble obstacle in the lane is not
    /// avoided, once.
    float stumbleAfter = -1.0f;
    /// From this game time on (when not negative) nothing is avoided any more: the run ends.
    float crashAfter = -1.0f;

    /// Distance to the nearest live obstacle ahead in a lane (lookAhead when none), and whether
    /// it is low enough to jump over or raised enough to roll under.
    struct LaneView {
        float distance = 0.0f;
        bool jumpable = false;
        bool rollable = false;
        /// The nearest one is a stumble obstacle.
        bool stumble = false;
    };
    LaneView Look(int lane) const;

protected:
    void Update() override;

private:
    float nextWander_ = 0.0f;
    bool stumbled_ = false;
};

}  // namespace zelvaro
