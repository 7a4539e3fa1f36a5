#pragma once
// Draws shaped text through a sprite batch from one glyph atlas shared by all text on screen.
#include "engine/math.h"
#include "engine/render/sprite_batch.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/ui/label.h"

namespace engine {

/// A colour ramp over drawn glyphs in screen pixels (y down): `At(c, min, max)` of the label's
/// gradient, with c the corner's height above the text's bottom (or its x when horizontal).
struct GlyphShade {
    const ui::TextGradient* gradient = nullptr;
    Vec2 min{0.0f}, max{0.0f};  // the corners' bounds on the screen
    Color At(Vec2 screen) const;
};

class TextDrawer {
public:
    /// Queues the layout's glyphs with its top left at `origin` (screen pixels, y down); the
    /// glyphs' own colours are multiplied by `tint`.
    void Draw(SpriteBatch& batch, const TextLayout& layout, Vec2 origin, Color tint = Color(1.0f),
              const GlyphShade* shade = nullptr);
    /// The same through a 2D transform from layout pixels to screen pixels (rotated or
    /// stretched text): each glyph becomes two triangles.
    void Draw(SpriteBatch& batch, const TextLayout& layout, const glm::mat3& toScreen, Color tint = Color(1.0f),
              const GlyphShade* shade = nullptr);
    /// Widens [min, max] by the screen corners of the layout's glyphs as Draw would place them.
    void Bounds(const TextLayout& layout, Vec2 origin, Vec2& min, Vec2& max);
    void Bounds(const TextLayout& layout, const glm::mat3& toScreen, Vec2& min, Vec2& max);
    GlyphAtlas& atlas() { return atlas_; }

private:
    GlyphAtlas atlas_;
};

}  // namespace engine
