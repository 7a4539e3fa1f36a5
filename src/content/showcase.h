#pragma once
// The cast's showcase (zelvaro --showcase KIND): a turntable line-up of the heroes, the
// hoverboards, the chaser and police car, the power-up models or the icons, with their names
// in the current language, each playing its idle or run clip. With --screenshot it is how the
// look is reviewed.
#include <string>
#include <string_view>

namespace engine {
class World;
}  // namespace engine

namespace zelvaro {

class Cast;

class Showcase {
public:
    /// The kinds there are.
    static bool Known(std::string_view kind);
    /// Their names, comma-separated, for help texts.
    static std::string KindList();
    /// Builds the scene of `kind` into `world`; false (logged) for an unknown kind or a cast
    /// without content. `cast` must outlive the world's use of it.
    static bool Build(engine::World& world, Cast& cast, std::string_view kind);
};

}  // namespace zelvaro
