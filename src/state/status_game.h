#pragma once
#include <cstdint>

namespace zelvaro {

/// The run's state machine. `pause` is declared for completeness and never entered.
enum class StatusGame : std::int32_t {
    menu = 0,
    start = 1,
    play = 2,
    pause = 3,
    flyScene = 4,
    over = 5,
    bonusEffect = 6,
    stop = 7,
};

}  // namespace zelvaro
