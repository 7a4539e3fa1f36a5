// The ten hoverboards. Each is a bevelled deck (hard edges, flat-topped) with its own outline,
// colours and decals, glowing thrusters underneath, and its top at y = 0 so that it sits right
// under the rider's feet. The board points along +z.
#include <cmath>
#include <functional>

#include "cast.h"

namespace makemodels {

namespace {

constexpr float kPi = 3.14159265f;

// An outline from a radius function of the angle around the centre (0 is the nose, +z).
std::vector<vec2> Polar(int n, const std::function<vec2(float)>& at) {
    std::vector<vec2> out;
    // The end point is not repeated: n = 4 gives 0, 90, 180 and 270 degrees, and the outline
    // closes from the last point to the first.
    for (int i = 0; i < n; ++i) out.push_back(at(2.0f * kPi * static_cast<float>(i) / static_cast<float>(n)));
    return out;
}

// A capsule-like deck: half width `w`, half length `l`, the nose pinched by `nose` (0 round).
std::vector<vec2> Deck(float w, float l, float nose = 0.0f, float tail = 0.0f, int n = 40) {
    return Polar(n, [&](float a) {
        const float s = std::sin(a), c = std::cos(a);
        // A superellipse: flat sides, rounded ends.
        const float e = 0.35f;
        // The power is taken of the sine's size and the sign put back afterwards, because a
        // negative base with a fractional exponent gives NaN. At 45 degrees with w = 0.26 the
        // factor is 0.707^0.35 = 0.886, so x is 0.230 where an ellipse would have 0.184.
        float x = w * std::copysign(std::pow(std::abs(s), e), s);
        // The exponent is 0.35 * 1.6 = 0.56 here, which leaves the ends rounder than the sides.
        float z = l * std::copysign(std::pow(std::abs(c), e * 1.6f), c);
        // The pinch grows with the cube of the cosine and is zero at the widest point, so the
        // front and back halves join without a step. A nose of 0.85 at 45 degrees narrows x by
        // 0.85 * 0.354, about 30 percent.
        if (c > 0.0f) x *= 1.0f - nose * std::pow(c, 3.0f);
        if (c < 0.0f) x *= 1.0f - tail * std::pow(-c, 3.0f);
        return vec2(x, z);
    });
}

// One hoverboard under construction: a model with a single node that carries all its parts.
// Painted parts share one Shape, and glowing parts go to a Shape chosen by light colour. A builder
// function adds the parts and then moves the model out, after which the Board is spent.
struct Board {
    ModelDef m;
    int deck;
    // The node is added in the body because the model has to exist first. The parent -1 makes it a
    // root.
    explicit Board(const std::string& file) : m(file) { deck = m.AddNode("Deck", -1, vec3(0)); }
    Shape& paint() { return m.Part(deck); }
    Shape& glow(vec3 c) {
        // The name comes from the colour, cut down to whole numbers: (0.3, 0.95, 1.0) gives
        // Glow76_242_255. TurboGX relies on equal colours leading back to the same Shape, as it
        // sets a transform through one call and draws through the next.
        const int g = m.GlowMaterial("Glow" + std::to_string(static_cast<int>(c.r * 255)) + "_" +
                                         std::to_string(static_cast<int>(c.g * 255)) + "_" +
                                         std::to_string(static_cast<int>(c.b * 255)),
                                     c);
        return m.Part(deck, g);
    }
    // Flat deck of `outline`, `thick` units thick, top at y = top; hard-edged.
    void Slab(const std::vector<vec2>& outline, float thick, vec4 color, float top = 0.0f, float bevel = 0.025f) {
        Shape& s = paint();
        // The mark is taken before extruding, so only this slab gets hard edges and smooth parts
        // already in the Shape keep their normals.
        const std::size_t mark = s.Mark();
        // Extrude takes the middle height: a slab 0.07 thick with its top at 0 is centred at
        // -0.035 and reaches down to -0.07.
        s.Extrude(outline, top - thick * 0.5f, thick, bevel, color);
        s.FlattenSince(mark);
    }
    // A decal just above the deck.
    void Decal(const std::vector<vec2>& outline, vec4 color, float top = 0.0f) {
        Shape& s = paint();
        const std::size_t mark = s.Mark();
        // The decal is 0.012 thick and centred 0.006 above `top`, so it rests on the surface and
        // its upper face stands clear of the deck.
        s.Extrude(outline, top + 0.006f, 0.012f, 0.004f, color);
        s.FlattenSince(mark);
    }
    // A round thruster under the deck at (x, z): a housing and a glowing face.
    void Thruster(float x, float z, float r, vec4 housing, vec3 light, float under = -0.07f) {
        Shape& s = paint();
        // `under` is the height of the deck's underside, and its default of -0.07 suits a deck
        // 0.07 thick. A thicker board has to pass a lower value or the housing sinks into the
        // deck.
        s.Cylinder(vec3(x, under - 0.05f, z), r * 1.08f, r * 1.2f, 0.05f, housing, 16);
        s.Torus(vec3(x, under - 0.05f, z), r * 1.0f, r * 0.16f, Shade(housing, 0.8f), 16, 5);
        // The light is placed 0.01 lower than the housing so that it is not hidden inside. Its
        // radius is 0.85 of r against at least 1.08 for the housing, which leaves a dark ring
        // around it.
        glow(light).Cylinder(vec3(x, under - 0.06f, z), r * 0.85f, r * 0.85f, 0.012f, vec4(Mix(vec4(light, 1), vec4(1), 0.3f)), 16);
    }
};

std::vector<vec2> Rect(float x0, float z0, float x1, float z1) { return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}; }

std::vector<vec2> Offset(std::vector<vec2> v, vec2 d, float scale = 1.0f) {
    // The outline is scaled about the origin before it is moved, so `d` is not scaled. The vector
    // is a copy, and the caller's outline stays as it was.
    for (vec2& p : v) p = p * scale + d;
    return v;
}

// A chevron pointing along +z.
std::vector<vec2> Chevron(float z, float w, float depth, float thick) {
    // With z = 0.45, w = 0.16, depth = 0.1 and thick = 0.06 the tip is at 0.51, the notch behind
    // it at 0.45, and the arms end between 0.35 and 0.41.
    return {{0, z + thick}, {w, z - depth + thick}, {w, z - depth}, {0, z}, {-w, z - depth}, {-w, z - depth + thick}};
}

ModelDef Tourister() {
    Board b("board_001");
    const vec4 teal = Rgb(30, 190, 196), white = Rgb(248, 248, 244);
    b.Slab(Deck(0.26f, 0.66f), 0.07f, teal);
    // A darker plate under the deck, from -0.075 to -0.095. It is 0.005 larger in half width and
    // half length, so its edge shows around the deck.
    b.Slab(Offset(Deck(0.265f, 0.665f), vec2(0), 1.0f), 0.02f, Rgb(20, 110, 130), -0.075f, 0.008f);
    b.Decal(Rect(-0.045f, -0.58f, 0.045f, 0.58f), white);
    b.Decal(Rect(-0.16f, 0.35f, -0.11f, 0.5f), Rgb(255, 200, 60));
    b.Decal(Rect(0.11f, 0.35f, 0.16f, 0.5f), Rgb(255, 200, 60));
    for (float z : {-0.38f, 0.38f}) b.Thruster(0, z, 0.13f, Rgb(70, 80, 96), vec3(0.3f, 0.95f, 1.0f));
    return std::move(b.m);
}

ModelDef Outspace() {
    Board b("board_002");
    const vec4 deep = Rgb(70, 40, 150), rim = Rgb(90, 230, 255);
    b.Slab(Deck(0.27f, 0.7f, 0.85f, 0.15f), 0.07f, deep);
    b.Decal(Offset(Deck(0.2f, 0.56f, 0.85f, 0.15f), vec2(0, 0.02f)), Rgb(110, 70, 210));
    Shape& s = b.paint();
    const float stars[][2] = {{0.08f, 0.3f}, {-0.1f, 0.1f}, {0.12f, -0.2f}, {-0.05f, -0.4f}, {0.0f, 0.45f}, {-0.13f, 0.25f}};
    // The stars are centred at 0.012 with a half height of 0.008. They reach 0.020 and stand out
    // of the purple decal, whose top is at 0.012.
    for (const auto& st : stars) s.Ellipsoid(vec3(st[0], 0.012f, st[1]), vec3(0.022f, 0.008f, 0.022f), Rgb(255, 250, 220), 3, 6);
    b.Thruster(0, -0.05f, 0.2f, Rgb(50, 40, 90), vec3(0.6f, 0.4f, 1.0f));
    // A fin at the tail.
    Shape& fin = b.paint();
    const std::size_t mark = fin.Mark();
    // The fin's outline is drawn lying flat, and the quarter turn about z stands it up, so its x
    // values of up to 0.16 become height.
    fin.transform = RotZ(90.0f);
    fin.Extrude({{0.0f, -0.62f}, {0.0f, -0.3f}, {0.16f, -0.55f}, {0.16f, -0.66f}}, 0.0f, 0.03f, 0.008f, rim);
    // The transform stays on the Shape that all painted parts share. Without this reset the next
    // part would be turned as well.
    fin.transform = mat4(1.0f);
    fin.FlattenSince(mark);
    return std::move(b.m);
}

ModelDef Splitex() {
    Board b("board_003");
    const vec4 orange = Rgb(255, 130, 30), black = Rgb(36, 36, 44);
    // The two decks are centred 0.15 from the middle and have a half width of 0.1, which leaves a
    // gap of 0.1 between them.
    for (float x : {-0.15f, 0.15f}) {
        b.Slab(Offset(Deck(0.1f, 0.68f, 0.5f, 0.2f), vec2(x, 0)), 0.07f, orange);
        b.Decal(Offset(Deck(0.03f, 0.55f, 0.5f, 0.2f), vec2(x, 0)), black);
        b.Thruster(x, 0.3f, 0.08f, black, vec3(1.0f, 0.55f, 0.15f));
        b.Thruster(x, -0.35f, 0.08f, black, vec3(1.0f, 0.55f, 0.15f));
    }
    // The bars reach x = 0.12 and the decks begin at 0.05, so they overlap and bridge the gap.
    // From -0.01 to -0.06 they stay within the thickness of the decks.
    for (float z : {-0.2f, 0.2f}) b.Slab(Rect(-0.12f, z - 0.06f, 0.12f, z + 0.06f), 0.05f, black, -0.01f, 0.01f);
    return std::move(b.m);
}

ModelDef Speedster() {
    Board b("board_004");
    const vec4 red = Rgb(230, 40, 50), yellow = Rgb(255, 210, 50);
    const std::vector<vec2> arrow = {{0.0f, 0.82f},  {0.12f, 0.6f},   {0.22f, 0.2f},  {0.24f, -0.3f}, {0.32f, -0.62f},
                                     {0.16f, -0.52f}, {0.0f, -0.6f},  {-0.16f, -0.52f}, {-0.32f, -0.62f}, {-0.24f, -0.3f},
                                     {-0.22f, 0.2f}, {-0.12f, 0.6f}};
    b.Slab(arrow, 0.065f, red);
    // The chevrons sit at z = 0.45, 0.23 and 0.01, with the yellow one nearest the nose.
    for (int i = 0; i < 3; ++i) b.Decal(Chevron(0.45f - i * 0.22f, 0.16f, 0.1f, 0.06f), i == 0 ? yellow : Rgb(255, 150, 40));
    for (float side : {-1.0f, 1.0f}) {
        Shape& fin = b.paint();
        const std::size_t mark = fin.Mark();
        // The angles are 105 and 75 degrees, so the fins lean 15 degrees from upright in opposite
        // directions. The turn is applied before the shift, which makes each fin lean about its
        // own foot.
        fin.transform = At(vec3(side * 0.2f, 0, 0)) * RotZ(90.0f + side * 15.0f);
        fin.Extrude({{0.0f, -0.55f}, {0.0f, -0.2f}, {0.2f, -0.5f}, {0.2f, -0.6f}}, 0.0f, 0.025f, 0.006f, Rgb(40, 40, 48));
        fin.transform = mat4(1.0f);
        fin.FlattenSince(mark);
    }
    b.Thruster(0, -0.2f, 0.12f, Rgb(60, 60, 70), vec3(1.0f, 0.6f, 0.2f));
    b.Thruster(0, 0.3f, 0.09f, Rgb(60, 60, 70), vec3(1.0f, 0.6f, 0.2f));
    return std::move(b.m);
}

ModelDef Impedus() {
    Board b("board_005");
    const vec4 green = Rgb(70, 190, 80), dark = Rgb(30, 60, 40);
    const std::vector<vec2> hex = {{0.0f, 0.72f}, {0.3f, 0.5f}, {0.34f, -0.45f}, {0.2f, -0.66f},
                                   {-0.2f, -0.66f}, {-0.34f, -0.45f}, {-0.3f, 0.5f}};
    b.Slab(hex, 0.1f, green, 0.0f, 0.03f);
    // This deck is 0.1 thick, so the plate starts at -0.1, directly beneath it. The factor 1.02
    // lets it show as a thin rim.
    b.Slab(Offset(hex, vec2(0), 1.02f), 0.03f, dark, -0.1f, 0.01f);
    for (int i = 0; i < 5; ++i) {
        const float z = -0.45f + i * 0.2f;
        // Each pair of slanted bars is mirrored across the middle, from x = 0.25 in to 0.05, and
        // its inner end lies 0.08 further forward. Together they read as arrows towards the nose.
        b.Decal({{-0.25f, z}, {-0.15f, z}, {-0.05f, z + 0.08f}, {-0.15f, z + 0.08f}}, Rgb(255, 220, 40));
        b.Decal({{0.25f, z}, {0.15f, z}, {0.05f, z + 0.08f}, {0.15f, z + 0.08f}}, Rgb(255, 220, 40));
    }
    for (float x : {-0.2f, 0.2f}) {
        // The plate ends at -0.13, so the thrusters are hung from -0.12 in place of the default
        // -0.07.
        for (float z : {-0.4f, 0.4f}) b.Thruster(x, z, 0.1f, Rgb(40, 50, 44), vec3(0.5f, 1.0f, 0.4f), -0.12f);
    }
    return std::move(b.m);
}

ModelDef HunnyBunny() {
    Board b("board_006");
    const vec4 pink = Rgb(255, 150, 190), white = Rgb(252, 250, 250);
    b.Slab(Deck(0.27f, 0.62f), 0.07f, pink);
    b.Decal(Offset(Deck(0.16f, 0.4f), vec2(0, -0.05f)), Rgb(255, 200, 220));
    Shape& s = b.paint();
    for (float side : {-1.0f, 1.0f}) {
        // Read from the right: the ear tips back, splays outwards, and is then moved to its place
        // on the nose.
        s.transform = At(vec3(side * 0.09f, 0.0f, 0.55f)) * RotZ(-side * 12.0f) * RotX(-15.0f);
        // The centre is at 0.16 and the half height is 0.17, so the root dips 0.01 below the joint
        // and no gap opens.
        s.Ellipsoid(vec3(0, 0.16f, 0), vec3(0.05f, 0.17f, 0.025f), white, 6, 10);
        // The pink inner ear reaches 0.030 forward where the white one reaches 0.025, so it shows
        // on the front only.
        s.Ellipsoid(vec3(0, 0.16f, 0.012f), vec3(0.028f, 0.12f, 0.018f), Rgb(255, 170, 200), 5, 8);
        s.transform = mat4(1.0f);
    }
    s.Ellipsoid(vec3(0, 0.02f, -0.63f), vec3(0.1f), white, 6, 10);
    // A bunny face on the nose.
    for (float side : {-1.0f, 1.0f}) s.Ellipsoid(vec3(side * 0.07f, 0.01f, 0.42f), vec3(0.025f, 0.01f, 0.025f), Rgb(60, 40, 60), 3, 6);
    s.Ellipsoid(vec3(0, 0.012f, 0.36f), vec3(0.03f, 0.01f, 0.022f), Rgb(255, 110, 150), 3, 6);
    for (float z : {-0.3f, 0.3f}) b.Thruster(0, z, 0.12f, Rgb(240, 220, 230), vec3(1.0f, 0.5f, 0.75f));
    return std::move(b.m);
}

ModelDef RockGuitar() {
    Board b("board_007");
    const vec4 red = Rgb(210, 30, 40), white = Rgb(248, 246, 240), neck = Rgb(60, 36, 24);
    // Body: two bouts and a waist.
    std::vector<vec2> body = Polar(48, [](float a) {
        const float s = std::sin(a), c = std::cos(a);
        // The radius is 0.29 towards the neck, 0.22 at the sides and 0.35 at the tail, which gives
        // a small bout, a waist and a larger bout.
        const float r = 0.27f + 0.05f * std::cos(2.0f * a) - 0.03f * c;
        // The waist is cut further where the cosine lies between -0.2 and 0.5. At the side, 0.22 *
        // 0.82 gives a half width of 0.18. The shift of 0.18 puts the body behind the board's
        // centre and leaves room for the neck.
        return vec2(s * r * (1.0f - 0.18f * std::pow(std::sin(a * 1.0f), 2.0f) * (c > -0.2f && c < 0.5f ? 1.0f : 0.0f)),
                    c * r * 1.25f - 0.18f);
    });
    b.Slab(body, 0.07f, red);
    b.Decal(Offset(Polar(24, [](float a) { return vec2(std::sin(a) * 0.13f, std::cos(a) * 0.17f); }), vec2(0.06f, -0.22f)), white);
    b.Slab(Rect(-0.055f, 0.05f, 0.055f, 0.72f), 0.05f, neck, 0.0f, 0.01f);
    b.Slab({{-0.08f, 0.7f}, {0.08f, 0.7f}, {0.1f, 0.9f}, {-0.06f, 0.92f}}, 0.05f, Rgb(30, 30, 34), 0.0f, 0.012f);
    Shape& s = b.paint();
    for (int i = 0; i < 6; ++i) {
        // Six strings 0.014 apart run from x = -0.035 to 0.035, inside the neck's half width of
        // 0.055.
        const float x = -0.035f + i * 0.014f;
        s.Capsule(vec3(x, 0.012f, -0.3f), vec3(x, 0.012f, 0.8f), 0.003f, 0.003f, Rgb(230, 230, 236), 4, 1);
    }
    for (int i = 0; i < 3; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            s.Cylinder(vec3(side * 0.1f, -0.02f, 0.76f + i * 0.05f), 0.014f, 0.014f, 0.05f, Rgb(230, 230, 236), 8);
        }
    }
    s.RoundBox(vec3(0, 0.01f, -0.12f), vec3(0.12f, 0.02f, 0.05f), 0.008f, Rgb(30, 30, 34), 1);
    s.RoundBox(vec3(0, 0.01f, -0.3f), vec3(0.12f, 0.02f, 0.05f), 0.008f, Rgb(30, 30, 34), 1);
    for (float z : {-0.2f, 0.35f}) b.Thruster(0, z, 0.11f, Rgb(40, 40, 48), vec3(1.0f, 0.35f, 0.3f));
    return std::move(b.m);
}

