/*
 * Tests for the home screen: each test opens it through the `HomeUiTest` fixture, changes the
 * player's save or the window size, and checks what the page shows. The fixture owns the window,
 * the navigator, the player and a fake clock. `restore` swaps in a save snapshot while the screen
 * stays open, so most checks show that the screen refreshes itself after a change. Navigation is
 * checked by tapping a control and reading the navigator's depth and top title, then popping back
 * before the next case. Three subclasses prepare a damaged save, a locked database or a damaged
 * shipped file before the game starts.
 */
#include "ui/home/home_screen.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

#include "game/achievements.h"
#include "game/player.h"
#include "home_test_support.h"
#include "ui/common/buttons.h"
#include "ui/common/page.h"
#include "ui/common/painting.h"
#include "ui/common/tiles.h"
#include "ui/home/level_select_screen.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::test {
namespace {

using ui::HomeScreen;
using ui::Icon;
using ui::MenuTile;

// Positions in `home->tiles()`, in the order the first test confirms by name; other tests index
// tiles with these.
enum Tile { kDaily, kUnlimited, kLevels, kAchievements, kStatistics, kCoins };

// Shared helpers for home-screen tests; the subclasses below override the fixture's startup hooks.
class HomeScreenTest : public HomeUiTest {
protected:
    // Shows a new home screen at `size` through the fixture, then drains pending events so layout
    // and first refresh are done before any geometry or label is read.
    HomeScreen* open(QSize size = QSize(1000, 760)) {
        auto* home = static_cast<HomeScreen*>(show(ui::createHomeScreen(), size));
        QApplication::processEvents();
        return home;
    }
    // Visible on the page, not just marked shown.
    static bool onPage(QWidget* w) { return w->isVisibleTo(w->window()); }
};

// A fresh save gives the baseline: level 1, zero counts, a "new" badge only on the daily tile, 200
// coins, no banners.
TEST_F(HomeScreenTest, NewPlayerSeesLevelOneAndEmptyCounts) {
    HomeScreen* home = open();
    EXPECT_EQ(nameOf(home->playButton()), QStringLiteral("Play Level 1, Beginner"));
    const auto& tiles = home->tiles();
    ASSERT_EQ(tiles.size(), 6u);
    const QString expected[] = {
        QStringLiteral("Daily Challenge. New puzzle today"),
        QStringLiteral("Unlimited. Endless new puzzles"),
        QStringLiteral("Levels. 0 of 5,000 done"),
        QStringLiteral("Achievements. 0 unlocked"),
        QStringLiteral("Statistics. 0 words found"),
        QStringLiteral("Coins & Hints. Prices and rewards"),
    };
    // Each tile's accessible name is its title and subtitle joined by ". ", and each tile must
    // present itself to accessibility tools as a button.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(nameOf(tiles[i]), expected[i]);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(tiles[i])->role(), QAccessible::Button);
    }
    EXPECT_EQ(tiles[kDaily]->trailing(), Icon::newBadge);
    for (int i : {kUnlimited, kLevels, kAchievements, kStatistics, kCoins}) {
        EXPECT_FALSE(tiles[static_cast<std::size_t>(i)]->trailing().has_value()) << i;
    }
    auto* chip = home->findChild<ui::CoinChip*>();
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(nameOf(chip), QStringLiteral("200 coins"));
    EXPECT_FALSE(onPage(home->saveFailedNotice()));
    EXPECT_FALSE(onPage(home->damagedSaveNotice()));
    // `findChildren` returns the round buttons in creation order, so this also fixes their order,
    // which the navigation test relies on.
    QStringList round;
    for (auto* b : home->findChildren<ui::RoundButton*>()) {
        round << nameOf(b);
    }
    EXPECT_EQ(round, (QStringList{QStringLiteral("Settings"), QStringLiteral("Help and tutorial"),
                                  QStringLiteral("About and credits")}));
}

