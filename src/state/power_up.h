#pragma once
// The kinds of power-up, one name each, and the set of those running in a run.
#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

namespace zelvaro {

enum class PowerUp : std::uint8_t { hoverboard, sneakers, magnet, jetpack, scoreMultiplier, hoverbike, trampoline, balloon };
inline constexpr int kPowerUpCount = 8;

/// The kind's name as the power-up catalogue writes it ("scoreMultiplier").
inline constexpr std::array<std::string_view, kPowerUpCount> kPowerUpNames{
    "hoverboard", "sneakers", "magnet", "jetpack", "scoreMultiplier", "hoverbike", "trampoline", "balloon"};

inline std::string_view PowerUpName(PowerUp kind) { return kPowerUpNames[static_cast<std::size_t>(kind)]; }

/// The kind of that catalogue name; false for an unknown name.
inline bool ParsePowerUp(std::string_view name, PowerUp& out) {
    for (std::size_t i = 0; i < kPowerUpNames.size(); ++i) {
        if (kPowerUpNames[i] == name) {
            out = static_cast<PowerUp>(i);
            return true;
        }
    }
    return false;
}

/// Which power-ups are on.
class PowerUpSet {
public:
    bool On(PowerUp kind) const { return bits_.test(static_cast<std::size_t>(kind)); }
    void Set(PowerUp kind, bool on) { bits_.set(static_cast<std::size_t>(kind), on); }
    void Clear() { bits_.reset(); }

private:
    std::bitset<kPowerUpCount> bits_;
};

}  // namespace zelvaro
