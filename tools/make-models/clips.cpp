// The runners' clips as keyframes on the shared skeleton: poses sampled from small motion
// functions (a run cycle, a board crouch, flights, rolls, crashes, idles) and written in the
// engine's animation definition format. Every clip keys every bone it moves and the bones it
// leaves alone at their rest, so a clip never inherits the last clip's pose.
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "cast.h"
#include "rig.h"

namespace makemodels {

namespace {

// Single precision leaves sin(2 * kPi) slightly off zero, which is one reason Sampled closes a
// loop on phase 0 instead of phase 1.
constexpr float kPi = 3.14159265f;

// One keyed instant of the body. Rotations live in the map, while root and hips are positions.
// Hips starts at the rig's rest height, so code that sets hips.y gives an absolute height and must
// include RigSizes::hips or work out its own.
struct Pose {
    std::map<std::string, vec3> rot;  // Euler degrees per bone
    vec3 root{0.0f};
    vec3 hips{0.0f, RigSizes::hips, 0.0f};
    // Adds the bone if the map lacks it, so a misspelt name creates an entry that WriteClip never
    // writes, because it walks only the names in Moving(). Const poses must use find instead.
    vec3& operator[](const std::string& bone) { return rot[bone]; }
};

// The bones that get a rotation track, in output order. A bone missing here is never written, even
// if a pose rotates it, and each name must be one that BonePath accepts.
const std::vector<std::string>& Moving() {
    static const std::vector<std::string> bones = {"Hips",      "Spine",     "Chest",     "Neck",      "Head",
                                                   "ArmUpperL", "ArmLowerL", "HandL",     "ArmUpperR", "ArmLowerR",
                                                   "HandR",     "LegUpperL", "LegLowerL", "FootL",     "LegUpperR",
                                                   "LegLowerR", "FootR"};
    return bones;
}

// Arms hang a little away from the body at rest.
Pose Stand() {
    Pose p;
    // Every bone gets an entry up front, because MixPose blends only the bones its first pose
    // holds.
    for (const auto& b : Moving()) p[b] = vec3(0.0f);
    p["ArmUpperL"] = vec3(0, 0, 7);
    p["ArmUpperR"] = vec3(0, 0, -7);
    p["ArmLowerL"] = vec3(-8, 0, 0);
    p["ArmLowerR"] = vec3(-8, 0, 0);
    return p;
}

// Blends component by component from a (t = 0) to b (t = 1). Euler angles are mixed as plain
// numbers with no shortest-way logic, so 0 to 360 is a full turn, not a standstill. A bone found
// only in b is dropped; one found only in a keeps its value.
Pose MixPose(const Pose& a, const Pose& b, float t) {
    Pose p = a;
    for (auto& [bone, v] : p.rot) {
        const auto it = b.rot.find(bone);
        if (it != b.rot.end()) v = v + (it->second - v) * t;
    }
    p.root = a.root + (b.root - a.root) * t;
    p.hips = a.hips + (b.hips - a.hips) * t;
    return p;
}

// Starts and stops with zero speed: Ease(1/3) is about 0.26 and Ease(2/3) about 0.74. It doesn't
// clamp, so t must stay within 0..1; Ease(2) would give -4.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

// ---- motions ----------------------------------------------------------------------------------

// The run cycle at phase u (0..1): legs in opposition, arms against them, the body bobbing
// twice a stride and twisting a little.
Pose Run(float u, float lean = 10.0f) {
    // At u = 0.25 the left thigh is at -50 degrees and the right at 34, so negative x swings a leg
    // forward. Half a cycle later they swap. Every term has a whole number of periods in u, so
    // phase 1 meets phase 0.
    Pose p = Stand();
    const float a = 2.0f * kPi * u;
    const float s = std::sin(a), c = std::cos(a);
    auto leg = [&](const char* side, float sgn) {
        const float sa = s * sgn, ca = c * sgn;
        p[std::string("LegUpper") + side] = vec3(-42.0f * sa - 8.0f, 0, 0);
        // The max bends the knee only in the half cycle where the thigh swings forward: up to 84
        // degrees at mid swing. In the other half the leg stays nearly straight at 14.
        p[std::string("LegLower") + side] = vec3(14.0f + 70.0f * std::max(0.0f, ca), 0, 0);
        p[std::string("Foot") + side] = vec3(-6.0f + 22.0f * sa, 0, 0);
    };
    leg("L", 1.0f);
    leg("R", -1.0f);
    // The left arm has the opposite sign to the left thigh, which keeps the arms swinging against
    // the legs.
    p["ArmUpperL"] = vec3(48.0f * s, 0, 10);
    p["ArmUpperR"] = vec3(-48.0f * s, 0, -10);
    p["ArmLowerL"] = vec3(-78.0f + 14.0f * s, 0, 0);
    p["ArmLowerR"] = vec3(-78.0f - 14.0f * s, 0, 0);
    p["Hips"] = vec3(0, 9.0f * s, 0);
    p["Spine"] = vec3(lean, -4.0f * s, 0);
    p["Chest"] = vec3(4.0f, -10.0f * s, 0);
    // Takes back most of the forward lean to keep the face up: a lean of 10 gives the head -8.
    p["Head"] = vec3(-lean * 0.8f, 4.0f * s, 0);
    // Squaring the cosine halves its period, which gives the two bobs per cycle. The height runs
    // from 0.06 below rest to 0.01 above it.
    p.hips.y = RigSizes::hips - 0.06f + 0.07f * c * c;
    return p;
}

// Holding the magnet out in front with the right hand.
Pose WithMagnet(Pose p) {
    // Replaces the right arm outright, whatever the motion did with it, so this has to wrap the
    // finished pose. Anything that sets the arm afterwards would lose the magnet hold.
    p["ArmUpperR"] = vec3(-78, 0, -12);
    p["ArmLowerR"] = vec3(-18, 0, 0);
    p["HandR"] = vec3(0, 0, 0);
    return p;
}

// Crouched on the board, feet side by side on its deck, arms out for balance; `sway` -1..1.
Pose Ride(float sway = 0.0f, float crouch = 0.0f) {
    Pose p = Stand();
    // With crouch 0 the thigh is -45 and the knee 70; with crouch 1 they are -60 and 100.
    const float thigh = -45.0f - 15.0f * crouch, knee = 70.0f + 30.0f * crouch;
    for (const char* side : {"L", "R"}) {
        p[std::string("LegUpper") + side] = vec3(thigh, 0, 0);
        p[std::string("LegLower") + side] = vec3(knee, 0, 0);
        // Cancels the sum of thigh and knee so the sole stays level with the deck: -45 + 70 leaves
        // 25, so the foot turns -25.
        p[std::string("Foot") + side] = vec3(-(thigh + knee), 0, 0);
    }
    // Both angles are measured from the vertical: 45 degrees for the thigh and -25 for the shin
    // when crouch is 0. The hips are then placed from the leg lengths so that the ankles stay put
    // at any crouch; a hand-set hip height would let the feet slide or sink. The sideways tilt of
    // the hips is not counted.
    const float t = glm::radians(-thigh), k = glm::radians(-thigh - knee);
    p.hips.y = 0.04f + RigSizes::upperLeg * std::cos(t) + RigSizes::lowerLeg * std::cos(k) + RigSizes::ankle;
    p.hips.z = -(RigSizes::upperLeg * std::sin(t) + RigSizes::lowerLeg * std::sin(k));
    p["Hips"] = vec3(0, 0, 6.0f * sway);
    // Spine and chest tilt against the hips' sway, and the head tilts back again, so the upper
    // body stays close to upright.
    p["Spine"] = vec3(22, 0, -4.0f * sway);
    p["Chest"] = vec3(6, 0, -3.0f * sway);
    p["Head"] = vec3(-20, 0, 4.0f * sway);
    p["ArmUpperL"] = vec3(14, 0, 38.0f + 8.0f * sway);
    p["ArmUpperR"] = vec3(14, 0, -38.0f + 8.0f * sway);
    p["ArmLowerL"] = vec3(-35, 0, 0);
    p["ArmLowerR"] = vec3(-35, 0, 0);
    // The whole body is lifted by the board's hover height. Callers that move root.y must add to
    // this value or start again from kBoardHover.
    p.root.y = kBoardHover;
    return p;
}

// Flying with the jetpack: body tipped forward, legs trailing, arms reaching ahead.
Pose Rocket(float u) {
    Pose p = Stand();
    const float w = std::sin(2.0f * kPi * u);
    p["Hips"] = vec3(28, 0, 3.0f * w);
    p["Spine"] = vec3(8, 0, 0);
    // Nearly undoes the 28 + 8 degrees of hips and spine, so the runner looks ahead while the body
    // is tipped.
    p["Head"] = vec3(-32, 0, 0);
    p["LegUpperL"] = vec3(12 + 6 * w, 0, 4);
    p["LegUpperR"] = vec3(18 - 6 * w, 0, -4);
    p["LegLowerL"] = vec3(20, 0, 0);
    p["LegLowerR"] = vec3(35, 0, 0);
    p["FootL"] = vec3(30, 0, 0);
    p["FootR"] = vec3(30, 0, 0);
    p["ArmUpperL"] = vec3(-40, 0, 25);
    p["ArmUpperR"] = vec3(-40, 0, -25);
    p["ArmLowerL"] = vec3(-20, 0, 0);
    p["ArmLowerR"] = vec3(-20, 0, 0);
    p.root.y = 0.05f * w;
    return p;
}

// Hanging from the hover pack: upright, legs dangling and swinging.
Pose Hover(float u) {
    Pose p = Stand();
    const float w = std::sin(2.0f * kPi * u);
    p["Hips"] = vec3(8, 0, 0);
    p["LegUpperL"] = vec3(-15 + 12 * w, 0, 5);
    p["LegUpperR"] = vec3(-15 - 12 * w, 0, -5);
    p["LegLowerL"] = vec3(30 - 10 * w, 0, 0);
    p["LegLowerR"] = vec3(30 + 10 * w, 0, 0);
    p["FootL"] = vec3(25, 0, 0);
    p["FootR"] = vec3(25, 0, 0);
    p["ArmUpperL"] = vec3(-30, 0, 20);
    p["ArmUpperR"] = vec3(-30, 0, -20);
    p["ArmLowerL"] = vec3(-100, 0, 0);
    p["ArmLowerR"] = vec3(-100, 0, 0);
    p["Head"] = vec3(-10, 0, 0);
    // The body bobs twice for each swing of the legs, and both close at u = 1.
    p.root.y = 0.06f * std::sin(4.0f * kPi * u);
    return p;
}

// Arms over the head holding the balloon's bar, legs hanging.
Pose Hang(float u) {
    Pose p = Stand();
    const float w = std::sin(2.0f * kPi * u);
    // The arms are raised almost straight up. Neither root nor hips position is changed here, so
    // whatever carries the body upward has to come from outside the clip.
    p["ArmUpperL"] = vec3(-170, 0, 12);
    p["ArmUpperR"] = vec3(-170, 0, -12);
    p["ArmLowerL"] = vec3(-10, 0, 0);
    p["ArmLowerR"] = vec3(-10, 0, 0);
    p["LegUpperL"] = vec3(-20 + 15 * w, 0, 3);
    p["LegUpperR"] = vec3(-20 - 15 * w, 0, -3);
    p["LegLowerL"] = vec3(35, 0, 0);
    p["LegLowerR"] = vec3(35, 0, 0);
    p["FootL"] = vec3(30, 0, 0);
    p["FootR"] = vec3(30, 0, 0);
    p["Hips"] = vec3(4 * w, 0, 0);
    p["Head"] = vec3(-12, 0, 0);
    return p;
}

// A tucked jump pose (t = 0 take-off, 1 tuck, back to 0 stretch before landing).
Pose Tuck(float t) {
    // t mixes linearly from stretched to tucked: the left thigh goes from -20 to -90, its knee
    // from 30 to 120, and the arms come down from -130 to -40. The two legs stay 10 degrees apart
    // so they don't move as one.
    Pose p = Stand();
    p["LegUpperL"] = vec3(-20 - 70 * t, 0, 4);
    p["LegUpperR"] = vec3(-10 - 70 * t, 0, -4);
    p["LegLowerL"] = vec3(30 + 90 * t, 0, 0);
    p["LegLowerR"] = vec3(20 + 90 * t, 0, 0);
    p["FootL"] = vec3(10, 0, 0);
    p["FootR"] = vec3(10, 0, 0);
    p["ArmUpperL"] = vec3(-130 * (1 - t) - 40 * t, 0, 25 + 20 * t);
    p["ArmUpperR"] = vec3(-130 * (1 - t) - 40 * t, 0, -25 - 20 * t);
    p["ArmLowerL"] = vec3(-20 - 40 * t, 0, 0);
    p["ArmLowerR"] = vec3(-20 - 40 * t, 0, 0);
    p["Spine"] = vec3(10 + 15 * t, 0, 0);
    p["Head"] = vec3(-10, 0, 0);
    p.hips.y = RigSizes::hips + 0.05f * t;
    return p;
}

// Two rhythms are layered: b shifts the weight from side to side once per cycle, and b2 breathes
// twice.
Pose Idle(float u) {
    Pose p = Stand();
    const float b = std::sin(2.0f * kPi * u), b2 = std::sin(4.0f * kPi * u);
    p["Chest"] = vec3(-2.0f * b2, 0, 0);
    // The look around is shifted by one radian so that it doesn't run in step with the sway.
    p["Head"] = vec3(2.0f * b2, 18.0f * std::sin(2.0f * kPi * u + 1.0f), 3.0f * b);
    p["Hips"] = vec3(0, 0, 3.0f * b);
    p["Spine"] = vec3(0, 0, -3.0f * b);
    p["ArmUpperL"] = vec3(3.0f * b2, 0, 9 + 2.0f * b2);
    p["ArmUpperR"] = vec3(-3.0f * b2, 0, -9 - 2.0f * b2);
    p["ArmLowerL"] = vec3(-14, 0, 0);
    p["ArmLowerR"] = vec3(-14, 0, 0);
    // The legs tilt against the hips' roll, 2 degrees for its 3, which keeps the feet roughly in
    // place while the weight shifts.
    p["LegUpperL"] = vec3(-3, 0, 2.0f - 2.0f * b);
    p["LegUpperR"] = vec3(2, 0, -4.0f - 2.0f * b);
    p["LegLowerL"] = vec3(6, 0, 0);
    p.hips.y = RigSizes::hips - 0.005f - 0.005f * b2;
    p.hips.x = 0.015f * b;
    return p;
}

// ---- clips ------------------------------------------------------------------------------------

struct Key {
    // Times count from the start of the clip and must rise from key to key.
    float time;
    Pose pose;
};

// A finished clip, ready for WriteClip. It needs at least one key, and length should match the
// last key's time, as both builders below arrange.
struct Clip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<Key> keys;
    std::vector<std::pair<float, std::string>> events;
};

// A clip from a motion sampled `count` times over its length (looped clips end on their start).
Clip Sampled(const std::string& name, float length, bool loop, int count, const std::function<Pose(float)>& motion) {
    Clip c{name, length, loop, {}, {}};
    // Both ends are included, so count = 12 yields 13 keys; a length of 0.66 puts one every 0.055.
    // count must be above zero, or u would be 0/0. The motion is only called inside this loop and
    // isn't kept, so callers may capture their locals by reference.
    for (int i = 0; i <= count; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(count);
        // The last key of a loop samples phase 0 again, so the first and last poses are identical
        // and no seam shows from rounding.
        c.keys.push_back({u * length, motion(loop && i == count ? 0.0f : u)});
    }
    return c;
}

// A clip through poses at given times, eased between them.
Clip Posed(const std::string& name, bool loop, const std::vector<Key>& keys, int between = 2) {
    // The clip's length is the last key's time, so the list can't be empty and must be in time
    // order. Four poses with two keys between each pair make 10 keys.
    Clip c{name, keys.back().time, loop, {}, {}};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        c.keys.push_back(keys[k]);
        // The last pose has no successor to blend towards, and the lines below read keys[k + 1].
        if (k + 1 == keys.size()) break;
        for (int i = 1; i <= between; ++i) {
            // With between = 2, poses at 0 and 0.3 get extra keys at 0.1 and 0.2. Times are spaced
            // evenly, but the poses are about 26% and 74% of the way, which puts the easing into
            // the keys themselves.
            const float t = static_cast<float>(i) / static_cast<float>(between + 1);
            c.keys.push_back({keys[k].time + (keys[k + 1].time - keys[k].time) * t,
                              MixPose(keys[k].pose, keys[k + 1].pose, Ease(t))});
        }
    }
    return c;
}