// One screen serves every case; each `restore` must re-label the play button without reopening the
// page.
TEST_F(HomeScreenTest, PlayButtonFollowsTheCampaign) {
    HomeScreen* home = open();
    struct Case {
        SaveSnapshot save;
        const char* label;
        const char* subtitle;
    } cases[] = {
        {levelsDone(1, 3), "Play Level 4", "Beginner"},
        {levelsDone({1, 7}), "Play Level 2", "Beginner"},  // a gap is played first
        {levelsDone(1, 499), "Play Level 500", "Beginner"},
        {levelsDone(1, 500), "Play Level 501", "Easy"},
        {levelsDone(1, 1500), "Play Level 1501", "Medium"},
        {levelsDone(1, 2750), "Play Level 2751", "Hard"},
        {levelsDone(1, 4000), "Play Level 4001", "Expert"},
        {levelsDone(1, 4999), "Play Level 5000", "Expert"},
        {levelsDone(1, 5000), "All levels complete!", "Replay any level, or try Unlimited"},
        {levelsDone(2, 5000), "Play Level 1", "Beginner"},
    };
    // The button's accessible name is label and subtitle joined by ", ", e.g. "Play Level 4,
    // Beginner" for levels 1 to 3 done. The cases pin the band edges: 500 is still Beginner and
    // 501 is Easy. A full campaign shows a completion text, and a missing level 1 sends the player
    // back to it even after 2 to 5000 are done.
    for (const Case& c : cases) {
        restore(c.save);
        const QString label = QString::fromUtf8(c.label);
        const QString subtitle = QString::fromUtf8(c.subtitle);
        EXPECT_EQ(nameOf(home->playButton()), label + QStringLiteral(", ") + subtitle)
            << c.save.levels.size() << " levels done";
    }
}

// Depth 2 means the home page plus the one page the tap pushed.
TEST_F(HomeScreenTest, PlayButtonOpensTheCurrentLevelOrLevelSelectOnceAllAreDone) {
    HomeScreen* home = open();
    restore(levelsDone(1, 3));
    tap(home->playButton());
    ASSERT_EQ(navigator().depth(), 2);
    EXPECT_EQ(topTitle(), QStringLiteral("Level 4"));
    // Pop and drain events so the next tap starts again from the home page alone.
    navigator().pop();
    QApplication::processEvents();

    restore(levelsDone(1, 5000));
    tap(home->playButton());
    ASSERT_EQ(navigator().depth(), 2);
    EXPECT_NE(qobject_cast<ui::LevelSelectScreen*>(navigator().current()), nullptr);
}

// The coin chip and the Coins & Hints tile both open the same page; the round buttons are reached
// by their creation order.
TEST_F(HomeScreenTest, EveryControlOpensItsScreen) {
    HomeScreen* home = open();
    const auto& tiles = home->tiles();
    auto round = home->findChildren<ui::RoundButton*>();
    ASSERT_EQ(round.size(), 3);
    const std::pair<QWidget*, const char*> controls[] = {
        {tiles[kDaily], "Daily Challenge"},
        {tiles[kUnlimited], "Unlimited"},
        {tiles[kLevels], "Levels"},
        {tiles[kAchievements], "Achievements"},
        {tiles[kStatistics], "Statistics"},
        {tiles[kCoins], "Coins & Hints"},
        {home->findChild<ui::CoinChip*>(), "Coins & Hints"},
        {round[0], "Settings"},
        {round[1], "Help"},
        {round[2], "About"},
    };
    // Each control must push exactly one page whose title matches, and the pop returns to home
    // before the next control is tapped.
    for (const auto& [control, title] : controls) {
        tap(control);
        ASSERT_EQ(navigator().depth(), 2) << title;
        EXPECT_EQ(topTitle(), QString::fromUtf8(title));
        navigator().pop();
        QApplication::processEvents();
    }
}

