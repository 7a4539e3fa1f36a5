/*
 * Builds coloured triangle meshes from simple solids. The solids compute points in their own space
 * and pass them through Vertex, which applies the current transform, and then through Triangle,
 * which settles the winding from the stored normals. Ellipsoid, Capsule, Cylinder and Torus only
 * prepare a profile and a temporary transform for Lathe, while the boxes and Extrude lay out their
 * own grids and rings. FlattenSince and GradientSince rework the vertices added after a mark, so
 * the mark has to be taken before the parts are added. The free functions at the end supply
 * matrices, colours and outlines.
 */
#include "shape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace makemodels {

namespace {
constexpr float kPi = 3.14159265358979f;

vec2 Normal2(vec2 from, vec2 to) {
    // Outward normal of a profile segment going upwards (r to the right).
    const vec2 t = to - from;
    // A step from (1, 0) to (1, 2) has t = (0, 2) and gives (1, 0), away from the axis. A repeated
    // point has no direction and falls back to that same value.
    const vec2 n(t.y, -t.x);
    const float len = glm::length(n);
    return len > 0.0f ? n / len : vec2(1, 0);
}
}  // namespace

std::uint32_t Shape::Vertex(vec3 p, vec3 n, vec4 c) {
    const vec3 wp = vec3(transform * vec4(p, 1.0f));
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, where
    // the plain matrix would tilt them. It needs a transform with no zero scale.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(transform)));
    vec3 wn = nm * n;
    const float len = glm::length(wn);
    wn = len > 0.0f ? wn / len : vec3(0, 1, 0);
    // The three arrays grow together, so one index addresses a vertex's position, normal and
    // colour.
    positions.push_back(wp);
    normals.push_back(wn);
    colors.push_back(c);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Shape::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product's length is twice the triangle's area. Only the triangle is skipped; its
    // vertices stay in the arrays.
    if (glm::length(face) < 1e-9f) return;  // degenerate (poles of a lathe)
    const vec3 n = normals[a] + normals[b] + normals[c];
    // The corner normals decide which side is out. Both they and the positions are already
    // transformed, so a mirroring transform is handled too, and callers can pass corners in either
    // order.
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void Shape::Lathe(const std::vector<ProfilePoint>& profile, int segments, vec4 color) {
    if (profile.size() < 2 || segments < 3) return;
    // One ring of vertices. `joinNext` is false where the next ring lies at the same place and
    // only starts a new normal or colour.
    struct Entry {
        float r, y;
        vec2 n;
        vec4 c;
        bool joinNext;
    };
    std::vector<Entry> entries;
    vec4 current = color;
    const std::size_t count = profile.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ProfilePoint& p = profile[i];
        const vec2 here(p.r, p.y);
        const bool hasPrev = i > 0, hasNext = i + 1 < count;
        const vec2 nPrev = hasPrev ? Normal2(vec2(profile[i - 1].r, profile[i - 1].y), here) : vec2(0);
        const vec2 nNext = hasNext ? Normal2(here, vec2(profile[i + 1].r, profile[i + 1].y)) : vec2(0);
        // The colour from below is kept so that the ring closing the lower band still has it,
        // while the ring opening the upper band takes the new one.
        const vec4 before = current;
        if (p.color.a > 0.0f) current = p.color;
        // A crease needs a segment on both sides; a sharp first or last point takes the branch
        // below and uses its only segment's normal.
        if (p.sharp && hasPrev && hasNext) {
            entries.push_back({p.r, p.y, nPrev, before, false});
            entries.push_back({p.r, p.y, nNext, current, true});
        } else {
            // Both segment normals have unit length, so their sum points halfway between them
            // whatever the segments' lengths.
            vec2 n = hasPrev && hasNext ? nPrev + nNext : (hasPrev ? nPrev : nNext);
            const float len = glm::length(n);
            n = len > 0.0f ? n / len : vec2(1, 0);
            // At the axis a smooth pole points straight along it.
            if (p.r <= 1e-6f && !p.sharp) n = vec2(0.0f, hasNext ? -1.0f : 1.0f);
            if (p.color.a > 0.0f && hasPrev && hasNext) {
                // A colour seam on a smooth surface: two rings, one normal.
                entries.push_back({p.r, p.y, n, before, false});
                entries.push_back({p.r, p.y, n, current, true});
            } else {
                entries.push_back({p.r, p.y, n, current, true});
            }
        }
    }
    // Taken before any vertex is added: ring k then starts at base + k * segments.
    const std::size_t base = positions.size();
    for (const Entry& e : entries) {
        for (int s = 0; s < segments; ++s) {
            // Step 0 lies on +z and the ring turns towards +x. The last step stops short of the
            // full circle, and the modulo below closes the gap.
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float sn = std::sin(a), cs = std::cos(a);
            Vertex(vec3(e.r * sn, e.y, e.r * cs), vec3(e.n.x * sn, e.n.y, e.n.x * cs), e.c);
        }
    }
    const auto seg = static_cast<std::uint32_t>(segments);
    for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
        if (!entries[k].joinNext) continue;
        const auto r0 = static_cast<std::uint32_t>(base + k * seg), r1 = r0 + seg;
        for (std::uint32_t s = 0; s < seg; ++s) {
            const std::uint32_t s1 = (s + 1) % seg;
            // Each quad is split along one diagonal. Where a ring has radius 0, as at a cylinder's
            // cap centre, its points coincide and Triangle drops one of the two halves.
            Triangle(r0 + s, r0 + s1, r1 + s1);
            Triangle(r0 + s, r1 + s1, r1 + s);
        }
    }
}