ModelDef Horus() {
    Board b("board_008");
    const vec4 gold = Rgb(250, 196, 60), lapis = Rgb(30, 70, 170);
    b.Slab(Deck(0.15f, 0.68f, 0.6f, 0.3f), 0.07f, gold);
    for (float side : {-1.0f, 1.0f}) {
        // Feathered wings sweeping back from the middle.
        std::vector<vec2> wing = {{0.1f, 0.25f}, {0.3f, 0.2f}, {0.5f, 0.05f}, {0.46f, -0.02f}, {0.42f, -0.12f},
                                  {0.36f, -0.1f}, {0.33f, -0.22f}, {0.26f, -0.2f}, {0.22f, -0.32f}, {0.1f, -0.2f}};
        // Only the right wing is written out. Multiplying x by -1 mirrors it, and by 1 leaves it
        // alone.
        for (vec2& p : wing) p.x *= side;
        b.Slab(wing, 0.04f, Mix(gold, Rgb(255, 230, 140), 0.3f), -0.01f, 0.012f);
        for (int i = 0; i < 3; ++i) {
            // The stripes lie at z = 0.12, 0 and -0.12, and their outer ends draw in from 0.38 to
            // 0.30 as the wing narrows. They use the wing's top of -0.01, as the wing lies lower
            // than the body.
            const float z = 0.12f - i * 0.12f;
            b.Decal({{side * 0.15f, z}, {side * (0.38f - i * 0.04f), z - 0.02f}, {side * (0.36f - i * 0.04f), z - 0.05f},
                     {side * 0.15f, z - 0.04f}},
                    lapis, -0.01f);
        }
    }
    Shape& s = b.paint();
    s.Ellipsoid(vec3(0, 0.01f, 0.25f), vec3(0.06f, 0.012f, 0.035f), Rgb(250, 250, 245), 3, 10);
    // The pupil's top is at 0.030 and the white's at 0.022, so the pupil is not swallowed by it.
    s.Ellipsoid(vec3(0, 0.018f, 0.25f), vec3(0.025f, 0.012f, 0.025f), lapis, 3, 8);
    s.Capsule(vec3(-0.07f, 0.015f, 0.29f), vec3(0.07f, 0.015f, 0.29f), 0.01f, 0.01f, lapis, 5, 1);
    s.Capsule(vec3(0.0f, 0.015f, 0.215f), vec3(0.02f, 0.015f, 0.14f), 0.01f, 0.008f, lapis, 5, 1);
    for (float z : {-0.35f, 0.3f}) b.Thruster(0, z, 0.1f, Rgb(120, 90, 40), vec3(1.0f, 0.8f, 0.3f));
    return std::move(b.m);
}

