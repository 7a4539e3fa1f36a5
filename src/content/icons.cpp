/*
 * Draws the game's UI pictures in code, from item icons and button faces to flags and a
 * cracked-glass veil, and hands them out by name. Shapes are signed distance functions combined by
 * small helpers; a Painter fills them with colour functions, layer over layer, and turns the
 * result into a texture. Icons::Get answers from its cache and on a miss sends the name through
 * Draw, which picks the drawing function and yields null for a name it does not know. The order of
 * the Fill calls is the stacking order, so moving one changes what covers what. BuildSheet lays
 * pictures out on one canvas and depends on the order of the list that Names returns.
 */
#include "content/icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "state/all_languages.h"
#include "state/modules.h"

namespace zelvaro {

namespace {

using engine::Color;
using engine::Vec2;
using Sdf = std::function<float(Vec2)>;
using Paint = std::function<Color(Vec2)>;

constexpr float kPi = 3.14159265f;

// ---- distances (pixels, y down; negative inside) ----------------------------------------------

Sdf Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::length(p - c) - r; };
}
// `half` is the outer half size with the rounding included: the sharp core shrinks by r and the
// distance is then reduced by r again. With half (54, 26) and r 26 the core is a line of half
// length 28, so the box is a capsule, and a point 54 to the right of the centre gives 26 - 26 = 0,
// on the edge.
Sdf Box(Vec2 c, Vec2 half, float r) {
    return [=](Vec2 p) {
        const Vec2 q = glm::abs(p - c) - (half - Vec2(r));
        // The first term measures points outside the core; the second is negative inside it and
        // zero elsewhere, so one formula serves both sides.
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}
// A line with round ends, where r is half its thickness. Clamping h keeps the nearest point
// between a and b. The two ends must differ, because their squared distance is a divisor.
Sdf Segment(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        const Vec2 pa = p - a, ba = b - a;
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}
// Distance to the nearest edge, with the sign flipped once per edge that crosses the point's row
// on one side, so either winding order works. The list must not be empty, and neighbouring
// vertices must differ, or the edge's squared length divides by zero.
Sdf Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        // j trails i and starts at the last vertex, so the closing edge is included and callers do
        // not repeat the first point.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Vec2 e = v[j] - v[i], w = p - v[i];
            const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        // Squared distances are compared in the loop, which leaves a single square root per
        // sample.
        return s * std::sqrt(d);
    };
}
// The smaller distance wins. Inside overlapping shapes the value is no longer the exact depth, but
// it still changes by at most one per pixel, which is what the tile skip in Fill relies on.
Sdf Union(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
// Keeps the part of `a` outside `b`: negating b's distance swaps its inside and outside, and the
// maximum asks for both conditions.
Sdf Cut(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
// r runs along the middle of the band and `width` is its full thickness: r 17 with width 10 covers
// radii 12 to 22.
Sdf Ring(Vec2 c, float r, float width) {
    return [=](Vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; };
}
// Returns 2 * points vertices, alternating outer tips and inner notches, for Polygon. The start
// angle of minus a quarter turn puts the first tip straight up because y points down; a positive
// `turn`, in radians, rotates clockwise on the picture.
std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points, float turn = 0.0f) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi * 0.5f + turn + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 ? inner : outer;
        v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return v;
}

Paint Solid(Color c) {
    return [=](Vec2) { return c; };
}
// Top to bottom between two colours over rows y0..y1.
Paint Vertical(Color top, Color bottom, float y0, float y1) {
    // Rows beyond y0 and y1 keep the end colours through the clamp. The two rows must differ,
    // since their difference is the divisor. Alpha is blended along with the colour.
    return [=](Vec2 p) { return top + (bottom - top) * std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f); };
}

// Takes 0xRRGGBB and returns it opaque: 0xffd23c becomes 255, 210 and 60, each divided by 255.
Color Hex(unsigned rgb) {
    return Color(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f);
}
Color Lighter(Color c, float t) { return c + (Color(1.0f) - c) * t; }
// Scales the colour alone and keeps alpha, so a translucent colour stays as translucent as it was.
Color Darker(Color c, float t) { return Color(engine::Vec3(c) * (1.0f - t), c.a); }


// Paints shapes into a picture with anti-aliased edges: colours are kept premultiplied and
// composited "over", so shadows, bodies and highlights stack like layers.
class Painter {
public:
    // Starts fully transparent. The cast comes before the multiplication so that the pixel count
    // is computed as size_t rather than int.
    Painter(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Color(0.0f)) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Coverage falls from 1 to 0 across a band `soft` pixels wide centred on the outline, so an
    // outline through a pixel's centre covers it by half. `soft` is a divisor and must be above
    // zero. An sdf whose value rises faster than one per pixel would lose whole tiles near its
    // edge.
    void Fill(const Sdf& sdf, const Paint& paint, float soft = 1.0f) {
        // Distances grow at most one pixel per pixel, so a tile whose centre is farther out
        // than its half-diagonal (plus the soft edge) holds nothing of the shape.
        constexpr int kTile = 8;
        // The half-diagonal of an 8 pixel tile is about 5.66; with soft 1 the reach is 5.66 + 0.5
        // + 1 = 7.16, the last pixel being spare margin.
        const float reach = kTile * 0.7072f + soft * 0.5f + 1.0f;
        for (int ty = 0; ty < h_; ty += kTile) {
            for (int tx = 0; tx < w_; tx += kTile) {
                if (sdf(Vec2(tx + kTile * 0.5f, ty + kTile * 0.5f)) > reach) continue;
                for (int y = ty; y < std::min(ty + kTile, h_); ++y) {
                    for (int x = tx; x < std::min(tx + kTile, w_); ++x) {
                        // Samples at the pixel's centre, which keeps shapes with whole-number
                        // edges crisp: the first pixel inside such an edge has distance -0.5 and
                        // so full cover at soft 1.
                        const Vec2 p(x + 0.5f, y + 0.5f);
                        const float cover = std::clamp(0.5f - sdf(p) / soft, 0.0f, 1.0f);
                        if (cover > 0.0f) Over(x, y, paint(p), cover);
                    }
                }
            }
        }
    }
    /// A soft shadow of the shape, moved by `offset`.
    void Shadow(const Sdf& sdf, Vec2 offset, float blur, float alpha, Color tint = Color(0.12f, 0.1f, 0.25f, 1.0f)) {
        // Adding half the blur moves the whole fade inside the shifted outline: cover works out as
        // -distance / blur, which is 0 at the outline and 1 at `blur` pixels deep. The shadow
        // therefore never reaches past the moved shape, and a picture needs spare room for the
        // offset but none for the blur.
        Fill([&](Vec2 p) { return sdf(p - offset) + blur * 0.5f; }, Solid(Color(engine::Vec3(tint), alpha)), blur);
    }
    std::shared_ptr<engine::Picture> Finish(const std::string& name) const {
        auto t = std::make_shared<engine::Texture>(w_, h_, Color(0.0f));
        t->name = name;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const Color c = px_[static_cast<std::size_t>(y) * w_ + x];
                // Undoes the premultiplication, because the texture gets straight colour.
                // Untouched pixels have alpha 0 and take the other branch, which avoids dividing
                // by zero.
                const Color straight = c.a > 0.0f ? Color(engine::Vec3(c) / c.a, c.a) : Color(0.0f);
                t->SetPixel(x, h_ - 1 - y, straight);  // textures keep row 0 at the bottom
            }
        }
        t->version = 1;
        return engine::Picture::Cut(t, 0, 0, static_cast<float>(w_), static_cast<float>(h_));
    }