std::string V3(vec3 v) { return "[" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + "]"; }

// `first` is shared by all the tracks of one clip and cleared here, which puts the commas right.
// keys must not be empty, as front() is read at once.
void WriteTrack(std::ostringstream& out, bool& first, const std::string& path, const char* property,
                const std::vector<std::pair<float, vec3>>& keys) {
    bool constant = true;
    for (const auto& k : keys) {
        // Values are compared as written text, so numbers that Num prints alike count as equal.
        if (V3(k.second) != V3(keys.front().second)) constant = false;
    }
    out << (first ? "" : ",") << "\n        {\"path\":\"" << path << "\",\"property\":\"" << property << "\",\"keys\":[";
    first = false;
    // A track that never changes shrinks to a single key at time 0. It is still written, because
    // that key is what resets the bone when clips change.
    if (constant) {
        out << "{\"time\":0,\"value\":" << V3(keys.front().second) << "}";
    } else {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            out << (i ? "," : "") << "{\"time\":" << Num(keys[i].first) << ",\"value\":" << V3(keys[i].second) << "}";
        }
    }
    out << "]}";
}

void WriteClip(std::ostringstream& out, const Clip& c, bool firstClip) {
    out << (firstClip ? "" : ",") << "\n    {\"name\":\"" << c.name << "\",\"length\":" << Num(c.length)
        << ",\"loop\":" << (c.loop ? "true" : "false") << ",\"tracks\":[";
    bool first = true;
    // Turns the clip's keys, each a whole pose, into one list of time and value for a single
    // property.
    auto collect = [&](const std::function<vec3(const Pose&)>& get) {
        std::vector<std::pair<float, vec3>> keys;
        for (const Key& k : c.keys) keys.push_back({k.time, get(k.pose)});
        return keys;
    };
    WriteTrack(out, first, "Root", "position", collect([](const Pose& p) { return p.root; }));
    WriteTrack(out, first, "Root/Hips", "position", collect([](const Pose& p) { return p.hips; }));
    for (const std::string& bone : Moving()) {
        WriteTrack(out, first, BonePath(bone), "rotation", collect([&](const Pose& p) {
                       // A bone the pose doesn't hold is written as zero rotation rather than
                       // skipped.
                       const auto it = p.rot.find(bone);
                       return it == p.rot.end() ? vec3(0.0f) : it->second;
                   }));
    }
    out << "]";
    if (!c.events.empty()) {
        out << ",\"events\":[";
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            out << (i ? "," : "") << "{\"time\":" << Num(c.events[i].first) << ",\"method\":\"" << c.events[i].second << "\"}";
        }
        out << "]";
    }
    out << "}";
}

