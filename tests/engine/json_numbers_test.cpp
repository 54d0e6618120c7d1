/*
 * Checks two ways of reading a JSON value as a 64-bit integer. exactInteger gives a value only for
 * a JSON integer within the signed range. pinnedInteger also takes floats, truncating them toward
 * zero. It pins out-of-range numbers to the nearest limit and gives 0 for strings, null and
 * arrays.
 */
#include "engine/json_numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace lettora {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(JsonNumbersTest, ExactAndPinnedPolicies) {
    const struct Case {
        const char* json;
        std::optional<std::int64_t> exact;
        std::int64_t pinned;
    } cases[] = {
        {"0", 0, 0},
        {"-42", -42, -42},
        {"9223372036854775807", kMax, kMax},
        {"-9223372036854775808", kMin, kMin},
        {"9223372036854775808", std::nullopt, kMax},   // one past the signed range
        {"18446744073709551615", std::nullopt, kMax},  // the largest unsigned
        {"5.0", std::nullopt, 5},                      // floats are not integers
        {"1e3", std::nullopt, 1000},
        {"-2.9", std::nullopt, -2},  // truncated towards zero
        {"1e300", std::nullopt, kMax},
        {"-1e300", std::nullopt, kMin},
        {"\"7\"", std::nullopt, 0},
        {"null", std::nullopt, 0},
        {"[1]", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // Parsed with nlohmann's ordered_json, the type the functions under test take.
        const auto value = nlohmann::ordered_json::parse(c.json);
        EXPECT_EQ(exactInteger(value), c.exact) << c.json;
        EXPECT_EQ(pinnedInteger(value), c.pinned) << c.json;
    }
}

}  // namespace
}  // namespace lettora
