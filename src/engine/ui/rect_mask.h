#pragma once
// Clips what lies below its object to its rectangle (drawing and hits): scroll view viewports.
#include "engine/component.h"

namespace engine::ui {

class RectMask : public Component {};

}  // namespace engine::ui
