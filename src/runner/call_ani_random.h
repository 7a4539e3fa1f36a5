#pragma once
// Fires an animator trigger at random moments (a bird flapping, a sign swinging) while the main
// game page is shown. The waits run on the game clock, so a paused run fires nothing, and they
// go on while the object is hidden, so the trigger resumes as soon as it is shown again.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class Animator;
}  // namespace engine

namespace zelvaro {

class CallAniRandom : public engine::Component {
public:
    engine::Handle<engine::Animator> myAnimator;
    std::string nameTrigger = "TriPlay";
    /// Lower and upper bound in seconds of the wait between two triggers (both included).
    engine::Vec2 timeRandom{1.0f, 5.0f};

    /// Sets the trigger when the object, its parent and the main game page are shown, and
    /// schedules the next try in every case.
    void PlayAnimation();

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ScheduleNext();
};

}  // namespace zelvaro
