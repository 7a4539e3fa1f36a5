#pragma once
// Clips and animator controllers as JSON definitions (the format of data/animations/*.json):
//
//   { "clips": [ { "name": "BoxOpen", "length": 0.3, "speed": 1, "loop": false,
//                  "tracks": [ { "path": "Panel", "property": "scale", "interpolation": "smooth",
//                                "keys": [ { "time": 0, "value": [0, 0, 1] },
//                                          { "time": 0.3, "value": [1, 1, 1],
//                                            "inTangent": [0, 0, 0] } ] } ],
//                  "events": [ { "time": 0, "method": "PlayAudioShow" },
//                              { "atEnd": true, "method": "Opened" } ] } ],
//     "controllers": [ { "name": "MessageBox", "defaultState": "Closed", "triggers": ["TriOpen"],
//                        "states": [ { "name": "Closed", "clip": "BoxClosed", "speed": 1 } ],
//                        "transitions": [ { "from": "*", "to": "Opening", "trigger": "TriOpen",
//                                           "canTransitionToSelf": true },
//                                         { "from": "Opening", "to": "Open", "exitTime": 1 } ] } ] }
//
// Properties: position, scale, eulerAngles (3 numbers), rotation (x y z w, or 3 numbers read as
// Euler degrees), color (r g b [a]), alpha and active (1 number). Interpolation: step, linear
// (the default), smooth. A state's clip is a clip name. "from" "*" (or none) is any state.
#include <functional>
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace engine {

class AnimationJson {
public:
    using ClipLookup = std::function<ClipRef(std::string_view name)>;

    /// A clip from its definition; null when it is unusable. Every problem is logged with
    /// `where` (file and position) in front; unknown fields are logged as warnings and ignored.
    static std::shared_ptr<AnimationClip> ReadClip(const nlohmann::json& node, std::string_view where);
    /// A controller from its definition, its states' clips found through `clips`.
    static std::shared_ptr<AnimatorController> ReadController(const nlohmann::json& node, std::string_view where,
                                                              const ClipLookup& clips);

    /// Definitions that the readers turn back into equal clips and controllers.
    static nlohmann::json WriteClip(const AnimationClip& clip);
    static nlohmann::json WriteController(const AnimatorController& controller);
};

}  // namespace engine
