/*
 * Finds a GPU copy by the texture's address and uploads it when the entry is new or the version
 * differs. A weak pointer beside each copy shows when the address no longer stands for the same
 * texture.
 */
#include "engine/render/texture_cache.h"

namespace engine {

const GpuTexture& TextureCache::Get(const std::shared_ptr<Texture>& texture, GpuTexture::Filter filter, bool repeat) {
    if (!texture) {
        if (!white_) {
            white_ = std::make_unique<GpuTexture>();
            white_->Upload(Texture(1, 1, Color(1.0f)), GpuTexture::Filter::pixelated, true);
        }
        return *white_;
    }
    auto it = entries_.find(texture.get());
    if (it != entries_.end() && it->second.source.expired()) {
        entries_.erase(it);  // the address was reused by a new texture
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(texture.get(), Entry{texture, GpuTexture{}}).first;
    GpuTexture& gpu = it->second.gpu;
    // `filter` and `repeat` matter only when this uploads; a call that finds a current copy
    // returns it as it is.
    if (gpu.version() != texture->version || gpu.id() == 0) {
        gpu.Upload(*texture, filter, repeat);
        uploaded_ += texture->rgba.size();
    }
    return gpu;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // erase returns the next entry, so the iterator never steps from a removed one.
        it = it->second.source.expired() ? entries_.erase(it) : std::next(it);
    }
}

void TextureCache::Clear() {
    entries_.clear();
    white_.reset();
}

std::size_t TextureCache::TakeUploadedBytes() {
    const std::size_t n = uploaded_;
    uploaded_ = 0;
    return n;
}

}  // namespace engine