private:
    void Over(int x, int y, Color c, float cover) {
        Color& d = px_[static_cast<std::size_t>(y) * w_ + x];
        // Paint alpha and edge coverage multiply into one opacity. White at half cover over an
        // empty pixel stores 0.5 in all four channels, and Finish divides that back to pure white
        // at alpha 0.5, so edges gain no dark fringe.
        const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
        d = Color(engine::Vec3(c) * a + engine::Vec3(d) * (1.0f - a), a + d.a * (1.0f - a));
    }
    int w_, h_;
    std::vector<Color> px_;
};

// ---- UI pieces --------------------------------------------------------------------------------

// A rounded panel or button face: shadow, body gradient, a glossy top and a thin rim.
std::shared_ptr<engine::Picture> Face(const std::string& name, int w, int h, float radius, Color top, Color bottom,
                                      float drop = 5.0f, float press = 0.0f, bool gloss = true) {
    // The face is centred half a drop above the middle and is one drop shorter, which leaves room
    // below it. For 256 by 112 with drop 5 the centre row is 53.5 and the half height 45.5, so the
    // body covers rows 8 to 99 and its shadow ends at 104.
    Painter p(w, h);
    const float m = 8.0f;
    const Vec2 c(w * 0.5f, h * 0.5f - drop * 0.5f + press);
    const Vec2 half(w * 0.5f - m, h * 0.5f - m - drop * 0.5f);
    const Sdf body = Box(c, half, radius);
    // `press` lowers the body and takes the same amount off the shadow's offset, so the shadow
    // stays where it was. With drop 5 and press 4 the body moves down 4 and the shadow lies 1
    // below it, again ending at row 104, while the lip's offset drops to 0 and the body covers it.
    p.Shadow(body, Vec2(0, drop - press), 8.0f, 0.35f);
    // The darker lip under the face makes it look raised.
    p.Fill(Box(c + Vec2(0, std::max(0.0f, drop * 0.6f - press)), half, radius), Solid(Darker(bottom, 0.25f)));
    p.Fill(body, Vertical(top, bottom, c.y - half.y, c.y + half.y));
    if (gloss) {
        // The gloss is a box in the upper half whose lower side is bitten off by a large circle
        // from below, giving a curved edge.
        p.Fill(Cut(Box(c + Vec2(0, -half.y * 0.45f), Vec2(half.x - 6, half.y * 0.42f), std::max(2.0f, radius - 6)),
                   Circle(Vec2(c.x, c.y + half.y * 3.2f), half.y * 3.0f)),
               Solid(Color(1, 1, 1, 0.22f)));
    }
    // Cutting a copy that is 2.5 pixels smaller on each side out of the body leaves just the rim.
    // The inner radius shrinks by the same amount to keep the band even around the corners.
    p.Fill(Cut(body, Box(c, half - Vec2(2.5f), std::max(1.0f, radius - 2.5f))), Solid(Color(1, 1, 1, 0.35f)));
    return p.Finish(name);
}

std::shared_ptr<engine::Picture> Toggle(bool on) {
    Painter p(128, 72);
    const Vec2 c(64, 34);
    const Sdf track = Box(c, Vec2(54, 26), 26);
    p.Shadow(track, Vec2(0, 3), 6, 0.3f);
    // The gradient's rows 8 to 60 are the track's own extent, 34 plus and minus 26, and must move
    // with it.
    p.Fill(track, on ? Vertical(Hex(0x7be07a), Hex(0x2fae52), 8, 60) : Vertical(Hex(0xc9c6d6), Hex(0x9c98ae), 8, 60));
    // The knob sits right when on and left when off, and the tick or ring drawn below goes on the
    // half it leaves free.
    const Vec2 knob(on ? 92.0f : 36.0f, 34.0f);
    p.Shadow(Circle(knob, 21), Vec2(0, 3), 5, 0.35f);
    p.Fill(Circle(knob, 21), Vertical(Color(1.0f), Hex(0xe7e5f0), 13, 55));
    if (on) {
        p.Fill(Union(Segment(Vec2(26, 34), Vec2(33, 42), 3.5f), Segment(Vec2(33, 42), Vec2(46, 26), 3.5f)), Solid(Color(1.0f)));
    } else {
        p.Fill(Ring(Vec2(94, 34), 9, 5), Solid(Color(1, 1, 1, 0.9f)));
    }
    return p.Finish(on ? "toggle_on" : "toggle_off");
}

std::shared_ptr<engine::Picture> Pill() {
    return Face("pill", 236, 60, 22, Color(1.0f), Hex(0xe6e2f4), 4.0f, 0.0f, false);
}

// ---- icons ------------------------------------------------------------------------------------

constexpr int kIcon = 128;