Pose Roll(float u) {
    // Tucked into a ball, turning once forward; the hips drop to the ground and come back.
    Pose p = Tuck(1.0f);
    // Linear in u, so the 12 samples used for the rolls are 30 degrees apart.
    p["Hips"] = vec3(-360.0f * u, 0, 0);
    // The factor 1.15 brings the hips back up by about u = 0.87, leaving the rest of the clip at
    // standing height. Without the min the sine would go negative there and lift the hips too
    // high. The lowest point is 0.45 below rest, near u = 0.43.
    p.hips.y = RigSizes::hips - 0.45f * std::sin(kPi * std::min(1.0f, u * 1.15f));
    return p;
}

// Adds to the pose instead of replacing angles, so it goes on after the motion, and amount 0
// changes nothing. side is 1 or -1. With side 1 and amount 0.5 the hips gain 7 degrees, the spine
// 5, the head loses 4, and the left arm lifts 12.5 against 2.5 for the right.
Pose Lean(Pose p, float side, float amount) {
    p["Hips"].z += side * 14.0f * amount;
    p["Spine"].z += side * 10.0f * amount;
    p["Head"].z -= side * 8.0f * amount;
    p["ArmUpperL"].z += (side > 0 ? 25.0f : 5.0f) * amount;
    p["ArmUpperR"].z -= (side < 0 ? 25.0f : 5.0f) * amount;
    return p;
}

