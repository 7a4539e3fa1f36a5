#pragma once
// GPU copies of the textures being drawn, keyed by the Texture they copy. An entry goes when its
// texture is freed; a changed texture (new version) is uploaded again when next drawn.
#include <memory>
#include <unordered_map>

#include "engine/render/gpu_texture.h"
#include "engine/texture.h"

namespace engine {

class TextureCache {
public:
    /// The GPU copy of `texture`, uploaded (again) if needed. A null texture gives plain white.
    const GpuTexture& Get(const std::shared_ptr<Texture>& texture,
                          GpuTexture::Filter filter = GpuTexture::Filter::smoothMipmapped, bool repeat = true);
    /// Drops the copies of textures that no longer exist.
    void Sweep();
    void Clear();
    std::size_t size() const { return entries_.size(); }
    /// Bytes uploaded since the last call (statistics).
    std::size_t TakeUploadedBytes();

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        GpuTexture gpu;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    std::unique_ptr<GpuTexture> white_;
    std::size_t uploaded_ = 0;
};

}  // namespace engine
