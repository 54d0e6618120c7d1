#include "engine/rng.h"

#include <gtest/gtest.h>

namespace lettora {
namespace {

std::vector<std::uint32_t> firstNumbers(std::int64_t seed, int count) {
    SeededRng rng(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(rng.nextU32());
    }
    return out;
}

TEST(SeededRngTest, KnownSequences) {
    EXPECT_EQ(firstNumbers(0, 3),
              (std::vector<std::uint32_t>{2831543865U, 3042595768U, 445164014U}));
    EXPECT_EQ(firstNumbers(1, 3),
              (std::vector<std::uint32_t>{2970706923U, 820373245U, 192552160U}));
}

TEST(SeededRngTest, ZeroMixedSeedStartsFromFixedState) {
    // 0x8BA68577 * 0x9E3779B1 + 0x9E3779B9 wraps to 0; the generator must not stick at 0.
    const std::vector<std::uint32_t> numbers = firstNumbers(0x8BA68577, 4);
    for (std::uint32_t n : numbers) {
        EXPECT_NE(n, 0U);
    }
    // The same as a generator whose warm-up starts from 0x6D2B79F5.
    std::uint32_t s = 0x6D2B79F5U;
    auto step = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    };
    for (int i = 0; i < 8; ++i) {
        step();
    }
    EXPECT_EQ(numbers[0], step());
    EXPECT_EQ(numbers[1], step());
}

TEST(SeededRngTest, OnlyTheLow32BitsOfTheSeedCount) {
    EXPECT_EQ(firstNumbers(7, 5), firstNumbers(7 + (std::int64_t{1} << 32), 5));
    EXPECT_EQ(firstNumbers(-1, 5), firstNumbers(0xFFFFFFFFLL, 5));
}

TEST(SeededRngTest, NextIntDrawsOnlyWhenThereIsAChoice) {
    SeededRng rng(42);
    const std::uint32_t before = rng.state();
    EXPECT_EQ(rng.nextInt(1), 0U);
    EXPECT_EQ(rng.nextInt(0), 0U);
    EXPECT_EQ(rng.nextInt(-5), 0U);
    EXPECT_EQ(rng.state(), before);
    SeededRng copy(42);
    const std::uint32_t expected = copy.nextU32() % 2;
    EXPECT_EQ(rng.nextInt(2), expected);
    EXPECT_EQ(rng.state(), copy.state());
}

TEST(SeededRngTest, ShuffleDrawsLengthMinusOneNumbers) {
    SeededRng a(9);
    std::vector<int> one{1};
    a.shuffle(one);
    EXPECT_EQ(a.state(), SeededRng(9).state());

    SeededRng b(9);
    std::vector<int> five{0, 1, 2, 3, 4};
    b.shuffle(five);
    SeededRng c(9);
    std::vector<int> expected{0, 1, 2, 3, 4};
    for (std::size_t i = 4; i >= 1; --i) {
        std::swap(expected[i], expected[c.nextU32() % (i + 1)]);
    }
    EXPECT_EQ(five, expected);
    EXPECT_EQ(b.state(), c.state());
}

}  // namespace
}  // namespace lettora
