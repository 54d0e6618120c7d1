#include "engine/calendar.h"

#include <gtest/gtest.h>

namespace lettora {
namespace {

TEST(CalendarTest, DayNumbersRoundTripOverFourCenturies) {
    EXPECT_EQ(daysFromCivil({1970, 1, 1}), 0);
    EXPECT_EQ(daysFromCivil({2000, 3, 1}), 11017);
    EXPECT_EQ(daysFromCivil({1969, 12, 31}), -1);
    for (std::int64_t d = daysFromCivil({1900, 1, 1}); d <= daysFromCivil({2300, 1, 1}); ++d) {
        ASSERT_EQ(daysFromCivil(civilFromDays(d)), d);
    }
}

TEST(CalendarTest, OutOfRangeMonthsAndDaysRollOver) {
    EXPECT_EQ(normalised({2024, 13, 1}), (CivilDate{2025, 1, 1}));
    EXPECT_EQ(normalised({2024, 0, 1}), (CivilDate{2023, 12, 1}));
    EXPECT_EQ(normalised({2024, 3, 0}), (CivilDate{2024, 2, 29}));
    EXPECT_EQ(normalised({2023, 2, 29}), (CivilDate{2023, 3, 1}));
}

TEST(CalendarTest, Weekdays) {
    EXPECT_EQ(weekdayOf({1970, 1, 1}), Weekday::thursday);
    EXPECT_EQ(weekdayOf({2025, 3, 3}), Weekday::monday);
    EXPECT_EQ(weekdayOf({2025, 3, 9}), Weekday::sunday);
    EXPECT_EQ(weekdayOf({1969, 12, 29}), Weekday::monday);
    EXPECT_EQ(weekdayOf({2026, 12, 16}), Weekday::wednesday);
}

TEST(CalendarTest, FloorDivisionRoundsDown) {
    const struct {
        std::int64_t a, b, div, mod;
    } cases[] = {
        {7, 2, 3, 1},    {-7, 2, -4, 1},    {7, -2, -4, -1},
        {-7, -2, 3, -1}, {-1, 100, -1, 99}, {20250305, 100, 202503, 5},
        {0, 12, 0, 0},   {-12, 12, -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(floorDiv(c.a, c.b), c.div) << c.a << " / " << c.b;
        EXPECT_EQ(floorMod(c.a, c.b), c.mod) << c.a << " % " << c.b;
    }
}

}  // namespace
}  // namespace lettora
