/*
 * Turns a text script into timed input events and hands them out as time passes. Parse writes each
 * line as a press and a release, sorts them all by time, and records each drag's span and end
 * points separately. Advance then walks the sorted list with a cursor that only moves forward, and
 * works out the moves of drags still held from their spans. Load only adds file reading and the
 * path in error messages.
 */
#include "engine/window/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/window/key_names.h"

namespace engine {

namespace {
bool Finite(double v) { return std::isfinite(v); }
}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    // Captures number and line by reference, so a message names the line being read when it is
    // called.
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(number) + ": " + why + " (\"" + line + "\")";
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        std::string body = line.substr(0, line.find('#'));
        std::istringstream in(body);
        double time = 0;
        std::string command;
        if (!(in >> time)) {
            // Reading a time also fails on a blank or comment-only line, which is skipped;
            // anything else there is an error.
            if (body.find_first_not_of(" \t\r") == std::string::npos) continue;
            return fail("expected a time in seconds");
        }
        if (!Finite(time) || time < 0) return fail("time must be a non-negative number");
        if (!(in >> command)) return fail("expected tap, drag or key");
        if (command == "tap") {
            float x, y;
            if (!(in >> x >> y) || !Finite(x) || !Finite(y)) return fail("tap needs x y");
            script.events_.push_back({{ScriptedInput::Kind::pointerDown, {x, y}, {}, time}});
            script.events_.push_back({{ScriptedInput::Kind::pointerUp, {x, y}, {}, time + kPressSeconds}});
        } else if (command == "drag") {
            float x1, y1, x2, y2;
            double duration;
            if (!(in >> x1 >> y1 >> x2 >> y2 >> duration) || !Finite(x1) || !Finite(y1) || !Finite(x2) ||
                !Finite(y2) || !Finite(duration) || duration < 0) {
                return fail("drag needs x1 y1 x2 y2 seconds");
            }
            // Both entries carry the index of the span, which stays valid when the events are
            // sorted because the spans are not reordered.
            const int drag = static_cast<int>(script.dragSpans_.size());
            script.dragSpans_.push_back(Drag{time, time + duration, {x1, y1}, {x2, y2}});
            script.events_.push_back({{ScriptedInput::Kind::pointerDown, {x1, y1}, {}, time}, drag});
            script.events_.push_back({{ScriptedInput::Kind::pointerUp, {x2, y2}, {}, time + duration}, drag});
        } else if (command == "key") {
            std::string name;
            if (!(in >> name)) return fail("key needs a key name");
            // Checked here so that a misspelt key stops the script from loading; the entry keeps
            // the name, not the key code.
            if (KeyNames::FromName(name) == Key::unknown) return fail("unknown key '" + name + "'");
            script.events_.push_back({{ScriptedInput::Kind::keyDown, {}, name, time}});
            script.events_.push_back({{ScriptedInput::Kind::keyUp, {}, name, time + kPressSeconds}});
        } else {
            return fail("unknown event '" + command + "'");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected '" + extra + "'");
    }
    // Stability matters for equal times: a drag of 0 seconds has its press and release at the same
    // moment, and the press must stay first.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Entry& a, const Entry& b) { return a.input.time < b.input.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto script = Parse(text.str(), &why);
    if (!script && error) *error = path + ": " + why;
    return script;
}

// If one call spans a whole drag, it gives the press, a move to the end point and the release, in
// that order.
std::vector<ScriptedInput> InputScript::Advance(double now) {
    std::vector<ScriptedInput> out;
    for (; next_ < events_.size() && events_[next_].input.time <= now; ++next_) {
        const Entry& e = events_[next_];
        if (e.drag >= 0 && e.input.kind == ScriptedInput::Kind::pointerDown) running_.push_back(e.drag);
        if (e.drag >= 0 && e.input.kind == ScriptedInput::Kind::pointerUp) {
            // The pointer reaches the end of the drag before it lets go.
            out.push_back({ScriptedInput::Kind::pointerMove, e.input.position, {}, e.input.time});
            running_.erase(std::remove(running_.begin(), running_.end(), e.drag), running_.end());
        }
        out.push_back(e.input);
    }
    // Drags still held get their move after all the due events, stamped with now, so a drag
    // pressed in this call moves after its press.
    for (int d : running_) {
        const Drag& drag = dragSpans_[static_cast<std::size_t>(d)];
        const double span = drag.end - drag.start;
        // For a drag from y 600 to 300 between 1.00 and 1.25 s, now = 1.10 gives t = 0.4 and y =
        // 480.
        const float t = span > 0 ? static_cast<float>(std::clamp((now - drag.start) / span, 0.0, 1.0)) : 1.0f;
        out.push_back({ScriptedInput::Kind::pointerMove, glm::mix(drag.from, drag.to, t), {}, now});
    }
    return out;
}

}  // namespace engine
