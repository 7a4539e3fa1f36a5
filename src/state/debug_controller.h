#pragma once
// Diagnostics: a label that gathers one "FPS:" line a second (from the smoothed frame time) and
// keeps only its last 30 lines. F3 shows or hides the label; it starts hidden.
#include "engine/component.h"
#include "state/modules.h"

namespace zelvaro {

class DebugController : public engine::Component {
public:
    /// The diagnostics label (a Label).
    ObjectRef textDebug;
    bool checkFPS = true;

    static constexpr int kMaxLines = 30;

    /// Appends "\nFPS:" and the frame rate of the smoothed frame time.
    void ShowFPS();
    /// Keeps the label's last 30 lines when it holds more.
    void ClearText();
    /// Frames per second by the smoothed frame time (0 before the first frame).
    float framesPerSecond() const { return smoothFrame_ > 0.0f ? 1.0f / smoothFrame_ : 0.0f; }

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override;

private:
    float smoothFrame_ = 0.0f;
};

}  // namespace zelvaro