// A crash pose: flung back (dir = 1) or forward (dir = -1), lying on the ground at the end.
Pose Down(float dir) {
    // dir also scales the angles, so it should be exactly 1 or -1; a fraction would leave the body
    // half tipped.
    Pose p = Stand();
    p["Hips"] = vec3(dir * -85.0f, 0, 0);
    p["ArmUpperL"] = vec3(-120 * dir, 0, 70);
    p["ArmUpperR"] = vec3(-120 * dir, 0, -70);
    p["ArmLowerL"] = vec3(-30, 0, 0);
    p["ArmLowerR"] = vec3(-30, 0, 0);
    p["LegUpperL"] = vec3(-15 * dir, 0, 12);
    p["LegUpperR"] = vec3(-35 * dir, 0, -10);
    p["LegLowerL"] = vec3(20, 0, 0);
    p["LegLowerR"] = vec3(50, 0, 0);
    p["Head"] = vec3(dir * 10.0f, 20, 0);
    // An absolute height, since the body lies flat and the legs no longer carry the hips.
    p.hips.y = 0.2f;
    return p;
}

Pose Dizzy(float u) {
    Pose p = Stand();
    // Sine on one axis and cosine on the other make the head and spine circle instead of rock. The
    // hips' side shift uses the same cosine as the sideways tilt.
    const float a = 2.0f * kPi * u;
    p["Spine"] = vec3(6.0f * std::sin(a), 0, 6.0f * std::cos(a));
    p["Head"] = vec3(12.0f * std::sin(a), 0, 14.0f * std::cos(a));
    p["ArmUpperL"] = vec3(0, 0, 18);
    p["ArmUpperR"] = vec3(0, 0, -18);
    p["ArmLowerL"] = vec3(-20, 0, 0);
    p["ArmLowerR"] = vec3(-20, 0, 0);
    p["LegLowerL"] = vec3(10, 0, 0);
    p["LegLowerR"] = vec3(10, 0, 0);
    p.hips.y = RigSizes::hips - 0.02f;
    p.hips.x = 0.03f * std::cos(a);
    return p;
}

