#pragma once
// A camera draws the objects of its culling mask from its object's point of view, into the
// screen or into a render target. Cameras look along their object's local +z, with +x to the
// right and +y up on the picture (so x across the track reads left to right, z runs away).
// Cameras draw in order of `depth`, lowest first; later ones draw over earlier ones.
#include <memory>

#include "engine/component.h"
#include "engine/layers.h"
#include "engine/math.h"

namespace engine {

class RenderTarget;

enum class CameraClear {
    sky,         ///< the sky material of RenderSettings (solid background colour without one)
    solidColor,  ///< backgroundColor
    depthOnly,   ///< keeps the colour below (overlay cameras such as a hero preview)
    nothing,
};

class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    /// Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    CameraClear clear = CameraClear::sky;
    Color backgroundColor{0.2f, 0.3f, 0.45f, 1.0f};
    LayerMask cullingMask = Layers::all;
    float depth = 0.0f;
    /// The part of the target drawn into, as fractions (x, y from the lower left, width, height).
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    /// Draw into this image instead of the screen.
    std::shared_ptr<RenderTarget> target;

    /// World to camera space (camera space looks along -z, as OpenGL expects).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    /// A world point's place on the picture: x, y in 0..1 from the lower left, z its distance
    /// in front of the camera (negative: behind). Bending is not applied.
    Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;
};

}  // namespace engine
