// The word review of a finished puzzle: three lists, no repeats, most common words first.
#include "game/word_review.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lettora::test {
namespace {

using ::testing::IsEmpty;
using Words = std::vector<std::string>;

// Tiers: 1 is known to nearly every reader; "rats" is not in the list at all.
const Dictionary& dictionary() {
    static const Dictionary d = Dictionary::parse(
        "arts,3\nears,2\neast,1\nrate,1\nrest,2\nseat,1\nsate,4\nstar,1\nstare,2\ntars,5\n"
        "tear,1\ntears,1\nteas,3\naster,4\n");
    return d;
}

// Grid words in placement order "tears, star, rate, arts" (the layout does not matter here);
// bonus words in the order the level line keeps them.
Puzzle puzzle(Words bonus = {"aster", "seat", "rats", "teas", "east", "sate"}) {
    std::vector<Placement> placements;
    int row = 0;
    for (const char* w : {"tears", "star", "rate", "arts"}) {
        placements.push_back(Placement{w, row, 0, Dir::across});
        row += 2;
    }
    return Puzzle(1, Band::beginner, 0, 0, 0, "aerst", std::move(placements), std::move(bonus));
}

TEST(WordReviewTest, SortsByTierThenAlphabeticallyWithUnknownWordsLast) {
    const struct {
        Words in;
        Words out;
    } cases[] = {
        {{"tars", "east", "rats", "arts", "seat"}, {"east", "seat", "arts", "tars", "rats"}},
        {{"star", "star", "east"}, {"east", "star"}},  // a repeat once
        {{"zzz", "yyy"}, {"yyy", "zzz"}},              // unknown words stay alphabetical
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byCommonness(c.in, dictionary()), c.out) << ::testing::PrintToString(c.in);
    }
}

TEST(WordReviewTest, SplitsGridFoundAndMissedBonusWords) {
    const struct {
        const char* name;
        std::optional<Words> found;
        Words bonusFound;
        Words bonusMissed;
    } cases[] = {
        {"nothing found", Words{}, {}, {"east", "seat", "teas", "aster", "sate", "rats"}},
        {"some found", Words{"teas", "east"}, {"east", "teas"}, {"seat", "aster", "sate", "rats"}},
        {"all found",
         Words{"aster", "seat", "rats", "teas", "east", "sate"},
         {"east", "seat", "teas", "aster", "sate", "rats"},
         {}},
        // Words that are no bonus words of the puzzle (a grid word, a stray) are left out.
        {"strays ignored",
         Words{"star", "ears", "seat"},
         {"seat"},
         {"east", "teas", "aster", "sate", "rats"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WordReview review = reviewWords(puzzle(), c.found, dictionary());
        EXPECT_EQ(review.grid, (Words{"rate", "star", "tears", "arts"}));
        EXPECT_EQ(review.bonusFound, c.bonusFound);
        EXPECT_EQ(review.bonusMissed, c.bonusMissed);
        EXPECT_TRUE(review.bonusKnown);
    }
}

TEST(WordReviewTest, AWordInTheGridAndTheBonusListIsListedOnceAsAGridWord) {
    // A grid placed twice and a bonus list that repeats a grid word, found as a bonus too.
    std::vector<Placement> placements{
        {"star", 0, 0, Dir::across}, {"star", 2, 0, Dir::across}, {"rate", 0, 0, Dir::down}};
    const Puzzle p(2, Band::easy, 0, 0, 0, "aerst", std::move(placements),
                   {"star", "seat", "east"});
    const WordReview review = reviewWords(p, Words{"star", "east"}, dictionary());
    EXPECT_EQ(review.grid, (Words{"rate", "star"}));
    EXPECT_EQ(review.bonusFound, (Words{"east"}));
    EXPECT_EQ(review.bonusMissed, (Words{"seat"}));
}

TEST(WordReviewTest, WithoutTheFoundWordsEveryBonusWordIsListedAsNotKnown) {
    const WordReview review = reviewWords(puzzle(), std::nullopt, dictionary());
    EXPECT_FALSE(review.bonusKnown);
    EXPECT_THAT(review.bonusFound, IsEmpty());
    EXPECT_EQ(review.bonusMissed, (Words{"east", "seat", "teas", "aster", "sate", "rats"}));
}

TEST(WordReviewTest, APuzzleWithoutBonusWordsHasTwoEmptyGroups) {
    const WordReview review = reviewWords(puzzle({}), Words{}, dictionary());
    EXPECT_EQ(review.grid.size(), 4U);
    EXPECT_THAT(review.bonusFound, IsEmpty());
    EXPECT_THAT(review.bonusMissed, IsEmpty());
}

}  // namespace
}  // namespace lettora::test
