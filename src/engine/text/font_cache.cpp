#include "engine/text/font_cache.h"

namespace engine {

FontCache& FontCache::Shared() {
    static FontCache cache;
    return cache;
}

std::shared_ptr<Font> FontCache::Get(const std::string& path, int faceIndex) {
    const auto key = std::make_pair(path, faceIndex);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    auto font = Font::Load(path, faceIndex);
    fonts_.emplace(key, font);  // a failure is kept as null, so it is not retried every frame
    return font;
}

}  // namespace engine
