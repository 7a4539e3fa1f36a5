#pragma once
// A font face loaded with FreeType from a font file (a .ttc collection holds several faces: pass
// its index). A font can name fallbacks, tried in order for characters it has no glyph for, so a
// label in an Arabic font can still show Latin digits and a CJK font can show accents.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

namespace detail {
struct FreeTypeLibrary;
}

class Font {
public:
    /// The face `faceIndex` of the font file at `path`; null, with a log line, when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& familyName() const { return family_; }
    /// Unique for the process' lifetime (glyph caches key on it).
    std::uint32_t id() const { return id_; }

    /// Tried in order for characters this face lacks.
    std::vector<std::shared_ptr<Font>> fallbacks;

    /// The glyph for a character in this face, 0 when it has none.
    unsigned GlyphIndex(char32_t character) const;
    bool Covers(char32_t character) const { return GlyphIndex(character) != 0; }

    struct Metrics {
        float ascender = 0;    ///< pixels above the baseline
        float descender = 0;   ///< pixels below the baseline (positive)
        float lineHeight = 0;  ///< baseline to baseline
    };
    Metrics MetricsAt(int pixelSize);

    /// A glyph's coverage (one byte per pixel, top row first) at a pixel size.
    struct GlyphBitmap {
        int width = 0, height = 0;
        int left = 0;  ///< from the pen position to the bitmap's left edge
        int top = 0;   ///< from the baseline up to the bitmap's top edge
        std::vector<std::uint8_t> coverage;
    };
    bool Rasterize(unsigned glyph, int pixelSize, GlyphBitmap& out);

    /// The HarfBuzz font for shaping at `pixelSize` (positions in 26.6 fixed point).
    hb_font_t* ShapingFont(int pixelSize);

private:
    Font() = default;
    void SetSize(int pixelSize);

    std::shared_ptr<detail::FreeTypeLibrary> library_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* hb_ = nullptr;
    std::string path_;
    std::string family_;
    int faceIndex_ = 0;
    int size_ = 0;
    std::uint32_t id_ = 0;
};

}  // namespace engine