void Shape::Ellipsoid(vec3 center, vec3 radii, vec4 color, int rings, int segments) {
    std::vector<ProfilePoint> p;
    // Half a unit circle from (0, -1) up to (0, 1), which Scale stretches to the radii. With 8
    // rings, i = 4 is the equator at (1, 0). `rings` must be above 0.
    for (int i = 0; i <= rings; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({std::sin(phi), -std::cos(phi)});
    }
    const mat4 saved = transform;
    // Multiplied on the right, so the placement happens inside whatever transform the caller has
    // set. Restoring it afterwards keeps later parts from being moved as well.
    transform = saved * At(center) * Scale(radii);
    Lathe(p, segments, color);
    transform = saved;
}

void Shape::Capsule(vec3 a, vec3 b, float ra, float rb, vec4 color, int segments, int capRings) {
    const vec3 d = b - a;
    const float len = glm::length(d);
    // Ends that nearly meet give no direction to turn towards, so a sphere of the larger radius
    // stands in. It takes twice `capRings` because a cap is only half a sphere.
    if (len < 1e-6f) {
        Ellipsoid(a, vec3(std::max(ra, rb)), color, capRings * 2, segments);
        return;
    }
    std::vector<ProfilePoint> p;
    // The lower cap runs from (0, -ra) to (ra, 0) and the upper one from (rb, len) to (0, len +
    // rb). Lathe joins them, which makes the side. The caps reach beyond `a` and `b`, so the whole
    // is len + ra + rb long.
    for (int i = 0; i <= capRings; ++i) {
        const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        p.push_back({ra * std::sin(phi), -ra * std::cos(phi)});
    }
    for (int i = 0; i <= capRings; ++i) {
        const float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        p.push_back({rb * std::sin(phi), len - rb * std::cos(phi)});
    }
    const vec3 up = d / len;
    // Rotation taking +y onto `up`.
    const vec3 y(0, 1, 0);
    const float c = glm::dot(y, up);
    quat q;
    // Close to parallel or opposite, the cross product is almost zero and gives no usable axis.
    // Within about 0.8 degrees of +y the capsule is built upright; close to -y it gets a half turn
    // about x.
    if (c > 0.9999f) {
        q = quat(1, 0, 0, 0);
    } else if (c < -0.9999f) {
        q = glm::angleAxis(kPi, vec3(1, 0, 0));
    } else {
        q = glm::angleAxis(std::acos(c), glm::normalize(glm::cross(y, up)));
    }
    const mat4 saved = transform;
    transform = saved * At(a) * glm::mat4_cast(q);
    Lathe(p, segments, color);
    transform = saved;
}

