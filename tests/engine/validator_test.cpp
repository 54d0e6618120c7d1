#include "engine/validator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.h"

namespace lettora {
namespace {

using test::across;
using test::down;
using Texts = std::vector<std::string>;

struct Case {
    const char* name;
    std::string wheel;
    std::vector<Placement> placements;
    std::vector<std::string> bonus;
    Band band;
    int step;
    int score;
    Texts expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

DictionaryPtr validatorDictionary() {
    static const DictionaryPtr dict = test::dictionaryOf(
        "cat,1\nact,1\ntac,3\ncab,1\ntab,1\nbat,1\nten,1\nnet,1\ntee,2\ndog,1\ngod,1\n"
        "stare,5\n");
    return dict;
}

Texts texts(const std::vector<PuzzleIssue>& issues) {
    Texts out;
    for (const PuzzleIssue& issue : issues) {
        out.push_back(issue.text());
    }
    return out;
}

Texts validate(const Case& c) {
    const PuzzleValidator validator(validatorDictionary());
    return texts(validator.validate(
        *test::makePuzzle(c.wheel, c.placements, c.bonus, 0, c.band, c.step, c.score)));
}

class ValidatorCaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(ValidatorCaseTest, ReportsExactlyTheseIssues) {
    const Case& c = GetParam();
    EXPECT_EQ(validate(c), c.expected);
    // The generator hands over the spellable words it already has: the same issues result.
    const PuzzleValidator validator(validatorDictionary());
    const PuzzlePtr puzzle =
        test::makePuzzle(c.wheel, c.placements, c.bonus, 0, c.band, c.step, c.score);
    EXPECT_EQ(
        texts(validator.validate(*puzzle, validatorDictionary()->subwordIndices(puzzle->wheel()))),
        c.expected);
}

const Placement kCat = across("cat", 0, 0);
const Placement kAct = down("act", 0, 1);

INSTANTIATE_TEST_SUITE_P(
    Puzzles, ValidatorCaseTest,
    ::testing::Values(
        Case{"good", "tca", {kCat, kAct}, {"tac"}, Band::beginner, 0, 0, {}},
        Case{"capital",
             "tCa",
             {},
             {},
             Band::beginner,
             0,
             0,
             {"wheel-letters: Wheel \"tCa\" is not plain letters"}},
        Case{"space",
             "t a",
             {kCat},
             {"x"},
             Band::expert,
             0,
             99,
             {"wheel-letters: Wheel \"t a\" is not plain letters"}},
        Case{"noWords",
             "tcas",
             {},
             {},
             Band::beginner,
             0,
             0,
             {"wheel-size: 4 letters, profile needs 3", "no-words: Puzzle has no words"}},
        Case{"wordCount",
             "tca",
             {kCat},
             {"act", "tac"},
             Band::beginner,
             0,
             0,
             {"word-count: 1 words, profile allows 2-3"}},
        Case{"duplicate",
             "tca",
             {kCat, kAct, kCat},
             {"tac"},
             Band::beginner,
             0,
             3,
             {"duplicate-word: \"cat\" appears twice"}},
        // An unknown word is rated as tier 5 and adds no letter need.
        Case{"unknownWord",
             "tca",
             {across("tca", 0, 0), down("act", 0, 2)},
             {"cat", "tac"},
             Band::beginner,
             0,
             14,
             {"not-in-dictionary: \"tca\" is not an approved word"}},
        Case{"tierTooHigh",
             "tcab",
             {across("tac", 0, 0), down("cab", 0, 2)},
             {"act", "bat", "cat", "tab"},
             Band::beginner,
             2,
             16,
             {"word-not-allowed: \"tac\" (tier 3) breaks the profile"}},
        Case{"letters",
             "tca",
             {kCat, down("tab", 0, 2)},
             {"act", "tac"},
             Band::beginner,
             0,
             0,
             {"letters: \"tab\" cannot be spelled from \"tca\""}},
        Case{"unusedAndRange",
             "tcaxyzq",
             {kCat, kAct},
             {"tac"},
             Band::beginner,
             0,
             36,
             {"wheel-size: 7 letters, profile needs 3",
              "unused-letter: Wheel letter \"q\" is never needed",
              "unused-letter: Wheel letter \"x\" is never needed",
              "unused-letter: Wheel letter \"y\" is never needed",
              "unused-letter: Wheel letter \"z\" is never needed",
              "score-range: Rating 36 outside beginner 0-26"}},
        Case{"doubleLetter",
             "tene",
             {across("ten", 0, 0), down("net", 0, 2)},
             {"tee"},
             Band::beginner,
             2,
             9,
             {"unused-letter: Wheel letter \"e\" is never needed"}},
        Case{"mismatch",
             "tca",
             {kCat, down("act", 0, 0)},
             {"tac"},
             Band::beginner,
             0,
             0,
             {"intersection-mismatch: act puts \"a\" on \"c\" at 0,0",
              "stray-run: Grid spells \"aat@0,0a\", which is not a placed word",
              "broken-word: cat@0,0a is not a clean run in the grid"}},
        Case{"startsOutside",
             "tca",
             {down("act", 0, 0), across("cat", 0, -1)},
             {},
             Band::beginner,
             0,
             0,
             {"out-of-bounds: cat starts outside the grid"}},
        Case{"notNormalised",
             "tca",
             {across("cat", 1, 0), down("act", 1, 1)},
             {"tac"},
             Band::beginner,
             0,
             0,
             {"not-normalised: Grid does not start at row 0, column 0"}},
        Case{
            "gridSize",
            "tca",
            {across("cat", 5, 4), down("act", 5, 5)},
            {"tac"},
            Band::beginner,
            0,
            0,
            {"not-normalised: Grid does not start at row 0, column 0", "grid-size: 8x7 exceeds 6"}},
        Case{"bonusList",
             "tca",
             {kCat, kAct},
             {"tac", "tac", "cat", "zzz"},
             Band::beginner,
             0,
             0,
             {"bonus-duplicate: \"tac\" listed twice", "bonus-is-required: \"cat\" is in the grid",
              "bonus-not-a-word: \"zzz\" is not approved",
              "bonus-letters: \"zzz\" cannot be spelled from the wheel"}},
        Case{"bonusMissing",
             "tca",
             {kCat, kAct},
             {},
             Band::beginner,
             0,
             0,
             {"bonus-missing: \"tac\" is spellable but not accepted"}},
        // The range check uses the calculated rating, not the stored one.
        Case{"scoreMismatch",
             "tca",
             {kCat, kAct},
             {"tac"},
             Band::beginner,
             0,
             27,
             {"score-mismatch: Stored 27, calculated 0"}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

Texts withCodes(const Texts& issues, std::initializer_list<const char*> codes) {
    Texts out;
    for (const std::string& issue : issues) {
        for (const char* code : codes) {
            if (issue.rfind(std::string(code) + ":", 0) == 0) {
                out.push_back(issue);
            }
        }
    }
    return out;
}

TEST(PuzzleValidatorTest, RunsAreSplitByEmptyCells) {
    const Case apart{
        "", "tcadog", {across("cat", 0, 0), across("dog", 0, 4)}, {}, Band::beginner, 0, 0, {}};
    EXPECT_EQ(withCodes(validate(apart), {"stray-run", "broken-word"}), Texts{});
    const Case touching{
        "", "tcadog", {across("cat", 0, 0), across("dog", 0, 3)}, {}, Band::beginner, 0, 0, {}};
    EXPECT_EQ(withCodes(validate(touching), {"stray-run", "broken-word"}),
              (Texts{"stray-run: Grid spells \"catdog@0,0a\", which is not a placed word",
                     "broken-word: cat@0,0a is not a clean run in the grid",
                     "broken-word: dog@0,3a is not a clean run in the grid"}));
}

TEST(PuzzleValidatorTest, SeparateClustersAreDisconnected) {
    const Case apart{
        "", "tcadog", {across("cat", 0, 0), across("dog", 0, 4)}, {}, Band::beginner, 0, 0, {}};
    EXPECT_EQ(withCodes(validate(apart), {"disconnected"}),
              Texts{"disconnected: Grid is not one connected crossword"});
    const Case stacked{
        "", "tcadog", {across("cat", 0, 0), down("god", 1, 0)}, {}, Band::beginner, 0, 0, {}};
    EXPECT_EQ(withCodes(validate(stacked), {"disconnected"}), Texts{});
}

TEST(PuzzleValidatorTest, TierFiveNeedsSixLettersEvenForExperts) {
    const Case c{"", "staregh", {across("stare", 0, 0)}, {}, Band::expert, 0, 0, {}};
    EXPECT_EQ(withCodes(validate(c), {"word-not-allowed"}),
              Texts{"word-not-allowed: \"stare\" (tier 5) breaks the profile"});
}

TEST(PuzzleValidatorTest, RareWordsOverTheLimit) {
    // Easy step 0 allows one word at tier 3; tac and cab (tier 1) plus a second tier-3 word.
    const DictionaryPtr dict = test::dictionaryOf("tacos,3\ncoats,3\ncost,1\ncat,1\n");
    const PuzzleValidator validator(dict);
    const auto issues = validator.validate(
        *test::makePuzzle("tacos", {across("tacos", 0, 0), down("coats", 0, 2), down("cat", 0, 2)},
                          {}, 0, Band::easy, 0, 0));
    Texts rare;
    for (const auto& i : issues) {
        if (i.code == "rare-limit") {
            rare.push_back(i.text());
        }
    }
    EXPECT_EQ(rare, Texts{"rare-limit: 2 rare words, limit 1"});
}

}  // namespace
}  // namespace lettora
