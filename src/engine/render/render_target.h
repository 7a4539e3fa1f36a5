#pragma once
// An off-screen image that a camera draws into (Camera::target), with read-back of its pixels.
// The GPU side exists once a renderer has drawn into it; in a headless run nothing is drawn and
// read-back gives a black picture.
#include <cstdint>

#include "engine/texture.h"

namespace engine {

class RenderTarget;

/// The renderer's side of a render target (implemented by Renderer).
class RenderTargetReader {
public:
    virtual ~RenderTargetReader() = default;
    virtual bool ReadTarget(const RenderTarget& target, int x, int y, int w, int h, Texture& into) = 0;
};

class RenderTarget {
public:
    RenderTarget(int width, int height);
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Pictures drawn into it so far.
    std::uint64_t drawnFrames() const { return drawnFrames_; }

    /// Copies the rectangle (x, y from the lower left; w by h pixels) of the last picture into
    /// `into`, which becomes a w by h texture (row 0 at the bottom). Parts outside the target,
    /// and everything when no picture was drawn yet, read as opaque black; false then.
    bool ReadPixels(int x, int y, int w, int h, Texture& into) const;

private:
    friend class Renderer;
    int width_;
    int height_;
    std::uint64_t drawnFrames_ = 0;
    RenderTargetReader* reader_ = nullptr;  // set while a renderer holds its GPU side
};

}  // namespace engine
