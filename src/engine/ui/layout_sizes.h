#pragma once

namespace engine::ui {

/// What a layout element asks for along one axis.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

}  // namespace engine::ui
