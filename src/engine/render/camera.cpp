#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"

namespace engine {

Mat4 Camera::ViewMatrix() const {
    // The object's frame has +z forward; OpenGL's camera looks down -z. Mirroring z keeps +x on
    // the right of the picture.
    const SceneObject& o = object();
    const Mat4 rigid = glm::translate(Mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(rigid);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix(aspect) * view;
    if (std::abs(clip.w) < 1e-9f) return Vec3(0.5f, 0.5f, -view.z);
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z);
}

}  // namespace engine
