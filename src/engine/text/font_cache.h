#pragma once
// One Font per font file face for the whole process, so labels asking for the same font share
// its faces and glyph cache entries.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/font.h"

namespace engine {

class FontCache {
public:
    /// The shared cache.
    static FontCache& Shared();

    /// The font at `path`, face `faceIndex`, loaded on first use; null when it cannot be loaded
    /// (the failure is remembered and logged once).
    std::shared_ptr<Font> Get(const std::string& path, int faceIndex = 0);
    /// Given, as Font::fallbacks, to every font this cache loads from now on (a font never falls
    /// back on itself): the usual chain is a broad Latin/Cyrillic face, then the CJK faces.
    void SetDefaultFallbacks(std::vector<std::shared_ptr<Font>> fallbacks);
    void Clear() { fonts_.clear(); }
    std::size_t size() const { return fonts_.size(); }

private:
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts_;
    std::vector<std::shared_ptr<Font>> fallbacks_;
};

}  // namespace engine