// The order of the pushes is the order of both the role list and the written clips. Each name must
// start with the prefix h, because HeroClipRoles cuts off a fixed number of characters.
std::vector<Clip> HeroClips() {
    std::vector<Clip> out;
    const std::string h = "hero.";
    const float stride = 0.66f;
    out.push_back(Sampled(h + "runNormal", stride, true, 12, [](float u) { return Run(u); }));
    out.push_back(Sampled(h + "runMagnet", stride, true, 12, [](float u) { return WithMagnet(Run(u)); }));
    out.push_back(Sampled(h + "runBonus", stride, true, 12, [](float u) { return Run(u, 16.0f); }));
    auto ride = [](float u) {
        Pose p = Ride(std::sin(2 * kPi * u));
        // Added on top of the hover height that Ride has set; the body bobs twice per sway.
        p.root.y += 0.035f * std::sin(4 * kPi * u);
        return p;
    };
    out.push_back(Sampled(h + "runSkis", 1.2f, true, 12, ride));
    out.push_back(Sampled(h + "runSkisMagnet", 1.2f, true, 12, [&](float u) { return WithMagnet(ride(u)); }));
    out.push_back(Sampled(h + "runRocket", 1.0f, true, 8, Rocket));
    out.push_back(Sampled(h + "runRocketMagnet", 1.0f, true, 8, [](float u) { return WithMagnet(Rocket(u)); }));
    out.push_back(Sampled(h + "runCable", 1.2f, true, 8, Hover));
    out.push_back(Sampled(h + "runCableMagnet", 1.2f, true, 8, [](float u) { return WithMagnet(Hover(u)); }));
    out.push_back(Posed(h + "runJumper", false,
                        {{0.0f, Tuck(0.0f)}, {0.3f, Lean(Tuck(0.0f), 1, 0)}, {0.7f, Tuck(1.0f)}, {1.2f, Tuck(0.2f)}}));
    // Jumps.
    auto jump = [&](const std::string& name, const std::function<Pose(Pose)>& with) {
        // `with` is applied to each pose before blending. The magnet arm is then the same in all
        // four, so it holds still through the whole jump.
        out.push_back(Posed(h + name, false,
                            {{0.0f, with(Run(0.25f))}, {0.12f, with(Tuck(0.0f))}, {0.4f, with(Tuck(1.0f))}, {0.8f, with(Tuck(0.1f))}}));
    };
    jump("jumpNormal", [](Pose p) { return p; });
    jump("jumpMagnet", WithMagnet);
    auto flip = [&](const std::string& name, const std::function<Pose(Pose)>& with) {
        out.push_back(Sampled(h + name, 0.9f, false, 12, [with](float u) {
            Pose p = Tuck(std::sin(kPi * u));
            // The turn is eased and no step between samples exceeds about 45 degrees. At u = 0.5
            // the body is half way round and fully tucked.
            p["Hips"].x = -360.0f * Ease(u);
            return with(p);
        }));
    };
    flip("jumpPower", [](Pose p) { return p; });
    flip("jumpMagnetPower", WithMagnet);
    auto skisJump = [&](const std::string& name, bool power, const std::function<Pose(Pose)>& with) {
        out.push_back(Sampled(h + name, 0.9f, false, 12, [=](float u) {
            Pose p = Ride(0.0f, std::sin(kPi * u) * 0.6f);
            // Set before `with` runs, so in the magnet versions the hold replaces this reach.
            p["ArmUpperR"] = vec3(-20 + 60 * std::sin(kPi * u), 0, -20);  // reaching for the board
            // The rise is zero at both ends, so the jump leaves from and returns to the riding
            // height.
            p.root.y = kBoardHover + 0.25f * std::sin(kPi * u);
            if (power) p["Hips"].y = 360.0f * Ease(u);  // a full spin on the board
            return with(p);
        }));
    };
    skisJump("jumpSkis", false, [](Pose p) { return p; });
    skisJump("jumpSkisPower", true, [](Pose p) { return p; });
    skisJump("jumpSkisMagnet", false, WithMagnet);
    skisJump("jumpSkisMagnetPower", true, WithMagnet);
    // Falls: arms windmilling above, legs reaching for the ground.
    auto fall = [&](const std::string& name, const std::function<Pose(float)>& base) {
        out.push_back(Sampled(h + name, 0.8f, false, 8, base));
    };
    auto flail = [](float u) {
        Pose p = Tuck(0.15f);
        // Two swings over the clip. The 8 samples used for falls give four per swing, which land
        // on each peak and each crossing.
        const float w = std::sin(2 * kPi * u * 2.0f);
        p["ArmUpperL"] = vec3(-150 + 30 * w, 0, 30);
        p["ArmUpperR"] = vec3(-150 - 30 * w, 0, -30);
        p["LegUpperL"] = vec3(-25 + 10 * w, 0, 6);
        p["LegUpperR"] = vec3(-5 - 10 * w, 0, -6);
        return p;
    };
    fall("fallNormal", flail);
    fall("fallMagnet", [&](float u) { return WithMagnet(flail(u)); });
    fall("fallSkis", [](float u) { return Ride(std::sin(2 * kPi * u) * 0.5f, 0.4f * (1 - u)); });
    fall("fallSkisMagnet", [](float u) { return WithMagnet(Ride(std::sin(2 * kPi * u) * 0.5f, 0.4f * (1 - u))); });
    // Starts in the flying pose and is pure flailing from half time on. At u = 0.25 it is an even
    // mix; the min keeps Ease within its range for the second half.
    fall("fallRocket", [&](float u) { return MixPose(Rocket(0.0f), flail(u), Ease(std::min(1.0f, u * 2))); });
    fall("fallCable", [&](float u) { return MixPose(Hover(0.0f), flail(u), Ease(std::min(1.0f, u * 2))); });
    fall("fallJumper", flail);
    out.push_back(Posed(h + "land", false, {{0.0f, Tuck(0.1f)}, {0.12f, Ride(0.0f, 0.6f)}, {0.35f, Run(0.0f)}}));
    // Lane changes: a side step leaning into the turn.
    auto move = [&](const std::string& base, float side, const std::function<Pose(float)>& motion, float length) {
        // sin(kPi * u) makes the lean zero at both ends and full in the middle. The motion runs
        // one whole cycle in the given length, so a 0.45 side step has quicker legs than the 0.66
        // run.
        out.push_back(Sampled(h + base + (side > 0 ? "Left" : "Right"), length, false, 8, [=](float u) {
            return Lean(motion(u), side, std::sin(kPi * u));
        }));
    };
    for (float side : {1.0f, -1.0f}) {
        // Facing +z the hero's left is +x; the lean follows the side it moves to.
        move("moveNormal", side, [](float u) { return Run(u); }, 0.45f);
        move("moveMagnet", side, [](float u) { return WithMagnet(Run(u)); }, 0.45f);
        move("moveSkis", side, [](float u) { return Ride(std::sin(kPi * u)); }, 0.5f);
        move("moveSkisMagnet", side, [](float u) { return WithMagnet(Ride(std::sin(kPi * u))); }, 0.5f);
        move("moveRocket", side, Rocket, 0.5f);
        move("moveRocketMagnet", side, [](float u) { return WithMagnet(Rocket(u)); }, 0.5f);
        move("moveCable", side, Hover, 0.5f);
        move("moveCableMagnet", side, [](float u) { return WithMagnet(Hover(u)); }, 0.5f);
    }
    // Rolls.
    out.push_back(Sampled(h + "downNormal", 0.7f, false, 12, Roll));
    out.push_back(Sampled(h + "downMagnet", 0.7f, false, 12, [](float u) { return WithMagnet(Roll(u)); }));
    auto skisDown = [](float u) {
        Pose p = Ride(0.0f, std::sin(kPi * u));
        p["Spine"].x += 25.0f * std::sin(kPi * u);
        return p;
    };
    out.push_back(Sampled(h + "downSkis", 0.7f, false, 8, skisDown));
    out.push_back(Sampled(h + "downSkisMagnet", 0.7f, false, 8, [&](float u) { return WithMagnet(skisDown(u)); }));
    // Calling the board: a hop and a landing on it.
    {
        Pose up = Tuck(0.6f);
        up.root.y = 0.5f;
        // The last pose equals the first key of runSkis, so the ride can follow without a jump.
        out.push_back(Posed(h + "callSkis", false, {{0.0f, Run(0.25f)}, {0.2f, up}, {0.45f, Ride(0.0f, 0.7f)}, {0.6f, Ride(0.0f)}}));
    }
    // The balloon: grabbing the bar, hanging on, letting go.
    out.push_back(Posed(h + "balloonUp", false, {{0.0f, Run(0.0f)}, {0.25f, Tuck(0.0f)}, {0.6f, Hang(0.0f)}}));
    // balloonUp ends and balloonDown begins on Hang(0), the pose where this loop starts and
    // closes.
    out.push_back(Sampled(h + "balloonDriver", 2.4f, true, 8, Hang));
    out.push_back(Posed(h + "balloonDown", false, {{0.0f, Hang(0.0f)}, {0.25f, Tuck(0.3f)}, {0.45f, Ride(0.0f, 0.8f)}, {0.8f, Run(0.0f)}}));
    // A glance back after a side hit; the stumble is the same look with a wobble.
    for (float side : {1.0f, -1.0f}) {
        // Lasts one full stride at the run's own pace. The turn is added to the run's twist and is
        // back to zero at the end; at the middle chest and head together add 80 degrees.
        out.push_back(Sampled(h + (side > 0 ? "seeSideLeft" : "seeSideRight"), 0.66f, false, 12, [=](float u) {
            Pose p = Run(u);
            const float k = std::sin(kPi * u);
            p["Chest"].y += side * 35.0f * k;
            p["Head"].y += side * 45.0f * k;
            p["Head"].x += 10.0f * k;
            return p;
        }));
    }
    out.push_back(Sampled(h + "stumble", 0.5f, false, 8, [](float u) {
        Pose p = Run(u);
        const float k = std::sin(kPi * u);
        // The bend is added to the run, but the arms below are replaced. Head and chest keep the
        // plain run's motion.
        p["Spine"].x += 25.0f * k;
        p["ArmUpperL"] = vec3(-60 * k, 0, 40);
        p["ArmUpperR"] = vec3(-60 * k, 0, -40);
        return p;
    }));
    // Riding up a wall on the board.
    for (const bool magnet : {false, true}) {
        for (float side : {1.0f, -1.0f}) {
            const std::string name = std::string("wall") + (side > 0 ? "Left" : "Right") + "Skis" + (magnet ? "Magnet" : "");
            out.push_back(Sampled(h + name, 0.6f, false, 8, [=](float u) {
                Pose p = Ride(-side * std::sin(kPi * u), 0.3f);
                // Adds to the roll Ride has already given: at the middle the hips reach 31
                // degrees, 6 from the sway and 25 from here, with the opposite sign to side.
                p["Hips"].z += -side * 25.0f * std::sin(kPi * u);
                return magnet ? WithMagnet(p) : p;
            }));
        }
    }
    // Crashes.
    out.push_back(Posed(h + "dieFront", false, {{0.0f, Run(0.0f)}, {0.15f, Tuck(0.0f)}, {0.5f, Down(1.0f)}, {1.2f, Down(1.0f)}}));
    out.push_back(Posed(h + "dieBack", false, {{0.0f, Run(0.5f)}, {0.2f, Lean(Tuck(0.2f), 1, 0.5f)}, {0.55f, Down(-1.0f)}, {1.2f, Down(-1.0f)}}));
    {
        Pose spin = Down(1.0f);
        // The half turn is mixed in between 0.3 and 0.7, while the body is also tipping over.
        spin["Hips"].y = 180.0f;
        out.push_back(Posed(h + "dieBackScene", false, {{0.0f, Run(0.0f)}, {0.3f, Lean(Tuck(0.4f), -1, 1)}, {0.7f, spin}, {1.2f, spin}}));
    }
    {
        Pose caught = Stand();
        caught["ArmUpperL"] = vec3(-160, 0, 30);
        caught["ArmUpperR"] = vec3(-160, 0, -30);
        caught["ArmLowerL"] = vec3(-40, 0, 0);
        caught["ArmLowerR"] = vec3(-40, 0, 0);
        caught["Head"] = vec3(15, 0, 0);
        caught["Spine"] = vec3(-8, 0, 0);
        out.push_back(Posed(h + "dieCatch", false, {{0.0f, Run(0.0f)}, {0.3f, caught}, {1.0f, caught}}));
    }
    // Menu poses.
    out.push_back(Sampled(h + "idleMenu", 3.0f, true, 12, Idle));
    out.push_back(Sampled(h + "win", 1.0f, true, 10, [](float u) {
        Pose p = Stand();
        const float k = std::abs(std::sin(kPi * u));
        p["ArmUpperL"] = vec3(-160 - 10 * k, 0, 20 + 10 * k);
        p["ArmUpperR"] = vec3(-160 - 10 * k, 0, -20 - 10 * k);
        p["ArmLowerL"] = vec3(-25 * k, 0, 0);
        p["ArmLowerR"] = vec3(-25 * k, 0, 0);
        p["LegUpperL"] = vec3(-20 * k, 0, 6);
        p["LegUpperR"] = vec3(-20 * k, 0, -6);
        p["LegLowerL"] = vec3(40 * k, 0, 0);
        p["LegLowerR"] = vec3(40 * k, 0, 0);
        p["FootL"] = vec3(-20 * k, 0, 0);
        p["FootR"] = vec3(-20 * k, 0, 0);
        p["Head"] = vec3(-15, 0, 0);
        p.root.y = 0.25f * std::sin(kPi * u);
        // The hips sink as the root rises because the knees bend in the air, so the net lift at
        // the top is 0.19 rather than 0.25.
        p.hips.y = RigSizes::hips - 0.08f * k + 0.02f;
        return p;
    }));
    out.push_back(Sampled(h + "lose", 2.4f, true, 8, [](float u) {
        Pose p = Stand();
        const float b = std::sin(2 * kPi * u);
        p["Spine"] = vec3(14 + 3 * b, 0, 0);
        p["Chest"] = vec3(10, 0, 0);
        p["Head"] = vec3(28 + 4 * b, 12 * std::sin(2 * kPi * u + 0.5f), 0);
        p["ArmUpperL"] = vec3(8, 0, 4);
        p["ArmUpperR"] = vec3(8, 0, -4);
        p["ArmLowerL"] = vec3(-4, 0, 0);
        p["ArmLowerR"] = vec3(-4, 0, 0);
        p["LegLowerL"] = vec3(8, 0, 0);
        p["LegLowerR"] = vec3(8, 0, 0);
        p.hips.y = RigSizes::hips - 0.02f;
        return p;
    }));
    out.push_back(Sampled(h + "stunned", 1.6f, true, 12, Dizzy));
    return out;
}

