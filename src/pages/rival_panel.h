#pragma once
// The rival panel of the run's HUD: the distance to the next friend's best score, the effect
// when the hero passes it, and the next rival's name and picture. It follows the score the
// street publishes every frame.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "state/topic.h"

namespace engine {
struct Picture;
}

namespace zelvaro {

class RivalPanel : public engine::Component {
public:
    using ObjectRef = engine::Handle<engine::SceneObject>;

    /// The passed effect's template (children "Avatar" and "TextHighScore") and its container.
    ObjectRef effectAvatar;
    ObjectRef containEffectAvatar;
    float oldTimeEffect = 0.0f;
    float oldTimeLoad = 0.0f;

    void OnScore(float score);
    void CreateEffectAvatar(std::shared_ptr<engine::Picture> newSprite, const std::string& newName);
    engine::Task LoadImage(std::string url);

protected:
    void OnCreated() override;

private:
    struct Held {
        Subscription score, reset;
        Held() = default;
        Held(const Held&) {}
        Held& operator=(const Held&) { return *this; }
    };
    Held subscriptions_;
    long lastRivalShown_ = -1;
};

}  // namespace zelvaro
