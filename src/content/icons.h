#pragma once
// The game's pictures drawn by code: UI frames, buttons (normal, pressed, disabled), panels,
// toggles, item and reward icons, the language flags and the placeholder avatar. Each is
// rasterised once, with anti-aliased edges from signed distances, soft shadows and gradients,
// at twice the 480 x 800 canvas size so it stays crisp in the window.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/texture.h"

namespace engine {
class World;
}  // namespace engine

namespace zelvaro {

class Icons {
public:
    /// The one set every scene shares.
    static Icons& Shared();
    /// The picture named `name` (see Names()), drawn on first use; null for an unknown name.
    std::shared_ptr<engine::Picture> Get(std::string_view name);
    /// Every name there is, in showing order.
    static const std::vector<std::string>& Names();
    /// A sheet of every picture with its name, for the showcase.
    static void BuildSheet(engine::World& world);

private:
    std::map<std::string, std::shared_ptr<engine::Picture>, std::less<>> cache_;
};

}  // namespace zelvaro
