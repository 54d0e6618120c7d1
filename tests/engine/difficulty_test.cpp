/*
 * Checks DifficultyProfile::of against a hand-kept table of per-band puzzle parameters at every
 * step, then the clamping of steps, the word filter allows(), worked examples of difficultyScore
 * and the rating range of each band. rowFor looks up the expected row by keeping the last row of
 * the band whose starting step is not above the asked step.
 */
#include "engine/difficulty.h"

#include <gtest/gtest.h>

namespace lettora {
namespace {

// Each row holds from its step up to the next row of the same band.
struct ProfileRow {
    // The columns follow the order of DifficultyProfile's fields that the test compares one by
    // one.
    Band band;
    int from;
    int wheelSize, minWordLength, maxWordLength, minWords, maxWords, maxTier, rareLimit,
        maxGridSize;
};

// Rows must stay grouped by band and sorted by rising start step, because rowFor keeps the last
// match. For example, beginner step 27 matches the rows from 0, 2 and 25, so the row from 25
// applies: wheel 4, maxWords 4, maxTier 1.
const std::vector<ProfileRow> kProfileTable = {
    {Band::beginner, 0, 3, 3, 3, 2, 3, 2, 99, 6},  {Band::beginner, 2, 4, 3, 4, 2, 3, 1, 99, 6},
    {Band::beginner, 25, 4, 3, 4, 2, 4, 1, 99, 6}, {Band::beginner, 30, 4, 3, 4, 2, 4, 2, 99, 6},
    {Band::beginner, 50, 4, 3, 4, 3, 4, 2, 99, 6}, {Band::beginner, 75, 4, 3, 4, 3, 5, 2, 99, 6},
    {Band::beginner, 99, 4, 3, 4, 4, 5, 2, 99, 6}, {Band::easy, 0, 5, 3, 5, 3, 5, 3, 1, 8},
    {Band::easy, 25, 5, 3, 5, 3, 6, 3, 1, 8},      {Band::easy, 40, 5, 3, 5, 4, 6, 3, 1, 8},
    {Band::easy, 50, 5, 3, 5, 4, 6, 3, 2, 8},      {Band::easy, 75, 5, 3, 5, 4, 7, 3, 2, 8},
    {Band::easy, 80, 5, 3, 5, 5, 7, 3, 2, 8},      {Band::medium, 0, 5, 3, 5, 6, 7, 3, 3, 9},
    {Band::medium, 25, 5, 3, 5, 6, 8, 3, 3, 9},    {Band::medium, 35, 6, 3, 6, 6, 8, 3, 3, 9},
    {Band::medium, 66, 6, 3, 6, 7, 8, 3, 3, 9},    {Band::medium, 75, 6, 3, 6, 7, 9, 3, 3, 9},
    {Band::hard, 0, 6, 4, 6, 6, 8, 4, 2, 10},      {Band::hard, 25, 6, 4, 6, 6, 9, 4, 2, 10},
    {Band::hard, 40, 7, 4, 7, 6, 9, 4, 2, 10},     {Band::hard, 50, 7, 4, 7, 7, 9, 4, 2, 10},
    {Band::hard, 75, 7, 4, 7, 7, 10, 4, 2, 10},    {Band::hard, 99, 7, 4, 7, 8, 10, 4, 2, 10},
    {Band::expert, 0, 7, 4, 7, 7, 9, 5, 2, 10},    {Band::expert, 17, 7, 4, 7, 7, 10, 5, 2, 10},
    {Band::expert, 50, 8, 4, 8, 8, 11, 5, 2, 10},  {Band::expert, 83, 8, 4, 8, 8, 12, 5, 2, 10},
    {Band::expert, 99, 8, 4, 8, 9, 12, 5, 2, 10},
};

const ProfileRow& rowFor(Band band, int step) {
    const ProfileRow* found = nullptr;
    for (const ProfileRow& row : kProfileTable) {
        // Each later row of the same band that has started by this step replaces the earlier one.
        if (row.band == band && row.from <= step) {
            found = &row;
        }
    }
    // Every band has a row starting at step 0, so for any step of at least 0 a row has been found.
    return *found;
}

TEST(DifficultyProfileTest, MatchesTheTableAtEveryStep) {
    for (Band band : kAllBands) {
        for (int step = 0; step <= 99; ++step) {
            const ProfileRow& row = rowFor(band, step);
            const DifficultyProfile p = DifficultyProfile::of(band, step);
            // Labels any failure with the band and step, because one loop covers 500 cases.
            SCOPED_TRACE(std::string(bandName(band)) + " step " + std::to_string(step));
            EXPECT_EQ(p.band, band);
            EXPECT_EQ(p.step, step);
            EXPECT_EQ(p.wheelSize, row.wheelSize);
            EXPECT_EQ(p.minWordLength, row.minWordLength);
            EXPECT_EQ(p.maxWordLength, row.maxWordLength);
            EXPECT_EQ(p.minWords, row.minWords);
            EXPECT_EQ(p.maxWords, row.maxWords);
            EXPECT_EQ(p.maxTier, row.maxTier);
            EXPECT_EQ(p.rareLimit, row.rareLimit);
            EXPECT_EQ(p.maxGridSize, row.maxGridSize);
        }
    }
}

TEST(DifficultyProfileTest, StepsAreClamped) {
    EXPECT_EQ(DifficultyProfile::of(Band::expert, 150), DifficultyProfile::of(Band::expert, 99));
    EXPECT_EQ(DifficultyProfile::of(Band::easy, -3), DifficultyProfile::of(Band::easy, 0));
    EXPECT_EQ(DifficultyProfile::of(Band::easy, -3).step, 0);
    // Even the most negative 64-bit value clamps to step 0.
    EXPECT_EQ(DifficultyProfile::of(Band::hard, INT64_MIN).step, 0);
}

// The first argument is the word length and the second its tier. Expert step 0 has a wheel of 7, a
// minimum length of 4 and maxTier 5. Beginner step 2 has maxTier 1, so tier 2 is refused.
TEST(DifficultyProfileTest, AllowedWords) {
    const DifficultyProfile expert = DifficultyProfile::of(Band::expert, 0);
    EXPECT_TRUE(expert.allows(6, 5));
    EXPECT_FALSE(expert.allows(5, 5));  // rare words need six letters
    EXPECT_FALSE(expert.allows(3, 1));  // too short for expert
    EXPECT_FALSE(expert.allows(8, 1));  // longer than the wheel
    EXPECT_TRUE(DifficultyProfile::of(Band::beginner, 2).allows(4, 0));
    EXPECT_FALSE(DifficultyProfile::of(Band::beginner, 2).allows(4, 2));
}

TEST(DifficultyScoreTest, WorkedExamplesAndClamps) {
    // Each line is a word and its tier.
    const Dictionary d = Dictionary::parse("cat,1\nact,1\ncats,3\nscat,4\ncast,2\nzzzzzzzz,0\n");
    // A three-letter wheel with two common words scores below zero and clamps to 0, as does an
    // empty word list.
    EXPECT_EQ(difficultyScore("tca", {"cat", "act"}, d), 0);
    EXPECT_EQ(difficultyScore("tca", {}, d), 0);
    // W=4, n=3, T=3+4+2=9, L=12: 9 + 2.5 + 14 + 4 = 29.5 -> 30 (halves away from zero).
    EXPECT_EQ(difficultyScore("cats", {"cats", "scat", "cast"}, d), 30);
    // Unknown words count as tier 5: W=3, n=2, T=10, L=6: 0 + 0 + 28 + 0.
    EXPECT_EQ(difficultyScore("abc", {"abc", "bca"}, d), 28);
    // Below zero clamps to 0: W=3, n=1, T=0, L=3: -2.5 - 7 = -9.5.
    EXPECT_EQ(difficultyScore("abc", {"cat"}, Dictionary::parse("cat,0\n")), 0);
    // Above 100 clamps to 100.
    const std::string wheel(40, 'z');
    // A 40-letter wheel pushes the score far past 100, so it clamps to 100.
    EXPECT_EQ(difficultyScore(wheel, {"zzzzzzzz"}, d), 100);
}

// The ranges overlap: easy starts at 12, below beginner's ceiling of 26.
TEST(DifficultyScoreTest, RatingRanges) {
    EXPECT_EQ(ratingRange(Band::beginner).lowest, 0);
    EXPECT_EQ(ratingRange(Band::beginner).highest, 26);
    EXPECT_EQ(ratingRange(Band::easy).lowest, 12);
    EXPECT_EQ(ratingRange(Band::medium).highest, 60);
    EXPECT_EQ(ratingRange(Band::hard).lowest, 40);
    EXPECT_EQ(ratingRange(Band::expert).highest, 100);
}

}  // namespace
}  // namespace lettora
