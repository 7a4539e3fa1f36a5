/*
 * Owns one OpenGL texture name and fills it from a Texture's pixels. The name is made by the first
 * Upload, refilled in place while the size holds, and deleted by the destructor or when another
 * GpuTexture is moved over it. Upload records the texture's version, which a caller can compare
 * with version() to tell whether the copy is stale, and Bind selects the result for drawing.
 */
#include "engine/render/gpu_texture.h"

#include <utility>

#include "engine/render/gl_functions.h"
#include "engine/texture.h"

namespace engine {

GpuTexture::~GpuTexture() {
    if (id_ && gl::Loaded()) gl::DeleteTextures(1, &id_);
}

// The source is left with id 0, so its destructor deletes nothing and the name keeps a single
// owner.
GpuTexture::GpuTexture(GpuTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), version_(other.version_), width_(other.width_), height_(other.height_) {}

GpuTexture& GpuTexture::operator=(GpuTexture&& other) noexcept {
    if (this != &other) {
        if (id_ && gl::Loaded()) gl::DeleteTextures(1, &id_);
        id_ = std::exchange(other.id_, 0);
        version_ = other.version_;
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

void GpuTexture::Upload(const Texture& texture, Filter filter, bool repeat) {
    const bool fresh = id_ == 0;
    if (fresh) gl::GenTextures(1, &id_);
    gl::BindTexture(GL_TEXTURE_2D, id_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The product is computed as size_t so that large sizes don't overflow int; a 2x2 texture must
    // hold exactly 16 bytes.
    const bool valid = texture.width > 0 && texture.height > 0 &&
                       texture.rgba.size() == static_cast<std::size_t>(texture.width) * texture.height * 4;
    static const std::uint8_t magenta[4] = {255, 0, 255, 255};  // a broken texture shows, never crashes
    const int w = valid ? texture.width : 1, h = valid ? texture.height : 1;
    const void* pixels = valid ? static_cast<const void*>(texture.rgba.data()) : magenta;
    // A new name or a changed size needs new storage; otherwise the pixels are replaced in the
    // storage already there.
    if (fresh || w != width_ || h != height_) {
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    width_ = w;
    height_ = h;
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    const GLint mag = filter == Filter::pixelated ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (filter == Filter::smoothMipmapped) {
        // Must follow the level 0 upload each time, or the smaller levels would keep showing the
        // old picture.
        gl::GenerateMipmap(GL_TEXTURE_2D);
        min = GL_LINEAR_MIPMAP_LINEAR;
    }
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    version_ = texture.version;
}

void GpuTexture::Bind(int unit) const {
    gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl::BindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace engine
