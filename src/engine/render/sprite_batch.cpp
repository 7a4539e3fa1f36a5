/*
 * Gathers textured triangles in CPU memory, then uploads them together and draws them run by run.
 * A frame goes Begin, any mix of SetClip and draw calls, then End, which needs the GL context. A
 * run is a stretch of neighbouring vertices with one texture and one clip, and only the last run
 * can grow, so things are painted in the order they were added. The vertex array and buffer are
 * made by the first End that has something to draw and are kept for later frames.
 */
#include "engine/render/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl_functions.h"
#include "engine/render/shader_program.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace {
}  // namespace

// Rectangles that don't meet give a size of zero, not a negative one: x 0, width 10 against x 20,
// width 5 yields x 20, width max(0, 10 - 20) = 0. End relies on this to skip such runs.
ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return ScreenRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

SpriteBatch::SpriteBatch() = default;

// A batch that never drew still has zero names, so it makes no delete calls.
SpriteBatch::~SpriteBatch() {
    if (!gl::Loaded()) return;
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

void SpriteBatch::Begin(int screenWidth, int screenHeight) {
    // At least one pixel each way, so the screen rectangle that End cuts clips against is never
    // empty.
    width_ = std::max(screenWidth, 1);
    height_ = std::max(screenHeight, 1);
    clip_.reset();
    vertices_.clear();
    runs_.clear();
}

void SpriteBatch::SetClip(std::optional<ScreenRect> clip) { clip_ = clip; }

// Looks only at the last run: textures A, B, A make three runs, since joining the two A's would
// change what lies on top. A new run starts at the current end of vertices_, so callers must fetch
// it before they append and then raise its count by what they added.
SpriteBatch::Run& SpriteBatch::RunFor(const std::shared_ptr<Texture>& texture) {
    const bool sameClip = !runs_.empty() && runs_.back().clip.has_value() == clip_.has_value() &&
                          (!clip_ || (runs_.back().clip->x == clip_->x && runs_.back().clip->y == clip_->y &&
                                      runs_.back().clip->width == clip_->width &&
                                      runs_.back().clip->height == clip_->height));
    if (runs_.empty() || runs_.back().texture != texture || !sameClip) {
        runs_.push_back(Run{texture, clip_, vertices_.size(), 0});
    }
    return runs_.back();
}

void SpriteBatch::DrawRect(const std::shared_ptr<Texture>& texture, const ScreenRect& r, Vec2 uv0, Vec2 uv1,
                           Color color) {
    // Leaving before RunFor keeps an invisible quad from splitting a run.
    if (r.width <= 0 || r.height <= 0 || color.a <= 0.0f) return;
    Run& run = RunFor(texture);
    const Vertex a{{r.x, r.y}, uv0, color};
    const Vertex b{{r.x + r.width, r.y}, {uv1.x, uv0.y}, color};
    const Vertex c{{r.x + r.width, r.y + r.height}, uv1, color};
    const Vertex d{{r.x, r.y + r.height}, {uv0.x, uv1.y}, color};
    // Two triangles sharing the diagonal from top left to bottom right.
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    run.count += 6;
}

void SpriteBatch::DrawTriangles(const std::shared_ptr<Texture>& texture, const std::vector<Vertex>& vertices) {
    // Drops a trailing incomplete triangle (8 vertices become 6); stray corners would shift every
    // later triangle of the run.
    const std::size_t n = vertices.size() - vertices.size() % 3;
    if (n == 0) return;
    Run& run = RunFor(texture);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(n));
    run.count += n;
}

void SpriteBatch::End(TextureCache& textures, ShaderProgram& program) {
    drawCalls_ = 0;
    if (vertices_.empty()) return;
    std::vector<PackedVertex>& packed = packed_;
    packed.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& v = vertices_[i];
        packed[i] = PackedVertex{v.position.x, v.position.y, v.uv.x, v.uv.y,
                                 {ColorByte(v.color.r), ColorByte(v.color.g), ColorByte(v.color.b), ColorByte(v.color.a)}};
    }
    // The vertex array remembers the attribute layout and its buffer, so this is set up once.
    // Colour bytes are normalised: 255 reaches the shader as 1.0.
    if (!vao_) {
        gl::GenVertexArrays(1, &vao_);
        gl::GenBuffers(1, &vbo_);
        gl::BindVertexArray(vao_);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
        const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, x)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, u)));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                reinterpret_cast<void*>(offsetof(PackedVertex, rgba)));
    }
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = packed.size() * sizeof(PackedVertex);
    // Grows to at least double, so a slowly growing overlay seldom reallocates: from 4000 bytes, a
    // need of 5000 gives 8000.
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), packed.data());

    program.Use();
    program.Set(program.Location("uScreen"), Vec2(static_cast<float>(width_), static_cast<float>(height_)));
    program.Set(program.Location("uTexture"), 0);
    // Order alone decides what covers what, and triangles may wind either way. Blending and the
    // scissor test are turned off again at the end; depth test, culling and depth writes stay off
    // for whoever draws next.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 leaves 0.75, where the
    // colour factors would leave 0.5.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Run& run : runs_) {
        if (run.count == 0) continue;
        if (run.clip) {
            const ScreenRect c = run.clip->Intersect(ScreenRect{0, 0, float(width_), float(height_)});
            if (c.width <= 0 || c.height <= 0) continue;
            // On a screen 100 pixels high, a clip at y 10 with height 20 starts at scissor row 100
            // - 10 - 20 = 70.
            gl::Enable(GL_SCISSOR_TEST);
            // GL counts scissor rows from the bottom.
            gl::Scissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(height_ - c.y - c.height)),
                        static_cast<GLsizei>(std::ceil(c.width)), static_cast<GLsizei>(std::ceil(c.height)));
        } else {
            // The run before may have left the scissor on.
            gl::Disable(GL_SCISSOR_TEST);
        }
        // A run without a texture gets the cache's white one, so its vertex colours show
        // unchanged.
        textures.Get(run.texture, GpuTexture::Filter::smooth, false).Bind(0);
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    // Clearing the runs also releases their shared hold on the textures.
    vertices_.clear();
    runs_.clear();
}

}  // namespace engine
