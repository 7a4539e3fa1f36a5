#pragma once
// Scripted input for demos and tests (zelvaro --input-script FILE): one timed event per line,
//
//     # seconds  event
//     0.50  tap 240 400                  press and release at a point
//     1.00  drag 240 600 240 300 0.25    press, move over 0.25 s, release
//     2.00  key Left                     press and release a key (see KeyNames)
//
// Times are seconds of the unscaled game clock from the start (a pause does not hold them
// back), points are in the 480 x 800 reference canvas (x right, y down from the top left) and
// are scaled to the window. Lines may come in any
// order; blank lines and text after '#' are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

struct ScriptedInput {
    enum class Kind { pointerDown, pointerMove, pointerUp, keyDown, keyUp };
    Kind kind = Kind::pointerDown;
    Vec2 position{0.0f};  ///< reference canvas point, for pointer events
    std::string key;      ///< for key events
    double time = 0.0;    ///< when it is due

    bool operator==(const ScriptedInput&) const = default;
};

class InputScript {
public:
    /// How long a tap or key stays pressed.
    static constexpr double kPressSeconds = 0.05;

    /// The script in `text`; nullopt with `error` naming the first bad line.
    static std::optional<InputScript> Parse(std::string_view text, std::string* error);
    static std::optional<InputScript> Load(const std::string& path, std::string* error);

    /// Everything due up to game time `now` that was not given yet, in time order. A running drag
    /// gives one move per call, at the point it has reached by `now`.
    std::vector<ScriptedInput> Advance(double now);
    bool finished() const { return next_ >= events_.size(); }
    std::size_t eventCount() const { return events_.size(); }

private:
    struct Drag {
        double start, end;
        Vec2 from, to;
    };
    struct Entry {
        ScriptedInput input;
        int drag = -1;  // the drag this press or release belongs to
    };
    std::vector<Entry> events_;  // sorted by time (stable)
    std::vector<Drag> dragSpans_;
    std::vector<int> running_;   // drags pressed and not yet released
    std::size_t next_ = 0;
};

}  // namespace engine
