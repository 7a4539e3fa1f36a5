#pragma once
#include "engine/ui/linear_layout_group.h"

namespace engine::ui {

/// Children in a row, left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace engine::ui
