/*
 * Converts animation clips and animator controllers to and from JSON. Reading goes through one
 * Reader per definition, which logs problems with their position and remembers that there was one;
 * list entries are mostly checked to the end, so a single pass can report several mistakes, yet
 * any failure makes the whole result null. Order matters while reading: tracks come before events,
 * whose times are checked against the clip's length, and parameters come before states and states
 * before transitions, because the later ones refer to the earlier by name. The writers leave out
 * members that only repeat a default and produce the forms the readers take.
 */
#include "engine/animation/animation_json.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

using nlohmann::json;

namespace {

// Collects the problems of one definition; each is logged at once with its position.
class Reader {
public:
    // Keeps its own copy of the text, so the caller's view need not outlive the reader.
    explicit Reader(std::string_view where) : where_(where) {}
    bool ok() const { return ok_; }

    // The flag is not set back once it has dropped, so a single failure anywhere decides the final
    // result even though reading goes on.
    void Fail(const std::string& at, const std::string& what) {
        ok_ = false;
        Log::Error("animation", where_, at, ": ", what);
    }
    // Leaves the flag alone, so a definition with nothing but warnings still loads.
    void Warn(const std::string& at, const std::string& what) { Log::Warn("animation", where_, at, ": ", what); }

    // Catches misspelt members, such as "lenght", that would otherwise be silently treated as
    // absent. The node must already be known to be an object, because asking an array's iterator
    // for a key throws.
    void CheckFields(const json& node, const std::string& at, std::initializer_list<std::string_view> known) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool found = false;
            for (std::string_view k : known) found = found || it.key() == k;
            if (!found) Warn(at, "unknown field '" + it.key() + "' ignored");
        }
    }

    // Has to come before the member lookups on a node; callers skip the node when this returns
    // false.
    bool Object(const json& node, const std::string& at) {
        if (node.is_object()) return true;
        Fail(at, "must be an object");
        return false;
    }

    // Optional members: absent leaves `out` as it is; a wrong type is a failure.
    bool String(const json& node, const char* key, const std::string& at, std::string& out, bool required) {
        auto it = node.find(key);
        if (it == node.end()) {
            if (required) Fail(at, std::string("'") + key + "' is missing");
            return !required;
        }
        if (!it->is_string()) {
            Fail(at, std::string("'") + key + "' must be a string");
            return false;
        }
        out = it->get<std::string>();
        // Only required strings must have content. An optional one may be given as an empty string
        // and then counts the same as a missing one.
        if (required && out.empty()) {
            Fail(at, std::string("'") + key + "' is empty");
            return false;
        }
        return true;
    }

    bool Number(const json& v, const std::string& at, float& out) {
        if (!v.is_number()) {
            Fail(at, "must be a number");
            return false;
        }
        const double d = v.get<double>();
        // The range is checked on the double, before narrowing, because converting a value beyond
        // the float range is undefined. 1e39 is refused here.
        if (!std::isfinite(d) || std::abs(d) > FLT_MAX) {
            Fail(at, "is out of range");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool Number(const json& node, const char* key, const std::string& at, float& out, float minimum) {
        auto it = node.find(key);
        // An absent member counts as success and leaves the variable alone, so whatever the caller
        // put there is the default, for example a speed of 1.
        if (it == node.end()) return true;
        if (!Number(*it, at + "." + key, out)) return false;
        // By now the value has already been stored, so after a failure the caller must not use it.
        if (out < minimum) {
            std::ostringstream s;
            s << "'" << key << "' must be at least " << minimum;
            Fail(at, s.str());
            return false;
        }
        return true;
    }

    bool Bool(const json& node, const char* key, const std::string& at, bool& out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        // Numbers are not taken as truth values: 1 or 0 is an error here.
        if (!it->is_boolean()) {
            Fail(at, std::string("'") + key + "' must be true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    // Null stands for both an absent list and one of the wrong type. The second has also been
    // recorded as a failure, and callers that need to tell them apart ask the node whether it
    // contains the key.
    const json* Array(const json& node, const char* key, const std::string& at, bool required) {
        auto it = node.find(key);
        if (it == node.end()) {
            if (required) Fail(at, std::string("'") + key + "' is missing");
            return nullptr;
        }
        if (!it->is_array()) {
            Fail(at, std::string("'") + key + "' must be a list");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string where_;
    bool ok_ = true;
};

std::string Index(const std::string& at, const char* list, std::size_t i) {
    // Positions nest by repeated use: the first key of the third track becomes
    // ".tracks[2].keys[0]".
    return at + "." + list + "[" + std::to_string(i) + "]";
}

// How many numbers a key value of the property takes.
bool ValueSizeAllowed(TrackProperty p, std::size_t n) {
    // Three numbers for a rotation are Euler degrees and for a colour leave out the alpha;
    // ReadValue fills in the rest. The texts in ValueShape have to change together with these
    // counts.
    switch (p) {
        case TrackProperty::position:
        case TrackProperty::scale:
        case TrackProperty::eulerAngles: return n == 3;
        case TrackProperty::rotation:
        case TrackProperty::color: return n == 3 || n == 4;
        case TrackProperty::alpha:
        case TrackProperty::active: return n == 1;
    }
    return false;
}

const char* ValueShape(TrackProperty p) {
    switch (p) {
        case TrackProperty::rotation: return "4 numbers (x y z w) or 3 (Euler degrees)";
        case TrackProperty::color: return "3 or 4 numbers (r g b [a])";
        case TrackProperty::alpha:
        case TrackProperty::active: return "one number";
        default: return "3 numbers";
    }
}

// Reads a value (or tangent) into `out`, shaped as the track's property keeps it.
bool ReadValue(Reader& r, const json& v, const std::string& at, TrackProperty p, bool tangent, Vec4& out) {
    // Numbers are collected first and copied only when their count suits the property, so a bad
    // value leaves the output untouched up to that point.
    std::vector<float> numbers;
    if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            float f = 0.0f;
            if (!r.Number(v[i], at + "[" + std::to_string(i) + "]", f)) return false;
            numbers.push_back(f);
        }
    } else if (v.is_number()) {
        // A bare number is treated as a list of one: an alpha of 0.5 and [0.5] mean the same. For
        // a position it then fails the count below. An active key also needs a number, as true or
        // false is not accepted.
        float f = 0.0f;
        if (!r.Number(v, at, f)) return false;
        numbers.push_back(f);
    } else {
        r.Fail(at, std::string("must be ") + ValueShape(p));
        return false;
    }
    if (!ValueSizeAllowed(p, numbers.size())) {
        r.Fail(at, std::string("must be ") + ValueShape(p));
        return false;
    }
    out = Vec4(0.0f);
    // The count check above limits this to four numbers, the size of the vector. Components that
    // were not given stay 0.
    for (std::size_t i = 0; i < numbers.size(); ++i) out[static_cast<int>(i)] = numbers[i];
    // A tangent is a rate of change, so the additions below do not apply to it: a colour tangent
    // of three numbers leaves the alpha's slope at 0.
    if (tangent) return true;
    // A colour of [1, 0, 0] becomes opaque red, not an invisible one.
    if (p == TrackProperty::color && numbers.size() == 3) out.a = 1.0f;
    if (p == TrackProperty::rotation) {
        if (numbers.size() == 3) {
            // From here on the key holds the same four-number form as one written as x y z w, so
            // the rest of the code need not know which was used.
            out = RotationKeyValue(EulerDegrees(Vec3(out)));
        } else if (glm::length(out) < 1e-6f) {
            r.Fail(at, "a rotation cannot be all zeros");
            return false;
        }
    }
    return true;
}

// Numbers written as the shortest text that reads back as the same float.
double Tidy(float f) {
    // Turning a float straight into a double would write 0.1 as 0.10000000149011612. Here six
    // digits already read back as the same float, so the result is plain 0.1.
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        // Nine significant digits are enough for any float, so the last round succeeds even when
        // the shorter ones do not.
        if (std::strtof(text, nullptr) == f) break;
    }
    return std::strtod(text, nullptr);
}

// Rotations and colours are written with all four numbers, so ReadValue takes them as they are,
// without converting angles or assuming an alpha. Single values are written bare, not as a list.
json WriteValue(const Vec4& v, TrackProperty p) {
    switch (p) {
        case TrackProperty::alpha:
        case TrackProperty::active: return Tidy(v.x);
        case TrackProperty::rotation:
        case TrackProperty::color: return json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z), Tidy(v.w)});
        default: return json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)});
    }
}

