#pragma once
// The screen and the speakers of a run: the HUD's counters, the first-run guide, the boxes and
// panels a run opens, and the run's sounds, each following what the run publishes.
#include <vector>

#include "engine/component.h"
#include "state/topic.h"

namespace zelvaro {

class RunListeners : public engine::Component {
public:
    void OnCreated() override;

private:
    // A copy of the component subscribes for itself (OnCreated); it takes none of these.
    struct Held {
        std::vector<Subscription> list;
        Held() = default;
        Held(const Held&) {}
        Held& operator=(const Held&) { return *this; }
    };
    Held subscriptions_;
};

}  // namespace zelvaro
