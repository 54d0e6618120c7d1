#include "engine/session.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace lettora {
namespace {

using json = nlohmann::ordered_json;
using test::across;
using test::down;

// cat across at (0,0) covers cells 0, 1, 2; act down at (0,1) covers 1, 4, 7.
PuzzlePtr catPuzzle(std::int64_t seed = 0) {
    return test::makePuzzle("cats", {across("cat", 0, 0), down("act", 0, 1)}, {"cast"}, seed);
}

std::vector<int> cells(const PuzzleSession::CellSet& set) {
    return {set.begin(), set.end()};
}
std::vector<std::string> words(const PuzzleSession::WordSet& set) {
    return {set.begin(), set.end()};
}

TEST(PuzzleSessionTest, SubmitJudgesEveryKindOfWord) {
    PuzzleSession s(catPuzzle());
    struct Step {
        const char* input;
        SubmitKind kind;
        std::vector<int> cells;
    };
    const std::vector<Step> steps = {
        {" CAT ", SubmitKind::found, {0, 1, 2}}, {"cat", SubmitKind::alreadyFound, {}},
        {"at", SubmitKind::tooShort, {}},        {"cast", SubmitKind::bonus, {}},
        {"Cast", SubmitKind::bonusRepeat, {}},   {"tac", SubmitKind::notAWord, {}},
        {"act", SubmitKind::found, {4, 7}},
    };
    for (const Step& step : steps) {
        const SubmitResult r = s.submit(step.input);
        EXPECT_EQ(r.kind, step.kind) << step.input;
        EXPECT_EQ(r.cells, step.cells) << step.input;
    }
    EXPECT_TRUE(s.isComplete());
    EXPECT_EQ(words(s.found()), (std::vector<std::string>{"cat", "act"}));
    EXPECT_EQ(words(s.bonus()), (std::vector<std::string>{"cast"}));
    // Bonus words can still be found once the grid is full; hints have nothing left.
    EXPECT_EQ(s.submit("cat").kind, SubmitKind::alreadyFound);
    EXPECT_FALSE(s.revealLetter().has_value());
    EXPECT_FALSE(s.revealWord().has_value());
    EXPECT_FALSE(s.smartHint().has_value());
}

TEST(PuzzleSessionTest, HintedCellsCompleteAWordWithoutSubmitting) {
    PuzzleSession s(catPuzzle(), {"cat"}, {4, 7});
    EXPECT_EQ(words(s.found()), (std::vector<std::string>{"cat", "act"}));
    EXPECT_TRUE(s.isComplete());

    PuzzleSession t(catPuzzle());
    t.submit("cat");
    t.revealLetter();
    EXPECT_FALSE(t.isComplete());
    t.revealLetter();
    EXPECT_TRUE(t.isComplete());
    EXPECT_TRUE(t.found().count("act"));
    EXPECT_EQ(t.submit("act").kind, SubmitKind::alreadyFound);
}

TEST(PuzzleSessionTest, RevealLetterFollowsSeedAndCount) {
    PuzzleSession s(catPuzzle(0));
    EXPECT_EQ(s.revealLetter(), 0);  // position 0 of 0, 1, 2, 4, 7
    EXPECT_EQ(s.revealLetter(), 7);  // 7919 mod 4 = 3 of 1, 2, 4, 7
    // The choice depends only on the state, so a restored session continues the same way.
    PuzzleSession restored = PuzzleSession::fromJson(catPuzzle(0), s.toJson());
    EXPECT_EQ(restored.revealLetter(), s.revealLetter());

    // A negative seed still picks a position inside the list.
    PuzzleSession negative(catPuzzle(-3));
    EXPECT_EQ(negative.revealLetter(), 2);  // -3 mod 5 is position 2 of 0, 1, 2, 4, 7
}

TEST(PuzzleSessionTest, RevealWordPicksMostHiddenEarliestFirst) {
    PuzzleSession s(catPuzzle());
    const auto first = s.revealWord();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->kind, SubmitKind::found);
    EXPECT_EQ(first->cells, (std::vector<int>{0, 1, 2}));
    const auto second = s.revealWord();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->cells, (std::vector<int>{4, 7}));
    EXPECT_TRUE(s.isComplete());

    // With more cells of act hidden than of cat, act is filled first.
    PuzzleSession t(catPuzzle(), {}, {0, 2});
    EXPECT_EQ(t.revealWord()->cells, (std::vector<int>{1, 4, 7}));
    EXPECT_TRUE(t.found().count("cat"));
}

TEST(PuzzleSessionTest, SmartHintPointsAtShortestMissingWord) {
    // Words of lengths 5, 4, 4: the first 4-letter word wins.
    const PuzzlePtr p =
        test::makePuzzle("stare", {across("stare", 0, 0), down("rest", 0, 3), down("sear", 0, 0)});
    PuzzleSession s(p);
    EXPECT_EQ(s.smartHint(), (SmartHint{"r", 4, 3}));
    s.submit("rest");
    EXPECT_EQ(s.smartHint(), (SmartHint{"s", 4, 0}));
    EXPECT_EQ(s.revealed().size(), 4U);  // the hint itself showed nothing
}

TEST(PuzzleSessionTest, JsonRoundTripKeepsOrder) {
    PuzzleSession s(catPuzzle(5));
    s.submit("act");
    s.submit("cast");
    s.revealLetter();
    const json j = s.toJson();
    EXPECT_EQ(j.dump(), R"({"found":["act"],"revealed":[1,4,7,0],"bonus":["cast"]})");
    const PuzzleSession back = PuzzleSession::fromJson(catPuzzle(5), j);
    EXPECT_EQ(words(back.found()), words(s.found()));
    EXPECT_EQ(cells(back.revealed()), cells(s.revealed()));
    EXPECT_EQ(words(back.bonus()), words(s.bonus()));
}

TEST(PuzzleSessionTest, FromJsonDropsWhatDoesNotFit) {
    const json j = json::parse(
        R"({"found":["cat", 3, "dog"],"revealed":[99, "1", 4, -1, 1.5, 18446744073709551615],"bonus":["cast","cat",null,"cast"]})");
    const PuzzleSession s = PuzzleSession::fromJson(catPuzzle(), j);
    EXPECT_EQ(words(s.found()), (std::vector<std::string>{"cat"}));
    EXPECT_EQ(cells(s.revealed()), (std::vector<int>{4, 0, 1, 2}));
    EXPECT_EQ(words(s.bonus()), (std::vector<std::string>{"cast"}));

    for (const char* text : {"[1,2]", "3", "\"x\"", "null", R"({"found":"cat","revealed":{}})"}) {
        const PuzzleSession empty = PuzzleSession::fromJson(catPuzzle(), json::parse(text));
        EXPECT_TRUE(empty.found().empty()) << text;
        EXPECT_TRUE(empty.revealed().empty()) << text;
        EXPECT_TRUE(empty.bonus().empty()) << text;
    }
}

TEST(PuzzleSessionTest, SubmitKindNames) {
    EXPECT_EQ(submitKindName(SubmitKind::notAWord), "notAWord");
    EXPECT_EQ(submitKindName(SubmitKind::bonusRepeat), "bonusRepeat");
}

}  // namespace
}  // namespace lettora
