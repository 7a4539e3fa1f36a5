/*
 * Recomputes the camera's vertical field of view from the screen's shape at the start and on
 * LateUpdate. It works from baseFieldOfView, not from the last result, so the widening can't build
 * up.
 */
#include "content/keep_street_width.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace zelvaro {

float KeepStreetWidth::FieldOfViewFor(engine::Vec2 screen, float baseFieldOfView, float referenceAspect) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceAspect <= 0.0f) return baseFieldOfView;
    const float aspect = screen.x / screen.y;
    if (aspect >= referenceAspect) return baseFieldOfView;
    // At 400 x 800 the aspect is 0.5: tan(30 degrees) = 0.577, times 0.6 / 0.5, gives 0.693, so 60
    // degrees become about 69.4.
    const float half = std::tan(glm::radians(baseFieldOfView) * 0.5f) * referenceAspect / aspect;
    // Past this a phone would be a strip; the picture would only bend.
    return std::min(glm::degrees(2.0f * std::atan(half)), 100.0f);
}

void KeepStreetWidth::Start() { LateUpdate(); }

void KeepStreetWidth::LateUpdate() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    const auto* input = world().FindSystem<engine::InputSystem>();
    const engine::Vec2 screen = input ? input->input().screenSize() : engine::Vec2(480.0f, 800.0f);
    camera->fieldOfView = FieldOfViewFor(screen, baseFieldOfView, referenceAspect);
}

}  // namespace zelvaro
