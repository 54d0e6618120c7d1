#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace lettora::ui {

// 1234567 -> "1,234,567"; -1234 -> "-1,234", grouped as the default locale groups digits
// ("1.234.567" in German); English grouping where the locale is the bare C one.
QString formatNumber(std::int64_t value);
// A count and its noun, singular for exactly one: "1 word", "5,000 words".
QString formatCount(std::int64_t count, const QString& one, const QString& many);
// "2h 3m", "59m 59s", "59s".
QString formatDuration(std::int64_t milliseconds);

}  // namespace lettora::ui
