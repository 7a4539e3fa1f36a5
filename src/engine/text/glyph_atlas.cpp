/*
 * Hands out atlas positions for glyphs, rasterising a glyph on its first request and copying its
 * coverage into the alpha of a page. Place moves along a shelf, starts another below when the row
 * is full, and adds a page when the height is used up; it does not return to earlier pages.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/text/font.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // keeps filtering from bleeding between neighbours
}

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::clamp(pageSize, 64, 4096)) {}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    // Refuses a glyph too large even for an empty page before any shelf state changes.
    if (width + kPadding > pageSize_ || height + kPadding > pageSize_) return false;
    if (pages_.empty() || shelfX_ + width + kPadding > pageSize_) {
        // Next shelf.
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // A glyph that fits the row can still be too tall for the space below the shelf's top. The
    // very first glyph also comes here, as there is no page yet.
    if (pages_.empty() || shelfY_ + height + kPadding > pageSize_) {
        auto texture = std::make_shared<Texture>(pageSize_, pageSize_, Color(1.0f, 1.0f, 1.0f, 0.0f));
        texture->name = "glyph atlas " + std::to_string(pages_.size());
        pages_.push_back(std::move(texture));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(Font& font, unsigned glyph, int pixelSize) {
    // The glyph takes the low 32 bits, the size 11 bits from bit 32, and the font id the bits from
    // 44 up.
    const std::uint64_t key = (static_cast<std::uint64_t>(font.id()) << 44) ^ (static_cast<std::uint64_t>(pixelSize & 0x7FF) << 32) ^ glyph;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    AtlasGlyph out;
    Font::GlyphBitmap bitmap;
    if (font.Rasterize(glyph, pixelSize, bitmap) && bitmap.width > 0 && bitmap.height > 0) {
        int page = 0, x = 0, y = 0;
        if (Place(bitmap.width, bitmap.height, page, x, y)) {
            Texture& t = *pages_[static_cast<std::size_t>(page)];
            for (int row = 0; row < bitmap.height; ++row) {
                // Pages keep row 0 at the bottom like every texture; `y` counts from the top.
                const int ty = t.height - 1 - (y + row);
                for (int col = 0; col < bitmap.width; ++col) {
                    t.rgba[(static_cast<std::size_t>(ty) * t.width + x + col) * 4 + 3] =
                        bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width + col];
                }
            }
            ++t.version;
            out = AtlasGlyph{page, x, y, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
        } else {
            Log::Warn("text", "glyph ", glyph, " of ", font.familyName(), " at ", pixelSize, " px does not fit the atlas");
        }
    }
    // Spaces and failures are stored too, with page -1, so they are not rasterised again.
    // References into an unordered_map survive rehashing, so the result stays valid while more
    // glyphs are added.
    return glyphs_.emplace(key, out).first->second;
}

}  // namespace engine
