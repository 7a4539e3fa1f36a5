/*
 * Pins the day count that dates are turned into: whole days since 1970-01-01, strict YYYY-MM-DD
 * input, and an empty result for anything else.
 */
#include "score/calendar_day.h"

#include <gtest/gtest.h>

namespace score {
namespace {

TEST(CalendarDayTest, CountsDaysSinceTheEpoch) {
    EXPECT_EQ(CalendarDay::Parse("1970-01-01"), 0);
    EXPECT_EQ(CalendarDay::Parse("1970-01-02"), 1);
    // Thirty years with 7 leap days make 10957; January and the leap February of 2000 add 31 + 29.
    EXPECT_EQ(CalendarDay::Parse("2000-03-01"), 11017);
    EXPECT_EQ(CalendarDay::Parse("2024-02-29"), 19782);
    EXPECT_EQ(CalendarDay::Parse("2024-03-01"), 19783);
}

TEST(CalendarDayTest, RefusesWhatIsNotADate) {
    for (const char* bad : {"", "2024-5-01", "2024/05/01", "2023-02-29", "2024-13-01",
                            "2024-04-31", "2024-00-10", "2024-05-00", "20240501", "2024-05-01x"}) {
        EXPECT_FALSE(CalendarDay::Parse(bad).has_value()) << bad;
    }
}

TEST(CalendarDayTest, TodayIsAfterTheParsedPast) {
    EXPECT_GT(CalendarDay::Today(), *CalendarDay::Parse("2024-01-01"));
}

}  // namespace
}  // namespace score