// The rounded badge every item icon sits on.
void Badge(Painter& p, Color top, Color bottom) {
    // The badge covers 10 to 118 across and 8 to 116 down, which are the gradient's end rows. The
    // lip 4 pixels lower and the shadow 5 pixels lower end at 120 and 121, still within the 128
    // pixel picture.
    const Sdf b = Box(Vec2(64, 62), Vec2(54, 54), 22);
    p.Shadow(b, Vec2(0, 5), 8, 0.35f);
    p.Fill(Box(Vec2(64, 66), Vec2(54, 54), 22), Solid(Darker(bottom, 0.3f)));
    p.Fill(b, Vertical(top, bottom, 8, 116));
    // The circle's top is at row 50, so the gloss is shallowest in the middle and runs down to row
    // 58 towards the sides.
    p.Fill(Cut(Box(Vec2(64, 36), Vec2(46, 22), 16), Circle(Vec2(64, 150), 100)), Solid(Color(1, 1, 1, 0.18f)));
}

// A glyph with a soft dark outline under it, so it reads on any badge.
void Glyph(Painter& p, const Sdf& s, const Paint& paint) {
    // The outline is the glyph grown by 2 pixels and moved down 3, with a 3 pixel soft edge. It
    // must be filled before the glyph, which then covers its middle.
    p.Fill([&](Vec2 q) { return s(q - Vec2(0, 3)) - 2.0f; }, Solid(Color(0.1f, 0.08f, 0.2f, 0.35f)), 3.0f);
    p.Fill(s, paint);
}

