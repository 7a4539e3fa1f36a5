#pragma once
#include "engine/ui/linear_layout_group.h"

namespace engine::ui {

/// Children in a column, top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine::ui
