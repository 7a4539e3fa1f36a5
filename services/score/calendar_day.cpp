/*
 * Converts dates to day numbers counted from 1970-01-01, so that days can be compared and stepped
 * as plain integers. Parse checks the text and the length of the month, then leaves the arithmetic
 * to FromCivil, which does no checking of its own.
 */
#include "score/calendar_day.h"

#include <chrono>

namespace score {

std::int64_t CalendarDay::Today() {
    using namespace std::chrono;
    // floor rounds towards the past, so a clock set before 1970 still gives the right day.
    const auto days = floor<std::chrono::days>(system_clock::now().time_since_epoch());
    return days.count();
}

// Howard Hinnant's days_from_civil.
std::int64_t CalendarDay::FromCivil(std::int64_t year, unsigned month, unsigned day) {
    // The year is taken to start in March, which puts the leap day at its end. For 1970-01-01 the
    // year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is
    // 0.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::optional<std::int64_t> CalendarDay::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t count) -> int {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    // A part with a non-digit came back as -1 and is refused here along with month 0 and day 0.
    // Year 0000 passes.
    if (year < 0 || month < 1 || month > 12 || day < 1) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > last) return std::nullopt;
    return FromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

}  // namespace score