void Shape::RoundBox(vec3 center, vec3 size, float radius, vec4 color, int steps) {
    const vec3 h = size * 0.5f;
    // The radius may not exceed the smallest half size, or `inner` would turn negative. A side of
    // 0.06 limits a radius of 0.05 to 0.03 and leaves no flat middle on that axis.
    radius = std::min({radius, h.x, h.y, h.z});
    const vec3 inner = h - vec3(radius);
    // Grid coordinates along one axis of a face: the flat middle and the rounded bands, whose
    // points sit at even angles along the edge's quarter circle (each face takes half of it).
    auto coords = [&](float half, float in) {
        std::vector<float> c;
        // The values run in ascending order, 2 * steps + 2 of them. At k = steps the tangent is 1,
        // which reaches the box's full half size; with 2 steps the point between sits at 0.414 of
        // the radius.
        for (int k = steps; k >= 1; --k) c.push_back(-(in + radius * std::tan(0.25f * kPi * k / steps)));
        c.push_back(-in);
        c.push_back(in);
        for (int k = 1; k <= steps; ++k) c.push_back(in + radius * std::tan(0.25f * kPi * k / steps));
        (void)half;
        return c;
    };
    const std::vector<float> cx = coords(h.x, inner.x), cy = coords(h.y, inner.y), cz = coords(h.z, inner.z);
    auto place = [&](vec3 p) {
        // The nearest point of the inner box, pushed out by the radius, gives flat faces,
        // cylindrical edges and spherical corners from one formula.
        const vec3 in = glm::clamp(p, -inner, inner);
        vec3 n = p - in;
        const float len = glm::length(n);
        n = len > 0.0f ? n / len : vec3(0, 1, 0);
        return std::pair<vec3, vec3>(center + in + n * radius, n);
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const std::vector<float>& cu = u == 0 ? cx : (u == 1 ? cy : cz);
            const std::vector<float>& cv = v == 0 ? cx : (v == 1 ? cy : cz);
            // Every face has its own grid. Points on a shared edge are stored twice, but `place`
            // gives both the same position and normal, so the shading runs on smoothly.
            const std::size_t base = positions.size();
            for (float a : cu) {
                for (float b : cv) {
                    vec3 p(0.0f);
                    p[axis] = side * h[axis];
                    p[u] = a;
                    p[v] = b;
                    const auto [pos, n] = place(p);
                    Vertex(pos, n, color);
                }
            }
            const auto nv = static_cast<std::uint32_t>(cv.size());
            for (std::uint32_t i = 0; i + 1 < cu.size(); ++i) {
                for (std::uint32_t j = 0; j + 1 < nv; ++j) {
                    const auto q = static_cast<std::uint32_t>(base) + i * nv + j;
                    // The same corner order serves both sides of an axis, since Triangle turns the
                    // ones that come out inwards.
                    Triangle(q, q + nv, q + nv + 1);
                    Triangle(q, q + nv + 1, q + 1);
                }
            }
        }
    }
}

void Shape::Box(vec3 center, vec3 size, vec4 color) {
    const vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            vec3 n(0.0f);
            n[axis] = side;
            std::uint32_t q[4];
            for (int k = 0; k < 4; ++k) {
                vec3 p(0.0f);
                p[axis] = side * h[axis];
                // k walks round the face: (-u, -v), (+u, -v), (+u, +v), (-u, +v). Four vertices
                // per face, 24 in all, keep the normals from being shared across edges.
                p[u] = (k == 1 || k == 2) ? h[u] : -h[u];
                p[v] = k >= 2 ? h[v] : -h[v];
                q[k] = Vertex(center + p, n, color);
            }
            Triangle(q[0], q[1], q[2]);
            Triangle(q[0], q[2], q[3]);
        }
    }
}

void Shape::Cylinder(vec3 base, float rBottom, float rTop, float height, vec4 color, int segments) {
    const mat4 saved = transform;
    transform = saved * At(base);
    // Both rims are sharp, so the four points become six rings, joined in pairs as bottom, side
    // and top. With 12 segments and nonzero radii that is 72 vertices and 48 triangles.
    Lathe({{0, 0}, {rBottom, 0, true}, {rTop, height, true}, {0, height}}, segments, color);
    transform = saved;
}

void Shape::Torus(vec3 center, float major, float minor, vec4 color, int segments, int sides) {
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= sides; ++i) {
        // Starts at the tube's underside and goes up the outer side, then down the inner one, so
        // the profile normals point out of the tube. The first point is repeated at the end
        // because Lathe does not join its last ring to its first.
        const float a = -kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        p.push_back({major + minor * std::cos(a), minor * std::sin(a)});
    }
    const mat4 saved = transform;
    transform = saved * At(center);
    Lathe(p, segments, color);
    transform = saved;
}

