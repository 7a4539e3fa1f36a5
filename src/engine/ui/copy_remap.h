#pragma once
// Points a handle to a component of a template at the same component of the copy, when the
// component's object was copied along (handles to outside objects stay as they are).
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

namespace engine::ui {

template <class T>
Handle<T> RemapComponent(const CopyMap& map, const Handle<T>& original) {
    T* target = original.get();
    if (!target) return original;
    const SceneObject& from = static_cast<const Component*>(target)->object();
    SceneObject* to = map.Find(&from);
    if (!to) return original;
    const auto& src = from.components();
    const auto& dst = to->components();
    for (std::size_t i = 0; i < src.size() && i < dst.size(); ++i) {
        if (src[i].get() == static_cast<const Component*>(target)) {
            if (auto* t = dynamic_cast<T*>(dst[i].get())) return t->template HandleAs<T>();
        }
    }
    return original;
}

}  // namespace engine::ui
