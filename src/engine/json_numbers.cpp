#include "engine/json_numbers.h"

#include <cmath>
#include <limits>

namespace lettora {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

}  // namespace

std::optional<std::int64_t> exactInteger(const nlohmann::ordered_json& value) {
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    return value.get<std::int64_t>();
}

std::int64_t pinnedInteger(const nlohmann::ordered_json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        if (!(d > -9.2e18)) {
            return kMin;
        }
        if (!(d < 9.2e18)) {
            return kMax;
        }
        return static_cast<std::int64_t>(d);
    }
    return 0;
}

}  // namespace lettora