// Returns false when the track must not be used. The header fields stop at the first problem,
// while the keys are gone through to the end so that their mistakes are reported together.
bool ReadTrack(Reader& r, const json& node, const std::string& at, AnimationTrack& out) {
    if (!r.Object(node, at)) return false;
    r.CheckFields(node, at, {"path", "property", "interpolation", "keys"});
    // These starting values are the defaults: without an interpolation the track is linear, and
    // the path may be left out.
    std::string path, propertyName, interpolationName = "linear";
    if (!r.String(node, "path", at, path, false) || !r.String(node, "property", at, propertyName, true) ||
        !r.String(node, "interpolation", at, interpolationName, false)) {
        return false;
    }
    // The property has to be known before the keys are read, since it decides how many numbers a
    // value takes and what they mean.
    const auto property = ParseTrackProperty(propertyName);
    if (!property) {
        r.Fail(at, "unknown property '" + propertyName +
                       "' (position, rotation, eulerAngles, scale, color, alpha, active)");
        return false;
    }
    const auto interpolation = ParseInterpolation(interpolationName);
    if (!interpolation) {
        r.Fail(at, "unknown interpolation '" + interpolationName + "' (step, linear, smooth)");
        return false;
    }
    out = AnimationTrack(path, *property, *interpolation);
    const json* keys = r.Array(node, "keys", at, true);
    if (!keys) return false;
    // A missing list and an empty one are both failures, so a track that was read successfully has
    // at least one key.
    if (keys->empty()) {
        r.Fail(at, "has no keys");
        return false;
    }
    // Covers the whole track, not just the current key: one bad key spoils the track, but the loop
    // carries on to check the others.
    bool ok = true;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const std::string kat = Index(at, "keys", i);
        if (!r.Object(k, kat)) {
            ok = false;
            continue;
        }
        r.CheckFields(k, kat, {"time", "value", "inTangent", "outTangent"});
        AnimationKey key;
        if (!k.contains("time") || !k.contains("value")) {
            r.Fail(kat, "needs 'time' and 'value'");
            ok = false;
            continue;
        }
        if (!r.Number(k["time"], kat + ".time", key.time) || !ReadValue(r, k["value"], kat + ".value", *property, false, key.value)) {
            ok = false;
            continue;
        }
        if (key.time < 0.0f) {
            r.Fail(kat, "'time' must be 0 or more");
            ok = false;
            continue;
        }
        // Both tangents are optional and are checked separately, so a key with two bad ones gets
        // two messages.
        for (const char* name : {"inTangent", "outTangent"}) {
            if (!k.contains(name)) continue;
            if (*property == TrackProperty::rotation) {
                r.Fail(kat, "rotation keys take no tangents (smooth rotations ease in and out)");
                ok = false;
                continue;
            }
            // The first letter is enough to tell the two names in this list apart.
            Vec4& t = name[0] == 'i' ? key.inTangent : key.outTangent;
            if (!ReadValue(r, k[name], kat + "." + name, *property, true, t)) ok = false;
        }
        // Times are compared as floats, so 0.1 and 0.1000000001 count as the same time. The
        // comparison is with the keys already stored in this track, which need not be written in
        // order of time.
        for (const AnimationKey& other : out.keys()) {
            if (other.time == key.time) {
                r.Fail(kat, "two keys at the same time");
                ok = false;
                break;
            }
        }
        // After the first bad key nothing more is stored, because the track is going to be refused
        // anyway.
        if (ok) out.AddKey(key);
    }
    return ok;
}

}  // namespace

