/*
 * Stores a material's named float and colour properties in two separate maps, so one name can hold
 * both a float and a colour. The setters insert or overwrite, and the getters return the caller's
 * fallback for a name that was never set.
 */
#include "engine/render/material.h"

namespace engine {

void Material::SetFloat(std::string_view property, float value) {
    // The map's transparent comparison searches by string_view, so a std::string is built only
    // when a new name is inserted.
    auto it = floats_.find(property);
    if (it != floats_.end()) {
        it->second = value;
    } else {
        floats_.emplace(std::string(property), value);
    }
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

void Material::SetColor(std::string_view property, Color value) {
    auto it = colors_.find(property);
    if (it != colors_.end()) {
        it->second = value;
    } else {
        colors_.emplace(std::string(property), value);
    }
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

}  // namespace engine