// Coordinates are pixels of the 128 by 128 picture with y down. A new icon needs a branch here and
// its name in Icons::Names; a name without a branch gives null.
std::shared_ptr<engine::Picture> Icon(const std::string& name) {
    Painter p(kIcon, kIcon);
    const Color white(1.0f), gold = Hex(0xffd23c), goldDark = Hex(0xe89a14);
    if (name == "icon_coin") {
        Glyph(p, Circle(Vec2(64, 62), 44), Vertical(Hex(0xfff08a), goldDark, 18, 106));
        p.Fill(Ring(Vec2(64, 62), 34, 5), Solid(Color(Darker(goldDark, 0.1f))));
        p.Fill(Polygon(Star(Vec2(64, 63), 22, 9, 5)), Solid(Lighter(gold, 0.5f)));
        p.Fill(Segment(Vec2(40, 40), Vec2(50, 32), 4), Solid(Color(1, 1, 1, 0.7f)));
    } else if (name == "icon_key") {
        Badge(p, Hex(0x9a7bff), Hex(0x5b3fd6));
        // The ring is the key's bow. The shaft starts inside the ring's band, about 18 from its
        // centre where the band spans 12 to 22, so the two join without a gap; the two short
        // segments are the teeth.
        const Sdf key = Union(Union(Ring(Vec2(46, 50), 17, 10), Segment(Vec2(60, 62), Vec2(96, 92), 6)),
                              Union(Segment(Vec2(84, 81), Vec2(76, 90), 5), Segment(Vec2(93, 89), Vec2(86, 98), 5)));
        Glyph(p, key, Vertical(Hex(0xfff08a), goldDark, 30, 100));
    } else if (name == "icon_hoverboard") {
        Badge(p, Hex(0x58e0e6), Hex(0x1e9fb8));
        const Sdf deck = [](Vec2 q) {
            const Vec2 r(q.x - 64.0f, q.y - 58.0f);
            const float c = std::cos(-0.35f), s = std::sin(-0.35f);
            const Vec2 t(r.x * c - r.y * s, r.x * s + r.y * c);
            return Box(Vec2(0), Vec2(44, 12), 12)(t);
        };
        Glyph(p, deck, Vertical(Hex(0xff8a5a), Hex(0xe0463a), 40, 80));
        p.Fill(Segment(Vec2(34, 68), Vec2(92, 46), 2.5f), Solid(Color(1, 1, 1, 0.8f)));
        for (float x : {46.0f, 82.0f}) p.Fill(Circle(Vec2(x, 88 - (x - 46) * 0.4f), 8), Solid(Color(0.7f, 1.0f, 1.0f, 0.9f)));
    } else if (name == "icon_shoes") {
        Badge(p, Hex(0x9df06a), Hex(0x3fb43a));
        const Sdf shoe = Union(Union(Circle(Vec2(52, 58), 20), Box(Vec2(66, 70), Vec2(34, 12), 10)), Box(Vec2(64, 86), Vec2(38, 6), 5));
        Glyph(p, shoe, Vertical(white, Hex(0xdfe6f0), 36, 92));
        p.Fill(Polygon({{66, 40}, {56, 62}, {66, 62}, {60, 80}, {78, 54}, {68, 54}, {74, 40}}), Solid(gold));
    } else if (name == "icon_magnet") {
        Badge(p, Hex(0xff8f8f), Hex(0xd93a4a));
        // The first box removes the upper half of the ring, and the two arms continue it upwards.
        // The ring covers radii 15 to 33 around x 64, so its left band meets row 60 between x 31
        // and 49, exactly the width of the left arm. Changing the ring means changing the arms and
        // the tips below.
        const Sdf u = Union(Union(Cut(Ring(Vec2(64, 60), 24, 18), Box(Vec2(64, 40), Vec2(40, 20), 0)),
                                  Box(Vec2(40, 46), Vec2(9, 16), 2)),
                            Box(Vec2(88, 46), Vec2(9, 16), 2));
        Glyph(p, u, Solid(white));
        p.Fill(Box(Vec2(40, 32), Vec2(9, 6), 2), Solid(Hex(0x7a86a8)));
        p.Fill(Box(Vec2(88, 32), Vec2(9, 6), 2), Solid(Hex(0x7a86a8)));
    } else if (name == "icon_jetpack") {
        Badge(p, Hex(0xffb15a), Hex(0xe8672a));
        const Sdf pack = Union(Box(Vec2(48, 54), Vec2(13, 26), 12), Box(Vec2(80, 54), Vec2(13, 26), 12));
        for (float x : {48.0f, 80.0f}) p.Fill(Polygon({{x - 9, 84}, {x + 9, 84}, {x, 108}}), Vertical(Hex(0xfff2a0), Hex(0xff6a20), 84, 108));
        Glyph(p, pack, Vertical(white, Hex(0xd8dcea), 28, 80));
        p.Fill(Box(Vec2(64, 50), Vec2(6, 14), 3), Solid(Hex(0x4a5070)));
    } else if (name == "icon_xpoint") {
        Badge(p, Hex(0xffe066), Hex(0xf0a020));
        p.Fill(Polygon(Star(Vec2(64, 62), 48, 36, 12)), Solid(Color(1, 1, 1, 0.3f)));
        const Sdf x = Union(Segment(Vec2(36, 44), Vec2(60, 76), 7), Segment(Vec2(60, 44), Vec2(36, 76), 7));
        // The bow of the 2 is a ring with its lower left part cut away; a diagonal and a base line
        // finish the digit.
        const Sdf two = Union(Union(Cut(Ring(Vec2(84, 52), 11, 8), Box(Vec2(74, 62), Vec2(10, 6), 0)), Segment(Vec2(93, 56), Vec2(74, 78), 4)),
                              Segment(Vec2(74, 78), Vec2(96, 78), 4));
        Glyph(p, Union(x, two), Solid(white));
    } else if (name == "icon_hoverbike") {
        Badge(p, Hex(0x7ab8ff), Hex(0x3a62e0));
        const Sdf fans = Union(Union(Ring(Vec2(38, 56), 17, 8), Ring(Vec2(90, 56), 17, 8)), Box(Vec2(64, 56), Vec2(12, 24), 6));
        Glyph(p, fans, Solid(white));
        p.Fill(Union(Circle(Vec2(38, 56), 5), Circle(Vec2(90, 56), 5)), Solid(Hex(0x9ff0ff)));
    } else if (name == "icon_mysterybox") {
        Badge(p, Hex(0xd08cff), Hex(0x8a3ad6));
        Glyph(p, Box(Vec2(64, 68), Vec2(34, 30), 8), Vertical(Hex(0xffd86a), Hex(0xf09a2a), 38, 98));
        p.Fill(Box(Vec2(64, 68), Vec2(7, 30), 0), Solid(Hex(0xe8403a)));
        p.Fill(Box(Vec2(64, 50), Vec2(36, 6), 3), Solid(Hex(0xe8403a)));
        p.Fill(Union(Circle(Vec2(54, 34), 9), Circle(Vec2(74, 34), 9)), Solid(Hex(0xff5a50)));
    } else if (name == "icon_headstart") {
        // The hoverbike the head start rides, launching: its two fans over a flame.
        Badge(p, Hex(0x6ee0b0), Hex(0x1fa67a));
        // The flame goes in before the fans, so that the glyph and its outline lie over the
        // flame's upper end.
        p.Fill(Polygon({{54, 76}, {74, 76}, {64, 110}}), Vertical(Hex(0xfff2a0), Hex(0xff6a20), 76, 110));
        const Sdf fans = Union(Union(Ring(Vec2(38, 52), 17, 8), Ring(Vec2(90, 52), 17, 8)), Box(Vec2(64, 52), Vec2(12, 24), 6));
        Glyph(p, fans, Vertical(white, Hex(0xd8dcea), 28, 80));
        p.Fill(Union(Circle(Vec2(38, 52), 5), Circle(Vec2(90, 52), 5)), Solid(Hex(0x9ff0ff)));
    } else if (name == "icon_scorebooster") {
        Badge(p, Hex(0xff9ad0), Hex(0xe0407a));
        const Sdf arrow = Union(Polygon({{64, 24}, {96, 60}, {76, 60}, {76, 100}, {52, 100}, {52, 60}, {32, 60}}), Circle(Vec2(0, 0), 0));
        Glyph(p, arrow, Vertical(white, Hex(0xffe0f0), 24, 100));
    } else if (name == "icon_balloon") {
        Badge(p, Hex(0x8fe8ff), Hex(0x3aa8e0));
        p.Fill(Segment(Vec2(64, 84), Vec2(60, 110), 1.5f), Solid(white));
        Glyph(p, Union(Circle(Vec2(64, 54), 30), Polygon({{58, 82}, {70, 82}, {64, 90}})), Vertical(Hex(0xff8a8a), Hex(0xe83a4a), 24, 90));
        p.Fill(Circle(Vec2(52, 42), 7), Solid(Color(1, 1, 1, 0.6f)));
    } else if (name == "icon_trampoline") {
        Badge(p, Hex(0xb0f070), Hex(0x5ab830));
        const Sdf legs = Union(Segment(Vec2(38, 64), Vec2(30, 100), 5), Segment(Vec2(90, 64), Vec2(98, 100), 5));
        Glyph(p, legs, Solid(Hex(0x3a3f5a)));
        // An ellipse made by scaling the plane to a unit circle. Multiplying by 14, the smaller
        // half axis, keeps the value from rising faster than one per pixel, as Fill needs;
        // multiplying by 44 would break that along the short axis.
        Glyph(p, [](Vec2 q) { return (glm::length((q - Vec2(64, 60)) / Vec2(44, 14)) - 1.0f) * 14.0f; },
              Vertical(Hex(0x5ad0ff), Hex(0x2a70e0), 46, 74));
    } else if (name == "avatar_null") {
        p.Fill(Circle(Vec2(64, 64), 60), Vertical(Hex(0xd9d4ee), Hex(0xa9a2c8), 4, 124));
        const Sdf person = Union(Circle(Vec2(64, 50), 22), Cut(Circle(Vec2(64, 118), 44), Box(Vec2(64, 128), Vec2(64, 4), 0)));
        // Clips the person to the disc: the inner Cut is everything in the picture outside the
        // circle, and removing that leaves what is inside. It is needed because the shoulders'
        // circle reaches down to row 162, far beyond the disc.
        p.Fill(Cut(person, Cut(Box(Vec2(64, 64), Vec2(80, 80), 0), Circle(Vec2(64, 64), 60))), Solid(Color(1, 1, 1, 0.92f)));
        p.Fill(Ring(Vec2(64, 64), 59, 3), Solid(Color(1, 1, 1, 0.8f)));
    } else {
        return nullptr;
    }
    return p.Finish(name);
}

// ---- flags ------------------------------------------------------------------------------------

