#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace lettora {

// Reading whole numbers from stored JSON. Two policies, named for what they do with a value that
// is not a plain 64-bit integer.

// Strict: a number written as an integer (no fraction, no exponent: the parser keeps 5.0 and 1e3
// as floating-point numbers) that fits in 64 signed bits; none for anything else.
std::optional<std::int64_t> exactInteger(const nlohmann::ordered_json& value);

// Lenient, for values this program wrote that may have been edited by hand: integers past the
// 64-bit range are pinned to its nearest end, floating-point numbers are truncated (and pinned),
// and anything that is not a number reads as 0.
std::int64_t pinnedInteger(const nlohmann::ordered_json& value);

}  // namespace lettora