// Problems in the clip's own fields end the reading at once. Those in tracks and events are
// gathered, and null is returned at the end.
std::shared_ptr<AnimationClip> AnimationJson::ReadClip(const json& node, std::string_view where) {
    Reader r(where);
    const std::string at;
    if (!r.Object(node, "")) return nullptr;
    r.CheckFields(node, at, {"name", "length", "speed", "loop", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    float length = 0.0f;
    // Zero is allowed for both numbers. A length of 0, given or by default, means that the length
    // follows the keys.
    if (!r.String(node, "name", at, clip->name, true) || !r.Number(node, "length", at, length, 0.0f) ||
        !r.Number(node, "speed", at, clip->speed, 0.0f) || !r.Bool(node, "loop", at, clip->loop)) {
        return nullptr;
    }
    // Length and tracks must be in place before the events, which are checked against the clip's
    // length below.
    clip->SetLength(length);
    if (const json* tracks = r.Array(node, "tracks", at, false)) {
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            AnimationTrack track;
            // A refused track is not added, but the loop goes on to report what is wrong with the
            // others.
            if (ReadTrack(r, (*tracks)[i], Index(at, "tracks", i), track)) clip->AddTrack(std::move(track));
        }
    }
    if (const json* events = r.Array(node, "events", at, false)) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            const json& e = (*events)[i];
            const std::string eat = Index(at, "events", i);
            if (!r.Object(e, eat)) continue;
            r.CheckFields(e, eat, {"time", "atEnd", "method"});
            std::string method;
            float time = 0.0f;
            bool atEnd = false;
            if (!r.String(e, "method", eat, method, true) || !r.Number(e, "time", eat, time, 0.0f) ||
                !r.Bool(e, "atEnd", eat, atEnd)) {
                continue;
            }
            // The two sides are equal in exactly the wrong cases: an end event that also has a
            // time, or an event with neither. A time together with an explicit "atEnd": false is
            // accepted.
            if (atEnd == e.contains("time")) {
                r.Fail(eat, "needs either 'time' or \"atEnd\": true");
                continue;
            }
            // The small tolerance lets an event sit on the end despite rounding. In a clip of 1.5
            // seconds a time of 1.5 passes and 1.6 fails; a clip without length or keys accepts
            // only events at about 0.
            if (!atEnd && time > clip->length() + 1e-6f) {
                r.Fail(eat, "'time' is past the clip's end");
                continue;
            }
            if (atEnd) {
                clip->AddEventAtEnd(method);
            } else {
                clip->AddEvent(time, method);
            }
        }
    }
    // A clip with any failure is dropped whole, so callers get a complete clip or null.
    return r.ok() ? clip : nullptr;
}

