#pragma once
// Anything that shows a colour an animation may drive: UI images and labels, materials.
#include "engine/math.h"

namespace engine {

/// A colour that colour and alpha tracks read and write. Components implement it next to
/// deriving from Component, so a clip finds it with GetComponent<Colorable>().
class Colorable {
public:
    virtual ~Colorable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

}  // namespace engine
