#include "game/achievements.h"

#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>

#include "engine/campaign.h"

namespace lettora {
namespace {

constexpr std::int64_t kToday = 20250310;

std::vector<std::string> idsOf(const std::vector<const Achievement*>& list) {
    std::vector<std::string> ids;
    for (const Achievement* a : list) {
        ids.push_back(a->id);
    }
    return ids;
}

PlayerState withStats(Stats stats) {
    return PlayerState{}.withStats(stats);
}

PlayerState withLevels(const std::vector<std::int64_t>& levels, PlayerState base = {}) {
    auto map = std::make_shared<PlayerState::LevelMap>();
    for (std::int64_t n : levels) {
        (*map)[n] = LevelRecord{n, 1, 1, 0};
    }
    return base.withLevels(std::move(map));
}

TEST(AchievementsTest, Table) {
    const auto& table = achievements();
    ASSERT_EQ(table.size(), 18u);
    const std::vector<std::string> ids = {
        "first_puzzle",   "puzzles_10",   "puzzles_100", "puzzles_500",   "puzzles_1000",
        "puzzles_5000",   "bonus_100",    "words_1000",  "streak_7",      "streak_30",
        "no_hint_master", "unlimited_25", "speedy",      "band_beginner", "band_easy",
        "band_medium",    "band_hard",    "band_expert"};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(table[i].id, ids[i]);
        EXPECT_EQ(achievementById(ids[i]), &table[i]);
    }
    EXPECT_EQ(achievementById("band_legend"), nullptr);

    const Achievement& medium = *achievementById("band_medium");
    EXPECT_EQ(medium.title, "Medium Complete");
    EXPECT_EQ(medium.description, "Complete every Medium level.");
    EXPECT_EQ(medium.goal, 1250);
    EXPECT_EQ(medium.reward, 600);
    EXPECT_EQ(achievementById("band_expert")->goal, 1000);
    EXPECT_EQ(achievementById("band_expert")->reward, 1000);
    EXPECT_EQ(achievementById("puzzles_1000")->description, "Complete 1,000 puzzles.");
    EXPECT_EQ(achievementById("puzzles_1000")->title, "1,000 Puzzles Completed");
    EXPECT_EQ(achievementById("first_puzzle")->description, "Complete your first puzzle.");
    EXPECT_EQ(achievementById("speedy")->icon, AchievementIcon::lightning);
}

// Each achievement with a state that brings its progress to exactly n.
struct GoalCase {
    const char* id;
    std::int64_t goal;
    std::int64_t reward;
    std::function<PlayerState(std::int64_t n)> reaching;
};

PlayerState dailyRun(std::int64_t days) {
    // Consecutive days ending today; thirty of them reach back into February.
    auto daily = std::make_shared<PlayerState::DailyMap>();
    QDate day(2025, 3, 10);
    for (std::int64_t i = 0; i < days; ++i, day = day.addDays(-1)) {
        const std::int64_t key = day.year() * 10000 + day.month() * 100 + day.day();
        (*daily)[key] = DailyRecord{key, 1, 1};
    }
    return PlayerState{}.withDaily(daily);
}

PlayerState bandLevels(int band, std::int64_t n) {
    std::vector<std::int64_t> levels;
    for (std::int64_t i = 0; i < n; ++i) {
        levels.push_back(kBandLevelBounds[band] + i);
    }
    return withLevels(levels);
}

TEST(AchievementsTest, EachUnlocksExactlyAtItsGoalAndPaysItsReward) {
    const auto stat = [](std::int64_t Stats::*field) {
        return [field](std::int64_t n) {
            Stats s;
            s.*field = n;
            return withStats(s);
        };
    };
    const GoalCase cases[] = {
        {"first_puzzle", 1, 25, stat(&Stats::puzzlesCompleted)},
        {"puzzles_10", 10, 50, stat(&Stats::puzzlesCompleted)},
        {"puzzles_100", 100, 150, stat(&Stats::puzzlesCompleted)},
        {"puzzles_500", 500, 300, stat(&Stats::puzzlesCompleted)},
        {"puzzles_1000", 1000, 500, stat(&Stats::puzzlesCompleted)},
        {"puzzles_5000", 5000, 2000, stat(&Stats::puzzlesCompleted)},
        {"bonus_100", 100, 150, stat(&Stats::bonusWords)},
        {"words_1000", 1000, 200, stat(&Stats::wordsFound)},
        {"streak_7", 7, 200, dailyRun},
        {"streak_30", 30, 1000, dailyRun},
        {"no_hint_master", 50, 300, stat(&Stats::noHintPuzzles)},
        {"unlimited_25", 25, 150, stat(&Stats::unlimitedCompleted)},
        {"speedy", 1, 50,
         [](std::int64_t n) { return withStats({.fastestMs = n == 1 ? 29999 : 30000}); }},
        {"band_beginner", 500, 200, [](std::int64_t n) { return bandLevels(0, n); }},
        {"band_easy", 1000, 400, [](std::int64_t n) { return bandLevels(1, n); }},
        {"band_medium", 1250, 600, [](std::int64_t n) { return bandLevels(2, n); }},
        {"band_hard", 1250, 800, [](std::int64_t n) { return bandLevels(3, n); }},
        {"band_expert", 1000, 1000, [](std::int64_t n) { return bandLevels(4, n); }},
    };
    ASSERT_EQ(std::size(cases), achievements().size());
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(c.id);
        const Achievement* a = achievementById(c.id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->goal, c.goal);
        EXPECT_EQ(a->reward, c.reward);

        const PlayerState below = c.reaching(c.goal - 1);
        EXPECT_EQ(a->progress(below, kToday), c.goal - 1);
        auto ids = idsOf(newlyEarned(below, kToday));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id), 0) << "one short of the goal";

        const PlayerState at = c.reaching(c.goal);
        EXPECT_EQ(a->progress(at, kToday), c.goal);
        ids = idsOf(newlyEarned(at, kToday));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id), 1) << "at the goal";
    }
}

