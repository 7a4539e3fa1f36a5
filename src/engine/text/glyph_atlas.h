#pragma once
// Rasterised glyphs packed into atlas pages (textures: white, alpha = coverage), added on first
// use. Text of any script draws from the same pages, so a screen of labels costs a few draw calls.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/texture.h"

namespace engine {

class Font;

struct AtlasGlyph {
    int page = -1;          ///< -1: nothing to draw (a space)
    int x = 0, y = 0;       ///< bitmap's top-left corner in the page, pixels from the top
    int width = 0, height = 0;
    int left = 0, top = 0;  ///< bearing: pen to bitmap left edge, baseline up to bitmap top
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);

    /// The glyph at a pixel size, rasterised and packed on first request.
    const AtlasGlyph& Get(Font& font, unsigned glyph, int pixelSize);
    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    int pageSize() const { return pageSize_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    bool Place(int width, int height, int& page, int& x, int& y);

    int pageSize_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    // Shelf packing on the last page: rows of glyphs, left to right.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
