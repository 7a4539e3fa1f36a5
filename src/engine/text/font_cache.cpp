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
    if (font) {
        for (const auto& f : fallbacks_) {
            if (f && f != font && (f->path() != path || f->faceIndex() != faceIndex)) font->fallbacks.push_back(f);
        }
    }
    fonts_.emplace(key, font);  // a failure is kept as null, so it is not retried every frame
    return font;
}

void FontCache::SetDefaultFallbacks(std::vector<std::shared_ptr<Font>> fallbacks) { fallbacks_ = std::move(fallbacks); }

}  // namespace engine
