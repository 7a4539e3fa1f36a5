/*
 * Keeps the shared skeleton as one fixed table and turns a bone's name into a full path by
 * following parent names through that table up to the root.
 */
#include "rig.h"

#include <cstring>

namespace makemodels {

const std::vector<BoneDef>& Bones() {
    using R = RigSizes;
    // Offsets add up along the parents: the left foot rests at 0.86 - 0.04 - 0.37 - 0.37 = 0.08,
    // which is RigSizes::ankle.
    static const std::vector<BoneDef> bones = {
        {"Root", nullptr, {0, 0, 0}},
        {"Hips", "Root", {0, R::hips, 0}},
        {"Spine", "Hips", {0, 0.10f, 0}},
        {"Chest", "Spine", {0, 0.26f, 0}},
        {"Neck", "Chest", {0, 0.22f, 0}},
        {"Head", "Neck", {0, 0.08f, 0}},
        {"ArmUpperL", "Chest", {R::shoulderX, 0.16f, 0}},
        {"ArmLowerL", "ArmUpperL", {0, -R::upperArm, 0}},
        {"HandL", "ArmLowerL", {0, -R::lowerArm, 0}},
        {"ArmUpperR", "Chest", {-R::shoulderX, 0.16f, 0}},
        {"ArmLowerR", "ArmUpperR", {0, -R::upperArm, 0}},
        {"HandR", "ArmLowerR", {0, -R::lowerArm, 0}},
        {"LegUpperL", "Hips", {R::legX, -0.04f, 0}},
        {"LegLowerL", "LegUpperL", {0, -R::upperLeg, 0}},
        {"FootL", "LegLowerL", {0, -R::lowerLeg, 0}},
        {"LegUpperR", "Hips", {-R::legX, -0.04f, 0}},
        {"LegLowerR", "LegUpperR", {0, -R::upperLeg, 0}},
        {"FootR", "LegLowerR", {0, -R::lowerLeg, 0}},
    };
    return bones;
}

std::string BonePath(const std::string& bone) {
    for (const BoneDef& b : Bones()) {
        // Recursion ends at the bone without a parent. A name missing from the table comes back
        // unchanged.
        if (bone == b.name) return b.parent ? BonePath(b.parent) + "/" + b.name : std::string(b.name);
    }
    return bone;
}

}  // namespace makemodels
