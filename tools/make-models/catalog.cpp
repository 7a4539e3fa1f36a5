// The catalogue that ties the models to the game: codes, names, prices and description
// indexes of the heroes and hoverboards, the power-ups' attachment entries, the props, and the
// clip of every role.
#include <cmath>
#include <cstdio>
#include <sstream>

#include "cast.h"
#include "rig.h"

namespace makemodels {

std::string Num(float v) {
    char buf[32];
    // Rounding to four decimals comes first, so 1.92 prints as 1.9200 and is then trimmed to 1.92.
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(std::round(v * 10000.0f) / 10000.0f));
    std::string s = buf;
    // Zeros are stripped only after a decimal point, as otherwise the zeros of a whole number
    // would be lost.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        // A whole number has lost all its decimals by now: 90.0000 has become "90." and the point
        // goes too.
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative such as -0.00001 rounds to minus zero, which would otherwise be written with
    // its sign.
    if (s == "-0") s = "0";
    return s;
}

namespace {

std::string V3(vec3 v) { return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]"; }

// The one body shape of every runner: they share the skeleton.
constexpr const char* kBody = "Runner";

// Where an item hangs on the body: a bone with an offset and angles relative to it. The model is
// empty when the entry is not tied to one file. The pointers refer to string literals, so nothing
// is owned.
struct Attach {
    const char* name;
    const char* model;
    const char* bone;
    vec3 point, angle;
};

}  // namespace

std::string CatalogJson() {
    // Names and costs are matched by position, so a change in one list needs the same change in
    // the other, and the loop bounds below must follow.
    const char* heroNames[] = {"Max", "Stella", "Tadita", "Akio", "Runubis", "Rock Star", "Kiki"};
    const int heroCost[] = {0, 15000, 20000, 30000, 45000, 60000, 80000};
    const char* boardNames[] = {"Tourister 2000", "Outspace SL",        "Splitex G Force", "Speedster", "Impedus Magnus",
                                "Hunny Bunny",    "Rock Guitar",        "Gold Wings of Horus", "Kareta", "Turbo GX Sport"};
    const int boardCost[] = {0, 5000, 8000, 10000, 12000, 15000, 20000, 30000, 40000, 50000};
    const Attach attach[] = {
        {"Skis", "", "Root", vec3(0.0f), vec3(0.0f)},
        {"ShoeLeft", "power_shoe_left", "FootL", vec3(0.0f), vec3(0.0f)},
        {"ShoeRight", "power_shoe_right", "FootR", vec3(0.0f), vec3(0.0f)},
        {"Magnet", "magnet", "HandR", vec3(0.0f, -0.1f, 0.03f), vec3(90.0f, 0.0f, 0.0f)},
        {"Rocket", "jetpack", "Chest", vec3(0.0f, 0.1f, -0.14f), vec3(0.0f)},
        {"Cable", "hoverbike", "Chest", vec3(0.0f, 0.1f, -0.14f), vec3(0.0f)},
        {"Balloon", "balloon", "Root", vec3(0.0f, 1.92f, 0.0f), vec3(0.0f)},
        // The spare board carried on the back while the player owns one (any board model).
        {"SkisBack", "", "Chest", vec3(0.0f, 0.06f, -0.2f), vec3(-80.0f, 0.0f, 0.0f)},
    };
    // Text is written out without escaping, so names and roles must not contain quotes or
    // backslashes.
    std::ostringstream o;
    o << "{\n  \"codeBody\": \"" << kBody << "\",\n  \"heroes\": [";
    for (int i = 0; i < 7; ++i) {
        char code[4];
        // The code is one-based and padded to three digits: i = 6 gives 007. The buffer holds
        // exactly these digits and the terminator, so the limit is 999.
        std::snprintf(code, sizeof code, "%03d", i + 1);
        // The comma goes before each entry except the first, so the list never ends in one, which
        // JSON would reject. Note that "note" is the zero-based i: hero_003 has note 2.
        o << (i ? "," : "") << "\n    {\"code\": \"" << code << "\", \"name\": \"" << heroNames[i] << "\", \"model\": \"hero_"
          << code << "\", \"codeBody\": \"" << kBody << "\", \"cost\": " << heroCost[i] << ", \"note\": " << i << "}";
    }
    o << "\n  ],\n  \"hoverboards\": [";
    for (int i = 0; i < 10; ++i) {
        char code[4];
        std::snprintf(code, sizeof code, "%03d", i + 1);
        o << (i ? "," : "") << "\n    {\"code\": \"" << code << "\", \"name\": \"" << boardNames[i] << "\", \"model\": \"board_"
          << code << "\", \"cost\": " << boardCost[i] << ", \"note\": " << i << "}";
    }
    o << "\n  ],\n  \"chaser\": {\"code\": \"guard\", \"name\": \"Guard\", \"model\": \"chaser\", \"codeBody\": \"" << kBody << "\"},";
    o << "\n  \"props\": [\n    {\"code\": \"police\", \"name\": \"PoliceCar\", \"model\": \"police_car\"}\n  ],";
    o << "\n  \"items\": [";
    bool first = true;
    for (const Attach& a : attach) {
        // The scale of 0.55 is picked by the entry's name, so renaming SkisBack would bring it
        // back to full size. The name is wrapped in a string there to compare text and not
        // addresses.
        o << (first ? "" : ",") << "\n    {\"name\": \"" << a.name << "\", \"model\": \"" << a.model
          << "\", \"setupItem\": [{\"codeBody\": \"" << kBody << "\", \"nameBoneAdd\": \"" << a.bone
          << "\", \"localPoint\": " << V3(a.point) << ", \"localAngle\": " << V3(a.angle)
          << ", \"localScale\": " << (std::string(a.name) == "SkisBack" ? "[0.55, 0.55, 0.55]" : "[1, 1, 1]") << "}]}";
        first = false;
    }
    o << "\n  ],\n  \"clips\": {\n    \"hero\": {";
    first = true;
    for (const std::string& role : HeroClipRoles()) {
        // A role such as runNormal maps to "hero.runNormal", so a role added to the list appears
        // here by itself.
        o << (first ? "" : ",") << "\n      \"" << role << "\": \"hero." << role << "\"";
        first = false;
    }
    o << "\n    },\n    \"chaser\": {";
    first = true;
    for (const std::string& role : ChaserClipRoles()) {
        o << (first ? "" : ",") << "\n      \"" << role << "\": \"chaser." << role << "\"";
        first = false;
    }
    o << "\n    }\n  }\n}\n";
    return o.str();
}

}  // namespace makemodels
