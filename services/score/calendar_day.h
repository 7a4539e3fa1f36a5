#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace score {

// Days since 1970-01-01 in UTC: the key by which the daily mission and challenge are chosen.
class CalendarDay {
public:
    // The UTC day of the system clock now.
    static std::int64_t Today();

    // "YYYY-MM-DD" (a real date of the proleptic Gregorian calendar); nullopt otherwise.
    static std::optional<std::int64_t> Parse(std::string_view text);

    static std::int64_t FromCivil(std::int64_t year, unsigned month, unsigned day);
};

}  // namespace score