std::shared_ptr<engine::Picture> Flag(int language) {
    const int w = 144, h = 104;
    Painter p(w, h);
    const Sdf shape = Box(Vec2(72, 50), Vec2(62, 42), 10);
    p.Shadow(shape, Vec2(0, 4), 7, 0.35f);
    // The flag's own picture, clipped to the rounded card.
    auto in = [&](const Sdf& part) { return [=](Vec2 q) { return std::max(part(q), shape(q)); }; };
    // These bounds repeat the card's extent, centre (72, 50) with half size (62, 42), and the
    // bands are divided from them. Change the two together.
    const float x0 = 10, y0 = 8, x1 = 134, y1 = 92, fw = x1 - x0, fh = y1 - y0;
    auto hband = [&](int i, int n, Color c) {
        // Band i of n, widened by half a pixel on each side so that neighbours overlap and no soft
        // seam shows the layer beneath. With n 3 a band is 84 / 3 = 28 rows high; band 1 is
        // centred on row 50 and filled from 35.5 to 64.5.
        p.Fill(in(Box(Vec2(72, y0 + fh * (i + 0.5f) / n), Vec2(fw * 0.5f, fh * 0.5f / n + 0.5f), 0)), Solid(c));
    };
    auto vband = [&](int i, int n, Color c) {
        p.Fill(in(Box(Vec2(x0 + fw * (i + 0.5f) / n, 50), Vec2(fw * 0.5f / n + 0.5f, fh * 0.5f), 0)), Solid(c));
    };
    const Color white(1.0f), red = Hex(0xe0303c), blue = Hex(0x1f4fb0);
    switch (language) {
        case 0: {  // English: the Union flag, simplified
            p.Fill(shape, Solid(Hex(0x1f3f8f)));
            // Four layers whose order matters: wide white diagonals, thin red ones on them, then
            // the wide white cross over both and the narrower red cross last.
            p.Fill(in(Union(Segment(Vec2(x0, y0), Vec2(x1, y1), 9), Segment(Vec2(x1, y0), Vec2(x0, y1), 9))), Solid(white));
            p.Fill(in(Union(Segment(Vec2(x0, y0), Vec2(x1, y1), 3.5f), Segment(Vec2(x1, y0), Vec2(x0, y1), 3.5f))), Solid(red));
            p.Fill(in(Union(Box(Vec2(72, 50), Vec2(70, 12), 0), Box(Vec2(72, 50), Vec2(12, 48), 0))), Solid(white));
            p.Fill(in(Union(Box(Vec2(72, 50), Vec2(70, 7), 0), Box(Vec2(72, 50), Vec2(7, 48), 0))), Solid(red));
            break;
        }
        case 1: hband(0, 3, white); hband(1, 3, Hex(0x1c57a8)); hband(2, 3, red); break;          // Russian
        case 2: vband(0, 3, Hex(0x1f4fb0)); vband(1, 3, white); vband(2, 3, red); break;          // French
        case 3: hband(0, 3, Hex(0x202020)); hband(1, 3, Hex(0xdd1f26)); hband(2, 3, Hex(0xffce00)); break;  // German
        case 4:                                                                                  // Spanish
            p.Fill(shape, Solid(Hex(0xc8102e)));
            // Half the height as a half size would fill the card; a quarter, 21 of 84 rows, gives
            // a middle stripe as high as both red ones together.
            p.Fill(in(Box(Vec2(72, 50), Vec2(70, fh * 0.25f), 0)), Solid(Hex(0xffc400)));
            break;
        case 5:                                                                                  // Portuguese
            p.Fill(shape, Solid(Hex(0xda291c)));
            // The field fills the left 40 percent, so its right edge is at x0 + 0.4 * fw = 59.6,
            // the same x the two discs are centred on.
            p.Fill(in(Box(Vec2(x0 + fw * 0.2f, 50), Vec2(fw * 0.2f, 48), 0)), Solid(Hex(0x046a38)));
            p.Fill(Circle(Vec2(x0 + fw * 0.4f, 50), 15), Solid(Hex(0xffe000)));
            p.Fill(Circle(Vec2(x0 + fw * 0.4f, 50), 9), Solid(Hex(0xda291c)));
            break;
        case 6:                                                                                  // Arabic
            p.Fill(shape, Solid(Hex(0x1a8f4a)));
            // A crescent: a disc of radius 20 with a smaller one, shifted right and up, taken out
            // of it.
            p.Fill(Cut(Circle(Vec2(66, 48), 20), Circle(Vec2(74, 44), 17)), Solid(white));
            p.Fill(Polygon(Star(Vec2(84, 46), 8, 3.5f, 5)), Solid(white));
            break;
        case 7:                                                                                  // Japanese
            p.Fill(shape, Solid(white));
            p.Fill(Circle(Vec2(72, 50), 24), Solid(Hex(0xbc002d)));
            break;
        case 8:                                                                                  // Korean
            p.Fill(shape, Solid(white));
            // Each half of the disc is the full disc minus a box that covers the other half; both
            // boxes end at row 50, so the halves meet there.
            p.Fill(Cut(Circle(Vec2(72, 50), 20), Box(Vec2(72, 70), Vec2(30, 20), 0)), Solid(Hex(0xcd2e3a)));
            p.Fill(Cut(Circle(Vec2(72, 50), 20), Box(Vec2(72, 30), Vec2(30, 20), 0)), Solid(Hex(0x0047a0)));
            for (const Vec2 c : {Vec2(34, 26), Vec2(110, 74), Vec2(110, 26), Vec2(34, 74)}) {
                p.Fill(Box(c, Vec2(9, 7), 1), Solid(Hex(0x202020)));
            }
            break;
        case 9:                                                                                  // Chinese
            p.Fill(shape, Solid(Hex(0xde2910)));
            p.Fill(Polygon(Star(Vec2(38, 34), 15, 6, 5)), Solid(Hex(0xffde00)));
            for (int i = 0; i < 4; ++i) {
                // Places the small stars in a zigzag going down, at (60, 20), (68, 29), (64, 38)
                // and (72, 47), each turned 0.3 radians further than the one before.
                const Vec2 c(60 + (i % 2) * 8 + (i / 2) * 4, 20 + i * 9);
                p.Fill(Polygon(Star(c, 5, 2, 5, 0.3f * i)), Solid(Hex(0xffde00)));
            }
            break;
        // Takes every index without a case above. Draw checks the index against kLanguageCount
        // first, so a language added there without a case gets this flag.
        default:                                                                                 // Vietnamese
            p.Fill(shape, Solid(Hex(0xda251d)));
            p.Fill(Polygon(Star(Vec2(72, 52), 26, 10, 5)), Solid(Hex(0xffcd00)));
            break;
    }
    (void)blue;
    // The card minus a copy 2 pixels smaller on each side leaves a light rim, drawn after the flag
    // so that the flag cannot cover it.
    p.Fill(Cut(shape, Box(Vec2(72, 50), Vec2(60, 40), 8)), Solid(Color(1, 1, 1, 0.45f)));
    p.Fill(in(Box(Vec2(72, 24), Vec2(62, 16), 0)), Solid(Color(1, 1, 1, 0.12f)));
    return p.Finish("flag_" + std::to_string(language));
}

