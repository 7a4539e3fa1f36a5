/*
 * Maps layer indices to names through one shared table, filled with default names on first use.
 * Define overwrites an entry, the lookups read the table in either direction, and Mask ORs
 * together the bits of several names.
 */
#include "engine/layers.h"

#include <array>

#include "engine/log.h"

namespace engine {
namespace {

std::array<std::string, Layers::count>& Names() {
    static std::array<std::string, Layers::count> names = [] {
        std::array<std::string, Layers::count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

void Layers::Define(int index, std::string_view name) {
    if (index < 0 || index >= count) {
        Log::Error("layers", "layer index out of range: ", index);
        return;
    }
    Names()[index] = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    // The lowest index wins when two layers share a name. Unnamed slots, such as 3 at first, are
    // skipped, so an empty name gives -1.
    for (int i = 0; i < count; ++i) {
        if (!names[i].empty() && names[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int index) {
    static const std::string empty;
    return index >= 0 && index < count ? Names()[index] : empty;
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

}  // namespace engine
