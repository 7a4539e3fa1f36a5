#pragma once
// Scene-wide look: linear fog, ambient light and the sky material. One set per process, read by
// the renderer every frame; game code (the height fog, the sky turner) writes it directly.
#include <memory>
#include <optional>

#include "engine/math.h"

namespace engine {

class Material;

class RenderSettings {
public:
    static inline bool fog = false;
    static inline Color fogColor{0.75f, 0.8f, 0.9f, 1.0f};
    /// Fog starts at this distance from the camera and is complete at the end distance.
    static inline float fogStartDistance = 70.0f;
    static inline float fogEndDistance = 130.0f;
    static inline Color ambientLight{0.45f, 0.47f, 0.52f, 1.0f};
    /// Ambient light reaching surfaces that face down; unset, ambient is the same from every side.
    /// Between the two, surfaces get a soft sky-to-ground gradient.
    static inline std::optional<Color> groundAmbientLight;
    /// Extra light on the edges of lit surfaces as the camera sees them (0: none).
    static inline float rimLight = 0.0f;
    /// Cameras that clear to the sky draw it with this material (ShaderKind::sky).
    static inline std::shared_ptr<Material> skybox;

    /// How much of the fog colour covers a point `distance` away: 0 before the start, 1 past the end.
    static float FogAmount(float distance);
    /// Back to the defaults above (tests, scene changes).
    static void Reset();
};

}  // namespace engine