// White symbols for buttons, with a soft shadow under them.
std::shared_ptr<engine::Picture> ButtonGlyph(const std::string& name) {
    Painter p(96, 96);
    // Stays empty until a branch assigns it, and calling an empty function throws, so an unknown
    // name has to return before the fills at the end.
    Sdf g;
    if (name == "glyph_play") {
        g = Polygon({{34, 24}, {74, 48}, {34, 72}});
    } else if (name == "glyph_pause") {
        g = Union(Box(Vec2(36, 48), Vec2(8, 24), 4), Box(Vec2(60, 48), Vec2(8, 24), 4));
    } else if (name == "glyph_home") {
        // The door runs to row 82, past the wall's end at row 80, so it opens at the bottom
        // instead of leaving a sill.
        g = Union(Polygon({{48, 16}, {82, 46}, {14, 46}}), Cut(Box(Vec2(48, 60), Vec2(24, 20), 3), Box(Vec2(48, 70), Vec2(7, 12), 2)));
    } else if (name == "glyph_settings") {
        // A zero radius circle is just a starting value for the unions; it lies in the hole cut at
        // the end and leaves no mark.
        Sdf teeth = Circle(Vec2(48, 48), 0);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4.0f;
            // Each tooth is centred 26 from the middle with half size 7, so it overlaps the hub of
            // radius 24 and the gear stays in one piece.
            teeth = Union(teeth, Box(Vec2(48 + 26 * std::cos(a), 48 + 26 * std::sin(a)), Vec2(7, 7), 2));
        }
        g = Cut(Union(Circle(Vec2(48, 48), 24), teeth), Circle(Vec2(48, 48), 10));
    } else if (name == "glyph_sound" || name == "glyph_mute") {
        g = Union(Box(Vec2(26, 48), Vec2(8, 11), 2), Polygon({{28, 40}, {50, 22}, {50, 74}, {28, 56}}));
        if (name == "glyph_sound") {
            // The box covers the ring left of x 50, leaving the right-hand arc as a sound wave;
            // the next line does the same for the larger ring.
            g = Union(g, Cut(Ring(Vec2(50, 48), 16, 6), Box(Vec2(34, 48), Vec2(16, 30), 0)));
            g = Union(g, Cut(Ring(Vec2(50, 48), 28, 6), Box(Vec2(34, 48), Vec2(16, 40), 0)));
        } else {
            g = Union(g, Union(Segment(Vec2(60, 36), Vec2(80, 60), 5), Segment(Vec2(80, 36), Vec2(60, 60), 5)));
        }
    } else if (name == "glyph_close") {
        g = Union(Segment(Vec2(28, 28), Vec2(68, 68), 8), Segment(Vec2(68, 28), Vec2(28, 68), 8));
    } else if (name == "glyph_trophy") {
        g = Union(Union(Cut(Circle(Vec2(48, 30), 24), Box(Vec2(48, 6), Vec2(30, 18), 0)), Box(Vec2(48, 64), Vec2(6, 12), 2)),
                  Box(Vec2(48, 76), Vec2(18, 6), 3));
        g = Union(g, Union(Ring(Vec2(24, 34), 9, 5), Ring(Vec2(72, 34), 9, 5)));
    } else {
        return nullptr;
    }
    p.Fill([&](Vec2 q) { return g(q - Vec2(0, 3)) - 1.0f; }, Solid(Color(0.1f, 0.08f, 0.25f, 0.3f)), 3.0f);
    p.Fill(g, Solid(Color(1.0f)));
    return p.Finish(name);
}

