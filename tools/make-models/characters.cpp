// The runners: seven heroes and the chaser on the shared skeleton. Each body part is modelled
// on its bone (rigid parts that overlap at the joints), from lathed and capsule shapes with
// smooth normals; faces, hair, clothes and accessories give each one its own silhouette.
#include <cmath>
#include <functional>

#include "cast.h"
#include "rig.h"

namespace makemodels {

namespace {

constexpr float kPi = 3.14159265f;

// What sets one runner apart from the next: colours, proportions, clothing switches and a function
// for individual pieces. The first nine colours have no default, so every look has to set them.
// The rest start from an average build in long sleeves and trousers.
struct Look {
    std::string file;
    vec4 skin, hair, iris, top, topAccent, bottom, shoes, shoeAccent, sole;
    vec4 lips = Rgb(196, 92, 92);
    vec4 belt = Rgb(60, 44, 36);
    float scale = 1.0f;
    float chestWidth = 1.0f;
    float hipWidth = 1.0f;
    bool girl = false;
    bool shortSleeves = false;
    bool shorts = false;
    bool bigBrows = false;
    // Runs after the shared body is finished and adds to the same bones. It may be left empty.
    std::function<void(ModelDef&, const Look&)> extras;
};

int Bone(ModelDef& m, const char* name) { return m.FindNode(name); }

// The head's outline: an egg with full cheeks.
const std::vector<ProfilePoint>& HeadProfile() {
    // Built on the first call and shared from then on. The points must rise in y, because OnHead
    // looks for the pair that encloses a height, and a radius of 0 at both ends closes the shape.
    static const std::vector<ProfilePoint> p = {{0.0f, -0.02f},  {0.13f, 0.0f},  {0.2f, 0.05f},  {0.235f, 0.13f},
                                                {0.245f, 0.22f}, {0.235f, 0.31f}, {0.2f, 0.39f}, {0.13f, 0.45f},
                                                {0.0f, 0.475f}};
    return p;
}
// The centre sits at the height where the head is widest, 0.245, and the directions given to
// OnHead start here.
constexpr vec3 kHeadCenter{0.0f, 0.22f, 0.0f};
constexpr float kHeadDepth = 0.96f;  // z scale of the head

// A point on the head's surface seen from its centre towards `dir`, pushed out by `lift`.
vec3 OnHead(vec3 dir, float lift = 0.0f) {
    // Only the direction counts, so callers may pass vectors of any length except zero, which
    // cannot be normalised.
    const vec3 d = glm::normalize(dir);
    // The outline's radius at the height the direction reaches, found by marching outwards.
    float t = 0.0f;
    // 64 steps of 0.005 reach 0.32. No point of the outline is more than about 0.27 from the
    // centre, so the march ends at the surface and not at the step limit.
    for (int i = 0; i < 64; ++i) {
        // The point one step ahead is tested before t grows, so t stays inside the head and stops
        // less than one step, give or take rounding, short of the skin.
        const vec3 p = kHeadCenter + d * (t + 0.005f);
        const float y = p.y;
        // Above or below the outline no segment matches and the radius stays 0, which ends the
        // march at the crown or the chin.
        float r = 0.0f;
        const auto& prof = HeadProfile();
        for (std::size_t k = 0; k + 1 < prof.size(); ++k) {
            if (y >= prof[k].y && y <= prof[k + 1].y) {
                // The radius is blended along the segment: y = 0.175 is halfway between 0.13 and
                // 0.22, so r is halfway between 0.235 and 0.245, that is 0.24.
                const float f = (y - prof[k].y) / (prof[k + 1].y - prof[k].y);
                r = prof[k].r + (prof[k + 1].r - prof[k].r) * f;
                break;
            }
        }
        // Dividing z by the head's depth undoes its flattening, so one round outline serves for
        // all directions. Straight ahead the march stops near 0.245 * 0.96 = 0.235.
        const float radial = std::sqrt(p.x * p.x + (p.z / kHeadDepth) * (p.z / kHeadDepth));
        if (radial > r) break;
        t += 0.005f;
    }
    // The lift follows the same direction. A positive one holds a part off the skin and a negative
    // one sinks it in, which hides the joint.
    return kHeadCenter + d * (t + lift);
}

void Face(ModelDef& m, const Look& look) {
    const int head = Bone(m, "Head");
    Shape& s = m.Part(head);
    // The features below move the transform about and return to this one, so that later pieces on
    // the head start from the same place.
    const mat4 saved = s.transform;
    // Only the skull is drawn flattened. The features get their positions from OnHead, which
    // already allows for the depth, and scaling them again would pull them off the skin.
    s.transform = Scale(vec3(1.0f, 1.0f, kHeadDepth));
    s.Lathe(HeadProfile(), 16, look.skin);
    s.transform = saved;
    // Ears.
    for (float side : {-1.0f, 1.0f}) {
        s.Ellipsoid(vec3(side * 0.235f, 0.2f, -0.01f), vec3(0.035f, 0.06f, 0.05f), Shade(look.skin, 0.95f), 5, 8);
    }
    // Eyes: white, iris, pupil and a highlight, set into the face.
    const vec4 white = Rgb(250, 250, 250), pupil = Rgb(24, 20, 30);
    for (float side : {-1.0f, 1.0f}) {
        const vec3 dir(side * 0.42f, -0.02f, 1.0f);
        // The eyeball's centre lies 0.012 under the skin, so only its front bulges out.
        const vec3 at = OnHead(dir, -0.012f);
        // The eye sits at a sideways slope of 0.42 but is turned by only 0.25, so both eyes look
        // more ahead than the curve of the face would have them.
        s.transform = At(at) * FaceAlong(glm::normalize(vec3(side * 0.25f, 0.0f, 1.0f)));
        s.Ellipsoid(vec3(0), vec3(0.05f, 0.062f, 0.03f), white, 6, 10);
        // Each layer reaches a little further out than the one before: white to 0.030, iris to
        // 0.036, pupil to 0.040 and highlight to 0.048. Moving one of them back would bury it.
        s.Ellipsoid(vec3(-side * 0.004f, -0.004f, 0.02f), vec3(0.034f, 0.044f, 0.016f), look.iris, 5, 10);
        s.Ellipsoid(vec3(-side * 0.004f, -0.004f, 0.03f), vec3(0.018f, 0.024f, 0.01f), pupil, 4, 8);
        // The extra -0.004 is not mirrored, so both highlights shift to the same side, as if lit
        // by one lamp.
        s.Ellipsoid(vec3(side * 0.012f - 0.004f, 0.016f, 0.037f), vec3(0.011f), white, 3, 6);
        if (look.girl) {
            // Lashes at the outer corner.
            s.Capsule(vec3(side * 0.03f, 0.048f, 0.018f), vec3(side * 0.065f, 0.06f, 0.0f), 0.009f, 0.005f, pupil, 5, 2);
        }
        // The brows are given in head coordinates, so the eye's own placement has to be undone
        // first.
        s.transform = saved;
        // Brows.
        const vec3 b0 = OnHead(vec3(side * 0.22f, 0.36f, 1.0f), 0.004f), b1 = OnHead(vec3(side * 0.58f, 0.33f, 1.0f), 0.004f);
        const float w = look.bigBrows ? 0.02f : 0.013f;
        s.Capsule(b0, b1, w, w * 0.8f, Shade(look.hair, 0.85f), 6, 2);
        if (look.girl) {
            // Cheeks.
            const vec3 c = OnHead(vec3(side * 0.6f, -0.35f, 1.0f), -0.006f);
            s.transform = At(c) * FaceAlong(glm::normalize(vec3(side * 0.6f, -0.2f, 1.0f)));
            s.Ellipsoid(vec3(0), vec3(0.04f, 0.025f, 0.01f), Rgb(250, 150, 160), 3, 8);
            s.transform = saved;
        }
    }
    // Nose and a smile.
    s.Ellipsoid(OnHead(vec3(0, -0.3f, 1.0f), -0.005f), vec3(0.024f, 0.028f, 0.026f), Shade(look.skin, 0.92f), 4, 8);
    // Five short capsules join six points on the skin, so the mouth follows the curve of the face
    // and does not cut through it.
    const int n = 5;
    vec3 prev{};
    for (int i = 0; i <= n; ++i) {
        const float u = -1.0f + 2.0f * static_cast<float>(i) / n;
        // The height is lowest in the middle, near -0.62, and rises to -0.56 at both ends, which
        // turns the corners up.
        const vec3 p = OnHead(vec3(u * 0.2f, -0.62f + 0.06f * u * u, 1.0f), -0.004f);
        // The first point has no predecessor and only starts the line.
        if (i > 0) s.Capsule(prev, p, 0.011f, 0.011f, look.lips, 6, 2);
        prev = p;
    }
}

// The hair's cap: a shell over the top and back of the head, tilted back.
void HairCap(Shape& s, vec4 color, float cover, float tilt, float puff = 1.0f) {
    // Reach lower at the back (over the nape) while the front keeps its hairline.
    cover += 0.2f;
    // `cover` is in radians and `tilt` in degrees, and 0.2 radians are about 11.5 degrees. The
    // longer cap and the extra tilt therefore cancel at the forehead and add up at the nape, where
    // the hair comes down by some 23 degrees.
    tilt += 11.5f;
    std::vector<ProfilePoint> p;
    const int steps = 8;
    // Counting down runs from the rim up to the crown, so the heights rise as in the other
    // outlines, and the last point has radius 0 and closes the top.
    for (int i = steps; i >= 0; --i) {
        const float a = cover * static_cast<float>(i) / steps;  // from the rim to the crown
        p.push_back({std::sin(a), std::cos(a)});
    }
    // Turn the rim inwards a little so the shell has a visible thickness.
    p.insert(p.begin(), ProfilePoint{std::sin(cover) * 0.9f, std::cos(cover) + 0.02f, true});
    const mat4 saved = s.transform;
    // Read from the right: a dome of radius 1 is scaled to 0.262, tipped back, and moved to the
    // head. The head is 0.245 at its widest, so the hair stands clear of the skin. `puff` changes
    // the height alone.
    s.transform = saved * At(kHeadCenter + vec3(0, 0.02f, -0.01f)) * RotX(-tilt) *
                  Scale(vec3(0.262f, 0.262f * puff, 0.262f * kHeadDepth * 1.03f));
    s.Lathe(p, 16, color);
    s.transform = saved;
}

// A cone from `base` towards `tip`.
void Spike(Shape& s, vec3 base, vec3 tip, float radius, vec4 color) {
    const mat4 saved = s.transform;
    // Base and tip must differ, as the direction below is divided by this length.
    const vec3 d = tip - base;
    const float len = glm::length(d);
    // A lathed shape grows along y. The quarter turn lays it along z, and FaceAlong then aims that
    // axis at the tip.
    s.transform = saved * At(base) * FaceAlong(d / len) * RotX(90.0f);
    // The outline begins 0.02 behind the base, so the root is buried in the hair. At 60 percent of
    // the length the radius is still 0.45 of the full one, which gives the tuft some body before
    // its point.
    s.Lathe({{0, -0.02f}, {radius, 0.0f, true}, {radius * 0.45f, len * 0.6f}, {0.0f, len}}, 7, color);
    s.transform = saved;
}

void Torso(ModelDef& m, const Look& look) {
    const vec4 top = look.top, bottom = look.bottom;
    // Pelvis and belt.
    Shape& hips = m.Part(Bone(m, "Hips"));
    std::size_t mark = hips.Mark();
    // Lathed shapes are round, so the body parts are made flatter from front to back by scaling z,
    // and wider or narrower by the look's own factor.
    hips.transform = Scale(vec3(look.hipWidth, 1.0f, 0.78f));
    hips.Lathe({{0, -0.15f}, {0.12f, -0.16f}, {0.165f, -0.09f}, {0.172f, 0.0f}, {0.168f, 0.1f}, {0, 0.1f}}, 14, bottom);
    hips.Torus(vec3(0, 0.07f, 0), 0.168f, 0.022f, look.belt, 16, 5);
    // Extras draw on this Shape later and expect a clean transform.
    hips.transform = mat4(1.0f);
    hips.GradientSince(mark, 0.88f, 1.04f);
    // Belly and chest.
    Shape& spine = m.Part(Bone(m, "Spine"));
    mark = spine.Mark();
    // The belly takes the mean of the hip and chest widths, so the outline passes smoothly between
    // them: 1.15 and 1.22 give 1.185 for the chaser.
    spine.transform = Scale(vec3(glm::mix(look.hipWidth, look.chestWidth, 0.5f), 1.0f, 0.75f));
    spine.Lathe({{0, -0.05f}, {0.158f, -0.05f}, {0.162f, 0.05f}, {0.172f, 0.16f}, {0.182f, 0.27f}, {0, 0.27f}}, 14, top);
    spine.transform = mat4(1.0f);
    // The shading ends at 0.97, where the chest's begins, so no band shows at the joint. Change
    // the two together.
    spine.GradientSince(mark, 0.88f, 0.97f);
    Shape& chest = m.Part(Bone(m, "Chest"));
    mark = chest.Mark();
    chest.transform = Scale(vec3(look.chestWidth, 1.0f, 0.72f));
    // The chest starts 0.05 below its bone with the radius the belly ends on, 0.182. The overlap
    // covers the joint when the back bends.
    chest.Lathe({{0, -0.05f}, {0.182f, -0.05f}, {0.2f, 0.05f}, {0.198f, 0.13f}, {0.17f, 0.2f}, {0.1f, 0.245f}, {0, 0.25f}},
                14, top);
    chest.transform = mat4(1.0f);
    chest.GradientSince(mark, 0.97f, 1.06f);
    // Neck.
    Shape& neck = m.Part(Bone(m, "Neck"));
    neck.Cylinder(vec3(0, -0.05f, 0), 0.07f, 0.062f, 0.16f, Shade(look.skin, 0.94f), 10);
}

void Arms(ModelDef& m, const Look& look) {
    using R = RigSizes;
    for (const char* side : {"L", "R"}) {
        // The left side is +x. The sign is needed only where a part is not symmetrical, as for the
        // thumb.
        const float sx = side[0] == 'L' ? 1.0f : -1.0f;
        // The joined name is a temporary that lives until the end of this statement, long enough
        // for the lookup. The pointer must not be kept.
        Shape& up = m.Part(Bone(m, (std::string("ArmUpper") + side).c_str()));
        std::size_t mark = up.Mark();
        // A ball at the joint fills the shoulder when the arm swings, and it widens with the chest
        // so that no gap opens at broad builds.
        up.Ellipsoid(vec3(0, -0.01f, 0), vec3(0.08f * look.chestWidth, 0.078f, 0.078f), look.top, 6, 10);
        if (look.shortSleeves) {
            up.Capsule(vec3(0, 0, 0), vec3(0, -0.12f, 0), 0.082f, 0.078f, look.top, 10, 2);
            // The bare arm starts at -0.08, inside the sleeve that ends at -0.12, and is thinner
            // than it, so the skin comes out of the cloth without a seam.
            up.Capsule(vec3(0, -0.08f, 0), vec3(0, -R::upperArm, 0), 0.066f, 0.06f, look.skin, 10, 3);
        } else {
            // The limb hangs from its joint along -y and ends one bone length down, where the next
            // bone takes over. The rounded ends of both overlap there.
            up.Capsule(vec3(0, 0, 0), vec3(0, -R::upperArm, 0), 0.08f, 0.07f, look.top, 10, 3);
        }
        up.GradientSince(mark, 0.9f, 1.04f);
        Shape& low = m.Part(Bone(m, (std::string("ArmLower") + side).c_str()));
        if (look.shortSleeves) {
            low.Capsule(vec3(0, 0, 0), vec3(0, -R::lowerArm + 0.02f, 0), 0.06f, 0.05f, look.skin, 10, 3);
        } else {
            low.Capsule(vec3(0, 0, 0), vec3(0, -R::lowerArm + 0.03f, 0), 0.07f, 0.06f, look.top, 10, 3);
            // The cuff hides the step from sleeve to hand, so it is only needed with long sleeves.
            low.Torus(vec3(0, -R::lowerArm + 0.04f, 0), 0.061f, 0.019f, look.topAccent, 12, 5);
        }
        Shape& hand = m.Part(Bone(m, (std::string("Hand") + side).c_str()));
        hand.Ellipsoid(vec3(0, -0.05f, 0.005f), vec3(0.056f, 0.072f, 0.064f), look.skin, 6, 10);
        // The thumb points towards the body and forwards, hence the minus before the sign.
        hand.Capsule(vec3(-sx * 0.03f, -0.035f, 0.03f), vec3(-sx * 0.045f, -0.075f, 0.05f), 0.02f, 0.017f, look.skin, 6, 2);
    }
}

void Legs(ModelDef& m, const Look& look) {
    using R = RigSizes;
    for (const char* side : {"L", "R"}) {
        Shape& up = m.Part(Bone(m, (std::string("LegUpper") + side).c_str()));
        std::size_t mark = up.Mark();
        const float w = look.hipWidth;
        if (look.shorts) {
            // The shorts scale with the hips but the bare leg does not. The narrowest look in
            // shorts has 0.92, which leaves 0.092 * 0.92 = 0.085 at the hem, still wider than the
            // leg's 0.078.
            up.Capsule(vec3(0, 0.02f, 0), vec3(0, -0.2f, 0), 0.1f * w, 0.092f * w, look.bottom, 10, 2);
            up.Capsule(vec3(0, -0.12f, 0), vec3(0, -R::upperLeg, 0), 0.078f, 0.068f, look.skin, 10, 3);
        } else {
            up.Capsule(vec3(0, 0.02f, 0), vec3(0, -R::upperLeg, 0), 0.102f * w, 0.086f * w, look.bottom, 10, 3);
        }
        up.GradientSince(mark, 0.9f, 1.03f);
        Shape& low = m.Part(Bone(m, (std::string("LegLower") + side).c_str()));
        // A mark counts only for the Shape it was taken from, so it is taken anew for each bone.
        mark = low.Mark();
        if (look.shorts) {
            low.Capsule(vec3(0, 0, 0), vec3(0, -R::lowerLeg + 0.08f, 0), 0.066f, 0.052f, look.skin, 10, 3);
            // A light sock covers the ankle, where the bare leg stops short of the shoe.
            low.Cylinder(vec3(0, -R::lowerLeg + 0.02f, 0), 0.056f, 0.058f, 0.1f, Rgb(245, 245, 240), 10);
        } else {
            low.Capsule(vec3(0, 0, 0), vec3(0, -R::lowerLeg + 0.07f, 0), 0.086f * w, 0.07f * w, look.bottom, 10, 3);
        }
        low.GradientSince(mark, 0.88f, 1.0f);
        // The shoe: sole, upper, toe cap, collar and a stripe.
        Shape& foot = m.Part(Bone(m, (std::string("Foot") + side).c_str()));
        mark = foot.Mark();
        foot.RoundBox(vec3(0, -0.058f, 0.05f), vec3(0.14f, 0.045f, 0.3f), 0.02f, look.sole, 2);
        foot.Ellipsoid(vec3(0, -0.012f, 0.04f), vec3(0.076f, 0.068f, 0.152f), look.shoes, 6, 12);
        // The toe cap reaches z = 0.200 and the shoe only 0.192, so the accent colour shows at the
        // tip.
        foot.Ellipsoid(vec3(0, -0.035f, 0.13f), vec3(0.066f, 0.04f, 0.07f), look.shoeAccent, 4, 10);
        foot.Torus(vec3(0, 0.035f, -0.005f), 0.062f, 0.017f, look.shoeAccent, 12, 5);
        foot.GradientSince(mark, 0.92f, 1.05f);
    }
}

// Builds a complete runner: the skeleton first, since all parts are attached to bones by name,
// then the shared body, then the individual pieces. The look changes shapes and scale but not the
// bone offsets, so all runners keep the same skeleton.
ModelDef Runner(const Look& look) {
    ModelDef m(look.file);
    for (const BoneDef& b : Bones()) {
        // The parent is looked up among the nodes already added, so Bones() has to list each
        // parent before its children.
        m.AddNode(b.name, b.parent ? m.FindNode(b.parent) : -1, b.offset);
    }
    // Scaling the root carries down to all bones, so size changes without touching the
    // proportions.
    m.node(m.FindNode("Root")).scale = vec3(look.scale);
    // A big head reads at phone size.
    m.node(m.FindNode("Head")).scale = vec3(1.16f);
    Torso(m, look);
    Arms(m, look);
    Legs(m, look);
    Face(m, look);
    // Calling an empty std::function throws, so a look without extras has to be skipped.
    if (look.extras) look.extras(m, look);
    return m;
}

// ---- the heroes' own pieces -----------------------------------------------------------------

void MaxExtras(ModelDef& m, const Look& look) {
    Shape& h = m.Part(Bone(m, "Head"));
    // The cover of 1.75 becomes 1.95 radians inside HairCap, about 112 degrees from the crown, so
    // the hair reaches past the widest part of the head.
    HairCap(h, look.hair, 1.75f, 28.0f, 1.06f);
    // Spikes swept back from the crown, and a fringe.
    const vec3 c = kHeadCenter;
    const float spikes[][3] = {{0.0f, 0.55f, 0.6f},   {0.5f, 0.5f, 0.35f}, {-0.5f, 0.5f, 0.35f}, {0.25f, 0.7f, -0.2f},
                               {-0.25f, 0.7f, -0.2f}, {0.0f, 0.5f, -0.75f}, {0.45f, 0.3f, -0.7f}, {-0.45f, 0.3f, -0.7f}};
    for (const auto& d : spikes) {
        const vec3 dir = glm::normalize(vec3(d[0], d[1], d[2]));
        // The spikes start 0.2 from the centre, beneath the hair's surface at about 0.26, so their
        // bases do not show.
        const vec3 base = c + dir * 0.2f;
        // The added vector bends each spike up and back, which makes the hair look swept by the
        // run while the spikes still fan out.
        Spike(h, base, base + glm::normalize(dir + vec3(0, 0.25f, -0.45f)) * 0.2f, 0.075f, look.hair);
    }
    // A fringe of tufts sweeping down over the brow.
    for (int i = -3; i <= 3; ++i) {
        const vec3 base = OnHead(vec3(i * 0.15f, 0.78f, 0.75f), -0.03f);
        // The tufts are 0.1, 0.125 and 0.15 long in turn. Adding 3 keeps the remainder from going
        // negative, as C++ gives -2 for -2 % 3.
        const float len = 0.1f + 0.025f * static_cast<float>((i + 3) % 3);
        // Here the remainder may be negative, so the shades are 0.99, 1.02 and 1.05, enough to
        // tell neighbouring tufts apart.
        Spike(h, base, base + glm::normalize(vec3(i * 0.25f + 0.15f, -0.55f, 0.6f)) * len, 0.042f,
              Shade(look.hair, 1.02f + 0.03f * static_cast<float>(i % 2)));
    }
    // Hoodie: hood folded on the neck, drawstrings and a front pocket.
    Shape& chest = m.Part(Bone(m, "Chest"));
    chest.transform = At(vec3(0, 0.2f, -0.04f)) * RotX(-15.0f) * Scale(vec3(1.0f, 0.6f, 0.9f));
    chest.Torus(vec3(0), 0.13f, 0.05f, Shade(look.top, 0.9f), 16, 6);
    chest.transform = mat4(1.0f);
    for (float side : {-1.0f, 1.0f}) {
        chest.Capsule(vec3(side * 0.05f, 0.19f, 0.125f), vec3(side * 0.06f, 0.05f, 0.145f), 0.01f, 0.01f, look.topAccent, 5, 2);
        chest.Ellipsoid(vec3(side * 0.06f, 0.045f, 0.145f), vec3(0.016f), look.topAccent, 3, 6);
    }
    Shape& spine = m.Part(Bone(m, "Spine"));
    // The pocket hangs on the spine and not on the chest, so it bends with the belly.
    spine.RoundBox(vec3(0, 0.06f, 0.118f), vec3(0.22f, 0.1f, 0.03f), 0.012f, Shade(look.top, 0.88f), 2);
}

void StellaExtras(ModelDef& m, const Look& look) {
    Shape& h = m.Part(Bone(m, "Head"));
    HairCap(h, look.hair, 1.95f, 12.0f, 1.03f);
    // Side-swept fringe.
    for (int i = 0; i < 4; ++i) {
        const vec3 base = OnHead(vec3(-0.4f + i * 0.28f, 0.62f, 0.75f), -0.01f);
        // The locks darken from 1.05 to 0.96 across the brow, which keeps them apart where they
        // overlap.
        h.Ellipsoid(base + vec3(0.02f, -0.02f, 0.02f), vec3(0.08f, 0.05f, 0.04f), Shade(look.hair, 1.05f - i * 0.03f), 4, 8);
    }
    // A high ponytail: a tie and a tapering fall of hair.
    const vec3 tie = kHeadCenter + vec3(0, 0.22f, -0.2f);
    h.transform = At(tie) * RotX(60.0f);
    h.Torus(vec3(0), 0.045f, 0.02f, look.topAccent, 10, 5);
    h.transform = mat4(1.0f);
    const vec3 fall[] = {{0, 0.26f, -0.28f}, {0, 0.2f, -0.38f}, {0, 0.08f, -0.42f}, {0, -0.06f, -0.4f}, {0, -0.18f, -0.35f}};
    const float radius[] = {0.075f, 0.085f, 0.08f, 0.065f, 0.045f};
    // The two lists go together by index and need the same length. Each ball is 1.3 times taller
    // than wide and overlaps the next, so five of them read as one fall of hair.
    for (int i = 0; i < 5; ++i) h.Ellipsoid(kHeadCenter + fall[i], vec3(radius[i], radius[i] * 1.3f, radius[i]), look.hair, 5, 8);
    // A star on the shirt, knee pads.
    Shape& chest = m.Part(Bone(m, "Chest"));
    std::vector<vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart take the outer radius 0.065 and the inner 0.028 in turn,
        // which gives five tips.
        const float a = kPi * 0.5f + i * kPi / 5.0f;
        const float r = i % 2 ? 0.028f : 0.065f;
        star.push_back(vec2(r * std::cos(a), r * std::sin(a)));
    }
    // Outlines are extruded lying flat, and the quarter turn stands the star up against the front
    // of the chest.
    chest.transform = At(vec3(0, 0.08f, 0.142f)) * RotX(90.0f);
    chest.Extrude(star, 0.0f, 0.012f, 0.003f, Rgb(255, 236, 120));
    chest.transform = mat4(1.0f);
    for (const char* leg : {"LegLowerL", "LegLowerR"}) {
        Shape& l = m.Part(Bone(m, leg));
        l.Ellipsoid(vec3(0, -0.01f, 0.055f), vec3(0.08f, 0.07f, 0.045f), look.topAccent, 5, 10);
    }
}

void TaditaExtras(ModelDef& m, const Look& look) {
    Shape& h = m.Part(Bone(m, "Head"));
    HairCap(h, look.hair, 1.85f, 30.0f, 1.02f);
    // Parted hair over the forehead.
    for (float side : {-1.0f, 1.0f}) {
        h.Ellipsoid(OnHead(vec3(side * 0.32f, 0.9f, 0.7f), -0.02f), vec3(0.1f, 0.045f, 0.045f), look.hair, 4, 8);
    }
    // Headband with a zigzag of beads and a feather behind.
    h.transform = At(kHeadCenter + vec3(0, 0.13f, -0.005f)) * RotX(-8.0f) * Scale(vec3(1.0f, 1.0f, kHeadDepth));
    h.Torus(vec3(0), 0.252f, 0.02f, look.topAccent, 20, 5);
    h.transform = mat4(1.0f);
    for (int i = 0; i < 5; ++i) {
        // Every other bead is set lower, which makes the zigzag, and the lift of 0.016 holds the
        // beads out from the skin at the band.
        const vec3 at = OnHead(vec3(-0.5f + i * 0.25f, 0.62f - 0.04f * (i % 2), 1.0f), 0.016f);
        h.Ellipsoid(at, vec3(0.018f), i % 2 ? Rgb(235, 80, 60) : Rgb(250, 240, 220), 3, 6);
    }
    // Feather, dark tip and quill are drawn under one transform, so they stay together if the
    // angle is changed.
    h.transform = At(kHeadCenter + vec3(0.05f, 0.3f, -0.22f)) * RotZ(-15.0f) * RotX(-20.0f);
    h.Ellipsoid(vec3(0, 0.12f, 0), vec3(0.04f, 0.14f, 0.012f), Rgb(250, 248, 240), 4, 8);
    h.Ellipsoid(vec3(0, 0.22f, 0.002f), vec3(0.03f, 0.05f, 0.013f), Rgb(40, 40, 50), 3, 8);
    h.Capsule(vec3(0, -0.02f, 0), vec3(0, 0.08f, 0), 0.008f, 0.006f, Rgb(150, 110, 70), 5, 1);
    h.transform = mat4(1.0f);
    // Two long braids over the shoulders.
    for (float side : {-1.0f, 1.0f}) {
        vec3 p = kHeadCenter + vec3(side * 0.2f, -0.05f, -0.06f);
        for (int i = 0; i < 6; ++i) {
            h.Ellipsoid(p, vec3(0.05f - i * 0.004f, 0.055f, 0.05f - i * 0.004f), Shade(look.hair, 1.0f - 0.03f * (i % 2)), 4, 8);
            // Each step goes 0.075 down, 0.03 forward and slightly outwards. After six of them the
            // braid has come 0.45 down and 0.18 forward, over the shoulder.
            p += vec3(side * 0.012f, -0.075f, 0.03f);
        }
        // By now p has moved one step past the last bead. Going back up 0.04 puts the tie 0.035
        // below that bead.
        h.Torus(p + vec3(0, 0.04f, 0), 0.03f, 0.013f, look.topAccent, 8, 4);
    }
    // The tunic flares into a fringed skirt.
    Shape& hips = m.Part(Bone(m, "Hips"));
    const std::size_t mark = hips.Mark();
    hips.transform = Scale(vec3(1.0f, 1.0f, 0.85f));
    // The skirt flares from 0.17 at the waist to 0.275 at the hem and then turns inwards, so the
    // edge does not look paper-thin. Colours given at single points make the trim, and the others
    // use the main colour. It hangs on the hips, so the legs move inside it.
    hips.Lathe({{0.17f, 0.06f}, {0.2f, -0.06f}, {0.25f, -0.2f, false, look.topAccent}, {0.26f, -0.24f, false, look.top},
                {0.275f, -0.32f, true}, {0.25f, -0.33f}},
               18, look.top);
    hips.transform = mat4(1.0f);
    hips.GradientSince(mark, 0.85f, 1.02f);
    Shape& chest = m.Part(Bone(m, "Chest"));
    chest.transform = Scale(vec3(1.0f, 1.0f, 0.72f));
    chest.Torus(vec3(0, 0.2f, 0), 0.13f, 0.028f, look.topAccent, 16, 5);
    chest.transform = mat4(1.0f);
}

void AkioExtras(ModelDef& m, const Look& look) {
    Shape& h = m.Part(Bone(m, "Head"));
    HairCap(h, look.hair, 1.7f, 25.0f, 1.05f);
    for (int i = -3; i <= 3; ++i) {
        const vec3 base = OnHead(vec3(i * 0.16f, 0.7f, 0.7f), -0.02f);
        // The tufts stick out almost straight ahead, and the small share of i spreads them a
        // little to both sides.
        Spike(h, base, base + vec3(i * 0.015f, 0.03f, 0.11f), 0.045f, look.hair);
    }
    // Hachimaki with its knot tails.
    h.transform = At(kHeadCenter + vec3(0, 0.1f, 0)) * RotX(-10.0f) * Scale(vec3(1.0f, 1.0f, kHeadDepth));
    // The ring is drawn flattened like the head, so it keeps an even distance all round.
    h.Torus(vec3(0), 0.258f, 0.026f, Rgb(220, 40, 50), 20, 5);
    h.transform = mat4(1.0f);
    h.Ellipsoid(OnHead(vec3(0, 0.45f, 1.0f), 0.02f), vec3(0.04f, 0.035f, 0.01f), Rgb(250, 250, 250), 4, 8);
    for (float side : {-1.0f, 1.0f}) {
        h.Capsule(kHeadCenter + vec3(0, 0.12f, -0.26f), kHeadCenter + vec3(side * 0.08f, -0.05f, -0.34f), 0.022f, 0.014f,
                  Rgb(220, 40, 50), 6, 2);
    }
    // Gi: the crossed collar and the black belt with hanging ends.
    Shape& chest = m.Part(Bone(m, "Chest"));
    chest.Capsule(vec3(-0.09f, 0.21f, 0.09f), vec3(0.05f, -0.03f, 0.15f), 0.018f, 0.018f, look.topAccent, 6, 2);
    // The second strip stops at the middle, at about the height where the first one crosses it, so
    // the collar reads as one side laid over the other.
    chest.Capsule(vec3(0.09f, 0.21f, 0.09f), vec3(0.0f, 0.05f, 0.148f), 0.018f, 0.018f, look.topAccent, 6, 2);
    Shape& hips = m.Part(Bone(m, "Hips"));
    hips.transform = Scale(vec3(1.0f, 1.0f, 0.8f));
    hips.Torus(vec3(0, 0.1f, 0), 0.178f, 0.03f, Rgb(30, 30, 34), 16, 5);
    hips.transform = mat4(1.0f);
    hips.Capsule(vec3(0.05f, 0.09f, 0.145f), vec3(0.09f, -0.06f, 0.16f), 0.02f, 0.018f, Rgb(30, 30, 34), 6, 2);
    hips.Capsule(vec3(0.03f, 0.09f, 0.145f), vec3(0.0f, -0.07f, 0.16f), 0.02f, 0.018f, Rgb(30, 30, 34), 6, 2);
    hips.Ellipsoid(vec3(0.04f, 0.1f, 0.15f), vec3(0.035f, 0.03f, 0.025f), Rgb(30, 30, 34), 4, 8);
}

void RunubisExtras(ModelDef& m, const Look& look) {
    Shape& h = m.Part(Bone(m, "Head"));
    HairCap(h, look.hair, 1.65f, 30.0f, 1.04f);
    // Racing goggles pushed up on the forehead.
    const vec4 rim = Rgb(120, 80, 40), lens = Rgb(90, 200, 230);
    h.transform = At(kHeadCenter + vec3(0, 0.13f, 0)) * RotX(-12.0f) * Scale(vec3(1.0f, 1.0f, kHeadDepth));
    h.Torus(vec3(0), 0.262f, 0.018f, rim, 20, 5);
    h.transform = mat4(1.0f);
    for (float side : {-1.0f, 1.0f}) {
        const vec3 at = OnHead(vec3(side * 0.4f, 0.62f, 1.0f), 0.02f);
        // A ring lies around the y axis. The quarter turn points that axis forwards, and FaceAlong
        // then tips the goggles up to suit the forehead.
        h.transform = At(at) * FaceAlong(glm::normalize(vec3(side * 0.3f, 0.5f, 1.0f))) * RotX(90.0f);
        h.Torus(vec3(0), 0.06f, 0.02f, rim, 14, 5);
        // The lens has a radius of 0.058 and the rim's middle line one of 0.06, so the edge of the
        // glass is hidden in the rim.
        h.Cylinder(vec3(0, -0.012f, 0), 0.058f, 0.058f, 0.02f, lens, 14);
        h.transform = mat4(1.0f);
    }
    // Gold earring.
    h.transform = At(vec3(0.24f, 0.13f, 0.0f)) * RotZ(90.0f);
    h.Torus(vec3(0), 0.025f, 0.007f, Rgb(250, 200, 60), 10, 4);
    h.transform = mat4(1.0f);
    // A broad collar of gold and lapis rings over the jacket, and a desert scarf.
    Shape& chest = m.Part(Bone(m, "Chest"));
    chest.transform = Scale(vec3(look.chestWidth, 1.0f, 0.78f));
    // The three rings grow from 0.125 to 0.178 as they go down, following the slope of the
    // shoulders.
    chest.Torus(vec3(0, 0.2f, 0), 0.125f, 0.03f, Rgb(250, 200, 60), 18, 5);
    chest.Torus(vec3(0, 0.175f, 0), 0.155f, 0.022f, Rgb(40, 80, 170), 18, 5);
    chest.Torus(vec3(0, 0.15f, 0), 0.178f, 0.02f, Rgb(250, 200, 60), 18, 5);
    chest.transform = mat4(1.0f);
    Shape& neck = m.Part(Bone(m, "Neck"));
    neck.Torus(vec3(0, 0.02f, 0), 0.085f, 0.035f, look.topAccent, 14, 6);
    neck.Capsule(vec3(0.04f, 0.0f, -0.08f), vec3(0.07f, -0.2f, -0.14f), 0.035f, 0.02f, look.topAccent, 6, 2);
}

void RockStarExtras(ModelDef& m, const Look& look) {
    Shape& h = m.Part(Bone(m, "Head"));
    // The sides are the crest's colour at 0.45 strength, so they look shaved and the mohawk stands
    // out.
    HairCap(h, Shade(look.hair, 0.45f), 1.6f, 20.0f, 1.0f);
    // The mohawk: a crest of fins from the brow to the nape.
    for (int i = 0; i < 7; ++i) {
        const float a = -0.9f + i * 0.36f;  // from the front over the top to the back
        const vec3 dir(0, std::cos(a), std::sin(-a) * -1.0f);
        // z is the sine of a, so i = 0 with a = -0.9 sits at z = -0.17 behind the crown and i = 6
        // with a = 1.26 at z = 0.21 over the brow. The bases lie 0.22 from the centre, beneath the
        // hair.
        const vec3 base = kHeadCenter + glm::normalize(vec3(0, std::cos(a), std::sin(a))) * 0.22f;
        (void)dir;
        const vec3 out = glm::normalize(vec3(0, std::cos(a), std::sin(a)) + vec3(0, 0.6f, -0.3f));
        // The scale is applied first and makes each cone thin in x, which turns it into a fin.
        h.transform = At(base) * FaceAlong(out) * RotX(90.0f) * Scale(vec3(0.35f, 1.0f, 1.0f));
        // Every other fin is 0.03 taller, for a ragged edge. The colour moves towards pink along
        // the crest, and with i / 7 the last fin is still a mix.
        h.Lathe({{0, -0.02f}, {0.08f, 0.0f, true}, {0.04f, 0.14f}, {0.0f, 0.2f + 0.03f * (i % 2)}}, 8,
                Mix(look.hair, Rgb(255, 120, 200), i / 7.0f));
        h.transform = mat4(1.0f);
    }
    // Sunglasses.
    const vec4 dark = Rgb(20, 20, 26);
    for (float side : {-1.0f, 1.0f}) {
        // The direction is the one Face uses for the eyes, so the glasses have to move with them
        // if that changes.
        const vec3 at = OnHead(vec3(side * 0.42f, -0.02f, 1.0f), 0.022f);
        h.transform = At(at) * FaceAlong(glm::normalize(vec3(side * 0.25f, 0.0f, 1.0f)));
        h.RoundBox(vec3(0), vec3(0.13f, 0.085f, 0.025f), 0.025f, dark, 2);
        h.transform = mat4(1.0f);
    }
    h.Capsule(OnHead(vec3(-0.12f, 0.0f, 1.0f), 0.03f), OnHead(vec3(0.12f, 0.0f, 1.0f), 0.03f), 0.01f, 0.01f, dark, 5, 1);
    // Leather jacket lapels and studded wristbands.
    Shape& chest = m.Part(Bone(m, "Chest"));
    for (float side : {-1.0f, 1.0f}) {
        chest.Capsule(vec3(side * 0.09f, 0.2f, 0.1f), vec3(side * 0.03f, -0.02f, 0.15f), 0.03f, 0.02f, Shade(look.top, 1.4f), 6, 2);
    }
    chest.RoundBox(vec3(0, 0.06f, 0.138f), vec3(0.07f, 0.22f, 0.02f), 0.01f, Rgb(245, 245, 245), 1);
    for (const char* arm : {"ArmLowerL", "ArmLowerR"}) {
        Shape& a = m.Part(Bone(m, arm));
        a.Cylinder(vec3(0, -RigSizes::lowerArm + 0.03f, 0), 0.06f, 0.06f, 0.05f, dark, 12);
        for (int i = 0; i < 6; ++i) {
            const float ang = i * kPi / 3.0f;
            // Six studs stand 60 degrees apart at a radius of 0.062, just outside the band's 0.06,
            // so about half of each one shows.
            a.Ellipsoid(vec3(0.062f * std::sin(ang), -RigSizes::lowerArm + 0.055f, 0.062f * std::cos(ang)), vec3(0.011f),
                        Rgb(220, 220, 230), 2, 5);
        }
    }
}

void KikiExtras(ModelDef& m, const Look& look) {
    Shape& h = m.Part(Bone(m, "Head"));
    HairCap(h, look.hair, 1.9f, 15.0f, 1.04f);
    // Blunt bangs and two buns on top.
    for (int i = -2; i <= 2; ++i) {
        h.Ellipsoid(OnHead(vec3(i * 0.2f, 0.6f, 0.8f), -0.02f), vec3(0.07f, 0.07f, 0.045f), Shade(look.hair, 1.04f), 4, 8);
    }
    for (float side : {-1.0f, 1.0f}) {
        h.Ellipsoid(kHeadCenter + vec3(side * 0.17f, 0.24f, -0.04f), vec3(0.1f), look.hair, 6, 10);
        h.transform = At(kHeadCenter + vec3(side * 0.15f, 0.19f, -0.04f)) * RotZ(side * 35.0f);
        h.Torus(vec3(0), 0.07f, 0.02f, Rgb(255, 120, 170), 12, 5);
        h.transform = mat4(1.0f);
    }
    // Headphones round the neck.
    Shape& neck = m.Part(Bone(m, "Neck"));
    // The headphones hang on the neck, so they stay put when the head turns.
    neck.transform = At(vec3(0, 0.0f, 0.01f)) * RotX(-20.0f);
    neck.Torus(vec3(0), 0.11f, 0.018f, look.topAccent, 16, 5);
    neck.transform = mat4(1.0f);
    for (float side : {-1.0f, 1.0f}) {
        // The quarter turn points the ear cups sideways, as a cylinder otherwise stands upright.
        neck.transform = At(vec3(side * 0.105f, 0.0f, 0.04f)) * RotZ(90.0f);
        neck.Cylinder(vec3(0, -0.025f, 0), 0.042f, 0.038f, 0.05f, look.topAccent, 12);
        neck.transform = mat4(1.0f);
    }
    // A pleated skirt.
    Shape& hips = m.Part(Bone(m, "Hips"));
    const std::size_t mark = hips.Mark();
    hips.transform = Scale(vec3(1.0f, 1.0f, 0.88f));
    hips.Lathe({{0.17f, 0.08f}, {0.2f, -0.05f}, {0.26f, -0.2f, true}, {0.24f, -0.21f}}, 12, look.bottom);
    hips.transform = mat4(1.0f);
    // The pleats come from the flat shading: twelve sides with hard edges read as folds, where
    // smooth normals would hide them.
    hips.FlattenSince(mark);
}

void GuardExtras(ModelDef& m, const Look& look) {
    Shape& h = m.Part(Bone(m, "Head"));
    HairCap(h, look.hair, 1.6f, 35.0f, 1.0f);
    // Peaked cap with a badge.
    const vec4 cap = look.top;
    h.transform = At(kHeadCenter + vec3(0, 0.2f, -0.01f)) * RotX(-8.0f);
    // The default colour is the dark one, so the band is dark up to 0.1, and the cap's own colour
    // sets in at the point after it. The crown widens to 0.3 before closing, which gives the
    // overhanging top.
    h.Lathe({{0, 0}, {0.255f, 0.0f, true}, {0.27f, 0.1f, true, Shade(cap, 0.6f)}, {0.3f, 0.16f, true, cap}, {0.29f, 0.19f, true}, {0, 0.2f}},
            18, Shade(cap, 0.6f));
    h.transform = mat4(1.0f);
    h.transform = At(kHeadCenter + vec3(0, 0.19f, 0.2f)) * RotX(-18.0f);
    h.Extrude(RoundedRect(0.17f, 0.09f, 0.08f, 4), 0.0f, 0.02f, 0.006f, Rgb(20, 20, 24));
    h.transform = mat4(1.0f);
    // The large lift of 0.06 is there because the badge has to clear the cap, while OnHead only
    // knows the skin beneath it.
    h.Ellipsoid(OnHead(vec3(0, 1.05f, 1.0f), 0.06f), vec3(0.04f, 0.045f, 0.015f), Rgb(250, 205, 70), 4, 8);
    // Moustache.
    for (float side : {-1.0f, 1.0f}) {
        // Each half is thick at the nose, 0.026, and thins to 0.014 while it droops outwards.
        h.Capsule(OnHead(vec3(side * 0.02f, -0.45f, 1.0f), 0.005f), OnHead(vec3(side * 0.28f, -0.55f, 1.0f), 0.0f), 0.026f,
                  0.014f, look.hair, 6, 2);
    }
    // Badge, pocket flaps, radio and the utility belt.
    Shape& chest = m.Part(Bone(m, "Chest"));
    chest.Ellipsoid(vec3(0.1f, 0.1f, 0.142f), vec3(0.032f, 0.036f, 0.012f), Rgb(250, 205, 70), 4, 8);
    chest.RoundBox(vec3(-0.1f, 0.08f, 0.135f), vec3(0.09f, 0.035f, 0.02f), 0.008f, Shade(look.top, 0.8f), 1);
    chest.RoundBox(vec3(0.08f, 0.19f, 0.11f), vec3(0.045f, 0.07f, 0.03f), 0.008f, Rgb(30, 30, 34), 1);
    Shape& hips = m.Part(Bone(m, "Hips"));
    hips.transform = Scale(vec3(look.hipWidth, 1.0f, 0.8f));
    // This belt has the same height as the one from Torso but is larger and thicker, so it covers
    // it.
    hips.Torus(vec3(0, 0.07f, 0), 0.175f, 0.03f, Rgb(30, 30, 34), 18, 5);
    hips.transform = mat4(1.0f);
    for (float side : {-1.0f, 1.0f}) {
        hips.RoundBox(vec3(side * 0.19f, 0.04f, 0.03f), vec3(0.05f, 0.08f, 0.07f), 0.012f, Rgb(40, 40, 44), 1);
    }
    hips.RoundBox(vec3(0, 0.07f, 0.145f), vec3(0.06f, 0.04f, 0.02f), 0.008f, Rgb(210, 210, 220), 1);
}

}  // namespace