void Shape::Extrude(const std::vector<vec2>& outline, float y, float thickness, float bevel, vec4 color) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    vec2 centre(0.0f);
    for (const vec2& p : outline) centre += p;
    // The mean of the points is also the hub of both cap fans, so it has to see the whole outline.
    centre /= static_cast<float>(n);
    std::vector<vec2> normal(n);
    for (std::size_t i = 0; i < n; ++i) {
        const vec2 prev = outline[(i + n - 1) % n], here = outline[i], next = outline[(i + 1) % n];
        // Counter-clockwise seen from +y with x right and z down the page: outward is (dz, -dx).
        auto out = [](vec2 a, vec2 b) {
            const vec2 t = b - a;
            vec2 o(t.y, -t.x);
            const float len = glm::length(o);
            return len > 0.0f ? o / len : vec2(0);
        };
        // The corner normal averages its two edges. A zero-length edge adds nothing, which leaves
        // the other edge to decide.
        vec2 o = out(prev, here) + out(here, next);
        const float len = glm::length(o);
        o = len > 0.0f ? o / len : vec2(1, 0);
        // Make sure it points away from the centre whatever the outline's direction.
        if (glm::dot(o, here - centre) < 0.0f) o = -o;
        normal[i] = o;
    }
    const float h = thickness * 0.5f;
    // Beyond half the thickness the two middle rings would pass each other.
    bevel = std::min(bevel, h);
    const float k = 0.7071f;
    struct Ring {
        float inset, dy;
        float nOut, nY;
    };
    // From bottom to top; k tilts the rim normals by 45 degrees. Thickness 0.2 with bevel 0.05
    // puts the rings at -0.1, -0.05, 0.05 and 0.1 from `y`.
    const Ring rings[4] = {{bevel, -h, k, -k}, {0, -h + bevel, 1, 0}, {0, h - bevel, 1, 0}, {bevel, h, k, k}};
    const std::size_t base = positions.size();
    for (const Ring& r : rings) {
        for (std::size_t i = 0; i < n; ++i) {
            // The inset follows the corner normal, so at a square corner 0.05 moves the point only
            // about 0.035 in from each edge.
            const vec2 p = outline[i] - normal[i] * r.inset;
            Vertex(vec3(p.x, y + r.dy, p.y), vec3(normal[i].x * r.nOut, r.nY, normal[i].y * r.nOut), color);
        }
    }
    const auto nn = static_cast<std::uint32_t>(n);
    for (std::uint32_t r = 0; r < 3; ++r) {
        const auto r0 = static_cast<std::uint32_t>(base) + r * nn, r1 = r0 + nn;
        for (std::uint32_t i = 0; i < nn; ++i) {
            const std::uint32_t i1 = (i + 1) % nn;
            Triangle(r0 + i, r0 + i1, r1 + i1);
            Triangle(r0 + i, r1 + i1, r1 + i);
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        // The caps repeat the rim points with vertical normals, so the flat top and bottom do not
        // blend into the bevel.
        const std::uint32_t c = Vertex(vec3(centre.x, y + side * h, centre.y), vec3(0, side, 0), color);
        std::vector<std::uint32_t> rim;
        for (std::size_t i = 0; i < n; ++i) {
            const vec2 p = outline[i] - normal[i] * bevel;
            rim.push_back(Vertex(vec3(p.x, y + side * h, p.y), vec3(0, side, 0), color));
        }
        for (std::uint32_t i = 0; i < nn; ++i) Triangle(c, rim[i], rim[(i + 1) % nn]);
    }
}

void Shape::FlattenSince(std::size_t mark) {
    // Triangles made of vertices from `mark` on were added after it.
    std::size_t firstIndex = indices.size();
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        // Testing one corner is enough as long as no triangle mixes vertices from both sides of
        // the mark.
        if (indices[t] >= mark) {
            firstIndex = t;
            break;
        }
    }
    // Copied first, because the arrays are cut back to the mark and refilled from these copies.
    // Vertices before the mark stay put, so the same mark still works for GradientSince
    // afterwards.
    std::vector<vec3> p(positions.begin(), positions.end());
    std::vector<vec4> c(colors.begin(), colors.end());
    std::vector<std::uint32_t> tris(indices.begin() + static_cast<std::ptrdiff_t>(firstIndex), indices.end());
    positions.resize(mark);
    normals.resize(mark);
    colors.resize(mark);
    indices.resize(firstIndex);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const vec3 a = p[tris[t]], b = p[tris[t + 1]], cc = p[tris[t + 2]];
        const vec3 n = glm::normalize(glm::cross(b - a, cc - a));
        const auto i0 = static_cast<std::uint32_t>(positions.size());
        for (int k = 0; k < 3; ++k) {
            // Stored directly instead of through Vertex, which would apply the transform a second
            // time.
            positions.push_back(p[tris[t + static_cast<std::size_t>(k)]]);
            normals.push_back(n);
            colors.push_back(c[tris[t + static_cast<std::size_t>(k)]]);
        }
        indices.insert(indices.end(), {i0, i0 + 1, i0 + 2});
    }
}