// The cracked screen after a fatal crash: a translucent veil thickest at the impact, cracks
// running out from it to past the edges, and the rings of a spider web between them. Drawn
// at 1.5 times the canvas (the lines are thin; twice would cost a lot of memory for a veil).
std::shared_ptr<engine::Picture> CrackGlass() {
    constexpr float kScale = 1.5f;
    Painter p(static_cast<int>(480 * kScale), static_cast<int>(800 * kScale));
    std::uint32_t state = 0x9e3779b9u;  // the same picture every time
    const auto random = [&state] {
        // A xorshift generator: the state must start nonzero, since zero would stay zero. Each
        // call advances it, so adding, removing or reordering calls changes everything drawn
        // afterwards.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits divided by 2 to the 24th fit a float exactly and give values from 0 up
        // to but not including 1.
        return static_cast<float>(state & 0xffffffu) / static_cast<float>(0x1000000);
    };
    const auto spread = [&](float amount) { return (random() * 2.0f - 1.0f) * amount; };
    const Vec2 impact = Vec2(292, 318) * kScale;
    const float reach = 500.0f * kScale;  // the far corners stay clear

    p.Fill(Box(Vec2(240, 400) * kScale, Vec2(240, 400) * kScale, 0), [&](Vec2 q) {
        // t is 1 at the impact and 0 from `reach` outwards, and the opacity follows t to the power
        // 1.5: 0.26 at the impact, about 0.09 halfway out. The farthest corner is some 564 canvas
        // units away, beyond the 500 of the reach.
        const float t = std::clamp(1.0f - glm::length(q - impact) / reach, 0.0f, 1.0f);
        return Color(0.86f, 0.93f, 1.0f, 0.26f * t * std::sqrt(t));
    });
    p.Fill(Circle(impact, 26 * kScale), Solid(Color(1, 1, 1, 0.3f)), 18 * kScale);

    // Each crack is a line through rings of growing radius, bending a little at each.
    const float radii[] = {0, 22, 50, 88, 140, 205, 290, 395, 520, 680, 860};
    constexpr int kRays = 13, kRings = sizeof(radii) / sizeof(radii[0]);
    Vec2 points[kRays][kRings];
    for (int i = 0; i < kRays; ++i) {
        // The rays are about 0.48 radians apart and this shift is at most 0.2 either way, less
        // than half the spacing, so neighbours keep their order at the start.
        float angle = static_cast<float>(i) * 2.0f * kPi / kRays + spread(0.2f);
        for (int k = 0; k < kRings; ++k) {
            // The bends add up along a ray, so it wanders instead of zigzagging about its first
            // direction. Ring 0 gets neither bend nor radius shift, which makes all rays start
            // exactly at the impact.
            angle += k > 0 ? spread(0.12f) : 0.0f;
            points[i][k] = impact + Vec2(std::cos(angle), std::sin(angle)) * (radii[k] + (k > 0 ? spread(6.0f) : 0.0f)) * kScale;
        }
    }
    // A crack: a dark edge beside a bright core, thinner the farther out.
    const auto crack = [&](Vec2 a, Vec2 b, float width, float alpha) {
        p.Fill(Segment(a + Vec2(1.2f * kScale), b + Vec2(1.2f * kScale), width * 0.8f * kScale),
               Solid(Color(0.1f, 0.12f, 0.2f, 0.3f * alpha)), 1.5f * kScale);
        p.Fill(Segment(a, b, width * 0.6f * kScale), Solid(Color(1.0f, 1.0f, 1.0f, alpha)));
    };
    for (int i = 0; i < kRays; ++i) {
        // The width starts at 2.4 and loses 0.2 per ring until the floor of 0.9 holds from k 8 on,
        // so the outer ends stay visible.
        for (int k = 0; k + 1 < kRings; ++k) crack(points[i][k], points[i][k + 1], std::max(0.9f, 2.4f - 0.2f * k), 1.0f);
    }
    // The web: bowed links between neighbouring cracks on the inner rings, some missing.
    for (int k = 1; k <= 5; ++k) {
        for (int i = 0; i < kRays; ++i) {
            // Drops about a quarter of the links. The draw comes first, so a dropped link uses up
            // one random number and a drawn one uses two.
            if (random() < 0.25f) continue;
            // The modulo links the last ray back to the first and closes the web's rings.
            const Vec2 a = points[i][k], b = points[(i + 1) % kRays][k];
            // Pulls the middle of the link 6 to 14 percent of the way to the impact, which gives
            // the sag of a spider's thread.
            const Vec2 middle = impact + ((a + b) * 0.5f - impact) * (0.9f + spread(0.04f));
            const float alpha = 0.95f - 0.1f * k;
            crack(a, middle, 1.1f, alpha);
            crack(middle, b, 1.1f, alpha);
        }
    }
    // Splinters around the impact.
    for (int s = 0; s < 18; ++s) {
        // A splinter starts 6 to 36 canvas units from the impact and points outwards, a little
        // askew from the added spread.
        const float angle = random() * 2.0f * kPi, from = (6 + random() * 30) * kScale;
        const Vec2 dir(std::cos(angle), std::sin(angle));
        crack(impact + dir * from, impact + (dir + Vec2(spread(0.3f), spread(0.3f))) * (from + (10 + random() * 22) * kScale) ,
              1.0f, 0.85f);
    }
    return p.Finish("crack_glass");
}

// Draws afresh on each call; Icons::Get does the caching. The exact names are tested first, then
// the prefixes, and what is left goes to Icon, which returns null for an unknown name.
std::shared_ptr<engine::Picture> Draw(std::string_view name) {
    const std::string n(name);
    if (n == "pill") return Pill();
    if (n == "crack_glass") return CrackGlass();
    if (n == "panel") return Face(n, 256, 256, 34, Color(1.0f), Hex(0xebe6f8), 6.0f);
    if (n == "frame") {
        Painter p(256, 256);
        const Sdf outer = Box(Vec2(128, 126), Vec2(116, 116), 30);
        p.Shadow(outer, Vec2(0, 5), 10, 0.3f);
        // The gold band is 12 pixels wide, the difference between the half sizes 116 and 104; the
        // inner area gets a faint white fill.
        p.Fill(Cut(outer, Box(Vec2(128, 126), Vec2(104, 104), 20)), Vertical(Hex(0xffd86a), Hex(0xf09a2a), 10, 242));
        p.Fill(Box(Vec2(128, 126), Vec2(104, 104), 20), Solid(Color(1, 1, 1, 0.25f)));
        return p.Finish(n);
    }
    if (n == "button") return Face(n, 256, 112, 34, Hex(0xffb347), Hex(0xf5701f));
    if (n == "button_pressed") return Face(n, 256, 112, 34, Hex(0xf0902f), Hex(0xd85a12), 5.0f, 4.0f, false);
    if (n == "button_disabled") return Face(n, 256, 112, 34, Hex(0xd2d0da), Hex(0xa8a5b6), 5.0f, 0.0f, false);
    if (n == "button_green") return Face(n, 256, 112, 34, Hex(0x8be36a), Hex(0x2fae52));
    if (n == "button_blue") return Face(n, 256, 112, 34, Hex(0x74c6ff), Hex(0x2a78e4));
    if (n == "button_round") return Face(n, 128, 128, 56, Hex(0x74c6ff), Hex(0x2a78e4));
    if (n == "toggle_on") return Toggle(true);
    if (n == "toggle_off") return Toggle(false);
    if (n.rfind("glyph_", 0) == 0) return ButtonGlyph(n);
    if (n.rfind("flag_", 0) == 0) {
        const int i = std::atoi(n.c_str() + 5);
        // atoi yields 0 for text that is no number, so the name is rebuilt from the index and
        // compared: "flag_x" and "flag_03" are refused, where otherwise they would be drawn and
        // cached as second copies of a flag.
        if (i >= 0 && i < AllLanguages::kLanguageCount && n == "flag_" + std::to_string(i)) return Flag(i);
        return nullptr;
    }
    return Icon(n);
}

}  // namespace

// The instance is created on the first call and kept, so callers going through here share one
// cache.
Icons& Icons::Shared() {
    static Icons icons;
    return icons;
}