// Builds the controller through its own Add and Set methods, which may refuse an entry; a refusal
// is recorded here as a failure with the entry's position. The clips that states name are fetched
// through the lookup and must be available by now.
std::shared_ptr<AnimatorController> AnimationJson::ReadController(const json& node, std::string_view where,
                                                                  const ClipLookup& clips) {
    Reader r(where);
    const std::string at;
    if (!r.Object(node, "")) return nullptr;
    r.CheckFields(node, at, {"name", "defaultState", "triggers", "parameters", "states", "transitions"});
    auto controller = std::make_shared<AnimatorController>();
    std::string defaultState;
    if (!r.String(node, "name", at, controller->name, true) ||
        !r.String(node, "defaultState", at, defaultState, false)) {
        return nullptr;
    }
    if (const json* triggers = r.Array(node, "triggers", at, false)) {
        for (std::size_t i = 0; i < triggers->size(); ++i) {
            const json& t = (*triggers)[i];
            // The type is tested first because asking a non-string for its text throws.
            if (!t.is_string() || t.get<std::string>().empty()) {
                r.Fail(Index(at, "triggers", i), "must be a name");
                continue;
            }
            controller->AddTrigger(t.get<std::string>());
        }
    }
    if (const json* parameters = r.Array(node, "parameters", at, false)) {
        for (std::size_t i = 0; i < parameters->size(); ++i) {
            const json& p = (*parameters)[i];
            const std::string pat = Index(at, "parameters", i);
            if (!r.Object(p, pat)) continue;
            r.CheckFields(p, pat, {"name", "type", "default"});
            std::string name, typeName;
            // Name and type are both needed before the default can be judged, since the type
            // decides what a default may be.
            if (!r.String(p, "name", pat, name, true) || !r.String(p, "type", pat, typeName, true)) continue;
            const auto type = ParseParameterType(typeName);
            if (!type) {
                r.Fail(pat, "unknown type '" + typeName + "' (float, int, bool, trigger)");
                continue;
            }
            float value = 0.0f;
            // Without a default the value stays 0, which for a bool means false.
            if (auto d = p.find("default"); d != p.end()) {
                const bool isBool = *type == AnimatorParameterType::boolean;
                if (*type == AnimatorParameterType::trigger) {
                    r.Fail(pat, "a trigger takes no default");
                    continue;
                }
                if (isBool ? !d->is_boolean() : !d->is_number()) {
                    r.Fail(pat, isBool ? "'default' must be true or false" : "'default' must be a number");
                    continue;
                }
                // Bools are kept as 1 or 0 in the same float as the other types. For numbers the
                // order of the branches matters: Number fills the value, and only then can an int
                // be tested for being whole, so 2.0 passes and 2.5 fails.
                if (isBool) {
                    value = d->get<bool>() ? 1.0f : 0.0f;
                } else if (!r.Number(*d, pat + ".default", value)) {
                    continue;
                } else if (*type == AnimatorParameterType::integer && value != std::round(value)) {
                    r.Fail(pat, "'default' of an int must be a whole number");
                    continue;
                }
            }
            if (controller->AddParameter(name, *type, value) < 0) r.Fail(pat, "parameter '" + name + "' rejected (see above)");
        }
    }
    const json* states = r.Array(node, "states", at, true);
    // Without states nothing in the rest could be resolved, so reading stops here. An empty list
    // is a failure too, but later parts are still checked.
    if (!states) return nullptr;
    if (states->empty()) r.Fail(at, "has no states");
    for (std::size_t i = 0; i < states->size(); ++i) {
        const json& s = (*states)[i];
        const std::string sat = Index(at, "states", i);
        if (!r.Object(s, sat)) continue;
        r.CheckFields(s, sat, {"name", "clip", "speed", "loop", "speedParameter"});
        std::string name, clipName, speedParameter;
        float speed = 1.0f;
        bool loop = false;
        if (!r.String(s, "name", sat, name, true) || !r.String(s, "clip", sat, clipName, false) ||
            !r.Number(s, "speed", sat, speed, 0.0f) || !r.Bool(s, "loop", sat, loop) ||
            !r.String(s, "speedParameter", sat, speedParameter, false)) {
            continue;
        }
        ClipRef clip;
        if (!clipName.empty()) {
            // A state may go without a clip, but one it names must be found. An empty lookup
            // function is treated like one that finds nothing, instead of being called.
            clip = clips ? clips(clipName) : nullptr;
            if (!clip) {
                r.Fail(sat, "no clip named '" + clipName + "'");
                continue;
            }
        }
        // Keeps apart "loop": false, which overrides the clip, and no "loop" at all, which leaves
        // the choice open. The plain bool cannot show that difference.
        const std::optional<bool> wrap = s.contains("loop") ? std::optional<bool>(loop) : std::nullopt;
        // The speed parameter is attached by state name, so it is tried only after the state has
        // been accepted.
        if (controller->AddState(name, clip, speed, wrap) < 0) {
            r.Fail(sat, "state '" + name + "' rejected (see above)");
        } else if (!speedParameter.empty() && !controller->SetSpeedParameter(name, speedParameter)) {
            r.Fail(sat, "'speedParameter' must name a float parameter");
        }
    }
    // This has to wait until the states exist. When the file names none, the controller's own
    // choice stands.
    if (!defaultState.empty() && !controller->SetDefaultState(defaultState)) {
        r.Fail(at, "no default state '" + defaultState + "'");
    }
    if (const json* transitions = r.Array(node, "transitions", at, false)) {
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const json& t = (*transitions)[i];
            const std::string tat = Index(at, "transitions", i);
            if (!r.Object(t, tat)) continue;
            r.CheckFields(t, tat, {"from", "to", "trigger", "conditions", "exitTime", "duration", "normalizedDuration",
                                   "offset", "canTransitionToSelf", "interruptible"});
            AnimatorTransitionSpec spec;
            std::string trigger;
            float exitTime = 0.0f, duration = 0.0f, normalizedDuration = 0.0f;
            // The target state is required but the source is not; without "from" the spec keeps
            // its initial value. The chain stops at the first bad field, and the transition is
            // then skipped.
            if (!r.String(t, "from", tat, spec.from, false) || !r.String(t, "to", tat, spec.to, true) ||
                !r.String(t, "trigger", tat, trigger, false) || !r.Number(t, "exitTime", tat, exitTime, 0.0f) ||
                !r.Number(t, "duration", tat, duration, 0.0f) ||
                !r.Number(t, "normalizedDuration", tat, normalizedDuration, 0.0f) ||
                !r.Number(t, "offset", tat, spec.offset, 0.0f) ||
                !r.Bool(t, "canTransitionToSelf", tat, spec.canTransitionToSelf) ||
                !r.Bool(t, "interruptible", tat, spec.interruptible)) {
                continue;
            }
            // Presence counts here, not the value: giving both is an error even when one of them
            // is 0.
            if (t.contains("duration") && t.contains("normalizedDuration")) {
                r.Fail(tat, "takes 'duration' (seconds) or 'normalizedDuration', not both");
                continue;
            }
            // With neither member the transition has a fixed duration of 0 seconds. A
            // "normalizedDuration" of 0.25 gives 0.25 with the fixed flag off.
            spec.fixedDuration = !t.contains("normalizedDuration");
            spec.duration = spec.fixedDuration ? duration : normalizedDuration;
            // Set only when given, because an exit time of 0 is different from having none.
            if (t.contains("exitTime")) spec.exitTime = exitTime;
            if (!trigger.empty()) {
                // A trigger named here is declared by the naming (older files list none).
                if (controller->FindParameter(trigger) < 0) controller->AddTrigger(trigger);
                // The short form turns into an ordinary condition, placed ahead of those in
                // "conditions". A transition may use both, and the trigger is then one requirement
                // among them.
                spec.conditions.push_back(AnimatorConditionSpec{trigger, AnimatorConditionMode::ifSet, 0.0f});
            }
            bool ok = true;
            if (const json* conditions = r.Array(t, "conditions", tat, false)) {
                // Unlike the other lists, this one stops at its first bad entry, and the
                // transition is not added. With a condition missing it could fire when it should
                // not.
                for (std::size_t k = 0; k < conditions->size() && ok; ++k) {
                    const json& c = (*conditions)[k];
                    const std::string cat = Index(tat, "conditions", k);
                    ok = r.Object(c, cat);
                    if (!ok) break;
                    r.CheckFields(c, cat, {"parameter", "mode", "threshold"});
                    AnimatorConditionSpec condition;
                    // Without a mode the condition is the plain "if", the same one the short
                    // trigger form makes.
                    std::string modeName = "if";
                    // Thresholds may be negative, so the lowest float is passed as the minimum and
                    // any number in range is accepted.
                    ok = r.String(c, "parameter", cat, condition.parameter, true) &&
                         r.String(c, "mode", cat, modeName, false) &&
                         r.Number(c, "threshold", cat, condition.threshold, -FLT_MAX);
                    if (!ok) break;
                    const auto mode = ParseConditionMode(modeName);
                    if (!mode) {
                        r.Fail(cat, "unknown mode '" + modeName + "' (if, ifNot, greater, less, equals, notEqual)");
                        ok = false;
                        break;
                    }
                    condition.mode = *mode;
                    spec.conditions.push_back(std::move(condition));
                }
            } else if (t.contains("conditions")) {
                // A null list with the member present means it was of the wrong type, which has
                // already been reported; only the transition has to be held back.
                ok = false;
            }
            if (ok && !controller->AddTransition(spec)) r.Fail(tat, "transition rejected (see above)");
        }
    }
    return r.ok() ? controller : nullptr;
}