void Shape::GradientSince(std::size_t mark, float bottom, float top) {
    // Nothing was added since the mark, so there is no first vertex to read.
    if (mark >= positions.size()) return;
    float lo = positions[mark].y, hi = lo;
    for (std::size_t i = mark; i < positions.size(); ++i) {
        lo = std::min(lo, positions[i].y);
        hi = std::max(hi, positions[i].y);
    }
    // The minimum avoids dividing by zero on a level part, whose vertices then all get about the
    // `bottom` factor.
    const float span = std::max(hi - lo, 1e-4f);
    for (std::size_t i = mark; i < positions.size(); ++i) {
        const float t = (positions[i].y - lo) / span;
        // From 0.8 to 1.1, a vertex at half height gets 0.95. The factor multiplies the existing
        // colour, so repeated calls add up.
        const float f = bottom + (top - bottom) * t;
        colors[i] = vec4(glm::clamp(vec3(colors[i]) * f, vec3(0.0f), vec3(1.0f)), colors[i].a);
    }
}

void Shape::Append(const Shape& other) {
    // The vertex count before the insert shifts the other shape's indices onto its copied
    // vertices. This shape's transform is not applied to them.
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    for (const std::uint32_t i : other.indices) indices.push_back(base + i);
}

// In a product the rightmost matrix acts first: At(p) * RotX(a) turns a part about its own origin
// and then moves it.
mat4 At(vec3 p) { return glm::translate(mat4(1.0f), p); }
mat4 RotX(float degrees) { return glm::rotate(mat4(1.0f), glm::radians(degrees), vec3(1, 0, 0)); }
mat4 RotY(float degrees) { return glm::rotate(mat4(1.0f), glm::radians(degrees), vec3(0, 1, 0)); }
mat4 RotZ(float degrees) { return glm::rotate(mat4(1.0f), glm::radians(degrees), vec3(0, 0, 1)); }
mat4 Scale(vec3 s) { return glm::scale(mat4(1.0f), s); }

mat4 FaceAlong(vec3 direction) {
    const vec3 z(0, 0, 1);
    const vec3 d = glm::normalize(direction);
    const float c = glm::dot(z, d);
    if (c > 0.9999f) return mat4(1.0f);
    // Straight backwards leaves the turning axis undefined; a half turn about y is chosen, which
    // keeps +y up.
    if (c < -0.9999f) return RotY(180.0f);
    return glm::mat4_cast(glm::angleAxis(std::acos(c), glm::normalize(glm::cross(z, d))));
}

vec4 Rgb(int r, int g, int b) { return vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }
// `t` is not limited to 0..1, and alpha is blended along with the colour.
vec4 Mix(vec4 a, vec4 b, float t) { return a + (b - a) * t; }
vec4 Shade(vec4 c, float factor) { return vec4(glm::clamp(vec3(c) * factor, vec3(0.0f), vec3(1.0f)), c.a); }

std::vector<vec2> RoundedRect(float halfX, float halfZ, float radius, int segments) {
    std::vector<vec2> out;
    // Keeps the corner centres from crossing over when the radius is larger than a half size.
    radius = std::min({radius, halfX, halfZ});
    const vec2 corners[4] = {{halfX - radius, halfZ - radius},
                             {-(halfX - radius), halfZ - radius},
                             {-(halfX - radius), -(halfZ - radius)},
                             {halfX - radius, -(halfZ - radius)}};
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= segments; ++s) {
            // Corner c covers the quarter circle from c * 90 degrees, both ends included, so it
            // gives segments + 1 points: 20 in all for the default 4. The straight sides are the
            // gaps between one corner's last point and the next one's first.
            const float a = 0.5f * kPi * (static_cast<float>(c) + static_cast<float>(s) / static_cast<float>(segments));
            out.push_back(corners[c] + radius * vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

}  // namespace makemodels
