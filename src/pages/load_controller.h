#pragma once
// The loading screen: builds the piece pools, one piece per physics step, while a bar fills and
// turns from `colorStart` to `colorEnd`; once full it closes with the transition panel and loads
// the main scene. The pool holders outlive the loading screen.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "state/modules.h"

namespace zelvaro {

class LoadController : public engine::Component {
public:
    std::string nameSceneLoad = "MainGame";
    /// Holders of the track-piece pools (CreatePoolTerrains) and of the pick-up pools.
    ObjectRef poolTerrains, poolOthers;
    /// The progress bar: an Image with a fill.
    ObjectRef imgProgress;
    engine::Color colorStart{1.0f, 0.35f, 0.3f, 1.0f};
    engine::Color colorEnd{0.3f, 0.9f, 0.4f, 1.0f};
    /// The closing transition panel (RunEffectPanel), hidden until the bar is full.
    ObjectRef effectPanel;

    /// Seconds between two reads of the pool, and from the full bar to the scene load.
    static constexpr float kStepDelay = 0.02f;
    static constexpr float kCloseDelay = 1.2f;

    /// Begins the loading sequence; the loading screen calls it once it is shown. The pool starts
    /// building at once: a bar standing still on a screen that does nothing reads as a hang.
    void CallStart();
    // The timed steps of the sequence.
    void CallRun();
    void CheckProgress();
    void NextScene();

    /// The share of the pool built so far (1 when there is nothing to build).
    float Progress() const;

private:
    bool closing_ = false;
};

}  // namespace zelvaro
