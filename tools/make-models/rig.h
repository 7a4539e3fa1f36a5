#pragma once
// The one skeleton every runner shares (heroes and the chaser): bone names, their parents and
// rest offsets. Characters face +z with +y up, so their left hand is on +x. Bones rotate only
// in clips; the rest pose stands upright with the arms hanging.
#include <string>
#include <vector>

#include "shape.h"

namespace makemodels {

struct BoneDef {
    const char* name;
    const char* parent;  // nullptr: the model's root
    vec3 offset;         // from the parent's origin, rest pose
};

/// In parent-before-child order.
const std::vector<BoneDef>& Bones();
/// "Root/Hips/Spine" and so on: what a clip track names.
std::string BonePath(const std::string& bone);

/// Heights of the rest pose, for placing parts and attachments.
struct RigSizes {
    static constexpr float hips = 0.86f;
    static constexpr float ankle = 0.08f;
    static constexpr float shoulderX = 0.27f;
    static constexpr float upperArm = 0.26f;
    static constexpr float lowerArm = 0.23f;
    static constexpr float upperLeg = 0.37f;
    static constexpr float lowerLeg = 0.37f;
    static constexpr float legX = 0.115f;
};

/// How high the board floats: the rider's root is raised this much while riding, and the
/// board's top sits at the root.
constexpr float kBoardHover = 0.32f;

}  // namespace makemodels
