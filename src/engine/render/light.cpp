/*
 * Derives a light's world-space unit direction from its object's rotation.
 */
#include "engine/render/light.h"

#include "engine/scene_object.h"

namespace engine {

Vec3 Light::direction() const { return glm::normalize(object().rotation() * Vec3(0.0f, 0.0f, 1.0f)); }

}  // namespace engine