// Built once, on the first call. BuildSheet takes the first 14 entries as its icon grid, so new
// names belong after "avatar_null" unless that count changes too. Each name needs a drawing in
// Draw or one of the functions it calls.
const std::vector<std::string>& Icons::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v = {"icon_hoverboard", "icon_shoes",     "icon_magnet",      "icon_jetpack",
                                      "icon_xpoint",     "icon_hoverbike", "icon_coin",        "icon_key",
                                      "icon_mysterybox", "icon_headstart", "icon_scorebooster", "icon_balloon",
                                      "icon_trampoline", "avatar_null",    "button",           "button_pressed",
                                      "button_disabled", "button_green",   "button_blue",      "button_round",
                                      "toggle_on",       "toggle_off",     "panel",            "frame",
                                      "pill",            "glyph_play",     "glyph_pause",      "glyph_home",
                                      "glyph_settings",  "glyph_sound",    "glyph_mute",       "glyph_close",
                                      "glyph_trophy",   "crack_glass"};
        for (int i = 0; i < AllLanguages::kLanguageCount; ++i) v.push_back("flag_" + std::to_string(i));
        return v;
    }();
    return names;
}

// The first request for a name pays for the whole drawing; later ones return the same shared
// picture, so a change to it would show wherever it is used. Unknown names return null and are not
// cached, so they go through Draw again each time.
std::shared_ptr<engine::Picture> Icons::Get(std::string_view name) {
    if (const auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::shared_ptr<engine::Picture> p = Draw(name);
    if (p) cache_[std::string(name)] = p;
    return p;
}

void Icons::BuildSheet(engine::World& world) {
    // A camera to clear the screen to a soft sky; the pictures in a grid on the canvas.
    engine::RenderSettings::skybox = nullptr;
    engine::SceneObject* eye = world.CreateObject("MainCamera");
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->clear = engine::CameraClear::solidColor;
    cam->backgroundColor = Color(0.98f, 0.86f, 0.78f, 1);
    auto* root = engine::ui::RectTransform::Create(world, "IconSheet", nullptr);
    auto* canvas = root->object().AddComponent<engine::ui::Canvas>();
    canvas->referenceResolution = Vec2(480, 800);
    Icons& icons = Shared();
    // `centre` is measured from the top left with y down, like the drawings; subtracting from the
    // reference height of 800 turns it into the canvas's upward y.
    auto place = [&](const std::string& name, Vec2 centre, Vec2 size) {
        auto* rt = engine::ui::RectTransform::Create(world, name, &root->object());
        rt->SetPlacement(Vec2(0.0f), Vec2(0.0f), size, Vec2(centre.x, 800.0f - centre.y));
        auto* image = rt->object().AddComponent<engine::ui::Image>();
        image->picture = icons.Get(name);
        image->raycastTarget = false;
        return rt;
    };
    // Backdrop panel, item icons, buttons and toggles, flags.
    place("panel", Vec2(240, 400), Vec2(470, 790));
    const auto& names = Names();
    int i = 0;
    // Five to a row, 89 apart across and 92 down: index 13 lands in column 3 of row 2, at (329,
    // 254).
    for (; i < 14; ++i) place(names[static_cast<std::size_t>(i)], Vec2(62 + (i % 5) * 89, 70 + (i / 5) * 92), Vec2(80, 80));
    const char* buttons[] = {"button", "button_pressed", "button_disabled", "button_green", "button_blue"};
    // Two columns, even indexes on the left. The fifth button stands alone at (140, 478), and the
    // round close button below takes the free place to its right.
    for (int b = 0; b < 5; ++b) place(buttons[b], Vec2(b % 2 ? 340 : 140, 350 + (b / 2) * 64), Vec2(170, 74));
    // Round buttons with their symbols.
    const char* row[] = {"glyph_play", "glyph_pause", "glyph_home", "glyph_settings", "glyph_sound", "glyph_mute", "glyph_trophy"};
    place("button_round", Vec2(340, 478), Vec2(64, 64));
    place("glyph_close", Vec2(340, 476), Vec2(40, 40));
    for (int g = 0; g < 7; ++g) {
        const Vec2 at(48.0f + static_cast<float>(g) * 64.0f, 546.0f);
        place("button_round", at, Vec2(58, 58));
        // Set 2 units higher than the button because Face draws the body above the middle of its
        // picture to leave room for the shadow.
        place(row[g], at - Vec2(0, 2), Vec2(36, 36));
    }
    place("toggle_on", Vec2(110, 610), Vec2(88, 50));
    place("toggle_off", Vec2(220, 610), Vec2(88, 50));
    place("frame", Vec2(370, 612), Vec2(70, 70));
    for (int f = 0; f < AllLanguages::kLanguageCount; ++f) {
        // Six flags to a row, so index 6 starts the second row at (58, 738).
        place("flag_" + std::to_string(f), Vec2(58 + (f % 6) * 73, 680 + (f / 6) * 58), Vec2(64, 46));
    }
    // Captions on the buttons show their states.
    const FontChoice& fc = AllLanguages::listFontLangA[0];
    // One font object, taken from the first entry of the language font table, is shared by the
    // five captions.
    auto font = std::make_shared<engine::ui::Font>();
    font->name = "icons";
    font->path = fc.path;
    font->faceIndex = fc.faceIndex;
    const char* captions[] = {"PLAY", "PRESSED", "DISABLED", "BUY", "SHOP"};
    for (int b = 0; b < 5; ++b) {
        auto* rt = engine::ui::RectTransform::Create(world, "Caption", &root->object());
        // The captions repeat the button grid 3 units higher, to match the raised face. The
        // pressed one is put 2 units lower, since y points up here, to follow its sunken face.
        rt->SetPlacement(Vec2(0.0f), Vec2(0.0f), Vec2(170, 60), Vec2(b % 2 ? 340 : 140, 800.0f - (347 + (b / 2) * 64) + (b == 1 ? -2 : 0)));
        auto* label = rt->object().AddComponent<engine::ui::Label>();
        label->text = captions[b];
        label->font = font;
        label->fontSize = 22;
        label->alignment = engine::ui::Alignment::middleCenter;
        // Index 2 is the disabled button, whose caption is dimmed to match.
        label->color = b == 2 ? Color(0.95f, 0.95f, 0.97f, 0.8f) : Color(1.0f);
    }
}

}  // namespace zelvaro
