#include "engine/calendar.h"

namespace lettora {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    return a - floorDiv(a, b) * b;
}

// Proleptic Gregorian day counting after Howard Hinnant's "days_from_civil".
std::int64_t daysFromCivil(const CivilDate& date) {
    const std::int64_t monthIndex = static_cast<std::int64_t>(date.month) - 1;
    std::int64_t y = date.year + floorDiv(monthIndex, 12);
    const std::int64_t m = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;  // 1..12
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (static_cast<std::int64_t>(date.day) - 1);
}

CivilDate civilFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return CivilDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

CivilDate normalised(const CivilDate& date) {
    return civilFromDays(daysFromCivil(date));
}

Weekday weekdayOf(const CivilDate& date) {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = daysFromCivil(date);
    const std::int64_t fromMonday = ((days + 3) % 7 + 7) % 7;
    return static_cast<Weekday>(fromMonday + 1);
}

}  // namespace lettora
