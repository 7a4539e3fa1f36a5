#pragma once
// Sizes its own rectangle to what its content asks for (a list's content to its rows, a label's
// background to its text), along each axis separately.
#include "engine/component.h"

namespace engine::ui {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { unconstrained, minSize, preferredSize };
    FitMode horizontalFit = FitMode::unconstrained;
    FitMode verticalFit = FitMode::unconstrained;
};

}  // namespace engine::ui
