// The attachable power-ups and the police car. Each power-up is modelled in the space of the
// bone it goes on (a shoe in the foot's, the magnet in the hand's, the packs in the chest's), so
// its attachment entry only places it; the car stands on the ground facing +z.
#include <cmath>

#include "cast.h"

namespace makemodels {

namespace {

constexpr float kPi = 3.14159265f;

// Here the colour comes before the name, the reverse of the helper in the pick-ups' source; both
// are local to their own source.
int Glow(ModelDef& m, vec3 c, const char* name) { return m.GlowMaterial(name, c); }

ModelDef PowerShoe(const std::string& file) {
    // One shape serves both feet because it is mirror-symmetric about x = 0; only the model's name
    // differs.
    ModelDef m(file);
    const int n = m.AddNode("Shoe", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 lime = Rgb(120, 230, 60), white = Rgb(250, 250, 246), dark = Rgb(40, 44, 52);
    const std::size_t mark = s.Mark();
    s.Ellipsoid(vec3(0, 0.0f, 0.045f), vec3(0.092f, 0.085f, 0.175f), lime, 6, 14);
    s.Ellipsoid(vec3(0, -0.03f, 0.15f), vec3(0.08f, 0.05f, 0.08f), white, 5, 12);
    s.Torus(vec3(0, 0.055f, -0.01f), 0.075f, 0.022f, white, 14, 5);
    // The shading ends here, so the stripes and the sole added afterwards keep flat colours.
    s.GradientSince(mark, 0.85f, 1.08f);
    // Lightning stripe on both sides.
    for (float side : {-1.0f, 1.0f}) {
        // Two strokes share the point at z = 0.05 and so form a bent line. They lie about on the
        // upper's surface (half-width 0.092), leaving roughly half of their thickness visible.
        s.Capsule(vec3(side * 0.09f, 0.02f, -0.06f), vec3(side * 0.092f, -0.01f, 0.05f), 0.012f, 0.012f, dark, 5, 1);
        s.Capsule(vec3(side * 0.092f, -0.01f, 0.05f), vec3(side * 0.088f, 0.02f, 0.12f), 0.012f, 0.012f, dark, 5, 1);
    }
    // The spring sole: a plate, coils and a glowing pad.
    s.RoundBox(vec3(0, -0.07f, 0.05f), vec3(0.16f, 0.03f, 0.32f), 0.012f, dark, 1);
    for (float z : {-0.05f, 0.15f}) {
        // The rings are 0.022 apart with a tube of 0.01, so they nearly touch. The first meets the
        // plate's underside at -0.085 and the last ends at -0.149, right above the pad's top at
        // -0.15. Changing the count or the spacing means moving the pad too.
        for (int i = 0; i < 3; ++i) s.Torus(vec3(0, -0.095f - i * 0.022f, z), 0.045f, 0.01f, Rgb(200, 204, 214), 10, 4);
    }
    m.Part(n, Glow(m, vec3(0.5f, 1.0f, 0.3f), "GlowLime")).RoundBox(vec3(0, -0.16f, 0.05f), vec3(0.15f, 0.02f, 0.3f), 0.008f, Rgb(200, 255, 160), 1);
    return m;
}

ModelDef Magnet() {
    ModelDef m("magnet");
    const int n = m.AddNode("Magnet", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 red = Rgb(230, 40, 50), silver = Rgb(220, 224, 232);
    // A horseshoe opening forward (+z), held at its bend.
    const float r = 0.13f;
    const int steps = 10;
    vec3 prev{};
    // Eleven points give ten capsules, since the first pass only records a start. The arc goes
    // from x = 0.13 through z = -0.13 to x = -0.13, so both of its ends lie on z = 0, where the
    // straight arms take over.
    for (int i = 0; i <= steps; ++i) {
        const float a = kPi * static_cast<float>(i) / steps;
        const vec3 p(r * std::cos(a), 0.0f, -r * std::sin(a));
        if (i > 0) s.Capsule(prev, p, 0.052f, 0.052f, red, 10, 2);
        prev = p;
    }
    for (float side : {-1.0f, 1.0f}) {
        s.Capsule(vec3(side * r, 0, 0), vec3(side * r, 0, 0.12f), 0.052f, 0.052f, red, 10, 2);
        // Local y becomes +z, so the silver tip runs from 0.12 to 0.21. It is wider than the arm
        // (0.057 against 0.052) and longer than its rounded end, which it hides completely.
        s.transform = At(vec3(side * r, 0, 0.12f)) * RotX(90.0f);
        s.Cylinder(vec3(0), 0.057f, 0.057f, 0.09f, silver, 12);
        s.transform = mat4(1.0f);
    }
    s.Ellipsoid(vec3(-0.03f, 0.035f, -0.09f), vec3(0.03f, 0.01f, 0.015f), Rgb(255, 160, 160), 3, 6);
    return m;
}

ModelDef Jetpack() {
    ModelDef m("jetpack");
    const int n = m.AddNode("Jetpack", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 red = Rgb(240, 70, 50), silver = Rgb(214, 218, 228), dark = Rgb(50, 54, 64);
    // The pack sits behind the back (-z), tanks upright.
    s.RoundBox(vec3(0, 0.0f, -0.04f), vec3(0.22f, 0.3f, 0.08f), 0.03f, dark, 2);
    for (float side : {-1.0f, 1.0f}) {
        const std::size_t mark = s.Mark();
        // With the rounded ends the tank reaches from about -0.245 to 0.24, so the nozzle below,
        // which ends at -0.22, is joined to it. The shading is applied per tank, before the metal
        // parts are added.
        s.Capsule(vec3(side * 0.1f, -0.16f, -0.12f), vec3(side * 0.1f, 0.16f, -0.12f), 0.085f, 0.08f, red, 14, 4);
        s.GradientSince(mark, 0.8f, 1.1f);
        s.Torus(vec3(side * 0.1f, 0.05f, -0.12f), 0.086f, 0.014f, silver, 14, 4);
        s.Torus(vec3(side * 0.1f, -0.08f, -0.12f), 0.086f, 0.014f, silver, 14, 4);
        s.Cylinder(vec3(side * 0.1f, -0.3f, -0.12f), 0.065f, 0.045f, 0.08f, silver, 12);
        // Asking for the same name again on the second pass gives the same material, so both
        // flames land in one part. The disc starts 0.01 below the nozzle's mouth, so it is visible
        // from underneath.
        m.Part(n, Glow(m, vec3(1.0f, 0.6f, 0.15f), "GlowFlame"))
            .Cylinder(vec3(side * 0.1f, -0.31f, -0.12f), 0.05f, 0.05f, 0.012f, Rgb(255, 220, 120), 12);
        s.Ellipsoid(vec3(side * 0.1f, 0.21f, -0.12f), vec3(0.035f), Rgb(255, 210, 60), 4, 8);
    }
    // Straps over the shoulders.
    for (float side : {-1.0f, 1.0f}) {
        s.Capsule(vec3(side * 0.1f, 0.14f, 0.0f), vec3(side * 0.11f, 0.22f, 0.14f), 0.018f, 0.018f, dark, 6, 1);
    }
    return m;
}

ModelDef Hoverbike() {
    ModelDef m("hoverbike");
    const int n = m.AddNode("Hoverbike", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 body = Rgb(255, 200, 40), dark = Rgb(40, 44, 56), white = Rgb(248, 248, 250);
    // A spine on the back carrying two ducted fans out at the shoulders.
    s.RoundBox(vec3(0, 0.0f, -0.06f), vec3(0.16f, 0.32f, 0.1f), 0.04f, body, 2);
    // The bar reaches 0.3 to either side, through the duct walls and almost up to the hubs centred
    // at 0.34.
    s.RoundBox(vec3(0, 0.12f, -0.1f), vec3(0.6f, 0.05f, 0.05f), 0.02f, dark, 1);
    const int glow = Glow(m, vec3(0.3f, 0.9f, 1.0f), "GlowFan");
    for (float side : {-1.0f, 1.0f}) {
        const vec3 c(side * 0.34f, 0.14f, -0.12f);
        const std::size_t mark = s.Mark();
        s.transform = At(c);
        // The last point repeats the first, which closes the profile into a loop away from the
        // axis. The result is a hollow duct with an open bore of radius 0.13.
        s.Lathe({{0.13f, -0.05f}, {0.17f, -0.04f, true}, {0.175f, 0.04f, true}, {0.14f, 0.05f, true}, {0.13f, -0.05f}}, 20, body);
        s.transform = mat4(1.0f);
        s.GradientSince(mark, 0.85f, 1.1f);
        for (int b = 0; b < 4; ++b) {
            // Four blades a quarter turn apart; the extra 0.3 radians keeps them from lining up
            // with the bar.
            const float a = b * kPi * 0.5f + 0.3f;
            s.Capsule(c, c + vec3(std::cos(a) * 0.12f, 0.0f, std::sin(a) * 0.12f), 0.015f, 0.03f, white, 6, 1);
        }
        s.Ellipsoid(c, vec3(0.035f, 0.03f, 0.035f), dark, 4, 8);
        // The transform belongs to one shape, so setting it on `s` has no effect on the glow part.
        // It is set and reset separately here, and the ring is then given relative to the fan's
        // centre.
        m.Part(n, glow).transform = At(c);
        m.Part(n, glow).Torus(vec3(0, -0.045f, 0), 0.13f, 0.01f, Rgb(160, 240, 255), 20, 4);
        m.Part(n, glow).transform = mat4(1.0f);
    }
    return m;
}

ModelDef Balloon() {
    ModelDef m("balloon");
    const int n = m.AddNode("Balloon", -1, vec3(0));
    Shape& s = m.Part(n);
    const vec4 a = Rgb(255, 90, 90), b = Rgb(255, 220, 80), c = Rgb(80, 190, 240);
    // Held at the bar (the origin); the envelope rises above it in coloured bands.
    s.Capsule(vec3(-0.3f, 0, 0), vec3(0.3f, 0, 0), 0.025f, 0.025f, Rgb(140, 90, 50), 8, 2);
    std::vector<ProfilePoint> env;
    const vec4 bands[] = {a, b, c, a, b, c, a};
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        const float y = 0.9f + t * 1.9f;
        const float phi = t * kPi;
        // The radius starts at 0.22 for the mouth and swells with the sine; the factor growing
        // with t moves the widest place a little above the middle. Halfway up it is 0.22 + 0.9 *
        // 0.825, about 0.96. The last factor forces the final point to 0, since the formula alone
        // would leave a hole of radius 0.22 at the crown.
        const float r = (0.22f + 0.9f * std::sin(phi) * (0.65f + 0.35f * t)) * (i == 12 ? 0.0f : 1.0f);
        ProfilePoint p{r, y};
        // Colours are set at every second point: i = 4 takes bands[2]. The two ends are left out,
        // and the mouth gets its colour after the loop.
        if (i % 2 == 0 && i > 0 && i < 12) p.color = bands[i / 2];
        env.push_back(p);
    }
    env.front().color = a;
    s.Lathe(env, 16, a);
    // It spans 0.78 to 0.92 and so overlaps the envelope's mouth at 0.9.
    s.Cylinder(vec3(0, 0.78f, 0), 0.2f, 0.22f, 0.14f, Rgb(170, 110, 60), 14);
    for (int i = 0; i < 4; ++i) {
        const float ang = i * kPi * 0.5f + kPi * 0.25f;
        s.Capsule(vec3(0.3f * (i % 2 ? -1.0f : 1.0f), 0, 0), vec3(0.21f * std::cos(ang), 0.8f, 0.21f * std::sin(ang)), 0.008f,
                  0.008f, Rgb(120, 90, 60), 4, 1);
    }
    return m;
}

}  // namespace

std::vector<ModelDef> PowerUps() {
    // The pick-ups look these models up by name and fall back to the first one, so a rename or a
    // new first entry here affects them as well.
    std::vector<ModelDef> out;
    out.push_back(PowerShoe("power_shoe_left"));
    out.push_back(PowerShoe("power_shoe_right"));
    out.push_back(Magnet());
    out.push_back(Jetpack());
    out.push_back(Hoverbike());
    out.push_back(Balloon());
    return out;
}

ModelDef PoliceCar() {
    ModelDef m("police_car");
    const int body = m.AddNode("Body", -1, vec3(0));
    Shape& s = m.Part(body);
    const vec4 white = Rgb(246, 246, 250), navy = Rgb(30, 50, 120), glass = Rgb(60, 90, 140), dark = Rgb(30, 30, 36);
    // Side profiles (height, length) swept across the car's width, hard-edged.
    auto sweep = [&](const std::vector<vec2>& profile, float halfWidth, vec4 color, float bevel) {
        const std::size_t mark = s.Mark();
        std::vector<vec2> outline;
        for (const vec2& p : profile) outline.push_back(vec2(p.x, p.y));
        s.transform = RotZ(90.0f);
        s.Extrude(outline, 0.0f, halfWidth * 2.0f, bevel, color);
        s.transform = mat4(1.0f);
        s.FlattenSince(mark);
    };
    sweep({{0.3f, -2.0f}, {0.3f, 2.0f}, {0.55f, 2.1f}, {0.85f, 2.05f}, {0.95f, 1.2f}, {0.95f, -1.6f}, {0.9f, -2.05f}, {0.55f, -2.1f}},
          0.9f, white, 0.06f);
    // The cabin starts at 0.95, the body's highest level, and is narrower than it. The roof above
    // is 0.02 wider per side, which leaves a small overhang.
    sweep({{0.95f, 1.1f}, {1.5f, 0.35f}, {1.5f, -1.0f}, {0.95f, -1.5f}}, 0.78f, glass, 0.04f);
    sweep({{1.5f, 0.3f}, {1.56f, 0.25f}, {1.56f, -0.95f}, {1.5f, -1.0f}}, 0.8f, white, 0.02f);
    // Door stripe and bumpers.
    sweep({{0.48f, -1.9f}, {0.48f, 1.9f}, {0.66f, 1.9f}, {0.66f, -1.9f}}, 0.915f, navy, 0.01f);
    sweep({{0.25f, 2.0f}, {0.25f, 2.2f}, {0.45f, 2.2f}, {0.45f, 2.0f}}, 0.85f, dark, 0.03f);
    sweep({{0.25f, -2.0f}, {0.25f, -2.2f}, {0.45f, -2.2f}, {0.45f, -2.0f}}, 0.85f, dark, 0.03f);
    // The light bar.
    s.RoundBox(vec3(0, 1.6f, -0.35f), vec3(1.0f, 0.08f, 0.3f), 0.03f, dark, 1);
    // The indices are kept because the red material is used again for the tail lamps.
    const int red = m.GlowMaterial("GlowRed", vec3(0.9f, 0.1f, 0.1f)), blue = m.GlowMaterial("GlowBlue", vec3(0.1f, 0.3f, 1.0f));
    m.Part(body, red).RoundBox(vec3(0.26f, 1.7f, -0.35f), vec3(0.42f, 0.12f, 0.24f), 0.04f, Rgb(255, 80, 80), 2);
    m.Part(body, blue).RoundBox(vec3(-0.26f, 1.7f, -0.35f), vec3(0.42f, 0.12f, 0.24f), 0.04f, Rgb(80, 120, 255), 2);
    const int lamp = m.GlowMaterial("GlowLamp", vec3(0.9f, 0.85f, 0.6f));
    for (float side : {-1.0f, 1.0f}) {
        m.Part(body, lamp).RoundBox(vec3(side * 0.6f, 0.72f, 2.07f), vec3(0.32f, 0.14f, 0.06f), 0.03f, Rgb(255, 250, 220), 1);
        m.Part(body, red).RoundBox(vec3(side * 0.65f, 0.75f, -2.08f), vec3(0.26f, 0.12f, 0.05f), 0.02f, Rgb(255, 60, 60), 1);
    }
    // A star badge on the doors.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<vec2> star;
        for (int i = 0; i < 10; ++i) {
            // The same alternating outline as a five-pointed star in the pick-ups: ten vertices,
            // 36 degrees apart.
            const float a = kPi * 0.5f + i * kPi / 5.0f;
            const float r = i % 2 ? 0.07f : 0.16f;
            star.push_back(vec2(r * std::cos(a), r * std::sin(a)));
        }
        const std::size_t mark = s.Mark();
        // The opposite quarter turns lay the badge against either door, with its thickness along
        // x. The outline's second coordinate stays on z, so the first tip points to the car's
        // front on both sides, at z = 0.2 + 0.16 = 0.36.
        s.transform = At(vec3(side * 0.92f, 0.8f, 0.2f)) * RotZ(side * 90.0f);
        s.Extrude(star, 0.0f, 0.02f, 0.005f, Rgb(250, 200, 60));
        s.transform = mat4(1.0f);
        s.FlattenSince(mark);
    }
    // Wheels: tyres and hubs, smooth.
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {-1.35f, 1.35f}) {
            // The axle is turned along x. The tyre's outer radius is 0.26 + 0.12 = 0.38, the same
            // as the axle's height, so the wheels just touch y = 0; change these together.
            s.transform = At(vec3(side * 0.82f, 0.38f, z)) * RotZ(90.0f);
            s.Torus(vec3(0), 0.26f, 0.12f, dark, 18, 8);
            // Starting at -0.1 centres the hub in the tyre. Its radius of 0.2 goes beyond the
            // tyre's opening of 0.14, so no gap shows between them.
            s.Cylinder(vec3(0, -0.1f, 0), 0.2f, 0.2f, 0.2f, Rgb(200, 204, 214), 14);
            s.transform = mat4(1.0f);
        }
    }
    return m;
}

}  // namespace makemodels
