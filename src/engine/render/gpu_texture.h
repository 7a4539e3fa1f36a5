#pragma once
// The GPU copy of a Texture (RGBA8), uploaded again when the texture's version changes.
#include <cstdint>

namespace engine {

class Texture;

class GpuTexture {
public:
    enum class Filter { smooth, smoothMipmapped, pixelated };

    GpuTexture() = default;
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;
    GpuTexture(GpuTexture&& other) noexcept;
    GpuTexture& operator=(GpuTexture&& other) noexcept;

    void Upload(const Texture& texture, Filter filter, bool repeat);
    void Bind(int unit) const;
    unsigned id() const { return id_; }
    std::uint64_t version() const { return version_; }

private:
    unsigned id_ = 0;
    std::uint64_t version_ = ~0ull;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
