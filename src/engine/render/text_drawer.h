#pragma once
// Draws shaped text through a sprite batch from one glyph atlas shared by all text on screen.
#include "engine/math.h"
#include "engine/render/sprite_batch.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace engine {

class TextDrawer {
public:
    /// Queues the layout's glyphs with its top left at `origin` (screen pixels, y down); the
    /// glyphs' own colours are multiplied by `tint`.
    void Draw(SpriteBatch& batch, const TextLayout& layout, Vec2 origin, Color tint = Color(1.0f));
    /// The same through a 2D transform from layout pixels to screen pixels (rotated or
    /// stretched text): each glyph becomes two triangles.
    void Draw(SpriteBatch& batch, const TextLayout& layout, const glm::mat3& toScreen, Color tint = Color(1.0f));
    GlyphAtlas& atlas() { return atlas_; }

private:
    GlyphAtlas atlas_;
};

}  // namespace engine
