#pragma once
// Small parts of the hoverboard's look: the spare board carried on the back, the sparks of a
// wall ride, and a model that adds its look as a copy when it starts.
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

/// On a hero's body: shows the spare board while no board is under the feet and one is owned.
class CheckUseSkis : public engine::Component {
public:
    /// The bone the ridden board hangs from.
    engine::Handle<engine::SceneObject> boneControllSkis;
    /// The spare board on the body.
    engine::Handle<engine::SceneObject> meshShowSkis;

protected:
    void FixedUpdate() override;
};

/// On a hoverboard model: the sparks of each side.
class PlaySparksSkis : public engine::Component {
public:
    engine::Handle<engine::SceneObject> parLeft, parRight;
    void PlayParticle(bool leftSide);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

/// Makes a copy of `objectCheck` its child when it starts.
class AddChangeMesh : public engine::Component {
public:
    engine::Handle<engine::SceneObject> objectCheck;

protected:
    void Start() override;
};

}  // namespace zelvaro
