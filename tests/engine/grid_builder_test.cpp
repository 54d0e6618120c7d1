/*
 * Tests GridBuilder::build, which puts the first word across at the origin and then crosses the
 * other words into the grid using a SeededRng. The tests pin exact layouts. They count how many
 * random numbers a build uses by comparing the generator's state with a reference generator
 * advanced by hand. They also run the layouts through PuzzleValidator's grid checks. A GridLayout
 * is compared as its placements, rows, cols and crossings.
 */
#include "engine/grid_builder.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/validator.h"
#include "test_support.h"

namespace lettora {
namespace {

using test::across;
using test::down;

// Keeps placement order, so tests can check the order in which the builder placed the words.
std::vector<std::string> wordsOf(const GridLayout& layout) {
    std::vector<std::string> out;
    for (const Placement& p : layout.placements) {
        out.push_back(p.word);
    }
    return out;
}

TEST(GridBuilderTest, FirstWordAloneStartsAtTheOrigin) {
    GridBuilder builder(6);
    SeededRng rng(1);
    const GridLayout layout = builder.build("cat", {}, 3, rng);
    EXPECT_EQ(layout, (GridLayout{{across("cat", 0, 0)}, 1, 3, 0}));
}

// The builder's choice is replayed here: three draws modulo 24, keeping the highest.
TEST(GridBuilderTest, ThreeCandidatePositionsScoredWithOneDrawEach) {
    // act crosses cat (at 20,20) through c (start 19,20), a (20,21) or t (18,22): each has
    // one crossing and a 3x3 box, so the random term alone decides, earliest on a tie.
    SeededRng reference(77);
    std::uint32_t draws[3];
    for (auto& d : draws) {
        d = reference.nextU32() % 24;
    }
    int best = 0;
    // The strict comparison keeps the earliest position on a tie, matching the builder.
    for (int i = 1; i < 3; ++i) {
        if (draws[i] > draws[best]) {
            best = i;
        }
    }
    // Each layout is shifted so its top-left cell is row 0, column 0; the candidate positions are
    // listed in the same order as the draws.
    const std::vector<GridLayout> expected = {
        {{across("cat", 1, 0), down("act", 0, 0)}, 3, 3, 1},
        {{across("cat", 0, 0), down("act", 0, 1)}, 3, 3, 1},
        {{across("cat", 2, 0), down("act", 0, 2)}, 3, 3, 1},
    };
    GridBuilder builder(6);
    SeededRng rng(77);
    EXPECT_EQ(builder.build("cat", {"act"}, 2, rng), expected[static_cast<std::size_t>(best)]);
    // Proves the builder drew exactly three numbers, one per candidate position.
    EXPECT_EQ(rng.state(), reference.state());
}

TEST(GridBuilderTest, OversizedPositionsAreRejectedBeforeDrawing) {
    // A limit of 2 is smaller than any three-letter word, so every crossing is rejected and no
    // number is drawn.
    GridBuilder builder(2);
    SeededRng rng(5);
    const std::uint32_t before = rng.state();
    const GridLayout layout = builder.build("cat", {"act"}, 2, rng);
    EXPECT_EQ(layout.placements.size(), 1U);
    EXPECT_EQ(rng.state(), before);
}

TEST(GridBuilderTest, TargetOfOnePlacesOnlyTheFirstWord) {
    GridBuilder builder(6);
    SeededRng rng(5);
    const std::uint32_t before = rng.state();
    // A target of 1 stops after the first word, so the generator state is unchanged.
    EXPECT_EQ(builder.build("cat", {"act", "tac"}, 1, rng).placements.size(), 1U);
    EXPECT_EQ(rng.state(), before);
}

TEST(GridBuilderTest, SecondPassPlacesWordsThatNeededALaterWord) {
    // bee shares no letter with cat; it fits only once tub hangs from the t.
    GridBuilder builder(6);
    SeededRng rng(3);
    // xyz never fits and is left out. tub runs down from the t at column 2, so bee runs across row
    // 2 from the b at column 2.
    const GridLayout layout = builder.build("cat", {"bee", "xyz", "tub"}, 4, rng);
    EXPECT_EQ(wordsOf(layout), (std::vector<std::string>{"cat", "tub", "bee"}));
    EXPECT_EQ(layout.placements[2], across("bee", 2, 2));
}

TEST(GridBuilderTest, TallLayoutIsTransposed) {
    // bottle runs down through the t of cat: six rows against three columns.
    GridBuilder builder(6);
    SeededRng rng(11);
    // Before transposing, cat is across and bottle is down, giving 6 rows by 3 columns. Swapping
    // makes cat run down and bottle across, so rows stay at most cols.
    const GridLayout layout = builder.build("cat", {"bottle"}, 2, rng);
    ASSERT_EQ(layout.placements.size(), 2U);
    EXPECT_EQ(layout.placements[0].dir, Dir::down);
    EXPECT_EQ(layout.placements[0].row, 0);
    EXPECT_EQ(layout.placements[1].dir, Dir::across);
    EXPECT_EQ(layout.placements[1].col, 0);
    EXPECT_EQ(layout.rows, 3);
    EXPECT_EQ(layout.cols, 6);
    EXPECT_EQ(layout.crossings, 1);
}

TEST(GridBuilderTest, LayoutsAreCleanCrosswords) {
    // Whatever the builder lays out must read as a crossword: no stray or broken runs, no
    // clashing letters, one connected piece, within the size limit.
    const DictionaryPtr dict = test::fixtureDictionary();
    const std::set<std::string> gridCodes = {
        "intersection-mismatch", "not-normalised", "grid-size", "stray-run",
        "broken-word",           "disconnected"};
    const PuzzleValidator validator(dict);
    SeededRng pick(2024);
    // The first words come from the dictionary's requiredOfLength(7, 5) list.
    const auto& sevens = dict->requiredOfLength(7, 5);
    for (int round = 0; round < 60; ++round) {
        const std::string first = sevens[pick.nextInt(static_cast<std::int64_t>(sevens.size()))];
        std::vector<std::string> words;
        for (const std::string& w : dict->subwords(first)) {
            if (w != first) {
                words.push_back(w);
            }
        }
        // The size limit cycles through 7, 8, 9 and 10.
        const int maxSize = 7 + round % 4;
        GridBuilder builder(maxSize);
        // The same generator both picks the first word and builds the grid, so each round depends
        // on every earlier draw.
        const GridLayout layout = builder.build(first, words, 12, pick);
        EXPECT_LE(layout.rows, layout.cols);
        EXPECT_LE(layout.cols, maxSize);
        EXPECT_EQ(layout.placements.front().word, first);
        // Wraps the layout in a Puzzle only to use the validator. Only the grid codes above are
        // checked, so issues about score, bonus or tiers are ignored.
        const Puzzle puzzle(0, Band::expert, 99, 0, 0, first, layout.placements, {});
        EXPECT_EQ(puzzle.rows(), layout.rows);
        EXPECT_EQ(puzzle.cols(), layout.cols);
        for (const PuzzleIssue& issue : validator.validate(puzzle)) {
            EXPECT_FALSE(gridCodes.count(issue.code)) << first << ": " << issue.text();
        }
    }
}

}  // namespace
}  // namespace lettora
