#pragma once
// A UI image: shows a picture tinted by a colour, optionally partly filled.
#include <memory>

#include "engine/colorable.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/texture.h"

namespace engine::ui {

enum class FillMethod { none, horizontal, vertical, radial };

class Image : public Component, public Colorable {
public:
    std::shared_ptr<Picture> picture;
    Color color{1.0f};
    FillMethod fillMethod = FillMethod::none;
    float fillAmount = 1.0f;  // 0..1

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

}  // namespace engine::ui