// Produces the form ReadClip takes. Names are written instead of enum values, so the files do not
// depend on the order of the enums.
json AnimationJson::WriteClip(const AnimationClip& clip) {
    json node = json::object();
    node["name"] = clip.name;
    // Writes the length only if one was set. Writing the computed length would freeze it, and keys
    // added to the file later would no longer extend the clip.
    if (clip.explicitLength() > 0.0f) node["length"] = Tidy(clip.explicitLength());
    node["speed"] = Tidy(clip.speed);
    node["loop"] = clip.loop;
    json tracks = json::array();
    for (const AnimationTrack& t : clip.tracks()) {
        json track = json::object();
        track["path"] = t.path();
        track["property"] = std::string(ToString(t.property()));
        track["interpolation"] = std::string(ToString(t.interpolation()));
        json keys = json::array();
        for (const AnimationKey& k : t.keys()) {
            json key = json::object();
            key["time"] = Tidy(k.time);
            key["value"] = WriteValue(k.value, t.property());
            // A zero tangent is left out, so the keys of linear tracks stay short. The comparison
            // is exact, and the smallest slope is still written.
            if (k.inTangent != Vec4(0.0f)) key["inTangent"] = WriteValue(k.inTangent, t.property());
            if (k.outTangent != Vec4(0.0f)) key["outTangent"] = WriteValue(k.outTangent, t.property());
            keys.push_back(std::move(key));
        }
        track["keys"] = std::move(keys);
        tracks.push_back(std::move(track));
    }
    node["tracks"] = std::move(tracks);
    json events = json::array();
    for (const AnimationEvent& e : clip.events()) {
        json event = json::object();
        // Exactly one of the two members is written, as ReadClip refuses an event with both or
        // neither.
        if (e.atEnd) {
            event["atEnd"] = true;
        } else {
            event["time"] = Tidy(e.time);
        }
        event["method"] = e.method;
        events.push_back(std::move(event));
    }
    node["events"] = std::move(events);
    return node;
}

