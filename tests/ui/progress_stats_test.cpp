#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "game/play_target.h"
#include "progress_test_support.h"
#include "ui/progress/stats_screen.h"
#include "ui/screens.h"
#include "ui_fixture.h"

namespace lettora::ui {
namespace {

using test::a11yName;

class ProgressStatsTest : public test::UiTest {
protected:
    StatsScreen* open(QSize size = QSize(900, 1400)) {
        return static_cast<StatsScreen*>(show(createStatsScreen(), size));
    }
    void expectValues(StatsScreen* screen,
                      const std::vector<std::pair<const char*, const char*>>& expected) {
        for (const auto& [label, value] : expected) {
            StatTile* tile = screen->tile(QString::fromUtf8(label));
            ASSERT_NE(tile, nullptr) << label;
            EXPECT_EQ(tile->value(), QString::fromUtf8(value)) << label;
        }
    }
};

TEST_F(ProgressStatsTest, NewPlayerSeesTheEmptyNoticeAndDashesForTimes) {
    StatsScreen* screen = open();
    EXPECT_TRUE(screen->emptyNotice()->isVisible());
    ASSERT_EQ(screen->tiles().size(), 13u);
    expectValues(screen, {{"Puzzles completed", "0"},
                          {"Current level", "1"},
                          {"Highest level completed", "0"},
                          {"Average completion time", "–"},
                          {"Fastest completion", "–"},
                          {"Daily streak", "0"},
                          {"Best daily streak", "0"},
                          {"Total coins earned", "0"},
                          {"Total playtime", "0s"}});
    // Read as one item each; the dash is not read out as punctuation.
    EXPECT_EQ(a11yName(screen->tile(QStringLiteral("Average completion time"))),
              QStringLiteral("Average completion time, none yet"));
    EXPECT_EQ(a11yName(screen->tile(QStringLiteral("Current level"))),
              QStringLiteral("Current level, 1"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(screen->tiles().front())->childCount(), 0);
    for (const char* mode : {"Levels", "Daily challenges", "Unlimited puzzles"}) {
        EXPECT_EQ(screen->modeValue(QString::fromUtf8(mode)), QStringLiteral("0")) << mode;
    }
}

TEST_F(ProgressStatsTest, CompletionsFillTheTilesWhileThePageIsOpen) {
    StatsScreen* screen = open();
    // The average drops the remainder: 179,999 ms over 3 is 59,999 ms, not a minute.
    const std::int64_t times[] = {60000, 60000, 59999};
    for (int level = 1; level <= 3; ++level) {
        player().completePuzzle(player().campaignTarget(level), 0, level == 2 ? 1 : 0,
                                times[level - 1]);
    }
    const PlayTarget daily{PlayMode::daily, services().levelStore->level(9), 20261215, false};
    player().completePuzzle(daily, 0, 0, 120000);
    player().wordFound(true);
    player().wordFound(false);
    ASSERT_TRUE(player().buyHint(HintType::revealLetter));
    player().addPlaytime(7384000);
    QApplication::processEvents();

    EXPECT_FALSE(screen->emptyNotice()->isVisible());
    expectValues(screen, {{"Puzzles completed", "4"},
                          {"Current level", "4"},
                          {"Highest level completed", "3"},
                          {"Words discovered", "2"},
                          {"Bonus words found", "1"},
                          {"Average completion time", "1m 14s"},  // 299,999 / 4
                          {"Fastest completion", "59s"},
                          {"Daily streak", "1"},
                          {"Best daily streak", "1"},
                          {"Hints used", "1"},
                          {"Puzzles without hints", "3"},
                          {"Total playtime", "2h 3m"}});
    EXPECT_EQ(screen->modeValue(QStringLiteral("Levels")), QStringLiteral("3"));
    EXPECT_EQ(screen->modeValue(QStringLiteral("Daily challenges")), QStringLiteral("1"));
    EXPECT_EQ(screen->modeValue(QStringLiteral("Unlimited puzzles")), QStringLiteral("0"));
    EXPECT_EQ(a11yName(screen->tile(QStringLiteral("Total playtime"))),
              QStringLiteral("Total playtime, 2h 3m"));
}

TEST_F(ProgressStatsTest, AverageIsTheIntegerQuotient) {
    const std::int64_t times[] = {60000, 60000, 59999};
    for (int level = 1; level <= 3; ++level) {
        player().completePuzzle(player().campaignTarget(level), 0, 0, times[level - 1]);
    }
    StatsScreen* screen = open();
    expectValues(screen, {{"Average completion time", "59s"}, {"Fastest completion", "59s"}});
}

TEST_F(ProgressStatsTest, LargeNumbersAreGroupedAndLevelsAreNot) {
    Stats stats;
    stats.puzzlesCompleted = 1234567;
    stats.wordsFound = 45210;
    stats.coinsEarned = 1000;
    stats.totalSolveMs = 3000;
    stats.fastestMs = 1000;
    stats.bestDailyStreak = 1200;
    ASSERT_TRUE(test::restoreSave(player(), 500, stats, {},
                                  [this](const std::function<bool()>& c) { return waitFor(c); }));
    StatsScreen* screen = open();
    expectValues(screen, {{"Puzzles completed", "1,234,567"},
                          {"Words discovered", "45,210"},
                          {"Total coins earned", "1,000"},
                          {"Best daily streak", "1200"},
                          {"Average completion time", "0s"}});
}

TEST_F(ProgressStatsTest, TwoColumnsFrom560WideOneBelow) {
    StatsScreen* screen = open(QSize(600, 900));
    ProgressTileGrid* grid = screen->grid();
    const std::vector<StatTile*>& tiles = screen->tiles();
    std::set<int> widthsSeen;
    for (int w = 575; w <= 615; ++w) {
        window().resize(w, 900);
        navigator().resize(w, 900);
        QApplication::processEvents();
        const int gw = grid->width();
        widthsSeen.insert(gw);
        const bool two = gw >= 560;
        const int tileW = two ? (gw - 12) / 2 : gw;
        EXPECT_EQ(tiles[0]->width(), tileW) << gw;
        EXPECT_EQ(tiles[1]->y() == tiles[0]->y(), two) << gw;
        EXPECT_EQ(tiles[12]->x(), 0) << gw;  // the last, alone in its row in both layouts
        if (two) {
            EXPECT_EQ(tiles[1]->x(), tileW + 12) << gw;
        }
        // Every tile below the one before it (or beside it), none overlapping.
        for (std::size_t i = 1; i < tiles.size(); ++i) {
            EXPECT_FALSE(tiles[i]->geometry().intersects(tiles[i - 1]->geometry()))
                << gw << " " << i;
        }
    }
    EXPECT_TRUE(widthsSeen.contains(559));
    EXPECT_TRUE(widthsSeen.contains(560));
    // The grid asks for the height its rows need.
    EXPECT_EQ(grid->height(), tiles.back()->geometry().bottom() + 1);
}

}  // namespace
}  // namespace lettora::ui
