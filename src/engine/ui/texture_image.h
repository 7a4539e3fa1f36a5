#pragma once
// A UI image showing a whole texture (or a part of it by uvRect), such as a render target.
#include <memory>

#include "engine/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class TextureImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    /// Normalised texture coordinates of the part shown (0..1, origin lower-left).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
