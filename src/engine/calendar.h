#pragma once

#include <cstdint>

namespace lettora {

// A calendar date without a time zone. Months and days outside their range roll over
// into the neighbouring month or year, as on a wall calendar.
struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

enum class Weekday { monday = 1, tuesday, wednesday, thursday, friday, saturday, sunday };

// Days since 1970-01-01 of a date, rolling over out-of-range months and days.
std::int64_t daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(std::int64_t days);
// The same date with its month and day brought into range.
CivilDate normalised(const CivilDate& date);
Weekday weekdayOf(const CivilDate& date);

// Division rounding towards minus infinity, and the remainder that goes with it (same sign as
// b): floorDiv(-1, 100) is -1 and floorMod(-1, 100) is 99. b must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b);
std::int64_t floorMod(std::int64_t a, std::int64_t b);

}  // namespace lettora
