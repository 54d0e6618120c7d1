#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace lettora::ui {

// 1234567 -> "1,234,567"; -1234 -> "-1,234".
QString formatNumber(std::int64_t value);
// "2h 3m", "59m 59s", "59s".
QString formatDuration(std::int64_t milliseconds);

}  // namespace lettora::ui
