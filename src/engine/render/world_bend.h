#pragma once
// The world-bending look: everything ahead of the camera is pushed sideways and down by an amount
// that grows with the square of its distance past a bias, so a straight road seems to curve away
// over a small planet. The renderer applies the first active and enabled WorldBend of the world
// in its vertex shaders; with none (or its object switched off) the world is drawn straight.
// Physics and game logic never see the bend: it is only a look.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class World;

/// The four settings, as the shaders take them.
struct BendSettings {
    float horizontalBend = 0.0f;  ///< sideways push; positive curves to the right
    float verticalBend = 0.0f;    ///< downward push; positive curves down
    float horizontalBias = 0.0f;  ///< distance before the sideways push starts
    float verticalBias = 0.0f;    ///< distance before the downward push starts

    bool straight() const { return horizontalBend == 0.0f && verticalBend == 0.0f; }
    /// How far a point `distance` ahead of the camera moves: x to the right, y up (so a
    /// positive vertical bend gives a negative y).
    Vec2 Offset(float distance) const;
};

class WorldBend : public Component {
public:
    /// Push per squared unit of distance is the setting times this, so settings stay near 1.
    static constexpr float kScale = 0.001f;

    float horizontalBend = 0.0f;
    float verticalBend = 0.0f;
    float horizontalBias = 0.0f;
    float verticalBias = 0.0f;

    BendSettings settings() const { return {horizontalBend, verticalBend, horizontalBias, verticalBias}; }
    /// The bend the renderer draws `world` with: the first active and enabled WorldBend found
    /// (roots first, depth-first), or straight.
    static BendSettings Current(const World& world);
};

}  // namespace engine
