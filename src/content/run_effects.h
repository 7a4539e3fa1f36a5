#pragma once
// The run's one-off effects as settings of the engine's particle system: the speed lines that
// stream past the camera during flights and the head start, the golden burst of a revive, and
// the puff of a hoverboard lost in a crash. The hero and the pages only play and stop them.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace zelvaro {

/// Draws the particle system on its object as thin streaks along each particle's flight,
/// facing the camera, fading towards the tail; particles near `clearRadius` of the object's
/// z axis (the view's middle, where the hero runs) fade out so the lines keep to the edges.
/// Needs a local-space particle system on the same object; rebuilds its mesh after the
/// particles moved each frame.
class SpeedLines : public engine::Component {
public:
    /// Seconds of flight each streak covers (its length is speed times this).
    float stretch = 0.12f;
    /// Lines closer to the axis than `clearRadius` vanish; fully shown from `clearRadius` + `fade`.
    float clearRadius = 2.0f, fade = 2.5f;

    const engine::Mesh* mesh() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Ensure();
    engine::MeshRenderer* renderer_ = nullptr;
};

struct RunEffects {
    /// Speed lines on `o` (which faces the camera with its local +z): a wide box of streaks
    /// flying towards the camera, looping until Stop(). Waits to be played.
    static engine::ParticleSystem* AddSpeedLines(engine::SceneObject& o);
    /// The revive burst on `o`: golden sparks and glows rising around the hero. Plays each time
    /// the object is switched on; `o` is left switched off.
    static void AddReborn(engine::SceneObject& o);
    /// The puff of a lost hoverboard on `o`: a cloud of smoke and falling blue shards. Plays
    /// each time the object is switched on; `o` is left switched off.
    static void AddBoardPuff(engine::SceneObject& o);
};

}  // namespace zelvaro
