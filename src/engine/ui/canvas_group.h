#pragma once
// Fades, disables or makes transparent to pointers a whole subtree.
#include "engine/component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;          ///< multiplies every graphic's alpha below
    bool interactable = true;    ///< false: buttons, sliders and inputs below ignore the pointer
    bool blocksRaycasts = true;  ///< false: graphics below are not hit
};

}  // namespace engine::ui