// States and parameters are held by index in the controller but written by name, so each index is
// looked up in the lists here.
json AnimationJson::WriteController(const AnimatorController& controller) {
    json node = json::object();
    node["name"] = controller.name;
    const auto& states = controller.states();
    // A negative index means that there is no default state, and the member is left out.
    if (controller.defaultState() >= 0) node["defaultState"] = states[static_cast<std::size_t>(controller.defaultState())].name;
    const auto& params = controller.parameters();
    // With no parameters at all this is true as well, and an empty "triggers" list is written. The
    // short list is only possible when there are no other types, since it holds nothing but names.
    const bool onlyTriggers = std::all_of(params.begin(), params.end(), [](const AnimatorParameter& p) {
        return p.type == AnimatorParameterType::trigger;
    });
    if (onlyTriggers) {
        node["triggers"] = controller.triggers();
    } else {
        // One list keeps the order, so parameters keep their ids when read back.
        json list = json::array();
        for (const AnimatorParameter& p : params) {
            json parameter = json::object();
            parameter["name"] = p.name;
            parameter["type"] = std::string(ToString(p.type));
            // A trigger passes through these branches without a default, because ReadController
            // refuses one.
            if (p.type == AnimatorParameterType::boolean) {
                parameter["default"] = p.defaultValue != 0.0f;
            } else if (p.type == AnimatorParameterType::integer) {
                // The value is stored as a float; the cast makes the file say 3 instead of 3.0.
                parameter["default"] = static_cast<long long>(p.defaultValue);
            } else if (p.type == AnimatorParameterType::floating) {
                parameter["default"] = Tidy(p.defaultValue);
            }
            list.push_back(std::move(parameter));
        }
        node["parameters"] = std::move(list);
    }
    json list = json::array();
    for (const AnimatorState& s : states) {
        json state = json::object();
        state["name"] = s.name;
        // Only the clip's name is stored. Reading the controller back needs a lookup that knows a
        // clip of that name.
        if (s.clip) state["clip"] = s.clip->name;
        state["speed"] = Tidy(s.speed);
        // Written only when the state has its own setting, so a state that leaves the choice open
        // still does so after reading.
        if (s.loop) state["loop"] = *s.loop;
        if (s.speedParameter >= 0) state["speedParameter"] = params[static_cast<std::size_t>(s.speedParameter)].name;
        list.push_back(std::move(state));
    }
    node["states"] = std::move(list);
    json transitions = json::array();
    for (const AnimatorTransition& t : controller.transitions()) {
        json transition = json::object();
        // The any-state mark is not an index into the states, so it is tested before the lookup
        // and written as "*".
        transition["from"] = t.from == AnimatorTransition::kAnyState ? "*" : states[static_cast<std::size_t>(t.from)].name;
        transition["to"] = states[static_cast<std::size_t>(t.to)].name;
        // A lone trigger gets the short "trigger" form. The size is tested first, since there may
        // be no first condition to look at. A trigger combined with other conditions, or a lone
        // bool, goes into the "conditions" list instead.
        const bool oneTrigger = t.conditions.size() == 1 && t.conditions[0].mode == AnimatorConditionMode::ifSet &&
                                params[static_cast<std::size_t>(t.conditions[0].parameter)].type ==
                                    AnimatorParameterType::trigger;
        if (oneTrigger) {
            transition["trigger"] = params[static_cast<std::size_t>(t.conditions[0].parameter)].name;
        } else if (!t.conditions.empty()) {
            json conditions = json::array();
            for (const AnimatorCondition& c : t.conditions) {
                json condition = json::object();
                condition["parameter"] = params[static_cast<std::size_t>(c.parameter)].name;
                condition["mode"] = std::string(ToString(c.mode));
                // The two on-or-off modes do not compare with a number, so a threshold would only
                // be noise in the file.
                if (c.mode != AnimatorConditionMode::ifSet && c.mode != AnimatorConditionMode::ifNotSet) {
                    condition["threshold"] = Tidy(c.threshold);
                }
                conditions.push_back(std::move(condition));
            }
            transition["conditions"] = std::move(conditions);
        }
        if (t.exitTime) transition["exitTime"] = Tidy(*t.exitTime);
        // The member's name carries the fixed flag, which has no field of its own. A duration of 0
        // is left out and reads back as 0 seconds.
        if (t.duration > 0.0f) transition[t.fixedDuration ? "duration" : "normalizedDuration"] = Tidy(t.duration);
        if (t.offset > 0.0f) transition["offset"] = Tidy(t.offset);
        // The two switches are written only when they are off.
        if (!t.canTransitionToSelf) transition["canTransitionToSelf"] = false;
        if (!t.interruptible) transition["interruptible"] = false;
        transitions.push_back(std::move(transition));
    }
    node["transitions"] = std::move(transitions);
    return node;
}

}  // namespace engine
