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
//
// Controllers may also declare parameters and test them (every condition must hold), and fade:
//
//     "parameters": [ { "name": "Speed", "type": "float", "default": 1 },
//                     { "name": "TypeAniRun", "type": "int", "default": 2 },
//                     { "name": "Grounded", "type": "bool", "default": true },
//                     { "name": "TriJump", "type": "trigger" } ],
//     "states": [ { "name": "Run", "clip": "RunNormal", "speedParameter": "Speed" }, ... ],
//     "transitions": [ { "from": "Run", "to": "Jump", "trigger": "TriJump", "duration": 0.1,
//                        "conditions": [ { "parameter": "Grounded", "mode": "if" },
//                                        { "parameter": "TypeAniRun", "mode": "equals",
//                                          "threshold": 2 } ] },
//                      { "from": "Jump", "to": "Run", "exitTime": 0.9, "normalizedDuration": 0.1,
//                        "offset": 0.25, "interruptible": false } ]
//
// Types: float, int, bool, trigger. Modes: if, ifNot (bools; "if" for triggers), greater, less
// (numbers, with a threshold), equals, notEqual (ints). "trigger" is a shorthand for an "if"
// condition on a trigger, which it declares if need be. "duration" is in seconds,
// "normalizedDuration" a share of the source state's clip; "offset" is where the target state
// starts, normalised; a transition is interruptible unless it says otherwise.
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