// The heroes come out in character order, and CatalogJson pairs position i with the file numbered
// i + 1, so both must change together. Each hero has a Look of its own in a separate block, so a
// switch set for one cannot carry over to the next.
std::vector<ModelDef> Heroes() {
    std::vector<ModelDef> out;
    const vec4 white = Rgb(248, 248, 244);
    {
        Look l;
        l.file = "hero_001";
        l.skin = Rgb(250, 206, 170);
        l.hair = Rgb(130, 78, 40);
        l.iris = Rgb(70, 130, 200);
        l.top = Rgb(232, 56, 52);
        l.topAccent = white;
        l.bottom = Rgb(52, 92, 170);
        l.shoes = Rgb(255, 196, 40);
        l.shoeAccent = white;
        l.sole = white;
        l.extras = MaxExtras;
        out.push_back(Runner(l));
    }
    {
        Look l;
        l.file = "hero_002";
        l.skin = Rgb(252, 214, 182);
        l.hair = Rgb(250, 210, 90);
        l.iris = Rgb(60, 170, 140);
        l.top = Rgb(150, 90, 220);
        l.topAccent = Rgb(255, 120, 170);
        l.bottom = Rgb(40, 180, 190);
        l.shoes = Rgb(255, 110, 160);
        l.shoeAccent = white;
        l.sole = white;
        l.girl = true;
        l.shortSleeves = true;
        l.shorts = true;
        l.scale = 0.97f;
        l.chestWidth = 0.92f;
        l.hipWidth = 0.95f;
        l.extras = StellaExtras;
        out.push_back(Runner(l));
    }
    {
        Look l;
        l.file = "hero_003";
        l.skin = Rgb(214, 150, 108);
        l.hair = Rgb(36, 28, 30);
        l.iris = Rgb(90, 55, 30);
        l.top = Rgb(214, 170, 112);
        l.topAccent = Rgb(30, 170, 170);
        l.bottom = Rgb(150, 96, 60);
        l.shoes = Rgb(150, 96, 60);
        l.shoeAccent = Rgb(214, 170, 112);
        l.sole = Rgb(100, 64, 40);
        l.lips = Rgb(170, 80, 70);
        l.girl = true;
        // Shorts stay off although she wears a skirt, so her legs are covered in the `bottom`
        // colour beneath it.
        l.shortSleeves = true;
        l.scale = 1.02f;
        l.chestWidth = 0.93f;
        l.hipWidth = 0.92f;
        l.extras = TaditaExtras;
        out.push_back(Runner(l));
    }
    {
        Look l;
        l.file = "hero_004";
        l.skin = Rgb(246, 214, 176);
        l.hair = Rgb(28, 28, 36);
        l.iris = Rgb(60, 40, 30);
        l.top = Rgb(246, 246, 240);
        l.topAccent = Rgb(200, 200, 196);
        l.bottom = Rgb(238, 238, 232);
        l.shoes = Rgb(40, 40, 48);
        l.shoeAccent = Rgb(220, 40, 50);
        l.sole = Rgb(240, 240, 240);
        l.bigBrows = true;
        l.belt = Rgb(30, 30, 34);
        l.extras = AkioExtras;
        out.push_back(Runner(l));
    }
    {
        Look l;
        l.file = "hero_005";
        l.skin = Rgb(190, 130, 90);
        l.hair = Rgb(30, 24, 22);
        l.iris = Rgb(110, 70, 30);
        l.top = Rgb(120, 130, 80);
        l.topAccent = Rgb(236, 214, 160);
        l.bottom = Rgb(70, 60, 54);
        l.shoes = Rgb(196, 150, 96);
        l.shoeAccent = Rgb(120, 84, 50);
        l.sole = Rgb(80, 60, 40);
        l.lips = Rgb(150, 80, 70);
        l.scale = 1.08f;
        l.chestWidth = 1.08f;
        l.extras = RunubisExtras;
        out.push_back(Runner(l));
    }
    {
        Look l;
        l.file = "hero_006";
        l.skin = Rgb(248, 212, 190);
        // This colour feeds the crest, the darkened sides and the brows alike.
        l.hair = Rgb(230, 40, 140);
        l.iris = Rgb(70, 120, 90);
        l.top = Rgb(36, 36, 44);
        l.topAccent = Rgb(200, 40, 40);
        l.bottom = Rgb(110, 116, 130);
        l.shoes = Rgb(210, 36, 40);
        l.shoeAccent = white;
        l.sole = white;
        l.scale = 1.05f;
        l.chestWidth = 1.04f;
        l.hipWidth = 0.96f;
        l.extras = RockStarExtras;
        out.push_back(Runner(l));
    }
    {
        Look l;
        l.file = "hero_007";
        l.skin = Rgb(252, 222, 196);
        l.hair = Rgb(70, 44, 40);
        l.iris = Rgb(70, 45, 35);
        l.top = Rgb(255, 170, 200);
        l.topAccent = Rgb(120, 220, 190);
        // Used for the shorts and for the pleated skirt over them, so the two match.
        l.bottom = Rgb(120, 220, 190);
        l.shoes = white;
        l.shoeAccent = Rgb(255, 120, 170);
        l.sole = Rgb(255, 200, 220);
        l.girl = true;
        l.shorts = true;
        l.scale = 0.9f;
        l.chestWidth = 0.9f;
        l.hipWidth = 0.92f;
        l.extras = KikiExtras;
        out.push_back(Runner(l));
    }
    return out;
}

// The chaser is built by the same Runner as the heroes but returned on his own, so he takes no
// place in the list that the catalogue counts through.
ModelDef Chaser() {
    Look l;
    l.file = "chaser";
    l.skin = Rgb(240, 196, 160);
    l.hair = Rgb(90, 60, 40);
    l.iris = Rgb(60, 90, 140);
    l.top = Rgb(40, 62, 120);
    l.topAccent = Rgb(250, 205, 70);
    l.bottom = Rgb(30, 40, 70);
    l.shoes = Rgb(24, 24, 28);
    l.shoeAccent = Rgb(50, 50, 56);
    l.sole = Rgb(20, 20, 20);
    l.bigBrows = true;
    l.scale = 1.12f;
    // The width factors stretch the chest, the shoulders and the hips but leave the bones where
    // they are.
    l.chestWidth = 1.22f;
    l.hipWidth = 1.15f;
    l.extras = GuardExtras;
    return Runner(l);
}

}  // namespace makemodels