// Drives the daily tile through the fixture's clock (`now_`) and the saved daily records, checking
// subtitle, trailing icon and accessible name together.
TEST_F(HomeScreenTest, DailyTileFollowsTodayAndTheStreak) {
    HomeScreen* home = open();
    MenuTile* daily = home->tiles()[kDaily];
    const QDate dec16(2026, 12, 16);
    // A run of `count` days ending on `last`.
    const auto run = [](QDate last, int count) {
        std::vector<std::int64_t> days;
        for (int i = count - 1; i >= 0; --i) {
            const QDate d = last.addDays(-i);
            days.push_back(d.year() * 10000 + d.month() * 100 + d.day());
        }
        return days;
    };
    struct Case {
        QDate today;
        std::vector<std::int64_t> days;
        QString subtitle;
        Icon trailing;
        // When set, a saved session under today's daily key stands for a puzzle that was begun but
        // not finished.
        bool started = false;  // today's puzzle was left half played
    } cases[] = {
        {dec16, {}, QStringLiteral("New puzzle today"), Icon::newBadge},
        {dec16, {20261216}, QStringLiteral("Done today \u00B7 1-day streak"), Icon::checkCircle},
        {dec16,
         {20261214, 20261215, 20261216},
         QStringLiteral("Done today \u00B7 3-day streak"),
         Icon::checkCircle},
        // Yesterday's run still counts while today is not played yet.
        {dec16, {20261214, 20261215}, QStringLiteral("Keep your 2-day streak"), Icon::newBadge},
        // A missed day ends the run.
        {dec16, {20261213, 20261214}, QStringLiteral("New puzzle today"), Icon::newBadge},
        {QDate(2026, 12, 1),
         {20261129, 20261130},
         QStringLiteral("Keep your 2-day streak"),
         Icon::newBadge},
        // Long runs are written in groups of three digits.
        {dec16, run(dec16.addDays(-1), 1234), QStringLiteral("Keep your 1,234-day streak"),
         Icon::newBadge},
        {dec16, run(dec16, 1000), QStringLiteral("Done today \u00B7 1,000-day streak"),
         Icon::checkCircle},
        // Today's puzzle left half played says so, as an unlimited one does.
        {dec16, {}, QStringLiteral("Puzzle in progress"), Icon::newBadge, true},
        {dec16, {20261215}, QStringLiteral("Puzzle in progress"), Icon::newBadge, true},
    };
    // The hour is fixed mid-morning so "today" is the case's date.
    for (const Case& c : cases) {
        now_ = QDateTime(c.today, QTime(10, 0));
        SaveSnapshot save;
        for (std::int64_t day : c.days) {
            // Only the day value varies between records here; the other two fields are the same in
            // each record.
            save.daily.push_back(DailyRecord{day, 1'700'000'000'000, 60'000});
        }
        if (c.started) {
            // A session stored under the daily key for the test day makes the tile say the puzzle
            // is in progress, whether or not an earlier streak exists.
            save.sessions["daily:20261216"] = "{}";
        }
        restore(save);
        SCOPED_TRACE(c.subtitle.toStdString());
        EXPECT_EQ(daily->subtitle(), c.subtitle);
        EXPECT_EQ(daily->trailing(), c.trailing);
        EXPECT_EQ(nameOf(daily), QStringLiteral("Daily Challenge. ") + c.subtitle);
    }
}

// Tile subtitles group thousands with commas while the coin chip shows its raw number.
TEST_F(HomeScreenTest, CountsAreFormattedAndFollowEveryChange) {
    HomeScreen* home = open();
    SaveSnapshot save = levelsDone(1, 1234);
    Stats stats;
    stats.wordsFound = 12345;
    // Statistics and coins live in the save's key-value store, statistics as serialized JSON.
    save.kv["stats"] = stats.toJson().dump();
    save.kv["coins"] = "1500";
    const auto& all = achievements();
    for (std::size_t i = 0; i < 3; ++i) {
        save.achievements[all[i].id] = 1'700'000'000'000;
    }
    restore(save);
    const auto& tiles = home->tiles();
    EXPECT_EQ(tiles[kLevels]->subtitle(), QStringLiteral("1,234 of 5,000 done"));
    EXPECT_EQ(tiles[kAchievements]->subtitle(), QStringLiteral("3 unlocked"));
    EXPECT_EQ(tiles[kStatistics]->subtitle(), QStringLiteral("12,345 words found"));
    EXPECT_EQ(nameOf(home->findChild<ui::CoinChip*>()), QStringLiteral("1500 coins"));

    // A word found while the home page shows is counted at once.
    player().wordFound(false);
    EXPECT_EQ(tiles[kStatistics]->subtitle(), QStringLiteral("12,346 words found"));
    stats.wordsFound = 1;
    save.kv["stats"] = stats.toJson().dump();
    restore(save);
    // A count of one takes the singular "word".
    EXPECT_EQ(tiles[kStatistics]->subtitle(), QStringLiteral("1 word found"));

    // Completing the current level moves the play button and the levels tile.
    player().completePuzzle(player().campaignTarget(1235), 0, 0, 40'000);
    EXPECT_EQ(nameOf(home->playButton()), QStringLiteral("Play Level 1236, Easy"));
    EXPECT_EQ(tiles[kLevels]->subtitle(), QStringLiteral("1,235 of 5,000 done"));
}

// Progress made while another page covers the home page must show as soon as it is popped.
TEST_F(HomeScreenTest, CountsChangedUnderAnotherPageAreCurrentOnReturn) {
    HomeScreen* home = open();
    tap(home->tiles()[kAchievements]);
    ASSERT_EQ(navigator().depth(), 2);
    player().completePuzzle(player().campaignTarget(1), 0, 0, 40'000);
    navigator().pop();
    QApplication::processEvents();
    EXPECT_EQ(nameOf(home->playButton()), QStringLiteral("Play Level 2, Beginner"));
    EXPECT_EQ(home->tiles()[kLevels]->subtitle(), QStringLiteral("1 of 5,000 done"));
    // Level 1 pays its achievement: the count on the tile includes it.
    EXPECT_EQ(home->tiles()[kAchievements]->subtitle(),
              QStringLiteral("%1 unlocked").arg(player().state().achievements->size()));
    EXPECT_GE(player().state().achievements->size(), 1u);
}

// Uses a bare grid, not the home screen, to pin the narrow-layout threshold: one column below 420
// pixels only when narrow layout is on, two otherwise.
TEST_F(HomeScreenTest, TileGridStacksBelow420OnlyInTheNarrowPage) {
    ui::MenuTileGrid grid;
    for (int i = 0; i < 6; ++i) {
        grid.addTile(new MenuTile(Icon::grid, QStringLiteral("Tile"), [] {}));
    }
    const std::tuple<bool, int, int> cases[] = {
        {true, 420, 2}, {true, 419, 1}, {true, 300, 1}, {false, 419, 2}, {false, 300, 2},
    };
    for (const auto& [narrow, width, columns] : cases) {
        grid.setNarrowLayout(narrow);
        // Sizing to `heightForWidth` makes the grid lay out at that width before its column count
        // is read.
        grid.resize(width, grid.heightForWidth(width));
        EXPECT_EQ(grid.columns(), columns) << narrow << " " << width;
    }
    // Six rows of one are taller than three rows of two.
    grid.setNarrowLayout(true);
    // At 419 there are six rows instead of three, so the grid must be taller than at 420 by more
    // than two 40-pixel allowances.
    EXPECT_GT(grid.heightForWidth(419), grid.heightForWidth(420) + 2 * 40);
}

// Raising the accessibility settings and refreshing must grow the tiles, with both tiles in a row
// matching the taller one's needed height.
TEST_F(HomeScreenTest, TileRowsGrowWithTheirText) {
    HomeScreen* home = open(QSize(1000, 760));
    const auto& tiles = home->tiles();
    const int before = tiles[0]->height();
    ui::ThemeContext::instance().setAccessibility(1.3, true);
    SaveSnapshot save;
    save.daily.push_back(DailyRecord{20261216, 1'700'000'000'000, 60'000});
    restore(save);
    QApplication::processEvents();
    EXPECT_GT(tiles[0]->height(), before);
    // Tiles reserve a shadow margin around their card: `m` on the sides and bottom, `m / 2` on
    // top.
    const int m = static_cast<int>(ui::shadowMargin(ui::Panel::kElevation));
    for (std::size_t row = 0; row < 3; ++row) {
        QWidget* left = tiles[2 * row];
        QWidget* right = tiles[2 * row + 1];
        const int tall =
            std::max(left->heightForWidth(left->width()), right->heightForWidth(right->width()));
        EXPECT_EQ(left->height(), tall) << row;
        EXPECT_EQ(right->height(), tall) << row;
        if (row > 0) {
            QWidget* above = tiles[2 * row - 2];
            // Card top minus the card bottom of the tile above must give the fixed 12-pixel gap
            // between rows.
            EXPECT_EQ((left->y() + m / 2) - (above->y() + above->height() - m), 12) << row;
        }
    }
}

// Each case gives a window width, whether the wide side-by-side layout is used, the grid's column
// count, and whether the maker credit is on the page.
TEST_F(HomeScreenTest, LayoutSplitsAt840AndStacksTilesOnSmallWindows) {
    struct Case {
        int width;
        bool wide;
        int columns;
        bool maker;
    } cases[] = {
        {1280, true, 2, false}, {840, true, 2, false}, {839, false, 2, true},
        {600, false, 2, true},  {400, false, 1, true}, {360, false, 1, true},
    };
    HomeScreen* home = open();
    for (const Case& c : cases) {
        // The navigator is resized along with the window so the home page receives the new width
        // before events are drained.
        window().resize(c.width, 760);
        navigator().resize(c.width, 760);
        QApplication::processEvents();
        SCOPED_TRACE(c.width);
        EXPECT_EQ(home->isWide(), c.wide);
        EXPECT_EQ(home->tileGrid()->columns(), c.columns);
        QList<QWidget*> maker;
        // The maker credit is found by its accessible name; exactly one must exist, shown only in
        // the narrow layouts below 840.
        for (QWidget* w : home->findChildren<QWidget*>()) {
            if (w->accessibleName() == QStringLiteral("Corvane")) {
                maker << w;
            }
        }
        ASSERT_EQ(maker.size(), 1);
        EXPECT_EQ(onPage(maker[0]), c.maker);

        // The cards share the grid's width evenly, 12 apart, in rows of `columns` (a tile's
        // shadow lies inside its edges).
        const auto& tiles = home->tiles();
        const int m = static_cast<int>(ui::shadowMargin(ui::Panel::kElevation));
        const auto card = [&](std::size_t i) {
            return tiles[i]->geometry().adjusted(m, m / 2, -m, -m);
        };
        const int gridWidth = home->tileGrid()->width();
        // Grid width less the two outer side margins and the gaps, shared evenly: with a 500-pixel
        // grid, `m` of 10 and two columns, (500 - 20 - 12) / 2 = 234.
        const int cardWidth = (gridWidth - 2 * m - (c.columns - 1) * 12) / c.columns;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(card(i).width(), cardWidth) << i;
            EXPECT_TRUE(onPage(tiles[i])) << i;
        }
        const std::size_t below = static_cast<std::size_t>(c.columns);
        // `QRect::bottom()` is top plus height minus one, hence the `- 1` when measuring the
        // 12-pixel gap to the first card of the next row.
        EXPECT_EQ(card(below).top() - card(0).bottom() - 1, 12);
        if (c.columns == 2) {
            EXPECT_EQ(card(1).top(), card(0).top());
            EXPECT_EQ(card(1).left() - card(0).right() - 1, 12);
        } else {
            EXPECT_EQ(card(1).left(), card(0).left());
        }
        EXPECT_TRUE(onPage(home->playButton()));
        // Wide: the logo and play button on the left, the tiles on the right.
        const QPoint play = home->playButton()->mapTo(home, QPoint(0, 0));
        const QPoint grid = home->tileGrid()->mapTo(home, QPoint(0, 0));
        // Wide layout puts the play button wholly left of the grid; narrow layouts stack it above
        // the grid.
        if (c.wide) {
            EXPECT_LT(play.x() + home->playButton()->width(), grid.x());
        } else {
            EXPECT_LT(play.y(), grid.y());
        }
    }
}

// Holds the save database locked, the way another program or a full disk would refuse
// writes: every write the game tries meanwhile fails at once.
// On a phone-size window the way to Settings, Help and About is in sight without a scroll.
TEST_F(HomeScreenTest, SettingsHelpAndAboutNeedNoScrollOnAPhoneSizeWindow) {
    // Each size opens its own screen; every round button shown must end inside the page height.
    for (const QSize size : {QSize(420, 820), QSize(600, 820)}) {
        HomeScreen* home = open(size);
        int found = 0;
        for (auto* b : home->findChildren<ui::RoundButton*>()) {
            if (!onPage(b)) {
                continue;
            }
            ++found;
            const QRect r(b->mapTo(home, QPoint(0, 0)), b->size());
            EXPECT_LE(r.bottom(), home->height() - 1) << b->accessibleName().toStdString() << " at "
                                                      << size.width() << "x" << size.height();
        }
        EXPECT_EQ(found, 3);
    }
}

// A locked database makes the next write fail; the warning banner must appear above the play
// button, stay through a relayout, and leave after a later successful write.
TEST_F(HomeScreenTest, StorageWarningShowsWhileWritesFail) {
    HomeScreen* home = open(QSize(600, 900));
    ui::NoticeBanner* warning = home->saveFailedNotice();
    EXPECT_FALSE(onPage(warning));

    // `waitFor` retries until the lock is taken, so the write below is sure to meet it.
    SaveLock lock(saveFolder() + QStringLiteral("/lettora.db"));
    ASSERT_TRUE(waitFor([&] { return lock.tryLock(); }));
    // Any write will do; `wordFound` triggers one, and the save is checked asynchronously through
    // `saveFailed`.
    player().wordFound(false);
    ASSERT_TRUE(waitFor([&] { return player().saveFailed(); }));
    QApplication::processEvents();
    EXPECT_TRUE(onPage(warning));
    EXPECT_EQ(nameOf(warning), QStringLiteral("Your progress could not be saved. Check that your "
                                              "device has free storage."));
    // Above the play button.
    EXPECT_LT(warning->mapTo(home, QPoint(0, 0)).y(),
              home->playButton()->mapTo(home, QPoint(0, 0)).y());
    EXPECT_FALSE(onPage(home->damagedSaveNotice()));

    // It stays through the layout change and goes once a write succeeds again.
    window().resize(1200, 800);
    navigator().resize(1200, 800);
    QApplication::processEvents();
    EXPECT_TRUE(onPage(warning));
    // After release a new write is needed, since the warning clears only once a write succeeds.
    lock.release();
    player().wordFound(false);
    ASSERT_TRUE(waitFor([&] { return !player().saveFailed(); }));
    QApplication::processEvents();
    EXPECT_FALSE(onPage(warning));
}

// Starts the game over a save file that cannot be read.
class DamagedSaveHomeTest : public HomeScreenTest {
protected:
    // Replaces the save database with 4096 filler bytes before startup, so the game cannot read it
    // and starts a new save.
    void prepareSaveFolder(const QString& folder) override {
        QFile file(folder + QStringLiteral("/lettora.db"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
};

TEST_F(DamagedSaveHomeTest, HealingNoticeStaysForTheWholeRun) {
    // Startup must have recorded where the unreadable save was found.
    ASSERT_TRUE(services().damagedPath.has_value());
    HomeScreen* home = open(QSize(600, 900));
    ui::NoticeBanner* notice = home->damagedSaveNotice();
    EXPECT_TRUE(onPage(notice));
    EXPECT_EQ(nameOf(notice),
              QStringLiteral("Your saved game could not be read, so a new one was started. If you "
                             "have a backup, restore it in Settings."));
    EXPECT_FALSE(onPage(home->saveFailedNotice()));

    // Writes that succeed do not clear it, nor does a change of layout.
    player().wordFound(false);
    player().completePuzzle(player().campaignTarget(1), 0, 0, 40'000);
    ASSERT_TRUE(waitFor([&] { return !player().saveFailed(); }));
    window().resize(1200, 800);
    navigator().resize(1200, 800);
    QApplication::processEvents();
    EXPECT_TRUE(onPage(notice));
    EXPECT_EQ(nameOf(home->playButton()), QStringLiteral("Play Level 2, Beginner"));
}

// Starts the game with a spare-puzzle file that is not the one shipped.
class DamagedFilesHomeTest : public HomeScreenTest {
protected:
    // Registers an expected entry for the spare-puzzle file that the installed one does not match,
    // and collects load diagnostics into `diagnostics_` before the test body runs.
    void prepareLoad(LoadEnvironment& env) override {
        env.shippedFiles["levels/fallback.txt"] = ShippedFile{std::string(64, '0'), 1};
        env.diagnostics = [this](const std::string& text) { diagnostics_ += text; };
    }
    std::string diagnostics_;
};

TEST_F(DamagedFilesHomeTest, DamagedGameFilesAreToldOnceAndThePlayerPutsTheNoticeAway) {
    // The load must have named the damaged file in its diagnostics.
    EXPECT_NE(diagnostics_.find("levels/fallback.txt"), std::string::npos) << diagnostics_;
    HomeScreen* home = open(QSize(600, 900));
    ui::NoticeBanner* notice = home->damagedFilesNotice();
    ASSERT_TRUE(onPage(notice));
    EXPECT_EQ(nameOf(notice),
              QStringLiteral("Some of the game's files are damaged (levels/fallback.txt). A level "
                             "that cannot be read is replaced by a spare puzzle; reinstalling "
                             "Lettora repairs the files. Hide"));
    // The notice's accessible name ends in "Hide"; clicking it must dismiss it for the rest of the
    // run, even after a layout change.
    QTest::mouseClick(notice, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(onPage(notice));
    // Not again for the rest of the run, whatever the layout does.
    window().resize(1200, 800);
    navigator().resize(1200, 800);
    QApplication::processEvents();
    EXPECT_FALSE(onPage(notice));
}

}  // namespace
}  // namespace lettora::test