TEST(AchievementsTest, PuzzleCountsAndNoHintInTableOrder) {
    EXPECT_EQ(idsOf(newlyEarned(withStats({.puzzlesCompleted = 1}), kToday)),
              std::vector<std::string>{"first_puzzle"});
    PlayerState s = withStats({.puzzlesCompleted = 10, .noHintPuzzles = 50});
    auto unlocked = std::make_shared<PlayerState::AchievementMap>();
    (*unlocked)["first_puzzle"] = 1;
    s = s.withAchievements(unlocked);
    EXPECT_EQ(idsOf(newlyEarned(s, kToday)),
              (std::vector<std::string>{"puzzles_10", "no_hint_master"}));
}

TEST(AchievementsTest, SpeedyNeedsAFirstCompletionUnderThirtySeconds) {
    const struct {
        std::int64_t fastest;
        bool earned;
    } cases[] = {{29999, true}, {30000, false}, {0, false}, {1, true}};
    for (const auto& c : cases) {
        const auto ids = idsOf(newlyEarned(withStats({.fastestMs = c.fastest}), kToday));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "speedy"), c.earned ? 1 : 0) << c.fastest;
    }
}

TEST(AchievementsTest, BandCountsEveryLevelOfItsRangeInAnyOrder) {
    std::vector<std::int64_t> beginner(500);
    std::iota(beginner.begin(), beginner.end(), 1);
    std::shuffle(beginner.begin(), beginner.end(), std::mt19937(7));
    const std::int64_t last = beginner.back();
    beginner.pop_back();
    beginner.push_back(501);  // easy, not beginner
    beginner.push_back(1500);

    const Achievement& band = *achievementById("band_beginner");
    const PlayerState almost = withLevels(beginner);
    EXPECT_EQ(band.progress(almost, kToday), 499);
    EXPECT_EQ(achievementById("band_easy")->progress(almost, kToday), 2);
    auto ids = idsOf(newlyEarned(almost, kToday));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "band_beginner"), 0);

    beginner.push_back(last);
    ids = idsOf(newlyEarned(withLevels(beginner), kToday));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "band_beginner"), 1);
    EXPECT_EQ(band.reward, 200);
}

TEST(AchievementsTest, StreaksCountTheCurrentRunOrTheBestEver) {
    auto daily = std::make_shared<PlayerState::DailyMap>();
    // March 4 to 10, 2025: seven days ending today.
    for (std::int64_t d = 20250304; d <= 20250310; ++d) {
        (*daily)[d] = DailyRecord{d, 1, 1};
    }
    const PlayerState running = PlayerState{}.withDaily(daily);
    auto ids = idsOf(newlyEarned(running, kToday));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "streak_7"), 1);

    // Days later the run is broken; the best streak still counts.
    Stats best;
    best.bestDailyStreak = 7;
    const PlayerState broken = running.withStats(best);
    ids = idsOf(newlyEarned(broken, 20250320));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "streak_7"), 1);
    ids = idsOf(newlyEarned(running, 20250320));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "streak_7"), 0);
}

TEST(AchievementsTest, WhatIsRecordedIsNeverEarnedAgain) {
    PlayerState s = withStats({.puzzlesCompleted = 5000,
                               .unlimitedCompleted = 25,
                               .wordsFound = 1000,
                               .bonusWords = 100,
                               .fastestMs = 100,
                               .noHintPuzzles = 50,
                               .bestDailyStreak = 30});
    std::vector<std::int64_t> all(5000);
    std::iota(all.begin(), all.end(), 1);
    s = withLevels(all, s);
    EXPECT_EQ(newlyEarned(s, kToday).size(), 18u);

    auto unlocked = std::make_shared<PlayerState::AchievementMap>();
    for (const Achievement& a : achievements()) {
        (*unlocked)[a.id] = 1;
    }
    EXPECT_TRUE(newlyEarned(s.withAchievements(unlocked), kToday).empty());
}

}  // namespace
}  // namespace lettora
