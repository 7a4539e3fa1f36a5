// The pick-ups along the road. Each stands on y = 0 at its centre, about a metre across, its
// face to the runner (-z), and glows a little so it reads against the street from afar. The
// power-ups reuse the worn models, shown large inside a coloured halo.
#include <cmath>

#include "cast.h"

namespace makemodels {

namespace {

// Shared by the outline and ring code below, which works in radians. The Rot helpers take degrees,
// so an angle made from kPi must be converted before it goes to one of them.
constexpr float kPi = 3.14159265f;

// Glow materials belong to the one ModelDef passed in. That is why "GlowGold" can have a different
// emission in the coin and in the trophy without a clash; within one model the same name gives the
// same index.
int Glow(ModelDef& m, const char* name, vec3 c) { return m.GlowMaterial(name, c); }

// An outline of `points` tips around the centre, radii alternating `outer` and `inner`.
std::vector<vec2> Star(int points, float outer, float inner) {
    // Tips and notches alternate, so the outline has twice `points` vertices. They run
    // counter-clockwise from the top: with 5 points the step is 36 degrees, giving a tip at 90, a
    // notch at 126, a tip at 162 and so on.
    std::vector<vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 ? inner : outer;
        out.push_back(vec2(r * std::cos(a), r * std::sin(a)));
    }
    return out;
}

// The outline pushed out by `d` from its centre.
std::vector<vec2> Offset(std::vector<vec2> v, float d) {
    // The centre is the average of the vertices, not of the area. Each vertex then moves `d` along
    // its own ray from that centre, so this is no parallel offset: the edges move out by less than
    // `d`. The outline must not be empty and no vertex may lie on the centre, or the division or
    // normalize has nothing to work with. The copy taken by value leaves the caller's outline as
    // it was.
    vec2 c(0.0f);
    for (const vec2& p : v) c += p;
    c /= static_cast<float>(v.size());
    for (vec2& p : v) p += glm::normalize(p - c) * d;
    return v;
}

// An outline in (x, y) standing upright, `thick` deep around z = `z`, hard-edged.
void Upright(Shape& s, const std::vector<vec2>& outline, vec3 at, float thick, float bevel, vec4 color) {
    // The mark is taken before the extrusion so that only this piece gets hard edges and anything
    // already in the shape keeps its normals.
    const std::size_t mark = s.Mark();
    const mat4 saved = s.transform;
    // The extrusion runs along local y. RotX(-90) turns local z into up and local y into -z, so
    // the outline's second coordinate becomes height and the thickness becomes depth. Multiplying
    // onto the saved transform keeps whatever placement the caller had set, and it is put back
    // afterwards.
    s.transform = saved * At(at) * RotX(-90.0f);
    s.Extrude(outline, 0.0f, thick, bevel, color);
    s.transform = saved;
    s.FlattenSince(mark);
}

// A ring standing upright facing the runner, glowing in the item's colour.
void Halo(ModelDef& m, int n, float y, float radius, vec3 color) {
    // The ring gets its own part because its emission depends on the item; the vertex colour is
    // mixed 0.35 towards white so that it looks paler than the light it gives off.
    Shape& g = m.Part(n, m.GlowMaterial("GlowHalo", color * 0.8f));
    // A torus lies flat around the y axis, and the quarter turn about x stands it up. At z = 0.05
    // its centre is slightly behind the item as the runner sees it. The transform is state on the
    // shape, so it is reset once the ring is in.
    g.transform = At(vec3(0, y, 0.05f)) * RotX(90.0f);
    g.Torus(vec3(0), radius, 0.035f, vec4(Mix(vec4(color, 1), vec4(1), 0.35f)), 24, 4);
    g.transform = mat4(1.0f);
}

ModelDef Coin() {
    ModelDef m("coin");
    const int n = m.AddNode("Coin", -1, vec3(0));
    Shape& s = m.Part(n, Glow(m, "GlowGold", vec3(0.35f, 0.25f, 0.02f)));
    const vec4 gold = Rgb(255, 206, 40), rim = Rgb(240, 160, 20), shine = Rgb(255, 244, 160);
    // A thick disc with a raised rim and a star, its face towards -z.
    s.transform = At(vec3(0, 0.4f, 0)) * RotX(-90.0f);
    // The profile starts and ends on the axis (radius 0), which closes both faces. The faces lie
    // at 0.06 from the middle and the rim's crest at 0.09.
    s.Lathe({{0.0f, -0.06f}, {0.3f, -0.06f, true}, {0.34f, -0.09f, true, rim}, {0.4f, -0.05f, true}, {0.4f, 0.05f, true},
             {0.34f, 0.09f, true}, {0.3f, 0.06f, true, gold}, {0.0f, 0.06f}},
            20, gold);
    s.transform = mat4(1.0f);
    // The stars are 0.03 thick around 0.07, so they span 0.055 to 0.085: sunk a little into the
    // face at 0.06 and still below the rim's crest at 0.09. Both sides get one, so the coin can
    // spin.
    for (float z : {-0.07f, 0.07f}) Upright(s, Star(5, 0.2f, 0.09f), vec3(0, 0.4f, z), 0.03f, 0.008f, shine);
    return m;
}

ModelDef Key() {
    ModelDef m("key");
    const int n = m.AddNode("Key", -1, vec3(0));
    Shape& s = m.Part(n, Glow(m, "GlowKey", vec3(0.05f, 0.25f, 0.35f)));
    const vec4 teal = Rgb(60, 200, 250), deep = Rgb(30, 130, 210);
    // The bow of the key is a ring stood upright. Its tube's lowest centre point is 0.68 - 0.16 =
    // 0.52, exactly where the shaft below begins, so the two join inside the tube.
    s.transform = At(vec3(0, 0.68f, 0)) * RotX(90.0f);
    s.Torus(vec3(0), 0.16f, 0.06f, teal, 16, 6);
    s.transform = mat4(1.0f);
    // The lower end is at 0.06 with a radius of 0.055, which leaves the rounded tip just above the
    // ground.
    s.Capsule(vec3(0, 0.52f, 0), vec3(0, 0.06f, 0), 0.055f, 0.055f, teal, 8, 1);
    // Box sizes are full widths: this tooth spans x 0.03 to 0.17 and so starts inside the shaft,
    // whose radius is 0.055. Moving it outwards by more than 0.025 would detach it.
    s.RoundBox(vec3(0.1f, 0.12f, 0), vec3(0.14f, 0.08f, 0.09f), 0.02f, deep, 1);
    s.RoundBox(vec3(0.08f, 0.26f, 0), vec3(0.1f, 0.07f, 0.09f), 0.02f, deep, 1);
    s.Ellipsoid(vec3(0, 0.68f, -0.02f), vec3(0.07f, 0.07f, 0.03f), Rgb(255, 220, 90), 3, 8);
    return m;
}

// A worn power-up shown large in its halo.
ModelDef Showpiece(const std::string& file, const ModelDef& worn, const mat4& place, float haloY, float haloR, vec3 color) {
    // `place` is applied to the worn model only. The halo is added afterwards in the pick-up's own
    // space, so haloY and haloR are final metres and do not follow the scale inside `place`;
    // change them together with it.
    ModelDef m(file);
    const int n = m.AddNode("PickUp", -1, vec3(0));
    m.Absorb(n, worn, place);
    Halo(m, n, haloY, haloR, color);
    return m;
}

ModelDef Trampoline() {
    ModelDef m("trampoline");
    const int n = m.AddNode("Trampoline", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 frame = Rgb(255, 120, 160), mat = Rgb(60, 80, 140), leg = Rgb(140, 146, 160), spring = Rgb(230, 232, 240);
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * kPi * i / 6.0f;
        // The foot's centre is at 0.05 with a radius of 0.05, so the legs touch y = 0. They lean
        // inwards and end at radius 1.0, height 0.5, which is inside the frame tube (centre 1.05
        // and 0.55, radius 0.1).
        s.Capsule(vec3(1.05f * std::cos(a), 0.05f, 1.05f * std::sin(a)), vec3(1.0f * std::cos(a), 0.5f, 1.0f * std::sin(a)), 0.05f, 0.05f,
                  leg, 6, 1);
    }
    s.Torus(vec3(0, 0.55f, 0), 1.05f, 0.1f, frame, 24, 6);
    // A cylinder grows upwards from the point given, so the mat fills 0.5 to 0.55.
    s.Cylinder(vec3(0, 0.5f, 0), 0.85f, 0.85f, 0.05f, mat, 20);
    for (int i = 0; i < 16; ++i) {
        const float a = 2.0f * kPi * i / 16.0f;
        // The springs start at the mat's edge, radius 0.85, and end at 0.98. The frame tube begins
        // at 0.95, so their outer ends are hidden in it.
        s.Capsule(vec3(0.85f * std::cos(a), 0.54f, 0.85f * std::sin(a)), vec3(0.98f * std::cos(a), 0.56f, 0.98f * std::sin(a)), 0.02f,
                  0.02f, spring, 4, 1);
    }
    m.Part(n, Glow(m, "GlowPad", vec3(0.3f, 0.5f, 1.0f))).Torus(vec3(0, 0.56f, 0), 0.5f, 0.04f, Rgb(140, 190, 255), 20, 4);
    return m;
}

// The score multiplier's point: a purple star with a white X.
ModelDef XPoint() {
    ModelDef m("xpoint");
    const int n = m.AddNode("XPoint", -1, vec3(0));
    Shape& s = m.Part(n, Glow(m, "GlowViolet", vec3(0.3f, 0.1f, 0.45f)));
    Upright(s, Star(5, 0.55f, 0.3f), vec3(0, 0.55f, 0), 0.2f, 0.05f, Rgb(170, 90, 250));
    Shape& w = m.Part(n, Glow(m, "GlowWhite", vec3(0.5f)));
    // The star's front face is at z = -0.1. Strokes centred at -0.12 with a radius of 0.05 reach
    // from -0.17 to -0.07, so they stand out yet stay rooted in the star. The two cross at its
    // centre, y = 0.55.
    w.Capsule(vec3(-0.14f, 0.41f, -0.12f), vec3(0.14f, 0.69f, -0.12f), 0.05f, 0.05f, Rgb(255, 255, 255), 6, 1);
    w.Capsule(vec3(0.14f, 0.41f, -0.12f), vec3(-0.14f, 0.69f, -0.12f), 0.05f, 0.05f, Rgb(255, 255, 255), 6, 1);
    return m;
}

// The score booster: a green badge with a double chevron pointing up.
ModelDef ScoreBooster() {
    ModelDef m("score_booster");
    const int n = m.AddNode("Booster", -1, vec3(0));
    Shape& s = m.Part(n, Glow(m, "GlowGreen", vec3(0.08f, 0.3f, 0.1f)));
    std::vector<vec2> hex;
    // Starting at 30 degrees puts corners at 90 and 270, so the badge has a point at the top and
    // bottom and upright sides. It spans y 0.05 to 1.05 once raised by 0.55.
    for (int i = 0; i < 6; ++i) hex.push_back(vec2(0.5f * std::cos(kPi / 6 + i * kPi / 3), 0.5f * std::sin(kPi / 6 + i * kPi / 3)));
    Upright(s, hex, vec3(0, 0.55f, 0), 0.2f, 0.05f, Rgb(70, 210, 110));
    const vec4 white = Rgb(255, 255, 250);
    for (float y : {0.42f, 0.62f}) {
        // The two arms run from x = -0.2 and 0.2 up to a shared end at x = 0, 0.14 higher, which
        // makes the chevron point up. The rounded ends overlap there and fill the corner.
        s.Capsule(vec3(-0.2f, y, -0.12f), vec3(0, y + 0.14f, -0.12f), 0.045f, 0.045f, white, 6, 1);
        s.Capsule(vec3(0.2f, y, -0.12f), vec3(0, y + 0.14f, -0.12f), 0.045f, 0.045f, white, 6, 1);
    }
    return m;
}

// A head start: a little rocket with a lit nozzle, flying up.
ModelDef HeadStart() {
    ModelDef m("head_start");
    const int n = m.AddNode("Rocket", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 white = Rgb(250, 250, 246), red = Rgb(240, 70, 70), glass = Rgb(90, 170, 240);
    const std::size_t mark = s.Mark();
    s.Lathe({{0.0f, 0.25f}, {0.18f, 0.27f, true}, {0.24f, 0.45f}, {0.24f, 0.75f}, {0.18f, 0.95f, false, red}, {0.08f, 1.1f}, {0.0f, 1.15f}}, 14,
            white);
    // Shaded before the window and fins are added, so those keep their plain colours.
    s.GradientSince(mark, 0.85f, 1.08f);
    // The hull's radius is 0.24 at this height. The window's front reaches 0.21 + 0.05 = 0.26, so
    // just a shallow dome shows.
    s.Ellipsoid(vec3(0, 0.7f, -0.21f), vec3(0.09f, 0.09f, 0.05f), glass, 3, 8);
    for (int i = 0; i < 3; ++i) {
        const float a = kPi * 0.5f + 2.0f * kPi * i / 3.0f;
        // RotY wants degrees, hence the conversion. The fin is built at z = -0.28 and swung around
        // the hull in steps of 120 degrees; the first, at 90 degrees, lands at x = -0.28.
        s.transform = RotY(a * 180.0f / kPi);
        s.Box(vec3(0, 0.38f, -0.28f), vec3(0.04f, 0.26f, 0.18f), red);
        s.transform = mat4(1.0f);
    }
    Shape& f = m.Part(n, Glow(m, "GlowFlame", vec3(1.0f, 0.6f, 0.15f)));
    // The flame widens from a tip at y = 0 to its flat top at 0.26, which meets the underside of
    // the hull at 0.25 to 0.27. The tip is what brings the model down to the ground.
    f.Lathe({{0.0f, 0.0f}, {0.12f, 0.18f}, {0.15f, 0.26f}, {0.0f, 0.26f}}, 10, Rgb(255, 210, 90));
    return m;
}

// The mystery box: a purple gift with a gold ribbon and a question mark.
ModelDef MysteryBox() {
    ModelDef m("mystery_box");
    const int n = m.AddNode("Box", -1, vec3(0));
    Shape& s = m.Part(n, Glow(m, "GlowMystery", vec3(0.15f, 0.05f, 0.25f)));
    const vec4 purple = Rgb(150, 80, 230), gold = Rgb(255, 206, 60), white = Rgb(255, 255, 250);
    const std::size_t mark = s.Mark();
    s.RoundBox(vec3(0, 0.42f, 0), vec3(0.8f, 0.8f, 0.8f), 0.08f, purple, 1);
    s.GradientSince(mark, 0.8f, 1.1f);
    // The ribbons are 0.82 against the box's 0.8, so they stand 0.01 proud of the faces they
    // cross. Equal sizes would put two surfaces in the same plane and make them flicker.
    s.Box(vec3(0, 0.42f, 0), vec3(0.16f, 0.82f, 0.82f), gold);
    s.Box(vec3(0, 0.42f, 0), vec3(0.82f, 0.82f, 0.16f), gold);
    for (float side : {-1.0f, 1.0f}) {
        // The rightmost rotation acts first and stands the loop upright facing the front; the move
        // comes last, so the offsets are in the model's space.
        s.transform = At(vec3(side * 0.12f, 0.88f, 0)) * RotZ(side * 35.0f) * RotX(90.0f);
        s.Torus(vec3(0), 0.1f, 0.035f, gold, 10, 4);
        s.transform = mat4(1.0f);
    }
    // The question mark on the front, off the ribbon.
    const vec3 q[] = {{-0.22f, 0.6f, -0.42f}, {-0.16f, 0.68f, -0.42f}, {-0.06f, 0.66f, -0.42f}, {-0.04f, 0.56f, -0.42f}, {-0.12f, 0.48f, -0.42f}, {-0.12f, 0.4f, -0.42f}};
    // Six points give five strokes, and the 6 in the condition must follow the length of `q`. The
    // shift of -0.06 moves the whole curve sideways: its last point goes from -0.12 to -0.18,
    // right above the dot added next.
    for (int i = 0; i + 1 < 6; ++i) s.Capsule(q[i] + vec3(-0.06f, 0, 0), q[i + 1] + vec3(-0.06f, 0, 0), 0.03f, 0.03f, white, 5, 1);
    s.Ellipsoid(vec3(-0.18f, 0.3f, -0.42f), vec3(0.035f), white, 2, 6);
    return m;
}

// Mission items, one look each: a gem, a star, a donut and a trophy.
ModelDef MissionGem() {
    ModelDef m("mission_gem");
    const int n = m.AddNode("Gem", -1, vec3(0));
    Shape& s = m.Part(n, Glow(m, "GlowGem", vec3(0.05f, 0.3f, 0.35f)));
    const std::size_t mark = s.Mark();
    // Only 8 segments, flattened afterwards, so the turned profile reads as cut facets: a point at
    // the bottom, the widest ring at 0.55 and a flat top of radius 0.24.
    s.Lathe({{0.0f, 0.1f}, {0.36f, 0.55f, true}, {0.24f, 0.75f, true}, {0.0f, 0.75f}}, 8, Rgb(60, 230, 220));
    s.FlattenSince(mark);
    return m;
}

ModelDef MissionStar() {
    ModelDef m("mission_star");
    const int n = m.AddNode("Star", -1, vec3(0));
    Shape& s = m.Part(n, Glow(m, "GlowStar", vec3(0.35f, 0.25f, 0.02f)));
    // The notches are at 0.44 of the tip radius, against about 0.55 for the multiplier's star, so
    // this one has slimmer points.
    Upright(s, Star(5, 0.5f, 0.22f), vec3(0, 0.55f, 0), 0.22f, 0.07f, Rgb(255, 210, 60));
    return m;
}

ModelDef MissionDonut() {
    ModelDef m("mission_donut");
    const int n = m.AddNode("Donut", -1, vec3(0));
    Shape& s = m.Part(n);
    // This quarter turn sends local y to +z, the opposite of the coin's. Negative heights
    // therefore come out on the runner's side, which is where the icing below is meant to be.
    s.transform = At(vec3(0, 0.5f, 0)) * RotX(90.0f);
    s.Torus(vec3(0), 0.28f, 0.16f, Rgb(230, 170, 110), 16, 8);
    // The icing's flat part is at -0.17, 0.01 beyond the dough's tube radius of 0.16, so it covers
    // the front without sharing a surface with it.
    s.Lathe({{0.2f, -0.05f}, {0.27f, -0.17f}, {0.36f, -0.17f}, {0.44f, -0.05f}}, 16, Rgb(255, 130, 190));
    s.transform = mat4(1.0f);
    const vec4 sprinkles[] = {Rgb(255, 255, 250), Rgb(120, 200, 255), Rgb(255, 230, 90)};
    for (int i = 0; i < 9; ++i) {
        const float a = 2.0f * kPi * i / 9.0f;
        // Placed after the transform is reset, so the donut's centre height of 0.5 is added by
        // hand. Radius 0.32 lies on the icing's flat part (0.27 to 0.36), and a depth of 0.02
        // around z = -0.17 leaves them half sunk.
        s.Box(vec3(0.32f * std::cos(a), 0.5f + 0.32f * std::sin(a), -0.17f), vec3(0.05f, 0.02f, 0.02f), sprinkles[i % 3]);
    }
    return m;
}

ModelDef MissionTrophy() {
    ModelDef m("mission_trophy");
    const int n = m.AddNode("Trophy", -1, vec3(0));
    Shape& s = m.Part(n, Glow(m, "GlowGold", vec3(0.3f, 0.2f, 0.02f)));
    const vec4 gold = Rgb(255, 200, 50), base = Rgb(120, 80, 200);
    s.RoundBox(vec3(0, 0.08f, 0), vec3(0.4f, 0.16f, 0.4f), 0.03f, base, 1);
    // The stem starts at 0.16, the top of the base (0.08 plus half of 0.16). If the base changes
    // height, this profile must move with it.
    s.Lathe({{0.0f, 0.16f}, {0.12f, 0.16f, true}, {0.05f, 0.3f}, {0.05f, 0.42f}, {0.26f, 0.6f, true}, {0.3f, 0.9f, true}, {0.0f, 0.9f}}, 14, gold);
    for (float side : {-1.0f, 1.0f}) {
        // The handles are whole rings centred near the cup's wall, whose radius here is about
        // 0.28. Their inner halves vanish inside the cup and the outer halves remain as ears.
        s.transform = At(vec3(side * 0.3f, 0.74f, 0)) * RotX(90.0f);
        s.Torus(vec3(0), 0.1f, 0.03f, gold, 10, 4);
        s.transform = mat4(1.0f);
    }
    return m;
}

// The letters A-Z for the challenges, one node each ("Letter_A" ...): bubbly strokes on a grid
// 4 wide and 6 high, scaled to about 0.9 tall and centred.
ModelDef Letters() {
    ModelDef m("letters");
    using Stroke = std::vector<vec2>;
    // O and P are named because Q and R are these strokes plus one more; a change here alters both
    // letters of the pair.
    const Stroke O = {{1.2f, 0}, {0, 1.4f}, {0, 4.6f}, {1.2f, 6}, {2.8f, 6}, {4, 4.6f}, {4, 1.4f}, {2.8f, 0}, {1.2f, 0}};
    const Stroke P = {{0, 0}, {0, 6}, {2.8f, 6}, {4, 5}, {4, 3.8f}, {2.8f, 2.8f}, {0, 2.8f}};
    // The order is the alphabet: the index in this table becomes the letter in the node's name, so
    // entries must not be moved, dropped or inserted. A glyph is a list of strokes and a stroke is
    // a polyline in grid units with y up.
    const std::vector<std::vector<Stroke>> glyphs = {
        {{{0, 0}, {2, 6}, {4, 0}}, {{0.8f, 2.4f}, {3.2f, 2.4f}}},
        {{{0, 0}, {0, 6}, {2.6f, 6}, {3.5f, 5.2f}, {3.5f, 3.8f}, {2.6f, 3}, {0, 3}}, {{2.6f, 3}, {3.8f, 2.2f}, {3.8f, 0.8f}, {2.8f, 0}, {0, 0}}},
        {{{3.8f, 5}, {2.8f, 6}, {1.2f, 6}, {0, 4.6f}, {0, 1.4f}, {1.2f, 0}, {2.8f, 0}, {3.8f, 1}}},
        {{{0, 0}, {0, 6}, {2, 6}, {3.6f, 4.6f}, {3.6f, 1.4f}, {2, 0}, {0, 0}}},
        {{{4, 6}, {0, 6}, {0, 0}, {4, 0}}, {{0, 3}, {3, 3}}},
        {{{4, 6}, {0, 6}, {0, 0}}, {{0, 3}, {3, 3}}},
        {{{3.8f, 5}, {2.8f, 6}, {1.2f, 6}, {0, 4.6f}, {0, 1.4f}, {1.2f, 0}, {2.8f, 0}, {4, 1.2f}, {4, 2.8f}, {2.2f, 2.8f}}},
        {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}},
        {{{2, 0}, {2, 6}}, {{0.8f, 6}, {3.2f, 6}}, {{0.8f, 0}, {3.2f, 0}}},
        {{{4, 6}, {4, 1.4f}, {2.8f, 0}, {1.2f, 0}, {0, 1.4f}}},
        {{{0, 0}, {0, 6}}, {{4, 6}, {0, 2.4f}}, {{1.3f, 3.5f}, {4, 0}}},
        {{{0, 6}, {0, 0}, {3.8f, 0}}},
        {{{0, 0}, {0, 6}, {2, 3}, {4, 6}, {4, 0}}},
        {{{0, 0}, {0, 6}, {4, 0}, {4, 6}}},
        {O},
        {P},
        {O, {{2.6f, 1.4f}, {4.2f, -0.4f}}},
        {P, {{2.2f, 2.8f}, {4, 0}}},
        {{{3.8f, 5}, {2.8f, 6}, {1.2f, 6}, {0.1f, 5}, {0.1f, 4}, {1.2f, 3.1f}, {2.8f, 2.9f}, {3.9f, 2}, {3.9f, 1}, {2.8f, 0}, {1.2f, 0}, {0.1f, 1}}},
        {{{0, 6}, {4, 6}}, {{2, 6}, {2, 0}}},
        {{{0, 6}, {0, 1.4f}, {1.2f, 0}, {2.8f, 0}, {4, 1.4f}, {4, 6}}},
        {{{0, 6}, {2, 0}, {4, 6}}},
        {{{0, 6}, {1, 0}, {2, 4}, {3, 0}, {4, 6}}},
        {{{0, 6}, {4, 0}}, {{0, 0}, {4, 6}}},
        {{{0, 6}, {2, 3}, {4, 6}}, {{2, 3}, {2, 0}}},
        {{{0, 6}, {4, 6}, {0, 0}, {4, 0}}},
    };
    const vec4 colors[] = {Rgb(255, 90, 110), Rgb(255, 170, 50), Rgb(80, 200, 120), Rgb(70, 160, 250), Rgb(170, 100, 240)};
    const int glow = m.GlowMaterial("GlowLetter", vec3(0.22f, 0.18f, 0.2f));
    const float k = 0.9f / 6.0f;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        // The letters are separate roots that all stand at the origin and overlap, to be picked by
        // node name. Index 0 gives "Letter_A" and 25 "Letter_Z".
        const int n = m.AddNode(std::string("Letter_") + static_cast<char>('A' + g), -1, vec3(0));
        // Fetched anew for each node: adding a node can make the node vector reallocate, so a part
        // reference should not be carried across AddNode.
        Shape& s = m.Part(n, glow);
        const vec4 c = colors[g % 5];
        const std::size_t mark = s.Mark();
        for (const Stroke& st : glyphs[g]) {
            // A stroke of n points gives n - 1 capsules. Writing i + 1 < size() instead of i <
            // size() - 1 avoids the unsigned wrap-around for an empty stroke.
            for (std::size_t i = 0; i + 1 < st.size(); ++i) {
                // Grid x is centred on 2 and one unit is 0.15. The top right corner (4, 6) becomes
                // (0.3, 1.0). The lift of 0.1 makes room for the stroke's radius of 0.09, so a
                // point at grid y = 0 bottoms out at 0.01.
                const vec3 a((st[i].x - 2.0f) * k, 0.1f + st[i].y * k, 0), b((st[i + 1].x - 2.0f) * k, 0.1f + st[i + 1].y * k, 0);
                s.Capsule(a, b, 0.09f, 0.09f, c, 7, 1);
            }
        }
        // The mark was taken before the first stroke, so the shading runs over the letter as a
        // whole and not stroke by stroke.
        s.GradientSince(mark, 0.8f, 1.12f);
    }
    return m;
}

