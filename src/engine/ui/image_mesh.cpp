/*
 * Turns an image's rectangle, fill settings and picture into triangles with texture coordinates.
 * Build first settles the drawn rectangle and the texture area, then emits either one quad, whole
 * or cut down, or a fan around the centre for a partial radial fill. Vertices go through
 * Builder::Add, which derives the texture coordinate from the position in the full rectangle, so a
 * partial fill crops the picture instead of squeezing it.
 */
#include "engine/ui/image_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"

namespace engine::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

Rect PictureUv(const Image& image) {
    const Picture* p = image.picture.get();
    // Without a usable texture the whole 0..1 range is used, which also avoids dividing by zero.
    if (!p || !p->texture || p->texture->width <= 0 || p->texture->height <= 0) return Rect(0, 0, 1, 1);
    const float w = static_cast<float>(p->texture->width), h = static_cast<float>(p->texture->height);
    return Rect(p->x / w, p->y / h, p->width / w, p->height / h);
}

Rect FitAspect(const Rect& r, Vec2 picture, Vec2 pivot) {
    if (picture.x <= 0 || picture.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float pictureAspect = picture.x / picture.y;
    const float rectAspect = r.width / r.height;
    Rect out = r;
    // A picture wider than the rectangle keeps the full width and loses height: 200x100 in a
    // 100x100 rectangle becomes 100x50, and a pivot of 0.5 moves it up by 25.
    if (pictureAspect > rectAspect) {
        out.height = r.width / pictureAspect;
        out.y = r.y + (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * pictureAspect;
        out.x = r.x + (r.width - out.width) * pivot.x;
    }
    return out;
}

struct Builder {
    ImageMesh& mesh;
    Rect rect, uv;
    std::uint16_t Add(Vec2 p) {
        // The floor on the size avoids a division by zero in a flat rectangle.
        const Vec2 n = (p - rect.min()) / glm::max(rect.size(), Vec2(1e-6f));
        mesh.vertices.push_back({p, uv.At(n)});
        return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
    }
    void Quad(const Rect& r) {
        if (r.width <= 0 || r.height <= 0) return;
        const auto a = Add(r.min()), b = Add(Vec2(r.x, r.yMax())), c = Add(r.max()), d = Add(Vec2(r.xMax(), r.y));
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
};

// Where the ray from the centre at `angle` leaves the rectangle.
Vec2 Boundary(const Rect& r, float angle) {
    const Vec2 c = r.center(), half = r.size() * 0.5f;
    const Vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e30f;
    // The nearer of the two side crossings is the exit point. A direction almost parallel to a
    // side skips that test, and since cosine and sine can't both be near zero, one test still sets
    // t.
    if (std::abs(d.x) > 1e-7f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-7f) t = std::min(t, half.y / std::abs(d.y));
    return c + d * t;
}

}  // namespace

ImageMesh ImageMesh::Build(const Image& image, const Rect& rectIn) {
    ImageMesh mesh;
    Build(image, rectIn, mesh);
    return mesh;
}

void ImageMesh::Build(const Image& image, const Rect& rectIn, ImageMesh& out) {
    out.vertices.clear();
    out.indices.clear();
    Builder b{out, Rect(), Rect()};
    Rect r = rectIn;
    if (image.preserveAspect && image.picture) {
        // Local coordinates have their origin at the pivot, so the pivot fraction follows from the
        // minimum: -50 in a width of 100 gives 0.5. With a zero size the quotient is meaningless,
        // but FitAspect returns before using it.
        r = FitAspect(rectIn, Vec2(image.picture->width, image.picture->height), -rectIn.min() / rectIn.size());
    }
    // Both must be set before the first Add, which reads them for texture coordinates.
    b.rect = r;
    b.uv = PictureUv(image);
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
    case FillMethod::none:
        b.Quad(r);
        break;
    case FillMethod::horizontal: {
        Rect part = r;
        part.width = r.width * amount;
        // Moving the left edge keeps the right edge fixed as the part shrinks.
        if (image.fillOrigin == 1) part.x = r.xMax() - part.width;
        b.Quad(part);
        break;
    }
    case FillMethod::vertical: {
        Rect part = r;
        part.height = r.height * amount;
        if (image.fillOrigin == 1) part.y = r.yMax() - part.height;
        b.Quad(part);
        break;
    }
    case FillMethod::radial: {
        if (amount <= 0.0f || r.width <= 0 || r.height <= 0) break;
        if (amount >= 1.0f) {
            b.Quad(r);
            break;
        }
        // A fan from the centre: the start edge, every corner swept past, the end edge.
        static constexpr float kOriginAngle[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
        const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
        const float dir = image.fillClockwise ? -1.0f : 1.0f;
        const float sweep = amount * 2.0f * kPi;
        float angles[6] = {0.0f};  // the start, up to four corners, the end
        std::size_t count = 1;
        const Vec2 half = r.size() * 0.5f;
        const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                                       std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
        for (float ca : cornerAngles) {
            // Distance travelled from the start, in the sweep direction, to reach the corner.
            float t = std::fmod((ca - start) * dir, 2.0f * kPi);
            if (t < 0) t += 2.0f * kPi;
            // Leaves out a corner lying on the start edge and those beyond the end. Half a square,
            // clockwise from the bottom, sweeps pi and keeps the lower left corner at pi/4 and the
            // upper left at 3pi/4.
            if (t > 1e-6f && t < sweep) angles[count++] = t;
        }
        // Corners are found in a fixed order, not in sweep order, and the fan needs them
        // ascending. Entry 0 is the start and stays put.
        for (std::size_t i = 2; i < count; ++i) {  // a few entries: insertion sort
            for (std::size_t j = i; j > 1 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
        }
        angles[count++] = sweep;
        const auto centre = b.Add(r.center());
        std::uint16_t prev = b.Add(Boundary(r, start));
        for (std::size_t i = 1; i < count; ++i) {
            const auto next = b.Add(Boundary(r, start + dir * angles[i]));
            // Swapping the last two indices gives the fan the same winding in both sweep
            // directions.
            if (dir < 0) {
                b.mesh.indices.insert(b.mesh.indices.end(), {centre, next, prev});
            } else {
                b.mesh.indices.insert(b.mesh.indices.end(), {centre, prev, next});
            }
            prev = next;
        }
        break;
    }
    }
}

float ImageMesh::Area() const {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                   c = vertices[indices[i + 2]].position;
        // The absolute value makes the result independent of winding.
        area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

}  // namespace engine::ui
