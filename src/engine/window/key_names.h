#pragma once
// Key names as scripts and settings write them ("Left", "space", "A", "Escape", "F5"), matched
// without regard to case, to the engine's key codes.
#include <string>
#include <string_view>

#include "engine/input/key.h"

namespace engine {

class KeyNames {
public:
    /// Key::unknown when the name is not a key.
    static Key FromName(std::string_view name);
    /// A name FromName turns back into `key` ("" for unknown).
    static std::string Name(Key key);
};

}  // namespace engine
