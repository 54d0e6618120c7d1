#include "engine/unlimited.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace lettora {
namespace {

std::int64_t noTime() {
    return 0;
}

TEST(UnlimitedTest, NextStep) {
    const struct {
        int step, hints, expected;
    } cases[] = {{0, 0, 4},   {97, 0, 99}, {99, 0, 99}, {5, 3, 0},   {50, 2, 50},
                 {50, 1, 50}, {50, 7, 42}, {0, 9, 0},   {120, 1, 99}};
    for (const auto& c : cases) {
        EXPECT_EQ(Unlimited::nextStep(c.step, c.hints), c.expected) << c.step << "/" << c.hints;
    }
}

TEST(UnlimitedTest, SeedIsTheLow31BitsOfTheExactSum) {
    EXPECT_EQ(Unlimited::seedFor(0, Band::beginner, 0), 0x5EED0000);
    EXPECT_EQ(Unlimited::seedFor(2, Band::hard, 5),
              (2 * 104729 + 3 * 7919 + 5 * 15485863LL + 0x5EED0000) % (1LL << 31));
    // Reduce each term modulo 2^31 first: nothing can overflow, and the result is exact.
    const std::uint64_t m = std::uint64_t{1} << 31;
    for (const std::int64_t counter :
         {std::int64_t{1} << 40, std::int64_t{1} << 50, std::int64_t{123456789012345}}) {
        const std::uint64_t exact =
            (59 * 104729 % m + 4 * 7919 + (static_cast<std::uint64_t>(counter) % m) * 15485863 % m +
             0x5EED0000) %
            m;
        EXPECT_EQ(Unlimited::seedFor(59, Band::expert, counter), static_cast<std::int64_t>(exact));
    }
}

class UnlimitedPuzzleTest : public ::testing::Test {
protected:
    PuzzleGenerator generator = test::generatorFor(test::fixtureDictionary());
    std::string fallbackText =
        "0|1|0|1|20|tca|cat,0,0,a;act,0,1,d|\n"
        "0|2|0|2|30|pto|top,0,0,a;pot,0,2,d|\n"
        "0|1|0|3|20|nte|ten,0,0,a;net,0,2,d|\n"
        "0|1|0|4|20|god|dog,0,0,a;god,0,2,d|\n";
    LevelStore store{"", fallbackText};
};

TEST_F(UnlimitedPuzzleTest, SameInputsGiveTheSamePuzzle) {
    const auto a = Unlimited::next(Band::medium, 7, generator, store, {}, 30, noTime);
    const auto b = Unlimited::next(Band::medium, 7, generator, store, {}, 30, noTime);
    EXPECT_EQ(a.puzzle->encode(), b.puzzle->encode());
    EXPECT_EQ(a.puzzle->band(), Band::medium);
    EXPECT_EQ(a.puzzle->step(), 30);
}

TEST_F(UnlimitedPuzzleTest, SkipsPlayedPuzzlesAndCampaignLevels) {
    const auto first = Unlimited::next(Band::easy, 0, generator, store, {}, 0, noTime);
    const auto notPlayed =
        Unlimited::next(Band::easy, 0, generator, store, {first.puzzle->signature()}, 0, noTime);
    EXPECT_NE(notPlayed.puzzle->signature(), first.puzzle->signature());
    const LevelStore withLevel(first.puzzle->encode() + "\n", fallbackText);
    const auto notCampaign = Unlimited::next(Band::easy, 0, generator, withLevel, {}, 0, noTime);
    EXPECT_EQ(notCampaign.puzzle->encode(), notPlayed.puzzle->encode());
}

TEST_F(UnlimitedPuzzleTest, StopsSearchingAfterTheTimeLimit) {
    const auto first = Unlimited::next(Band::easy, 0, generator, store, {}, 0, noTime);
    // The first attempt always runs; once the clock says 400 ms have gone, the search ends
    // in the fallback list instead of trying the next seed.
    std::int64_t now = 0;
    auto slowClock = [&now] {
        const std::int64_t t = now;
        now += Unlimited::kSearchLimitMicros;
        return t;
    };
    const auto late =
        Unlimited::next(Band::easy, 0, generator, store, {first.puzzle->signature()}, 0, slowClock);
    EXPECT_EQ(late.puzzle, store.fallback()[0]);
}

TEST_F(UnlimitedPuzzleTest, FallbackPrefersFreshPuzzlesOfTheBand) {
    const PuzzleGenerator empty = test::generatorFor(test::dictionaryOf(""));
    const auto& fb = store.fallback();  // easy puzzles at 0, 2 and 3; medium at 1
    auto pick = [&](Band band, std::int64_t counter, std::unordered_set<std::string> played) {
        return Unlimited::next(band, counter, empty, store, played, 0, noTime).puzzle;
    };
    EXPECT_EQ(pick(Band::easy, 0, {}), fb[0]);
    EXPECT_EQ(pick(Band::easy, 4, {}), fb[2]);
    EXPECT_EQ(pick(Band::easy, 0, {fb[0]->signature()}), fb[2]);
    EXPECT_EQ(pick(Band::easy, 1, {fb[0]->signature(), fb[2]->signature()}), fb[3]);
    // Every easy puzzle played: the whole band again.
    EXPECT_EQ(pick(Band::easy, 1, {fb[0]->signature(), fb[2]->signature(), fb[3]->signature()}),
              fb[2]);
    // No puzzle of the band at all: the whole list.
    EXPECT_EQ(pick(Band::expert, 5, {}), fb[1]);
}

}  // namespace
}  // namespace lettora
