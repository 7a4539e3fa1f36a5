/*
 * Holds the size of an off-screen picture and reads its pixels back through the attached renderer.
 * ReadPixels first makes the output an opaque black picture of the requested size, then overwrites
 * whatever part can be read.
 */
#include "engine/render/render_target.h"

#include <algorithm>

namespace engine {

RenderTarget::RenderTarget(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

bool RenderTarget::ReadPixels(int x, int y, int w, int h, Texture& into) const {
    w = std::max(w, 0);
    h = std::max(h, 0);
    // Keep the version climbing: a UI image showing `into` must see every new picture.
    const std::uint64_t version = into.version + 1;
    // Replaces the whole object, version included, which is why the next version was saved
    // beforehand.
    into = Texture(w, h, Color(0.0f, 0.0f, 0.0f, 1.0f));
    into.version = version;
    const bool inside = x >= 0 && y >= 0 && x + w <= width_ && y + h <= height_;
    if (!reader_ || drawnFrames_ == 0 || w == 0 || h == 0) return false;
    if (!inside) {
        // Read the overlapping part only; the rest stays black.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
        // The rectangle misses the target entirely, so the black picture stands.
        if (x1 <= x0 || y1 <= y0) return false;
        Texture part;
        if (!reader_->ReadTarget(*this, x0, y0, x1 - x0, y1 - y0, part)) return false;
        for (int row = 0; row < part.height; ++row) {
            // Shifts each row to its place in the requested rectangle: for x = -2, x0 is 0 and the
            // copy starts at column 2.
            std::copy_n(&part.rgba[static_cast<std::size_t>(row) * part.width * 4], part.width * 4,
                        &into.rgba[(static_cast<std::size_t>(row + y0 - y) * w + (x0 - x)) * 4]);
        }
        // A partly covered rectangle reports false even though its overlap has been filled in.
        return false;
    }
    return reader_->ReadTarget(*this, x, y, w, h, into);
}

}  // namespace engine
