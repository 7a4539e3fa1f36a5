/*
 * Loads a face through FreeType and serves metrics, bitmaps and a HarfBuzz font from it. The face
 * has a single current size, so the size-dependent methods call SetSize first, and a request at
 * another size also changes what a ShapingFont pointer handed out earlier measures. Fonts alive
 * together share one FreeType library, which has to outlive their faces.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/log.h"

namespace engine {

namespace detail {
struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
    static std::shared_ptr<FreeTypeLibrary> Shared() {
        // Only a weak reference stays here, so the library closes with its last font and a later
        // load starts a new one.
        static std::weak_ptr<FreeTypeLibrary> shared;
        auto lib = shared.lock();
        if (!lib) {
            lib = std::make_shared<FreeTypeLibrary>();
            shared = lib;
        }
        return lib;
    }
};
}  // namespace detail

namespace {
// Counts on when a font dies, whereas a new font could get the address of a dead one.
std::atomic<std::uint32_t> nextId{1};
}

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    auto library = detail::FreeTypeLibrary::Shared();
    if (!library->library) {
        Log::Error("text", "FreeType cannot start");
        return nullptr;
    }
    FT_Face face = nullptr;
    if (const FT_Error e = FT_New_Face(library->library, path.c_str(), faceIndex, &face); e != 0) {
        Log::Warn("text", "cannot load font ", path, " face ", faceIndex, " (FreeType error ", e, ")");
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        Log::Warn("text", "font ", path, " is not scalable");
        // No Font owns the face yet, so this path has to release it.
        FT_Done_Face(face);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    std::shared_ptr<Font> font(new Font());
    font->library_ = std::move(library);
    font->face_ = face;
    font->path_ = path;
    font->faceIndex_ = faceIndex;
    font->family_ = face->family_name ? face->family_name : "";
    font->id_ = nextId++;
    // Sized before the HarfBuzz font is created, since that takes its scale from the face.
    font->SetSize(32);
    font->hb_ = hb_ft_font_create_referenced(face);
    // Rasterize also loads without hinting, so the advances used in shaping fit the outlines
    // drawn.
    hb_ft_font_set_load_flags(font->hb_, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
    return font;
}

Font::~Font() {
    // The HarfBuzz font holds its own reference to the face. Both must go before library_, which
    // as a member is released after this body.
    if (hb_) hb_font_destroy(hb_);
    if (face_) FT_Done_Face(face_);
}

void Font::SetSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (pixelSize == size_) return;
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    size_ = pixelSize;
    // HarfBuzz keeps its own scale and would go on measuring at the old size.
    if (hb_) hb_ft_font_changed(hb_);
}

unsigned Font::GlyphIndex(char32_t character) const { return FT_Get_Char_Index(face_, character); }

Font::Metrics Font::MetricsAt(int pixelSize) {
    SetSize(pixelSize);
    const FT_Size_Metrics& m = face_->size->metrics;
    Metrics out;
    out.ascender = static_cast<float>(m.ascender) / 64.0f;
    // FreeType counts in 64ths of a pixel and gives depths below the baseline as negative: -448
    // becomes 7.
    out.descender = static_cast<float>(-m.descender) / 64.0f;
    out.lineHeight = static_cast<float>(m.height) / 64.0f;
    return out;
}

bool Font::Rasterize(unsigned glyph, int pixelSize, GlyphBitmap& out) {
    SetSize(pixelSize);
    out = GlyphBitmap{};
    // Outlines only: embedded bitmaps may be 1-bit or colour, which the atlas cannot take.
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& b = face_->glyph->bitmap;
    // The copy below needs one byte per pixel and rows stored top first (positive pitch). An empty
    // glyph such as a space passes and succeeds with no coverage.
    if (b.width > 0 && b.rows > 0 && (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.pitch < static_cast<int>(b.width)))
        return false;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = face_->glyph->bitmap_left;
    out.top = face_->glyph->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        std::memcpy(&out.coverage[static_cast<std::size_t>(y) * out.width], row, static_cast<std::size_t>(out.width));
    }
    return true;
}

hb_font_t* Font::ShapingFont(int pixelSize) {
    SetSize(pixelSize);
    return hb_;
}

}  // namespace engine