std::vector<Clip> ChaserClips() {
    std::vector<Clip> out;
    const std::string c = "chaser.";
    // A heavier run: shorter stride, bigger arm swing.
    out.push_back(Sampled(c + "run", 0.72f, true, 12, [](float u) {
        Pose p = Run(u, 14.0f);
        const float s = std::sin(2 * kPi * u);
        // Only x and z of the upper arms change; the forearms keep the run's motion. The swing is
        // 60 degrees against the hero's 48, and one cycle takes 0.72 against 0.66.
        p["ArmUpperL"].x = 60.0f * s;
        p["ArmUpperR"].x = -60.0f * s;
        p["ArmUpperL"].z = 20;
        p["ArmUpperR"].z = -20;
        return p;
    }));
    out.push_back(Posed(c + "jump", false, {{0.0f, Run(0.25f)}, {0.15f, Tuck(0.0f)}, {0.45f, Tuck(0.8f)}, {0.8f, Tuck(0.1f)}}));
    out.push_back(Sampled(c + "fall", 0.8f, false, 8, [](float u) {
        Pose p = Tuck(0.2f);
        const float w = std::sin(4 * kPi * u);
        p["ArmUpperL"] = vec3(-140 + 30 * w, 0, 40);
        p["ArmUpperR"] = vec3(-140 - 30 * w, 0, -40);
        return p;
    }));
    out.push_back(Sampled(c + "stunned", 1.6f, true, 12, Dizzy));
    {
        Pose reach = Stand();
        reach["Spine"] = vec3(25, 0, 0);
        reach["ArmUpperL"] = vec3(-95, 0, 10);
        reach["ArmUpperR"] = vec3(-95, 0, -10);
        reach["ArmLowerL"] = vec3(-10, 0, 0);
        reach["ArmLowerR"] = vec3(-10, 0, 0);
        reach["LegUpperL"] = vec3(-40, 0, 0);
        reach["LegLowerL"] = vec3(40, 0, 0);
        reach["LegUpperR"] = vec3(25, 0, 0);
        reach["LegLowerR"] = vec3(20, 0, 0);
        reach.hips.y = RigSizes::hips - 0.08f;
        // Copied from reach, so the lunge of legs, spine and hips stays still while only the arms
        // pull in.
        Pose grab = reach;
        grab["ArmLowerL"] = vec3(-70, 0, 0);
        grab["ArmLowerR"] = vec3(-70, 0, 0);
        grab["ArmUpperL"] = vec3(-60, 0, 30);
        grab["ArmUpperR"] = vec3(-60, 0, -30);
        out.push_back(Posed(c + "attack", false, {{0.0f, Run(0.0f)}, {0.25f, reach}, {0.5f, grab}, {1.0f, grab}}));
    }
    out.push_back(Sampled(c + "idle", 2.8f, true, 12, [](float u) {
        Pose p = Idle(u);
        // Hands on the belt.
        p["ArmUpperL"] = vec3(10, 0, 30);
        // Fixed angles replace the arm movement from Idle, so the hands stay put while the body
        // still breathes and sways.
        p["ArmUpperR"] = vec3(10, 0, -30);
        p["ArmLowerL"] = vec3(-60, -30, 0);
        p["ArmLowerR"] = vec3(-60, 30, 0);
        return p;
    }));
    return out;
}

}  // namespace

// The names come from the built clips themselves, so this list can't drift from what ClipsJson
// writes. The 5 is the length of "hero.": "hero.runNormal" becomes "runNormal".
std::vector<std::string> HeroClipRoles() {
    std::vector<std::string> roles;
    for (const Clip& c : HeroClips()) roles.push_back(c.name.substr(5));
    return roles;
}

std::vector<std::string> ChaserClipRoles() {
    std::vector<std::string> roles;
    // 7 is the length of "chaser."; changing that prefix means changing this number too.
    for (const Clip& c : ChaserClips()) roles.push_back(c.name.substr(7));
    return roles;
}

std::string ClipsJson() {
    std::ostringstream out;
    out << "{\n  \"clips\": [";
    bool first = true;
    for (const Clip& c : HeroClips()) {
        WriteClip(out, c, first);
        first = false;
    }
    // Always passes false, which relies on at least one hero clip having been written before;
    // otherwise the array would open with a comma.
    for (const Clip& c : ChaserClips()) WriteClip(out, c, false);
    out << "\n  ]\n}\n";
    return out.str();
}

}  // namespace makemodels
