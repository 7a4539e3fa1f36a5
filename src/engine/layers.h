#pragma once
// Named layers (32 of them) for rendering masks and physics filtering; a process-wide setting.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int count = 32;
    static constexpr int defaultLayer = 0;
    static constexpr int uiLayer = 5;

    /// Gives layer `index` a name. Games define theirs at start-up.
    static void Define(int index, std::string_view name);
    /// The index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int index);
    /// Bit mask of the named layers; unknown names contribute nothing.
    static LayerMask Mask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < count ? (1u << layer) : 0u; }
    static constexpr LayerMask all = 0xFFFFFFFFu;
};

}  // namespace engine
