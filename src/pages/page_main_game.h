#pragma once
// The main page: holds the page containers and turns touches into swipes. During a run the page
// reads the primary pointer every frame and calls its touch handlers, which recognise swipes
// (one per touch, by its larger axis) and double taps and call the hero's moves; the keyboard's
// run keys call the same moves.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "pages/run_key_controls.h"

namespace zelvaro {

class HeroController;

class PageMainGame : public engine::Component {
public:
    // Swipe thresholds in reference-screen units; the sensitivity setting shifts them. The
    // originals are the thresholds the page had when it woke.
    float originSwipeDistX = 50.0f;
    float originSwipeDistY = 50.0f;
    float minSwipeDistX = 50.0f;
    float minSwipeDistY = 50.0f;

    engine::Vec2 startPos{0.0f};
    engine::Vec2 oldTap{-1000.0f, -1000.0f};
    bool firstSwipe = false;
    /// The direction word of the last swipe of this touch; empty when none.
    std::string oldSwipe;

    // ---- touch handlers (the run screen's full-screen touch surface) --------------------------
    void InputButtonDown();
    void InputButtonStay();
    void InputButtonUp();
    void ResetDoubleTap();

    /// The hero the moves go to: the one on `Modules.mainCharacter`.
    static HeroController* Hero();
    /// Calls the hero's move as a fresh swipe or key press would.
    static void CallMove(RunMove move, bool checkMoreMove);

protected:
    void OnCreated() override;
    void Update() override;

private:
    engine::Vec2 PointerPosition() const;
    engine::Vec2 ScreenSize() const;
    RunKeyControls keys_;
};

}  // namespace zelvaro
