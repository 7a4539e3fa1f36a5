#pragma once
// A fake shadow under the hero: a flat disc put where a ray straight down meets the surfaces of
// `colliderAllow`, shown only on the main page and the score page.
#include <optional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/layers.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

class ShadowFixed : public engine::Component {
public:
    engine::Handle<engine::SceneObject> fakeShadow;
    engine::Handle<engine::SceneObject> pointRaycast;
    engine::LayerMask colliderAllow = engine::Layers::all;
    engine::Handle<engine::SceneObject> shadowShow;
    std::optional<engine::RaycastHit> hit;

    void RemoveShadow();
    void SetActiveShadow(bool value);

protected:
    void LateUpdate() override;
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace zelvaro
