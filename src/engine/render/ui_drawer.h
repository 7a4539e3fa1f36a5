#pragma once
// Draws the UI system's draw list (images with fills, texture images, labels) on the screen,
// back to front, clipped by their masks. Label lines are shaped here (bidirectional order,
// joined Arabic, per-run colours) at the canvas's pixel size; the shaped lines are kept while
// they are drawn unchanged.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite_batch.h"
#include "engine/render/text_drawer.h"
#include "engine/text/text_layout.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/ui_draw_item.h"

namespace engine {

namespace ui {
class Label;
struct TextLine;
}  // namespace ui

class UiDrawer {
public:
    /// Queues every item of `items` into `batch` for a screen `screenHeight` pixels tall.
    void Draw(const std::vector<ui::UiDrawItem>& items, SpriteBatch& batch, TextDrawer& text, int screenHeight);

    /// One line of a label shaped as it is drawn, and where its top-left corner goes (screen
    /// pixels from the top left). Tests compare screenshots with it.
    struct PlacedLine {
        const TextLayout* layout = nullptr;
        Vec2 origin{0.0f};
        /// Layout pixels to screen pixels (top-left origin) when the label is rotated or
        /// stretched; the identity shifted to `origin` otherwise.
        glm::mat3 toScreen{1.0f};
        bool transformed = false;
    };
    std::vector<PlacedLine> LabelLines(const ui::UiDrawItem& item, int screenHeight);
    /// The same into `out` (cleared first), reusing its memory.
    void LabelLines(const ui::UiDrawItem& item, int screenHeight, std::vector<PlacedLine>& out);

    std::size_t cachedLines() const { return lines_.size(); }

private:
    struct CachedLine {
        TextLayout layout;
        std::int64_t lastUsed = 0;
    };
    /// The line shaped at `pixelSize`, its glyphs' places scaled by `scale` (the exact size the
    /// label is drawn at over the whole pixel size).
    const TextLayout& Shape(const ui::Label& label, const ui::TextLine& line, int pixelSize, float scale, Color multiplier);

    std::unordered_map<std::string, CachedLine> lines_;
    std::int64_t frame_ = 0;
    // Reused every frame, so drawing an unchanged UI allocates nothing.
    std::vector<SpriteBatch::Vertex> scratch_;
    std::vector<PlacedLine> placed_;
    std::string key_;
    ui::ImageMesh mesh_;
};

}  // namespace engine
