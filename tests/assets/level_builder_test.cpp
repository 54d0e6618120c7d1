#include "levels/level_builder.h"

#include <gtest/gtest.h>

#include "engine/dictionary.h"

namespace lettora {
namespace {

using levels::levelCost;
using levels::RatingAim;

// A puzzle that is only what levelCost looks at: words one per row (nothing shared), a rating
// and bonus words. Easy step 0 allows grid words of 3 to 5 letters.
Puzzle puzzle(const std::vector<std::string>& words, int score,
              const std::vector<std::string>& bonus = {}) {
    std::vector<Placement> placements;
    for (std::size_t i = 0; i < words.size(); ++i) {
        placements.push_back({words[i], static_cast<int>(i) * 2, 0, Dir::across});
    }
    return Puzzle(0, Band::easy, 0, 1, score, "stone", placements, bonus);
}

TEST(LevelCostTest, PrefersMoreCommonerWordsAndFewEverydayBonusWords) {
    const Dictionary dict =
        Dictionary::parse("stone,1\nnote,1\ntone,1\nones,1\nnest,2\nsnot,3\nonset,3\nstones,1\n");
    const RatingAim free;
    const auto cost = [&](const Puzzle& p) { return levelCost(p, dict, free); };
    // More grid words.
    EXPECT_LT(cost(puzzle({"stone", "note", "tone"}, 30)), cost(puzzle({"stone", "note"}, 30)));
    // Commoner grid words.
    EXPECT_LT(cost(puzzle({"stone", "note", "tone"}, 30)),
              cost(puzzle({"stone", "note", "snot"}, 30)));
    // A tier-1 word the grid could have held, left as a bonus word; a longer one (six letters,
    // beyond this profile's grid words) or a rarer one does not count.
    EXPECT_LT(cost(puzzle({"stone", "note"}, 30, {"nest"})),
              cost(puzzle({"stone", "note"}, 30, {"ones"})));
    EXPECT_EQ(levels::commonBonusWords(puzzle({"stone"}, 30, {"ones", "stones", "onset"}), dict),
              1);
}

TEST(LevelCostTest, ChargesEachRatingPointOutsideTheAim) {
    const Dictionary dict = Dictionary::parse("stone,1\nnote,1\n");
    const RatingAim aim{20.0, 25.0, 4.0};
    const auto cost = [&](int score) {
        return levelCost(puzzle({"stone", "note"}, score), dict, aim);
    };
    EXPECT_DOUBLE_EQ(cost(20), cost(25));
    EXPECT_DOUBLE_EQ(cost(27) - cost(25), 8.0);
    EXPECT_DOUBLE_EQ(cost(17) - cost(20), 12.0);
}

// Where a band meets the next, its last levels aim at least at the join and the next band's
// first levels at most at it: full weight over reservedEndLevels, fading over joinShare.
TEST(RatingAimTest, PullsTheEndsOfBandsTowardsTheirJoins) {
    levels::LevelPlan plan;
    plan.bands = {{Band::beginner, 100}, {Band::easy, 100}, {Band::expert, 100}};
    plan.bandJoins = {23.0, 40.0};
    plan.reservedEndLevels = 20;
    plan.joinShare = 0.1;  // 10 levels
    struct Case {
        std::size_t band;
        int index;
        double floor;
        double cap;
        bool full;  // full weight, else none
    };
    const RatingAim none;
    const Case cases[] = {
        {0, 0, none.floor, none.cap, false},  // the first band has nothing before it
        {0, 50, none.floor, none.cap, false}, {0, 80, 23.0, none.cap, true},  // the last 20 levels
        {0, 99, 23.0, none.cap, true},        {1, 0, none.floor, 23.0, true},
        {1, 19, none.floor, 23.0, true},      {1, 30, none.floor, none.cap, false},
        {1, 99, 40.0, none.cap, true},        {2, 0, none.floor, 40.0, true},
        {2, 99, none.floor, none.cap, false},  // the last band hands over to nothing
    };
    const double full = levels::ratingAim(plan, 0, 99, 100).weight;
    EXPECT_GT(full, 0.0);
    for (const Case& c : cases) {
        const RatingAim aim = levels::ratingAim(plan, c.band, c.index, 100);
        SCOPED_TRACE(testing::Message() << "band " << c.band << " level " << c.index);
        EXPECT_EQ(aim.floor, c.floor);
        EXPECT_EQ(aim.cap, c.cap);
        EXPECT_EQ(aim.weight, c.full ? full : 0.0);
    }
    // Past the full pull it fades out level by level.
    const double fading = levels::ratingAim(plan, 1, 24, 100).weight;
    EXPECT_GT(fading, 0.0);
    EXPECT_LT(fading, full);
}

}  // namespace
}  // namespace lettora