ModelDef Kareta() {
    Board b("board_009");
    const vec4 shell = Rgb(60, 150, 90), plate = Rgb(100, 190, 110), skin = Rgb(150, 200, 120);
    b.Slab(Deck(0.28f, 0.56f), 0.06f, Rgb(220, 190, 120));
    Shape& s = b.paint();
    // A unit ball is squashed into the shell. The scale also acts on its centre, so the 0.2 below
    // becomes a height of only 0.018.
    s.transform = Scale(vec3(0.28f, 0.09f, 0.55f));
    s.Ellipsoid(vec3(0, 0.2f, 0), vec3(1.0f), shell, 6, 16);
    s.transform = mat4(1.0f);
    // Scutes: a middle row and two side rows.
    const float scutes[][3] = {{0, 0.3f, 0.1f}, {0, 0, 0.11f}, {0, -0.3f, 0.1f}, {0.16f, 0.15f, 0.07f},
                               {-0.16f, 0.15f, 0.07f}, {0.16f, -0.15f, 0.07f}, {-0.16f, -0.15f, 0.07f}};
    for (const auto& c : scutes) {
        s.Ellipsoid(vec3(c[0], 0.06f + (c[0] == 0 ? 0.015f : 0.0f), c[1]), vec3(c[2], 0.02f, c[2] * 1.1f), plate, 3, 6);
    }
    for (float side : {-1.0f, 1.0f}) {
        // The front flippers turn one way and the rear ones the other. Multiplying by `side` keeps
        // left and right mirrored.
        s.transform = At(vec3(side * 0.3f, -0.02f, 0.25f)) * RotY(side * 30.0f);
        s.Ellipsoid(vec3(0), vec3(0.16f, 0.025f, 0.07f), skin, 4, 10);
        s.transform = At(vec3(side * 0.25f, -0.02f, -0.35f)) * RotY(-side * 35.0f);
        s.Ellipsoid(vec3(0), vec3(0.1f, 0.02f, 0.05f), skin, 4, 10);
        // The eyes below are given in board coordinates, so the rear flipper's transform has to be
        // gone first.
        s.transform = mat4(1.0f);
        s.Ellipsoid(vec3(side * 0.035f, 0.045f, 0.68f), vec3(0.015f), Rgb(30, 30, 30), 3, 6);
    }
    s.Ellipsoid(vec3(0, 0.01f, 0.64f), vec3(0.08f, 0.055f, 0.1f), skin, 5, 10);
    for (float z : {-0.25f, 0.25f}) b.Thruster(0, z, 0.12f, Rgb(60, 90, 70), vec3(0.4f, 1.0f, 0.7f));
    return std::move(b.m);
}

