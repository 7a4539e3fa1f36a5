#pragma once
// Kept for the widgets that call it: the copy map itself now remaps every handle kind.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

namespace engine::ui {

template <class T>
Handle<T> RemapComponent(const CopyMap& map, const Handle<T>& original) {
    return map.Remap(original);
}

}  // namespace engine::ui
