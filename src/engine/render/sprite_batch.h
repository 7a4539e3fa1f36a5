#pragma once
// Screen-space drawing for the UI and text: textured, tinted triangles in pixels from the top
// left of the screen, gathered over a frame's overlay and drawn in as few calls as the texture
// and clip changes allow, in the order they were added.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

class TextureCache;
class ShaderProgram;

/// A rectangle in screen pixels: x, y of the top-left corner, width, height.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    ScreenRect Intersect(const ScreenRect& o) const;
};

class SpriteBatch {
public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
    };

    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    /// Starts a frame's overlay on a screen of this many pixels; clears the clip.
    void Begin(int screenWidth, int screenHeight);
    /// Later drawing shows only inside `clip` (scroll views); nullopt: the whole screen.
    void SetClip(std::optional<ScreenRect> clip);
    /// An axis-aligned quad; `uv0` is the texture coordinate at the top left, `uv1` at the
    /// bottom right (textures keep row 0 at the bottom, so a whole texture is (0,1)-(1,0)).
    void DrawRect(const std::shared_ptr<Texture>& texture, const ScreenRect& rect, Vec2 uv0, Vec2 uv1, Color color);
    /// Triangles given corner by corner (three vertices each), for fills and rotated pictures.
    void DrawTriangles(const std::shared_ptr<Texture>& texture, const std::vector<Vertex>& vertices);
    /// Draws everything since Begin (needs the GL context) and empties the batch.
    void End(TextureCache& textures, ShaderProgram& program);

    std::size_t vertexCount() const { return vertices_.size(); }
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct Run {
        std::shared_ptr<Texture> texture;
        std::optional<ScreenRect> clip;
        std::size_t first = 0, count = 0;
    };
    struct PackedVertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
    };
    Run& RunFor(const std::shared_ptr<Texture>& texture);

    int width_ = 1, height_ = 1;
    std::optional<ScreenRect> clip_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<PackedVertex> packed_;
    unsigned vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
