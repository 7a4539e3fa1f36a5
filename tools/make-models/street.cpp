// The street's obstacles and scenery. Sizes follow the track: lanes 5 units apart on a road 15
// wide, the hero about 2.2 tall running towards +z, so an obstacle's front (what the runner sees
// coming) faces -z. Every model stands on y = 0 at its centre unless said otherwise; the scenery
// stands on the right kerb with its front to the road (-x) and is turned round for the left.
#include <algorithm>
#include <cmath>

#include "cast.h"

namespace makemodels {

namespace {

constexpr float kPi = 3.14159265f;

// A cross-section in (x, y) swept along z from z0 to z1, rims bevelled, hard-edged.
void SweepZ(Shape& s, const std::vector<vec2>& section, float z0, float z1, float bevel, vec4 color) {
    const std::size_t mark = s.Mark();
    const mat4 saved = s.transform;
    s.transform = saved * At(vec3(0, 0, 0.5f * (z0 + z1))) * RotX(-90.0f);
    s.Extrude(section, 0.0f, z1 - z0, bevel, color);
    s.transform = saved;
    s.FlattenSince(mark);
}

// A side profile in (y, z) swept across x from x0 to x1, hard-edged.
void SweepX(Shape& s, const std::vector<vec2>& profile, float x0, float x1, float bevel, vec4 color) {
    const std::size_t mark = s.Mark();
    const mat4 saved = s.transform;
    s.transform = saved * At(vec3(0.5f * (x0 + x1), 0, 0)) * RotZ(90.0f);
    s.Extrude(profile, 0.0f, x1 - x0, bevel, color);
    s.transform = saved;
    s.FlattenSince(mark);
}

int Glow(ModelDef& m, const char* name, vec3 c) { return m.GlowMaterial(name, c); }

// ---- obstacles ---------------------------------------------------------------------------

// Jump over it: a striped board on two trestles, 4 wide and 1.2 high.
ModelDef BarrierLow() {
    ModelDef m("barrier_low");
    const int n = m.AddNode("Barrier", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 red = Rgb(236, 64, 60), white = Rgb(250, 248, 242), grey = Rgb(120, 126, 140);
    for (float x : {-1.65f, 1.65f}) {
        for (float z : {-0.22f, 0.22f}) s.Capsule(vec3(x, 0.02f, z * 1.6f), vec3(x, 1.0f, z * 0.2f), 0.06f, 0.05f, grey, 6, 1);
        s.RoundBox(vec3(x, 0.04f, 0), vec3(0.3f, 0.08f, 0.8f), 0.03f, Shade(grey, 0.7f), 1);
    }
    // The board in alternating bands, softly shaded from the road up.
    const std::size_t mark = s.Mark();
    for (int i = 0; i < 6; ++i) {
        const float x = -2.1f + 0.7f * (static_cast<float>(i) + 0.5f);
        s.RoundBox(vec3(x, 0.85f, 0), vec3(0.7f, 0.5f, 0.14f), 0.04f, i % 2 ? white : red, 1);
    }
    s.RoundBox(vec3(0, 0.35f, 0), vec3(3.6f, 0.16f, 0.1f), 0.04f, white, 1);
    s.GradientSince(mark, 0.86f, 1.06f);
    const int amber = Glow(m, "GlowAmber", vec3(1.0f, 0.62f, 0.12f));
    for (float x : {-1.65f, 1.65f}) m.Part(n, amber).Ellipsoid(vec3(x, 1.16f, 0), vec3(0.1f, 0.08f, 0.1f), Rgb(255, 200, 90), 4, 8);
    return m;
}

// Roll under it: its origin is the bar's underside (the track places it 1.6 up); the posts
// reach down to the road.
ModelDef BarrierHigh() {
    ModelDef m("barrier_high");
    const int n = m.AddNode("Barrier", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 yellow = Rgb(255, 204, 40), dark = Rgb(44, 46, 58), grey = Rgb(150, 156, 170);
    for (float x : {-1.9f, 1.9f}) {
        const std::size_t mark = s.Mark();
        s.Cylinder(vec3(x, -1.6f, 0), 0.1f, 0.09f, 2.3f, grey, 8);
        s.GradientSince(mark, 0.75f, 1.05f);
        s.RoundBox(vec3(x, -1.55f, 0), vec3(0.5f, 0.1f, 0.5f), 0.03f, dark, 1);
    }
    const std::size_t mark = s.Mark();
    for (int i = 0; i < 8; ++i) {
        const float x = -1.9f + 0.475f * (static_cast<float>(i) + 0.5f);
        s.RoundBox(vec3(x, 0.3f, 0), vec3(0.475f, 0.5f, 0.3f), 0.05f, i % 2 ? dark : yellow, 1);
    }
    s.GradientSince(mark, 0.9f, 1.08f);
    const int red = Glow(m, "GlowRed", vec3(1.0f, 0.2f, 0.15f));
    for (float x : {-1.3f, 1.3f}) m.Part(n, red).Ellipsoid(vec3(x, 0.3f, -0.17f), vec3(0.12f, 0.12f, 0.05f), Rgb(255, 110, 90), 4, 8);
    return m;
}

// A lane-wide block that always throws the runner: a painted construction hoarding, 4 x 3 x 6.
ModelDef Wall() {
    ModelDef m("wall");
    const int n = m.AddNode("Wall", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 body = Rgb(120, 170, 230), cap = Rgb(236, 240, 250), yellow = Rgb(255, 206, 50), dark = Rgb(46, 50, 66);
    std::size_t mark = s.Mark();
    s.RoundBox(vec3(0, 1.5f, 0), vec3(4.0f, 3.0f, 6.0f), 0.12f, body, 1);
    s.GradientSince(mark, 0.72f, 1.05f);
    s.RoundBox(vec3(0, 3.02f, 0), vec3(4.1f, 0.16f, 6.1f), 0.06f, Mix(body, cap, 0.55f), 1);
    const int amber = Glow(m, "GlowAmber", vec3(1.0f, 0.62f, 0.12f));
    // Warning lamps at the front's top corners, inside the block's outline.
    for (float x : {-1.65f, 1.65f}) {
        s.RoundBox(vec3(x, 2.7f, -3.04f), vec3(0.36f, 0.36f, 0.06f), 0.04f, dark, 1);
        m.Part(n, amber).Ellipsoid(vec3(x, 2.7f, -3.08f), vec3(0.13f, 0.13f, 0.05f), Rgb(255, 200, 90), 4, 8);
    }
    // A hazard band across the front and a poster above it.
    for (int i = 0; i < 8; ++i) s.Box(vec3(-1.75f + 0.5f * i, 0.35f, -3.02f), vec3(0.5f, 0.4f, 0.04f), i % 2 ? dark : yellow);
    mark = s.Mark();
    s.RoundBox(vec3(0, 1.75f, -3.04f), vec3(2.8f, 1.6f, 0.06f), 0.05f, Rgb(255, 120, 150), 1);
    s.GradientSince(mark, 0.9f, 1.1f);
    s.Ellipsoid(vec3(-0.5f, 1.85f, -3.08f), vec3(0.45f, 0.45f, 0.04f), Rgb(255, 226, 90), 3, 10);
    s.RoundBox(vec3(0.55f, 1.4f, -3.08f), vec3(1.0f, 0.3f, 0.04f), 0.04f, cap, 1);
    // Panel seams down the sides.
    for (float z : {-1.5f, 0.0f, 1.5f}) {
        for (float x : {-2.01f, 2.01f}) s.Box(vec3(x, 1.5f, z), vec3(0.04f, 2.8f, 0.08f), Shade(body, 0.8f));
    }
    return m;
}

ModelDef Cone() {
    ModelDef m("cone");
    const int n = m.AddNode("Cone", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 orange = Rgb(255, 120, 40), white = Rgb(250, 250, 246), dark = Rgb(50, 52, 62);
    s.RoundBox(vec3(0, 0.05f, 0), vec3(0.8f, 0.1f, 0.8f), 0.05f, dark, 1);
    const std::size_t mark = s.Mark();
    s.Lathe({{0.0f, 0.1f}, {0.34f, 0.1f, true}, {0.27f, 0.35f, false, white}, {0.22f, 0.5f, false, orange},
             {0.17f, 0.65f, false, white}, {0.12f, 0.78f, false, orange}, {0.05f, 0.98f, true}, {0.0f, 1.0f}},
            12, orange);
    s.GradientSince(mark, 0.85f, 1.08f);
    return m;
}

// A wheelie bin with its lid shut.
ModelDef Bin() {
    ModelDef m("bin");
    const int n = m.AddNode("Bin", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 green = Rgb(60, 180, 110), lid = Rgb(40, 140, 90), dark = Rgb(40, 42, 50);
    const std::size_t mark = s.Mark();
    SweepZ(s, {{-0.36f, 0.12f}, {0.36f, 0.12f}, {0.44f, 1.1f}, {-0.44f, 1.1f}}, -0.4f, 0.4f, 0.05f, green);
    s.GradientSince(mark, 0.82f, 1.06f);
    s.RoundBox(vec3(0, 1.15f, -0.03f), vec3(0.96f, 0.1f, 0.92f), 0.04f, lid, 1);
    s.RoundBox(vec3(0, 1.15f, 0.45f), vec3(0.7f, 0.08f, 0.08f), 0.03f, dark, 1);
    s.RoundBox(vec3(0, 0.8f, -0.42f), vec3(0.5f, 0.24f, 0.03f), 0.02f, Rgb(250, 250, 246), 1);
    for (float x : {-0.3f, 0.3f}) {
        s.transform = At(vec3(x, 0.12f, 0.36f)) * RotZ(90.0f);
        s.Cylinder(vec3(0, -0.06f, 0), 0.12f, 0.12f, 0.12f, dark, 10);
        s.transform = mat4(1.0f);
    }
    return m;
}

// A wagon 4.2 wide, 4 high and 20 long: its roof is a street of its own. The front (-z) has a
// windscreen and headlights, lit on a train that drives.
ModelDef Train(const std::string& file, vec4 body, vec4 stripe, bool lit) {
    ModelDef m(file);
    const int n = m.AddNode("Train", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 roof = Mix(body, Rgb(250, 250, 252), 0.6f), glass = Rgb(60, 84, 130), dark = Rgb(44, 46, 56);
    const float half = 10.0f;
    std::size_t mark = s.Mark();
    SweepZ(s, {{-2.1f, 0.5f}, {2.1f, 0.5f}, {2.1f, 3.5f}, {1.8f, 3.95f}, {-1.8f, 3.95f}, {-2.1f, 3.5f}}, -half, half, 0.12f, body);
    s.GradientSince(mark, 0.78f, 1.08f);
    // Roof panel (the part run on), a colour stripe and the window band along both sides.
    s.Box(vec3(0, 3.98f, 0), vec3(3.5f, 0.06f, 19.4f), roof);
    for (float z : {-5.0f, 0.0f, 5.0f}) s.RoundBox(vec3(0, 4.04f, z), vec3(1.6f, 0.1f, 1.8f), 0.03f, Shade(roof, 0.8f), 1);
    for (float side : {-1.0f, 1.0f}) {
        s.Box(vec3(side * 2.11f, 1.25f, 0), vec3(0.04f, 0.35f, 19.6f), stripe);
        for (int w = 0; w < 6; ++w) s.Box(vec3(side * 2.115f, 2.55f, -8.0f + 3.2f * w), vec3(0.04f, 1.0f, 2.3f), glass);
    }
    // The front: windscreen, a stripe, the headlights and a bumper.
    s.RoundBox(vec3(-0.8f, 2.75f, -half - 0.02f), vec3(1.5f, 1.2f, 0.08f), 0.1f, glass, 1);
    s.RoundBox(vec3(0.8f, 2.75f, -half - 0.02f), vec3(1.5f, 1.2f, 0.08f), 0.1f, glass, 1);
    s.Box(vec3(-0.8f, 2.95f, -half - 0.07f), vec3(0.9f, 0.12f, 0.02f), Mix(glass, Rgb(255, 255, 255), 0.45f));
    // The destination board over the windscreen, lit on a train in service.
    const int board = lit ? Glow(m, "GlowBoard", vec3(1.0f, 0.7f, 0.2f)) : 0;
    s.RoundBox(vec3(0, 3.6f, -half - 0.02f), vec3(2.2f, 0.42f, 0.08f), 0.06f, dark, 1);
    m.Part(n, board).Box(vec3(0, 3.6f, -half - 0.07f), vec3(1.9f, 0.26f, 0.03f), lit ? Rgb(255, 210, 110) : Rgb(120, 126, 140));
    s.Box(vec3(0, 1.25f, -half - 0.03f), vec3(4.1f, 0.35f, 0.06f), stripe);
    s.RoundBox(vec3(0, 0.55f, -half - 0.1f), vec3(3.8f, 0.3f, 0.3f), 0.08f, dark, 1);
    s.RoundBox(vec3(0, 2.75f, half + 0.02f), vec3(3.2f, 1.2f, 0.08f), 0.1f, glass, 1);
    const int lamp = lit ? Glow(m, "GlowHeadlight", vec3(1.0f, 0.95f, 0.7f)) : 0;
    for (float x : {-1.45f, 1.45f}) {
        s.transform = At(vec3(x, 1.85f, -half)) * RotX(-90.0f);
        s.Cylinder(vec3(0), 0.3f, 0.3f, 0.08f, dark, 12);
        s.transform = mat4(1.0f);
        Shape& l = m.Part(n, lamp);
        l.transform = At(vec3(x, 1.85f, -half - 0.08f)) * RotX(-90.0f);
        l.Cylinder(vec3(0), 0.22f, 0.22f, 0.04f, lit ? Rgb(255, 250, 220) : Rgb(200, 204, 214), 12);
        l.transform = mat4(1.0f);
    }
    // Bogies and wheels under the floor.
    for (float z : {-6.5f, 6.5f}) {
        s.RoundBox(vec3(0, 0.35f, z), vec3(3.4f, 0.4f, 3.4f), 0.06f, dark, 1);
        for (float dz : {-1.0f, 1.0f}) {
            for (float x : {-1.65f, 1.65f}) {
                s.transform = At(vec3(x, 0.3f, z + dz)) * RotZ(90.0f);
                s.Cylinder(vec3(0, -0.08f, 0), 0.3f, 0.3f, 0.16f, Rgb(90, 94, 106), 10);
                s.transform = mat4(1.0f);
            }
        }
    }
    return m;
}

// A ramp up onto a wagon's roof: 4.2 wide, rising from the road at its near end (-z) to 4 at
// its far end, 10 long.
ModelDef Ramp() {
    ModelDef m("ramp");
    const int n = m.AddNode("Ramp", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 deck = Rgb(255, 190, 60), side = Rgb(110, 120, 150), chevron = Rgb(250, 250, 246);
    std::size_t mark = s.Mark();
    SweepX(s, {{0.0f, -5.0f}, {0.0f, 5.0f}, {4.0f, 5.0f}, {3.9f, 4.6f}}, -2.1f, 2.1f, 0.05f, side);
    s.GradientSince(mark, 0.72f, 1.05f);
    // The deck on top of the slope, a little wider, with chevrons pointing up it.
    const float rise = std::atan2(4.0f, 10.0f) * 180.0f / kPi;
    s.transform = At(vec3(0, 2.0f, 0)) * RotX(-rise);
    mark = s.Mark();
    s.RoundBox(vec3(0, 0.05f, 0), vec3(4.3f, 0.12f, 10.8f), 0.04f, deck, 1);
    s.GradientSince(mark, 0.9f, 1.05f);
    for (int i = 0; i < 4; ++i) {
        const float z = -3.6f + 2.4f * i;
        for (float x : {-1.0f, 1.0f}) {
            s.transform = At(vec3(0, 2.0f, 0)) * RotX(-rise) * At(vec3(x * 0.7f, 0.12f, z)) * RotY(x * 35.0f);
            s.Box(vec3(0), vec3(1.6f, 0.03f, 0.35f), chevron);
        }
    }
    s.transform = mat4(1.0f);
    // Struts under the high end.
    for (float x : {-1.8f, 1.8f}) s.Box(vec3(x, 1.0f, 4.6f), vec3(0.2f, 2.0f, 0.2f), Shade(side, 0.7f));
    return m;
}

// The mouth of a tunnel over the whole road (its inside 17 wide and 7 high), its face to -z;
// turned round it is the exit. The origin is the middle of the road at the portal's face.
ModelDef TunnelPortal() {
    ModelDef m("tunnel_portal");
    const int n = m.AddNode("Portal", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 stone = Rgb(236, 196, 170), trim = Rgb(210, 110, 120), dark = Rgb(50, 46, 64);
    std::size_t mark = s.Mark();
    for (float side : {-1.0f, 1.0f}) s.RoundBox(vec3(side * 9.75f, 4.5f, 1.0f), vec3(2.5f, 9.0f, 2.0f), 0.15f, stone, 1);
    s.RoundBox(vec3(0, 8.1f, 1.0f), vec3(17.0f, 1.8f, 2.0f), 0.15f, stone, 1);
    s.GradientSince(mark, 0.75f, 1.04f);
    s.RoundBox(vec3(0, 9.15f, 1.0f), vec3(22.0f, 0.3f, 2.4f), 0.1f, trim, 1);
    // The name board and its lamps.
    s.RoundBox(vec3(0, 8.1f, -0.05f), vec3(6.0f, 1.1f, 0.12f), 0.08f, dark, 1);
    const int lamp = Glow(m, "GlowLamp", vec3(1.0f, 0.85f, 0.5f));
    for (int i = 0; i < 7; ++i) m.Part(n, lamp).Ellipsoid(vec3(-2.4f + 0.8f * i, 8.1f, -0.12f), vec3(0.18f, 0.18f, 0.06f), Rgb(255, 236, 170), 3, 8);
    // Hazard chevrons on the pillars' faces.
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 5; ++i) {
            s.Box(vec3(side * 9.0f, 0.6f + 1.2f * i, -0.02f), vec3(0.5f, 0.6f, 0.04f), i % 2 ? Rgb(250, 250, 246) : trim);
        }
    }
    return m;
}

// A 20-long stretch of the tunnel's inside: walls, a ceiling with its lamp strip, -z to +z.
ModelDef TunnelSection() {
    ModelDef m("tunnel_section");
    const int n = m.AddNode("Section", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 wall = Rgb(196, 186, 220), tile = Rgb(120, 200, 210), roof = Rgb(120, 110, 150);
    std::size_t mark = s.Mark();
    for (float side : {-1.0f, 1.0f}) s.Box(vec3(side * 9.0f, 3.6f, 0), vec3(1.0f, 7.2f, 20.0f), wall);
    s.GradientSince(mark, 0.6f, 1.0f);
    for (float side : {-1.0f, 1.0f}) s.Box(vec3(side * 8.48f, 1.2f, 0), vec3(0.04f, 0.6f, 20.0f), tile);
    s.Box(vec3(0, 7.6f, 0), vec3(19.0f, 0.8f, 20.0f), roof);
    const int lamp = Glow(m, "GlowStrip", vec3(0.7f, 0.95f, 1.0f));
    for (float x : {-5.0f, 0.0f, 5.0f}) {
        for (int i = 0; i < 4; ++i) m.Part(n, lamp).Box(vec3(x, 7.18f, -7.5f + 5.0f * i), vec3(0.3f, 0.04f, 2.4f), Rgb(230, 250, 255));
    }
    return m;
}

// ---- scenery -----------------------------------------------------------------------------

struct Facade {
    float width;  // along z
    float depth;  // across x
    int floors;
    float floorHeight;
    vec4 wall, trim, roof;
};

// Windows on the road face (-x) and the near end (-z); some glow warm at dusk.
void Windows(ModelDef& m, int node, const Facade& f, float groundFloor, int perFloor, unsigned seed) {
    Shape& s = m.Part(node);
    const int lit = m.GlowMaterial("GlowWindow", vec3(0.8f, 0.62f, 0.3f));
    const vec4 glass = Rgb(110, 150, 210), warm = Rgb(255, 226, 160), frame = Rgb(250, 248, 244);
    for (int fl = 0; fl < f.floors; ++fl) {
        const float y = groundFloor + f.floorHeight * (static_cast<float>(fl) + 0.55f);
        for (int w = 0; w < perFloor; ++w) {
            seed = seed * 1103515245u + 12345u;
            const bool glows = (seed >> 16) % 4 == 0;
            const float z = -0.5f * f.width + f.width * (static_cast<float>(w) + 0.5f) / static_cast<float>(perFloor);
            const vec3 at(-0.5f * f.depth - 0.03f, y, z);
            s.Box(at + vec3(0.01f, 0, 0), vec3(0.06f, f.floorHeight * 0.62f, 1.25f), frame);
            (glows ? m.Part(node, lit) : s).Box(at - vec3(0.02f, 0, 0), vec3(0.04f, f.floorHeight * 0.5f, 1.0f), glows ? warm : glass);
        }
        const int endWindows = std::max(1, static_cast<int>(f.depth / 2.6f));
        for (int w = 0; w < endWindows; ++w) {
            const float x = -0.5f * f.depth + f.depth * (static_cast<float>(w) + 0.5f) / static_cast<float>(endWindows);
            s.Box(vec3(x, y, -0.5f * f.width - 0.04f), vec3(1.05f, f.floorHeight * 0.5f, 0.05f), glass);
        }
    }
}

ModelDef Building(const std::string& file, const Facade& f, int style) {
    ModelDef m(file);
    const int n = m.AddNode("Building", -1, vec3(0));
    Shape& s = m.Part(n);
    const float h = f.floors * f.floorHeight + (style == 1 ? 0.0f : 0.6f);
    std::size_t mark = s.Mark();
    s.RoundBox(vec3(0, 0.5f * h, 0), vec3(f.depth, h, f.width), 0.18f, f.wall, 1);
    s.GradientSince(mark, 0.78f, 1.06f);
    // A plinth and a cornice in the trim colour.
    s.RoundBox(vec3(0, 0.3f, 0), vec3(f.depth + 0.2f, 0.6f, f.width + 0.2f), 0.08f, f.trim, 1);
    if (style == 0) {
        // A town house: a pitched roof over the road and a door with an awning.
        SweepZ(s, {{-0.5f * f.depth - 0.4f, h}, {0.5f * f.depth + 0.4f, h}, {0.0f, h + 2.6f}}, -0.5f * f.width - 0.3f,
               0.5f * f.width + 0.3f, 0.08f, f.roof);
        s.Box(vec3(-0.5f * f.depth - 0.04f, 1.2f, 0), vec3(0.08f, 2.0f, 1.3f), Shade(f.trim, 0.7f));
        SweepZ(s, {{-0.5f * f.depth - 1.0f, 2.3f}, {-0.5f * f.depth, 2.3f}, {-0.5f * f.depth, 2.7f}}, -1.1f, 1.1f, 0.03f, f.roof);
        s.Box(vec3(1.2f, h + 1.2f, -1.5f), vec3(0.7f, 2.0f, 0.7f), Shade(f.trim, 0.9f));
        Windows(m, n, f, 0.0f, 3, 7u);
    } else if (style == 1) {
        // A corner shop: a big lit window, a striped awning and a sign band.
        const int lit = m.GlowMaterial("GlowWindow", vec3(0.8f, 0.62f, 0.3f));
        m.Part(n, lit).Box(vec3(-0.5f * f.depth - 0.04f, 1.5f, 0.4f), vec3(0.05f, 2.0f, f.width - 3.0f), Rgb(255, 230, 170));
        s.Box(vec3(-0.5f * f.depth - 0.05f, 1.3f, -0.5f * f.width + 1.0f), vec3(0.08f, 2.4f, 1.2f), Shade(f.trim, 0.7f));
        for (int i = 0; i < 8; ++i) {
            const float z = -0.5f * f.width + f.width * (static_cast<float>(i) + 0.5f) / 8.0f;
            SweepZ(s, {{-0.5f * f.depth - 1.4f, 2.8f}, {-0.5f * f.depth, 2.8f}, {-0.5f * f.depth, 3.4f}}, z - 0.5f * f.width / 8.0f,
                   z + 0.5f * f.width / 8.0f, 0.02f, i % 2 ? Rgb(250, 250, 246) : f.roof);
        }
        s.RoundBox(vec3(-0.5f * f.depth - 0.1f, 3.9f, 0), vec3(0.2f, 0.7f, f.width - 1.0f), 0.06f, f.trim, 1);
        s.RoundBox(vec3(0, h + 0.15f, 0), vec3(f.depth + 0.3f, 0.3f, f.width + 0.3f), 0.06f, f.trim, 1);
    } else if (style == 2) {
        // An apartment tower: balconies on the road side, a water tank on the roof.
        s.RoundBox(vec3(0, h + 0.2f, 0), vec3(f.depth + 0.4f, 0.4f, f.width + 0.4f), 0.08f, f.trim, 1);
        for (int fl = 1; fl < f.floors; ++fl) {
            s.RoundBox(vec3(-0.5f * f.depth - 0.45f, f.floorHeight * fl + 0.05f, 0), vec3(0.9f, 0.12f, f.width * 0.6f), 0.04f, f.trim, 1);
            s.Box(vec3(-0.5f * f.depth - 0.86f, f.floorHeight * fl + 0.45f, 0), vec3(0.06f, 0.7f, f.width * 0.6f), Shade(f.roof, 1.1f));
        }
        s.Cylinder(vec3(1.0f, h + 0.4f, 2.0f), 1.0f, 1.0f, 1.8f, f.roof, 10);
        s.Cylinder(vec3(1.0f, h + 2.2f, 2.0f), 1.05f, 0.2f, 0.6f, Shade(f.roof, 0.8f), 10);
        Windows(m, n, f, 0.0f, 3, 11u);
    } else {
        // A brick warehouse: a flat roof with a parapet, a roller door, big windows.
        s.RoundBox(vec3(0, h + 0.25f, 0), vec3(f.depth + 0.3f, 0.5f, f.width + 0.3f), 0.06f, f.trim, 1);
        s.Box(vec3(-0.5f * f.depth - 0.05f, 1.6f, 2.0f), vec3(0.08f, 3.0f, 3.0f), f.roof);
        for (int i = 0; i < 6; ++i) s.Box(vec3(-0.5f * f.depth - 0.1f, 0.4f + 0.5f * i, 2.0f), vec3(0.04f, 0.06f, 3.0f), Shade(f.roof, 0.8f));
        Facade upper = f;
        upper.floors = f.floors - 1;
        Windows(m, n, upper, f.floorHeight, 3, 5u);
    }
    return m;
}

// Railings along the kerb, 10 long: posts and two rails.
ModelDef Fence() {
    ModelDef m("fence");
    const int n = m.AddNode("Fence", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 post = Rgb(250, 246, 240), rail = Rgb(120, 190, 220);
    for (int i = 0; i <= 4; ++i) {
        const float z = -5.0f + 2.5f * i;
        s.Box(vec3(0, 0.6f, z), vec3(0.16f, 1.2f, 0.16f), post);
        s.Box(vec3(0, 1.24f, z), vec3(0.22f, 0.08f, 0.22f), Shade(post, 0.9f));
    }
    for (float y : {0.45f, 1.0f}) s.Box(vec3(0, y, 0), vec3(0.08f, 0.1f, 10.0f), rail);
    for (int i = 0; i < 20; ++i) s.Box(vec3(0, 0.72f, -4.75f + 0.5f * i), vec3(0.04f, 0.5f, 0.05f), Shade(rail, 0.85f));
    return m;
}

ModelDef TrafficLight() {
    ModelDef m("traffic_light");
    const int n = m.AddNode("TrafficLight", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 pole = Rgb(70, 76, 92), box = Rgb(40, 42, 52), hood = Rgb(255, 200, 60);
    s.Cylinder(vec3(0), 0.22f, 0.18f, 0.3f, pole, 10);
    s.Cylinder(vec3(0), 0.09f, 0.08f, 5.2f, pole, 8);
    // An arm reaching over the road, the lamp box hanging at its end facing the runner.
    s.Capsule(vec3(0, 5.0f, 0), vec3(-2.6f, 5.0f, 0), 0.07f, 0.06f, pole, 6, 1);
    s.RoundBox(vec3(-2.4f, 4.1f, 0), vec3(0.5f, 1.5f, 0.45f), 0.1f, box, 1);
    s.RoundBox(vec3(-2.4f, 4.1f, 0.05f), vec3(0.62f, 1.62f, 0.4f), 0.06f, hood, 1);
    const char* names[] = {"GlowRed", "GlowAmber", "GlowGreen"};
    const vec3 glow[] = {{1.0f, 0.15f, 0.1f}, {1.0f, 0.6f, 0.1f}, {0.2f, 1.0f, 0.4f}};
    const vec4 lens[] = {Rgb(255, 90, 80), Rgb(255, 190, 70), Rgb(110, 255, 150)};
    for (int i = 0; i < 3; ++i) {
        // Only green is lit; the others are dim lenses.
        Shape& l = i == 2 ? m.Part(n, m.GlowMaterial(names[i], glow[i])) : s;
        l.Ellipsoid(vec3(-2.4f, 4.55f - 0.45f * i, -0.24f), vec3(0.16f, 0.16f, 0.05f), i == 2 ? lens[i] : Shade(lens[i], 0.55f), 3, 10);
    }
    return m;
}

ModelDef TreeRound() {
    ModelDef m("tree_round");
    const int n = m.AddNode("Tree", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 bark = Rgb(150, 100, 70), leaf = Rgb(110, 200, 100), light = Rgb(170, 226, 110);
    s.Cylinder(vec3(0), 0.22f, 0.16f, 2.2f, bark, 7);
    const std::size_t mark = s.Mark();
    s.Ellipsoid(vec3(0, 3.0f, 0), vec3(1.5f, 1.35f, 1.5f), leaf, 4, 8);
    s.Ellipsoid(vec3(-0.7f, 2.5f, -0.5f), vec3(0.9f, 0.8f, 0.9f), Mix(leaf, light, 0.5f), 3, 7);
    s.Ellipsoid(vec3(0.4f, 3.9f, 0.2f), vec3(0.9f, 0.8f, 0.9f), light, 3, 7);
    s.GradientSince(mark, 0.72f, 1.1f);
    s.FlattenSince(mark);
    return m;
}

ModelDef TreePine() {
    ModelDef m("tree_pine");
    const int n = m.AddNode("Tree", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 bark = Rgb(140, 96, 70), leaf = Rgb(60, 170, 120);
    s.Cylinder(vec3(0), 0.2f, 0.15f, 1.2f, bark, 6);
    const std::size_t mark = s.Mark();
    for (int i = 0; i < 3; ++i) s.Cylinder(vec3(0, 1.0f + 1.2f * i, 0), 1.4f - 0.35f * i, 0.05f, 2.0f - 0.3f * i, Shade(leaf, 1.0f + 0.08f * i), 8);
    s.GradientSince(mark, 0.7f, 1.15f);
    s.FlattenSince(mark);
    return m;
}

// A street sign on a pole, its board facing the runner (-z): a round blue sign with an arrow.
ModelDef SignStreet() {
    ModelDef m("sign_street");
    const int n = m.AddNode("Sign", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 pole = Rgb(150, 156, 172), blue = Rgb(50, 120, 220), white = Rgb(250, 250, 246);
    s.Cylinder(vec3(0), 0.07f, 0.06f, 3.0f, pole, 8);
    s.transform = At(vec3(0, 3.0f, 0)) * RotX(-90.0f);
    s.Cylinder(vec3(0, -0.04f, 0), 0.62f, 0.62f, 0.08f, white, 16);
    s.Cylinder(vec3(0, 0.0f, 0), 0.54f, 0.54f, 0.07f, blue, 16);
    s.transform = mat4(1.0f);
    // The arrow: a shaft and a head, pointing up the road.
    s.Box(vec3(0, 2.9f, -0.1f), vec3(0.16f, 0.5f, 0.03f), white);
    SweepZ(s, {{-0.3f, 3.1f}, {0.3f, 3.1f}, {0.0f, 3.42f}}, -0.12f, -0.08f, 0.005f, white);
    return m;
}

// A billboard on two legs, its poster to the road (-x) in a sunset picture.
ModelDef Billboard() {
    ModelDef m("billboard");
    const int n = m.AddNode("Billboard", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 leg = Rgb(90, 96, 116), frame = Rgb(250, 248, 244);
    for (float z : {-2.0f, 2.0f}) s.Box(vec3(0, 2.0f, z), vec3(0.25f, 4.0f, 0.25f), leg);
    s.RoundBox(vec3(0, 5.0f, 0), vec3(0.3f, 2.6f, 6.4f), 0.08f, frame, 1);
    std::size_t mark = s.Mark();
    s.Box(vec3(-0.17f, 5.0f, 0), vec3(0.04f, 2.3f, 6.1f), Rgb(255, 140, 120));
    s.GradientSince(mark, 1.1f, 0.75f);
    s.Box(vec3(-0.19f, 4.4f, 0), vec3(0.04f, 0.5f, 6.1f), Rgb(255, 210, 90));
    s.transform = At(vec3(-0.2f, 5.2f, 1.0f)) * RotZ(90.0f);
    s.Cylinder(vec3(0), 0.7f, 0.7f, 0.04f, Rgb(255, 236, 140), 14);
    s.transform = mat4(1.0f);
    for (int i = 0; i < 3; ++i) s.RoundBox(vec3(-0.22f, 5.6f - 0.35f * i, -1.3f), vec3(0.04f, 0.2f, 2.4f - 0.6f * i), 0.05f, frame, 1);
    const int lamp = m.GlowMaterial("GlowLamp", vec3(1.0f, 0.9f, 0.6f));
    for (float z : {-2.0f, 2.0f}) m.Part(n, lamp).RoundBox(vec3(-0.6f, 6.45f, z), vec3(0.3f, 0.1f, 0.6f), 0.03f, Rgb(255, 244, 200), 1);
    return m;
}

// A street lamp whose head leans over the road.
ModelDef StreetLamp() {
    ModelDef m("street_lamp");
    const int n = m.AddNode("Lamp", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 pole = Rgb(70, 80, 110);
    s.Cylinder(vec3(0), 0.2f, 0.14f, 0.5f, pole, 8);
    s.Cylinder(vec3(0), 0.08f, 0.07f, 5.0f, pole, 8);
    s.Capsule(vec3(0, 5.0f, 0), vec3(-1.2f, 5.3f, 0), 0.07f, 0.06f, pole, 6, 1);
    s.RoundBox(vec3(-1.3f, 5.25f, 0), vec3(0.8f, 0.22f, 0.4f), 0.08f, pole, 1);
    m.Part(n, m.GlowMaterial("GlowLamp", vec3(1.0f, 0.9f, 0.6f))).Box(vec3(-1.3f, 5.13f, 0), vec3(0.6f, 0.04f, 0.3f), Rgb(255, 244, 200));
    return m;
}

// Shipping containers stacked two and three high on the quay, 12.4 long, their doors to the near
// end (-z) and their corrugated sides to the road (-x).
ModelDef ContainerStack() {
    ModelDef m("container_stack");
    const int n = m.AddNode("Containers", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 colors[] = {Rgb(230, 90, 80), Rgb(70, 150, 220), Rgb(250, 190, 70), Rgb(90, 190, 140), Rgb(240, 130, 60)};
    // Two rows across, one on the road side and one behind; the back row stands a floor taller.
    const struct {
        float x;
        int floors;
    } rows[] = {{-1.3f, 2}, {1.3f, 3}};
    int c = 0;
    for (const auto& row : rows) {
        for (int fl = 0; fl < row.floors; ++fl) {
            const vec4 color = colors[(c++ * 3 + 1) % 5];
            const float y = 1.28f + 2.6f * fl;
            const std::size_t mark = s.Mark();
            s.RoundBox(vec3(row.x, y, 0), vec3(2.5f, 2.55f, 12.2f), 0.06f, color, 1);
            s.GradientSince(mark, 0.8f, 1.05f);
            // Ribs along the road face and the near end's doors with their bars.
            for (int i = 0; i < 16; ++i) {
                s.Box(vec3(row.x - 1.27f, y, -5.7f + 0.76f * i), vec3(0.05f, 2.3f, 0.22f), Shade(color, 0.82f));
            }
            s.Box(vec3(row.x, y, -6.12f), vec3(2.3f, 2.35f, 0.05f), Shade(color, 0.9f));
            for (float bx : {-0.6f, -0.2f, 0.2f, 0.6f}) s.Box(vec3(row.x + bx, y, -6.16f), vec3(0.06f, 2.2f, 0.05f), Rgb(200, 204, 212));
        }
    }
    return m;
}

// A dockside crane on the quay: four legs astride a rail, a machine house, and a boom that
// reaches out over the water away from the road (+x); its road face is the legs at -x.
ModelDef HarbourCrane() {
    ModelDef m("harbour_crane");
    const int n = m.AddNode("Crane", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 steel = Rgb(250, 170, 60), dark = Rgb(70, 76, 92), cab = Rgb(245, 240, 230);
    for (float x : {-2.5f, 2.5f}) {
        for (float z : {-3.0f, 3.0f}) {
            s.Box(vec3(x, 7.0f, z), vec3(0.5f, 14.0f, 0.5f), steel);
            s.Box(vec3(x, 0.3f, z), vec3(0.9f, 0.6f, 1.2f), dark);
        }
        // Cross braces on each side frame.
        s.Box(vec3(x, 6.0f, 0), vec3(0.3f, 0.3f, 6.0f), steel);
        s.Box(vec3(x, 12.0f, 0), vec3(0.3f, 0.3f, 6.0f), steel);
    }
    for (float z : {-3.0f, 3.0f}) s.Box(vec3(0, 13.8f, z), vec3(5.5f, 0.6f, 0.5f), steel);
    const std::size_t mark = s.Mark();
    s.RoundBox(vec3(0.5f, 15.6f, 0), vec3(5.0f, 3.0f, 5.0f), 0.12f, cab, 1);
    s.GradientSince(mark, 0.85f, 1.05f);
    s.Box(vec3(-2.02f, 15.8f, 0), vec3(0.05f, 1.0f, 3.4f), Rgb(110, 150, 210));
    // The boom over the water and its counterweight over the quay.
    s.Box(vec3(5.0f, 16.6f, 0), vec3(7.0f, 0.8f, 1.4f), steel);
    s.Box(vec3(-3.2f, 16.6f, 0), vec3(2.4f, 1.4f, 2.2f), dark);
    s.Capsule(vec3(0.5f, 17.2f, 0), vec3(0.5f, 20.5f, 0), 0.2f, 0.16f, steel, 6, 1);
    for (float x : {4.0f, 7.5f}) s.Capsule(vec3(0.5f, 20.5f, 0), vec3(x, 17.0f, 0), 0.07f, 0.07f, dark, 5, 1);
    s.Capsule(vec3(8.0f, 16.2f, 0), vec3(8.0f, 10.0f, 0), 0.04f, 0.04f, dark, 5, 1);
    s.Box(vec3(8.0f, 9.8f, 0), vec3(0.8f, 0.4f, 0.8f), dark);
    const int lamp = m.GlowMaterial("GlowLamp", vec3(1.0f, 0.35f, 0.25f));
    m.Part(n, lamp).Ellipsoid(vec3(8.3f, 17.1f, 0), vec3(0.2f, 0.2f, 0.2f), Rgb(255, 120, 100), 3, 8);
    return m;
}

}  // namespace

std::vector<ModelDef> Obstacles() {
    std::vector<ModelDef> out;
    out.push_back(BarrierLow());
    out.push_back(BarrierHigh());
    out.push_back(Wall());
    out.push_back(Cone());
    out.push_back(Bin());
    out.push_back(Train("train", Rgb(120, 200, 235), Rgb(255, 120, 110), false));
    out.push_back(Train("train_moving", Rgb(255, 150, 110), Rgb(255, 230, 120), true));
    out.push_back(Ramp());
    out.push_back(TunnelPortal());
    out.push_back(TunnelSection());
    return out;
}

std::vector<ModelDef> Scenery() {
    std::vector<ModelDef> out;
    out.push_back(Building("building_house", {9.0f, 7.0f, 2, 3.2f, Rgb(255, 196, 180), Rgb(250, 244, 236), Rgb(200, 90, 100)}, 0));
    out.push_back(Building("building_shop", {10.0f, 7.0f, 1, 4.6f, Rgb(180, 220, 250), Rgb(250, 246, 240), Rgb(60, 150, 220)}, 1));
    out.push_back(Building("building_tower", {9.0f, 8.0f, 5, 3.0f, Rgb(250, 224, 150), Rgb(250, 246, 240), Rgb(180, 120, 200)}, 2));
    out.push_back(Building("building_brick", {12.0f, 8.0f, 3, 3.4f, Rgb(214, 120, 100), Rgb(240, 220, 200), Rgb(90, 100, 130)}, 3));
    out.push_back(Fence());
    out.push_back(TrafficLight());
    out.push_back(TreeRound());
    out.push_back(TreePine());
    out.push_back(SignStreet());
    out.push_back(Billboard());
    out.push_back(StreetLamp());
    out.push_back(ContainerStack());
    out.push_back(HarbourCrane());
    return out;
}

}  // namespace makemodels
