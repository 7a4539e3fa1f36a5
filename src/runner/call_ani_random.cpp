/*
 * Sets an animator trigger again and again at random intervals. Start arms the first timer, and
 * each PlayAnimation arms the next, so one call is pending at a time.
 */
#include "runner/call_ani_random.h"

#include "engine/animation/animator.h"
#include "engine/scene_object.h"
#include "state/game_random.h"
#include "state/run_session.h"

namespace zelvaro {

void CallAniRandom::OnCopied(const engine::CopyMap& map) { myAnimator = map.Remap(myAnimator); }

void CallAniRandom::Start() { ScheduleNext(); }

void CallAniRandom::ScheduleNext() { Invoke(&CallAniRandom::PlayAnimation, GameRandom::Range(timeRandom.x, timeRandom.y)); }

void CallAniRandom::PlayAnimation() {
    const engine::SceneObject* parent = object().parent();
    const RunEvent::StreetPageAsked page;
    // Publish has to come before the read of mainShown, which takes the answer from this event.
    RunSession::Current().Publish(page);
    const bool shown = object().activeInHierarchy() && (!parent || parent->activeInHierarchy()) && page.mainShown;
    if (shown) {
        if (engine::Animator* animator = myAnimator.get()) animator->SetTrigger(nameTrigger);
    }
    ScheduleNext();
}

}  // namespace zelvaro