// The camera gate over one lane: an arch with a camera on top and a flash panel.
ModelDef CameraGate() {
    ModelDef m("camera_gate");
    const int n = m.AddNode("Gate", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 frame = Rgb(250, 110, 140), dark = Rgb(44, 46, 58), lens = Rgb(80, 140, 220);
    for (float x : {-2.1f, 2.1f}) {
        const std::size_t mark = s.Mark();
        // The posts leave 2 * (2.1 - 0.175) = 3.85 clear between them. They end at 3.6, inside the
        // beam, which starts at 3.55.
        s.RoundBox(vec3(x, 1.8f, 0), vec3(0.35f, 3.6f, 0.35f), 0.08f, frame, 1);
        s.GradientSince(mark, 0.8f, 1.06f);
    }
    s.RoundBox(vec3(0, 3.75f, 0), vec3(4.6f, 0.4f, 0.45f), 0.1f, frame, 1);
    // The camera on the top bar, looking at the runner.
    s.RoundBox(vec3(0, 4.35f, 0), vec3(0.9f, 0.6f, 0.6f), 0.1f, dark, 1);
    s.RoundBox(vec3(-0.25f, 4.72f, 0), vec3(0.3f, 0.14f, 0.3f), 0.04f, dark, 1);
    // Local y now points at the runner and the origin is on the camera's front face, z = -0.3. The
    // barrel is 0.2 long, so the glass starts at local height 0.2 and ends up at z = -0.5.
    s.transform = At(vec3(0, 4.35f, -0.3f)) * RotX(-90.0f);
    s.Cylinder(vec3(0), 0.24f, 0.2f, 0.2f, Rgb(150, 156, 170), 12);
    s.Cylinder(vec3(0, 0.2f, 0), 0.16f, 0.16f, 0.02f, lens, 12);
    s.transform = mat4(1.0f);
    const int flash = Glow(m, "GlowFlash", vec3(1.0f, 0.95f, 0.8f));
    m.Part(n, flash).RoundBox(vec3(0.32f, 4.58f, -0.3f), vec3(0.18f, 0.12f, 0.04f), 0.02f, Rgb(255, 255, 230), 1);
    // Six lamps 0.7 apart run from -1.75 to 1.75, evenly about the middle. The beam's front is at
    // -0.225, so lamps centred at -0.24 show as low domes.
    for (int i = 0; i < 6; ++i) m.Part(n, flash).Ellipsoid(vec3(-1.75f + 0.7f * i, 3.75f, -0.24f), vec3(0.1f, 0.1f, 0.04f), Rgb(255, 240, 180), 2, 6);
    return m;
}

// The ticket to the bonus road: a golden ring round a glowing cloud-blue disc with a chevron.
ModelDef BonusItem() {
    ModelDef m("bonus_item");
    const int n = m.AddNode("Bonus", -1, vec3(0));
    Shape& s = m.Part(n, Glow(m, "GlowGold", vec3(0.3f, 0.2f, 0.02f)));
    s.transform = At(vec3(0, 0.55f, 0)) * RotX(90.0f);
    s.Torus(vec3(0), 0.45f, 0.08f, Rgb(255, 206, 50), 20, 6);
    s.transform = mat4(1.0f);
    // `s` stays usable while this second part is created, because parts are kept in a std::map and
    // inserting there does not move the existing shapes. The chevron below relies on that.
    Shape& d = m.Part(n, Glow(m, "GlowSky", vec3(0.3f, 0.6f, 0.9f)));
    d.transform = At(vec3(0, 0.55f, 0)) * RotX(-90.0f);
    // The base at -0.03 centres the 0.06 thickness on the ring's plane. The disc's radius of 0.4
    // goes past the tube's inner edge at 0.37, so its rim is hidden in the gold.
    d.Cylinder(vec3(0, -0.03f, 0), 0.4f, 0.4f, 0.06f, Rgb(150, 220, 255), 18);
    d.transform = mat4(1.0f);
    for (float y : {0.45f, 0.62f}) {
        s.Capsule(vec3(-0.2f, y, -0.07f), vec3(0, y + 0.13f, -0.07f), 0.045f, 0.045f, Rgb(255, 255, 250), 6, 1);
        s.Capsule(vec3(0.2f, y, -0.07f), vec3(0, y + 0.13f, -0.07f), 0.045f, 0.045f, Rgb(255, 255, 250), 6, 1);
    }
    return m;
}

// A tile of the sky road, one lane wide and 5 long, its top at y = 0: a pastel slab with a lit
// rim over puffs of cloud.
ModelDef BonusTile() {
    ModelDef m("bonus_tile");
    const int n = m.AddNode("Tile", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 top = Rgb(246, 186, 226), side = Rgb(180, 150, 230), cloud = Rgb(250, 250, 255);
    std::size_t mark = s.Mark();
    s.RoundBox(vec3(0, -0.25f, 0), vec3(4.6f, 0.5f, 4.8f), 0.12f, top, 1);
    // Applied before the lower layer is added, so that only the slab is shaded; `mark` is taken
    // again later for the clouds.
    s.GradientSince(mark, 0.7f, 1.04f);
    s.RoundBox(vec3(0, -0.62f, 0), vec3(4.2f, 0.3f, 4.4f), 0.1f, side, 1);
    const int rim = Glow(m, "GlowRim", vec3(0.6f, 0.4f, 0.9f));
    m.Part(n, rim).Box(vec3(0, -0.08f, -2.42f), vec3(4.4f, 0.1f, 0.04f), Rgb(255, 220, 255));
    // Chevrons on top pointing along the road, and a band of colour down each side.
    Shape& marks = m.Part(n, rim);
    for (int i = 0; i < 2; ++i) {
        for (float x : {-1.0f, 1.0f}) {
            // The two bars turn in opposite directions and meet near x = 0. For x = 1 the inner
            // end is 0.7 from the bar's centre, and at 35 degrees it lands about 0.4 further along
            // +z, while the outer end falls back by as much. The tip therefore points to +z, away
            // from the runner. The height of 0.02 keeps the bars just clear of the slab's top.
            marks.transform = At(vec3(x * 0.55f, 0.02f, -0.9f + 1.6f * i)) * RotY(x * 35.0f);
            marks.Box(vec3(0), vec3(1.4f, 0.02f, 0.32f), Rgb(255, 236, 160));
            marks.transform = mat4(1.0f);
        }
    }
    for (float x : {-1.0f, 1.0f}) s.Box(vec3(x * 1.95f, 0.005f, 0), vec3(0.3f, 0.02f, 4.5f), Rgb(190, 150, 240));
    mark = s.Mark();
    const vec3 puffs[] = {{-1.4f, -0.9f, -1.3f}, {0.9f, -1.0f, -1.5f}, {-0.5f, -1.1f, 0.4f}, {1.5f, -0.9f, 1.2f}, {-1.6f, -0.95f, 1.6f}};
    // The puffs' tops lie between -0.4 and -0.6, which is inside the slab's lower layer (-0.47 to
    // -0.77) or above its underside, so they hang on without a gap.
    for (const vec3& p : puffs) s.Ellipsoid(p, vec3(1.0f, 0.5f, 0.9f), cloud, 3, 7);
    s.GradientSince(mark, 0.8f, 1.0f);
    s.FlattenSince(mark);
    return m;
}

// The reward box at the end of the bonus road: a red and gold chest with lit gems.
ModelDef RewardBox() {
    ModelDef m("reward_box");
    const int n = m.AddNode("Chest", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 red = Rgb(230, 70, 80), gold = Rgb(255, 200, 50);
    std::size_t mark = s.Mark();
    s.RoundBox(vec3(0, 0.4f, 0), vec3(1.6f, 0.8f, 1.0f), 0.06f, red, 1);
    s.GradientSince(mark, 0.8f, 1.05f);
    // The lid: a half round swept across the chest, gold bands over it and a lock.
    std::vector<vec2> lid;
    for (int i = 0; i <= 6; ++i) {
        // Lid points are (height, depth): from (0.8, 0.5) at one edge over (1.22, 0) at the crown
        // to (0.8, -0.5), matching the chest's top and its depth of 1.
        const float a = kPi * static_cast<float>(i) / 6.0f;
        lid.push_back(vec2(0.8f + 0.42f * std::sin(a), 0.5f * std::cos(a)));
    }
    mark = s.Mark();
    // RotZ(90) turns local x into up and the extrusion's y into the width, leaving z alone, which
    // is why the lid lists height first. The 1.64 width overhangs the chest by 0.02 on both sides.
    s.transform = RotZ(90.0f);
    s.Extrude(lid, 0.0f, 1.64f, 0.04f, Shade(red, 1.08f));
    s.transform = mat4(1.0f);
    s.FlattenSince(mark);
    for (float x : {-0.55f, 0.55f}) {
        mark = s.Mark();
        s.transform = RotZ(90.0f);
        // Pushing the lid's outline out by 0.02 lifts the band clear of the lid it wraps.
        s.Extrude(Offset(lid, 0.02f), 0.0f, 0.14f, 0.02f, gold);
        s.transform = mat4(1.0f);
        s.FlattenSince(mark);
        // The band was extruded around x = 0 and its vertices are already stored, so they are
        // shifted directly, starting at the index the mark gave. The straight piece below is built
        // at its final x and must come after this loop, or it would be moved twice.
        for (std::size_t i = mark; i < s.positions.size(); ++i) s.positions[i].x += x;
        s.Box(vec3(x, 0.4f, 0), vec3(0.14f, 0.82f, 1.04f), gold);
    }
    s.RoundBox(vec3(0, 0.72f, -0.52f), vec3(0.26f, 0.3f, 0.08f), 0.04f, gold, 1);
    const int gem = Glow(m, "GlowGem", vec3(0.2f, 0.6f, 0.9f));
    for (float x : {-0.3f, 0.3f}) m.Part(n, gem).Ellipsoid(vec3(x, 0.45f, -0.51f), vec3(0.1f, 0.1f, 0.04f), Rgb(120, 220, 255), 3, 8);
    // The lock's front is at z = -0.56; the keyhole light reaches -0.59 and so sits on top of it.
    m.Part(n, Glow(m, "GlowShine", vec3(0.9f, 0.7f, 0.2f))).Ellipsoid(vec3(0, 0.72f, -0.57f), vec3(0.06f, 0.08f, 0.02f), Rgb(255, 240, 160), 2, 6);
    return m;
}

}  // namespace

std::vector<ModelDef> Pickups() {
    std::vector<ModelDef> out;
    out.push_back(Coin());
    out.push_back(Key());
    // Kept in a local because `find` hands out references into it; it must stay unchanged until
    // the showpieces are built.
    std::vector<ModelDef> worn = PowerUps();
    // An unknown name does not fail: it yields the first entry, which is the left shoe. A renamed
    // power-up would therefore show up here as a shoe. The list must not be empty.
    auto find = [&](const std::string& name) -> const ModelDef& {
        for (const ModelDef& w : worn) {
            if (w.name() == name) return w;
        }
        return worn.front();
    };
    // The placement reads from right to left: scale, turn, then lift. The lift matches the halo's
    // height so that the item is centred in the ring.
    out.push_back(Showpiece("pickup_sneaker", find("power_shoe_right"), At(vec3(0, 0.6f, 0)) * RotY(-30.0f) * Scale(vec3(2.6f)), 0.6f, 0.5f,
                            vec3(0.5f, 1.0f, 0.3f)));
    // The magnet is modelled opening to +z. RotX(90) points the opening down and RotZ(180) then
    // turns it up, so the pick-up shows a U with its tips on top.
    out.push_back(Showpiece("pickup_magnet", find("magnet"), At(vec3(0, 0.55f, 0)) * RotZ(180.0f) * RotX(90.0f) * At(vec3(0, 0, -0.02f)) * Scale(vec3(2.4f)), 0.55f,
                            0.5f, vec3(1.0f, 0.3f, 0.3f)));
    // The tanks sit at z = -0.12 in the worn model, about -0.2 after scaling by 1.7; the move of
    // 0.2 brings them back to the halo's centre.
    out.push_back(Showpiece("pickup_jetpack", find("jetpack"), At(vec3(0, 0.62f, 0.2f)) * Scale(vec3(1.7f)), 0.62f, 0.52f, vec3(1.0f, 0.55f, 0.2f)));
    out.push_back(Showpiece("pickup_hoverbike", find("hoverbike"), At(vec3(0, 0.5f, 0.2f)) * Scale(vec3(1.45f)), 0.6f, 0.55f, vec3(0.3f, 0.8f, 1.0f)));
    // The worn balloon hangs from its bar at the origin and reaches 2.8 up, hence the small scale:
    // it now ends at 0.1 + 2.8 * 0.42, about 1.28.
    out.push_back(Showpiece("pickup_balloon", find("balloon"), At(vec3(0, 0.1f, 0)) * Scale(vec3(0.42f)), 0.8f, 0.55f, vec3(1.0f, 0.7f, 0.4f)));
    // The hoverboard: the first board standing on its tail, its top to the runner.
    out.push_back(Showpiece("pickup_hoverboard", Boards().front(), At(vec3(0, 0.62f, 0.1f)) * RotX(-90.0f) * RotZ(0.0f) * Scale(vec3(0.8f)), 0.62f,
                            0.52f, vec3(0.3f, 0.95f, 1.0f)));
    out.push_back(Trampoline());
    out.push_back(XPoint());
    out.push_back(ScoreBooster());
    out.push_back(HeadStart());
    out.push_back(MysteryBox());
    out.push_back(MissionGem());
    out.push_back(MissionStar());
    out.push_back(MissionDonut());
    out.push_back(MissionTrophy());
    out.push_back(Letters());
    out.push_back(CameraGate());
    out.push_back(BonusItem());
    out.push_back(BonusTile());
    out.push_back(RewardBox());
    return out;
}

}  // namespace makemodels
