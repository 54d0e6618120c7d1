#include <gtest/gtest.h>

#include <QApplication>

#include "game/achievements.h"
#include "progress_test_support.h"
#include "ui/progress/achievements_screen.h"
#include "ui/screens.h"
#include "ui_fixture.h"

namespace lettora::ui {
namespace {

using test::a11yName;

class ProgressAchievementsTest : public test::UiTest {
protected:
    AchievementsScreen* open() {
        return static_cast<AchievementsScreen*>(show(createAchievementsScreen(), QSize(800, 1400)));
    }
    bool restore(const Stats& stats, const std::vector<std::string>& ids) {
        return test::restoreSave(player(), 300, stats, ids,
                                 [this](const std::function<bool()>& c) { return waitFor(c); });
    }
};

TEST_F(ProgressAchievementsTest, NewPlayerHasEveryTileLockedAtZero) {
    AchievementsScreen* screen = open();
    EXPECT_EQ(screen->headerLabel()->text(), QStringLiteral("0 of 18 unlocked"));
    EXPECT_EQ(screen->headerBar()->fraction(), 0.0);
    ASSERT_EQ(screen->tiles().size(), achievements().size());
    for (std::size_t i = 0; i < achievements().size(); ++i) {
        AchievementTile* tile = screen->tiles()[i];
        EXPECT_EQ(&tile->achievement(), &achievements()[i]);
        EXPECT_FALSE(tile->unlocked());
        EXPECT_EQ(tile->bar()->fraction(), 0.0);
    }
    EXPECT_EQ(screen->tile("band_medium")->statusText(), QStringLiteral("0 / 1,250"));
}

TEST_F(ProgressAchievementsTest, LockedProgressIsClampedToTheGoal) {
    Stats stats;
    stats.puzzlesCompleted = 1234;
    stats.fastestMs = 45000;
    ASSERT_TRUE(restore(stats, {}));
    AchievementsScreen* screen = open();
    const struct {
        const char* id;
        const char* status;
        double fraction;
    } cases[] = {
        {"first_puzzle", "1 / 1", 1.0},  // far past the goal, yet not unlocked
        {"puzzles_10", "10 / 10", 1.0},
        {"puzzles_1000", "1,000 / 1,000", 1.0},
        {"puzzles_5000", "1,234 / 5,000", 1234.0 / 5000.0},
        {"speedy", "0 / 1", 0.0},  // 45 seconds is not quick enough
    };
    for (const auto& c : cases) {
        AchievementTile* tile = screen->tile(c.id);
        ASSERT_NE(tile, nullptr) << c.id;
        EXPECT_FALSE(tile->unlocked()) << c.id;
        EXPECT_EQ(tile->statusText(), QString::fromUtf8(c.status)) << c.id;
        EXPECT_DOUBLE_EQ(tile->bar()->fraction(), c.fraction) << c.id;
    }
    EXPECT_EQ(a11yName(screen->tile("puzzles_1000")),
              QStringLiteral("1,000 Puzzles Completed. Complete 1,000 puzzles. Locked, 1,000 of "
                             "1,000. Reward 500 coins."));
}

TEST_F(ProgressAchievementsTest, UnlockingShowsTheBadgeAndTheHeaderCountsIt) {
    AchievementsScreen* screen = open();
    player().completePuzzle(player().campaignTarget(1), 0, 0, 20000);
    QApplication::processEvents();
    // A first puzzle under 30 seconds: two at once.
    EXPECT_EQ(screen->headerLabel()->text(), QStringLiteral("2 of 18 unlocked"));
    EXPECT_DOUBLE_EQ(screen->headerBar()->fraction(), 2.0 / 18.0);
    for (const char* id : {"first_puzzle", "speedy"}) {
        AchievementTile* tile = screen->tile(id);
        EXPECT_TRUE(tile->unlocked()) << id;
        EXPECT_EQ(tile->statusText(), QStringLiteral("Unlocked")) << id;
        EXPECT_FALSE(tile->bar()->isVisible()) << id;
    }
    EXPECT_EQ(a11yName(screen->tile("first_puzzle")),
              QStringLiteral("First Puzzle Completed. Complete your first puzzle. Unlocked. "
                             "Reward 25 coins."));
    EXPECT_EQ(screen->tile("puzzles_10")->statusText(), QStringLiteral("1 / 10"));
    EXPECT_TRUE(screen->tile("puzzles_10")->bar()->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(screen->tile("puzzles_10"))->childCount(), 0);
}

TEST_F(ProgressAchievementsTest, RestoredUnlocksCountEvenBelowTheirProgress) {
    // An unlock kept from a backup stays unlocked although the numbers behind it are gone.
    ASSERT_TRUE(restore(Stats{}, {"streak_7", "bonus_100", "band_expert"}));
    AchievementsScreen* screen = open();
    EXPECT_EQ(screen->headerLabel()->text(), QStringLiteral("3 of 18 unlocked"));
    EXPECT_EQ(screen->tile("streak_7")->statusText(), QStringLiteral("Unlocked"));
    EXPECT_EQ(screen->tile("streak_30")->statusText(), QStringLiteral("0 / 30"));
}

}  // namespace
}  // namespace lettora::ui
