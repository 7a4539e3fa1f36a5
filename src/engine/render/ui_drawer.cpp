/*
 * Turns the UI's draw items into sprite batch triangles, in item order, so later items cover
 * earlier ones. Pictures are built in the item's local space and carried to the screen corner by
 * corner; a label is first split into placed lines, whose shaped glyphs come from a cache and go
 * to the text drawer. The key, mesh, vertex and line buffers are members reused from item to item,
 * so their contents last only until the next use. Each Draw advances the frame count by which
 * cached lines age.
 */
#include "engine/render/ui_drawer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/text/text_shaper.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/image.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_image.h"

namespace engine {

namespace {

// UI screen space has its origin at the lower left; the sprite batch at the top left.
Vec2 ToBatch(const Mat4& localToScreen, Vec2 local, int screenHeight) {
    // With a screen height of 600, a point at y 100 lands at 500.
    const Vec4 p = localToScreen * Vec4(local, 0.0f, 1.0f);
    return Vec2(p.x, static_cast<float>(screenHeight) - p.y);
}

// The item's y is its bottom edge, so the height comes off as well: on 600 rows, y 100 with height
// 50 gives a top of 450.
std::optional<ScreenRect> Clip(const ui::UiDrawItem& item, int screenHeight) {
    if (!item.clipped) return std::nullopt;
    const ui::Rect& c = item.clipScreen;
    return ScreenRect{c.x, static_cast<float>(screenHeight) - c.y - c.height, c.width, c.height};
}

// Raw bytes make the key exact to the last bit of a colour. They may contain zeros, hence the
// append with an explicit length.
void AppendColor(std::string& key, Color c) {
    char bytes[sizeof(Color)];
    std::memcpy(bytes, &c, sizeof(Color));
    key.append(bytes, sizeof(Color));
}

}  // namespace

// The key must hold everything that shapes or colours the line, or a stale layout would be
// returned. The result refers into the cache entry, which can go only in the clean-up at the end
// of Draw.
const TextLayout& UiDrawer::Shape(const ui::Label& label, const ui::TextLine& line, int pixelSize, float scale,
                                  Color multiplier) {
    const std::shared_ptr<Font> font = UiFonts::Resolve(label.font.get(), label.fontRole);
    std::string& key = key_;  // keeps its buffer from frame to frame
    key.clear();
    char numbers[48];
    // Four decimals of scale are enough here: 0.98212 and 0.98214 share an entry, which keeps the
    // scale it was first made with.
    std::snprintf(numbers, sizeof numbers, "%llu:%d:%.4f:", static_cast<unsigned long long>(font ? font->id() : 0), pixelSize,
                  static_cast<double>(scale));
    key += numbers;
    AppendColor(key, multiplier);
    // The separator after each text keeps runs "ab", "c" apart from "a", "bc".
    for (const ui::TextRun& run : line.runs) {
        AppendColor(key, run.color);
        key += run.text;
        key += '\x1f';
    }
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        std::vector<TextRun> runs;
        runs.reserve(line.runs.size());
        // The multiplier is baked into the glyph colours, which is why it is in the key and why
        // Draw passes a plain white tint. A label that fades therefore gets a new entry for each
        // new multiplier.
        for (const ui::TextRun& run : line.runs) runs.push_back(TextRun{run.text, run.color * multiplier});
        TextStyle style;
        style.pixelSize = pixelSize;
        TextLayout shaped = TextShaper::Shape(runs, font, style);
        // For a wanted size of 17.6 the line is shaped at 18 and scaled by 17.6 / 18, so a width
        // of 180 becomes 176.
        if (scale != 1.0f) {
            // Glyphs come at a whole pixel size; their places keep the label's exact size, so the
            // line is as wide as the label laid it out.
            for (PlacedGlyph& g : shaped.glyphs) g.position *= scale;
            for (TextLine& l : shaped.lines) {
                l.left *= scale;
                l.width *= scale;
                l.baseline *= scale;
            }
            shaped.width *= scale;
            shaped.height *= scale;
        }
        it = lines_.emplace(key, CachedLine{std::move(shaped), 0}).first;
    }
    // Stamps new and found entries alike; without it a line in use would be dropped as old.
    it->second.lastUsed = frame_;
    return it->second.layout;
}

// The vector is the caller's own, but its layout pointers still lead into the line cache.
std::vector<UiDrawer::PlacedLine> UiDrawer::LabelLines(const ui::UiDrawItem& item, int screenHeight) {
    std::vector<PlacedLine> out;
    LabelLines(item, screenHeight, out);
    return out;
}