ModelDef TurboGX() {
    Board b("board_010");
    const vec4 blue = Rgb(30, 90, 220), white = Rgb(248, 248, 250), carbon = Rgb(34, 36, 44);
    b.Slab(Deck(0.24f, 0.7f, 0.6f, 0.0f), 0.065f, blue);
    b.Decal(Rect(-0.08f, -0.62f, -0.04f, 0.6f), white);
    b.Decal(Rect(0.04f, -0.62f, 0.08f, 0.6f), white);
    b.Decal(Offset(Deck(0.1f, 0.1f), vec2(0, 0.35f)), Rgb(255, 80, 60));
    Shape& s = b.paint();
    // Spoiler on two struts.
    for (float x : {-0.12f, 0.12f}) s.RoundBox(vec3(x, 0.06f, -0.58f), vec3(0.03f, 0.12f, 0.05f), 0.01f, carbon, 1);
    // The mark comes after the struts, so only the spoiler's wing is flattened.
    const std::size_t mark = s.Mark();
    s.RoundBox(vec3(0, 0.13f, -0.6f), vec3(0.46f, 0.025f, 0.12f), 0.01f, carbon, 1);
    s.FlattenSince(mark);
    // Twin exhausts.
    for (float x : {-0.1f, 0.1f}) {
        // A cylinder stands along y, and the quarter turn about x lays it along z so that the pipe
        // points backwards.
        s.transform = At(vec3(x, -0.05f, -0.62f)) * RotX(90.0f);
        s.Cylinder(vec3(0), 0.05f, 0.045f, 0.14f, Rgb(180, 184, 196), 12);
        s.transform = mat4(1.0f);
        // The glowing parts are a Shape of their own, so the pipe's transform does not reach them.
        // It is set, used and cleared here through three calls that must name the same colour.
        b.glow(vec3(1.0f, 0.5f, 0.15f)).transform = At(vec3(x, -0.05f, -0.62f)) * RotX(90.0f);
        b.glow(vec3(1.0f, 0.5f, 0.15f)).Cylinder(vec3(0, -0.01f, 0), 0.035f, 0.035f, 0.012f, Rgb(255, 200, 120), 12);
        b.glow(vec3(1.0f, 0.5f, 0.15f)).transform = mat4(1.0f);
    }
    b.Thruster(0, 0.25f, 0.11f, carbon, vec3(0.3f, 0.6f, 1.0f));
    b.Thruster(0, -0.25f, 0.11f, carbon, vec3(0.3f, 0.6f, 1.0f));
    return std::move(b.m);
}

}  // namespace

// The order has to match the name and cost lists in CatalogJson, where entry i belongs to the file
// with number i + 1. A new board needs an entry in each of them.
std::vector<ModelDef> Boards() {
    std::vector<ModelDef> out;
    out.push_back(Tourister());
    out.push_back(Outspace());
    out.push_back(Splitex());
    out.push_back(Speedster());
    out.push_back(Impedus());
    out.push_back(HunnyBunny());
    out.push_back(RockGuitar());
    out.push_back(Horus());
    out.push_back(Kareta());
    out.push_back(TurboGX());
    return out;
}

}  // namespace makemodels