void UiDrawer::LabelLines(const ui::UiDrawItem& item, int screenHeight, std::vector<PlacedLine>& out) {
    out.clear();
    const ui::Label* label = item.label();
    if (!label) return;
    const ui::TextLayout& layout = label->layout();
    // Glyphs are made at the size the label shows on screen, its scale by animations included.
    const Mat4& m = item.localToScreen;
    // The lengths of the matrix's first two columns are the scales along x and y, and hold under
    // rotation too. A font size of 20 with a y scale of 1.5 is made at 30 pixels.
    const float sx = glm::length(Vec2(m[0])), sy = glm::length(Vec2(m[1]));
    const float px = layout.fontSize * sy;
    // Also keeps pixelSize at 1 or more, which the divisions below need.
    if (px < 1.0f || sx <= 0.0f) return;
    const int pixelSize = static_cast<int>(std::lround(px));
    // Plain means upright, not mirrored and scaled alike both ways to within a thousandth. Such
    // lines need only an origin; the others carry a full matrix.
    const bool plain = std::abs(m[0].y) < 1e-4f && std::abs(m[1].x) < 1e-4f && m[0].x > 0 && m[1].y > 0 &&
                       std::abs(sx - sy) < 1e-3f * sy;
    for (const ui::TextLine& line : layout.lines) {
        if (line.runs.empty()) continue;
        // The rounding to a whole pixel size is made good once: in the cached layout for plain
        // lines, in the matrix below for the others, which are shaped with scale 1.
        PlacedLine placed{&Shape(*label, line, pixelSize, plain ? px / static_cast<float>(pixelSize) : 1.0f, item.multiplier),
                          ToBatch(m, Vec2(line.x, line.top), screenHeight)};
        if (!plain) {
            // Layout pixels (y down) into the label's space, then to the screen (y flipped).
            const float k = layout.fontSize / static_cast<float>(pixelSize);
            // glm takes columns: the third one puts the layout's origin at the line's top left.
            const glm::mat3 toLocal(glm::vec3(k, 0, 0), glm::vec3(0, -k, 0), glm::vec3(line.x, line.top, 1));
            const glm::mat3 localToScreen(glm::vec3(m[0].x, m[0].y, 0), glm::vec3(m[1].x, m[1].y, 0),
                                          glm::vec3(m[3].x, m[3].y, 1));
            const glm::mat3 flip(glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, static_cast<float>(screenHeight), 1));
            // Applied from right to left: layout to label, label to UI screen, then the same y
            // flip as ToBatch.
            placed.toScreen = flip * localToScreen * toLocal;
            placed.transformed = true;
        }
        out.push_back(placed);
    }
}

void UiDrawer::Draw(const std::vector<ui::UiDrawItem>& items, SpriteBatch& batch, TextDrawer& text, int screenHeight) {
    ++frame_;
    for (const ui::UiDrawItem& item : items) {
        if (!item.graphic) continue;
        batch.SetClip(Clip(item, screenHeight));
        switch (item.kind) {
            case ui::UiDrawItem::Kind::image: {
                const ui::Image* image = item.image();
                ui::ImageMesh::Build(*image, item.localRect, mesh_);
                const ui::ImageMesh& mesh = mesh_;
                scratch_.clear();
                // The batch takes no indices, so shared corners are written out again for each
                // triangle.
                for (std::uint16_t index : mesh.indices) {
                    const auto& v = mesh.vertices[index];
                    scratch_.push_back({ToBatch(item.localToScreen, v.position, screenHeight), v.uv, item.color});
                }
                // Without a picture the texture is null and the item's colour fills the shape.
                batch.DrawTriangles(image->picture ? image->picture->texture : nullptr, scratch_);
                break;
            }
            case ui::UiDrawItem::Kind::textureImage: {
                const ui::TextureImage* t = item.textureImage();
                const ui::Rect& r = item.localRect;
                const ui::Rect& uv = t->uvRect;
                // Corners and texture coordinates run in the same order, from the lower left by
                // way of the upper left; both triangles share the diagonal between min and max.
                const Vec2 corners[4] = {r.min(), Vec2(r.x, r.yMax()), r.max(), Vec2(r.xMax(), r.y)};
                const Vec2 uvs[4] = {uv.min(), Vec2(uv.x, uv.yMax()), uv.max(), Vec2(uv.xMax(), uv.y)};
                scratch_.clear();
                for (int k : {0, 1, 2, 0, 2, 3}) {
                    scratch_.push_back({ToBatch(item.localToScreen, corners[k], screenHeight), uvs[k], item.color});
                }
                batch.DrawTriangles(t->texture, scratch_);
                break;
            }
            case ui::UiDrawItem::Kind::label: {
                LabelLines(item, screenHeight, placed_);
                // A gradient spans the whole text, so its bounds come first.
                GlyphShade shade;
                const ui::Label* label = item.label();
                if (label->gradient.enabled && !placed_.empty()) {
                    shade.gradient = &label->gradient;
                    // Starts inside out, because Bounds only widens: the first corner sets both
                    // ends.
                    shade.min = Vec2(1e30f);
                    shade.max = Vec2(-1e30f);
                    for (const PlacedLine& line : placed_) {
                        if (line.transformed) {
                            text.Bounds(*line.layout, line.toScreen, shade.min, shade.max);
                        } else {
                            text.Bounds(*line.layout, line.origin, shade.min, shade.max);
                        }
                    }
                }
                const GlyphShade* use = shade.gradient ? &shade : nullptr;
                for (const PlacedLine& line : placed_) {
                    if (line.transformed) {
                        text.Draw(batch, *line.layout, line.toScreen, Color(1.0f), use);
                    } else {
                        text.Draw(batch, *line.layout, line.origin, Color(1.0f), use);
                    }
                }
                break;
            }
        }
    }
    // Keeps the last item's clip from cutting what is added to the batch afterwards.
    batch.SetClip(std::nullopt);
    // Lines not drawn for a while (texts that changed) are let go.
    if (frame_ % 300 == 0) {
        for (auto it = lines_.begin(); it != lines_.end();) {
            // The sweep runs every 300 frames and drops only lines older than 300: one last used
            // in frame 299 goes at 600, one used in frame 300 stays until 900.
            it = frame_ - it->second.lastUsed > 300 ? lines_.erase(it) : std::next(it);
        }
    }
}

}  // namespace engine
