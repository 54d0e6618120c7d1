/*
 * Drives the level select screen inside a HomeUiTest window and checks what a player or screen
 * reader meets there: band tabs with their captions, button names and states, face colours, grid
 * layout and scrolling. Progress is set before the screen opens with restore(levelsDone(...)), or
 * changed while it is open through player().completePuzzle. The screen is then read back after
 * events have run, so that layout and repaints have happened. The fixture helpers open the screen
 * at a chosen window size, switch bands through the tab strip, scroll a grid so that a level has a
 * button, and sample a button's face colour from the painted window.
 */
#include <gtest/gtest.h>

#include <QScrollBar>

#include "game/player.h"
#include "home_test_support.h"
#include "ui/common/format.h"
#include "ui/common/label.h"
#include "ui/home/campaign_bands.h"
#include "ui/home/level_grid.h"
#include "ui/home/level_select_screen.h"
#include "ui/home/tab_strip.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::test {
namespace {

using ui::BandGrid;
using ui::LevelButton;
using ui::LevelSelectScreen;

class LevelSelectTest : public HomeUiTest {
protected:
    // show() places the screen in the test window at the given size. Processing events lets the
    // grid lay out its buttons before any test looks at them.
    LevelSelectScreen* open(QSize size = QSize(1000, 700)) {
        auto* screen = static_cast<LevelSelectScreen*>(show(ui::createLevelSelectScreen(), size));
        QApplication::processEvents();
        return screen;
    }

    // Shows a band's tab and gives its grid.
    BandGrid* band(LevelSelectScreen* screen, Band b) {
        // Setting the tab strip's index is what switches bands; the grid is fetched only after
        // events have run.
        screen->tabs()->setCurrentIndex(bandIndex(b));
        QApplication::processEvents();
        return screen->grid(b);
    }

    // The level's button, scrolled into view first.
    static LevelButton* button(BandGrid* grid, std::int64_t level) {
        // Buttons exist only for rows near the view, so the grid scrolls to the level first;
        // without reveal, buttonFor for a far level gives null.
        grid->reveal(level);
        QApplication::processEvents();
        return grid->buttonFor(level);
    }

    // Reads the state that assistive technology reports, which the tests compare with what a
    // screen reader should hear.
    static QAccessible::State stateOf(QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->state();
    }

    // A colour inside a button's face, clear of its number and corner mark.
    QColor faceColour(LevelButton* b) {
        // Nine pixels in from the left edge, at half height, lands on the face and away from the
        // number and the corner marks. The point is mapped into window coordinates before
        // sampling, so the button must be shown and painted.
        const QPoint p = b->mapTo(&window(), QPoint(9, b->height() / 2));
        return screen().pixelColor(p);
    }
};

// A fresh save has nothing done, so level 1 is the only open level and shows the gold next-to-play
// face. Level 2 keeps the Button role but is reported as disabled.
TEST_F(LevelSelectTest, NewPlayerOpensOnBeginnerWithLevelOneNext) {
    LevelSelectScreen* screen = open();
    EXPECT_EQ(screen->tabs()->currentIndex(), 0);
    BandGrid* grid = screen->grid(Band::beginner);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->count(), 500);

    LevelButton* one = grid->buttonFor(1);
    LevelButton* two = grid->buttonFor(2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(nameOf(one), QStringLiteral("Level 1, next to play"));
    EXPECT_EQ(nameOf(two), QStringLiteral("Level 2, locked"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(two)->role(), QAccessible::Button);
    EXPECT_FALSE(stateOf(one).disabled);
    EXPECT_TRUE(stateOf(two).disabled);
    EXPECT_TRUE(nearColour(faceColour(one), ui::gameColors().gold));

    // Tabs: a page tab list of the five bands with their progress; a locked band says which
    // level opens it, and that Unlimited has it already.
    auto* list = QAccessible::queryAccessibleInterface(screen->tabs());
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    // The names give each band's opening level: 500, 1,500, 2,750 and 4,000. The captions give the
    // band sizes, 500 + 1,000 + 1,250 + 1,250 + 1,000 = 5,000 levels.
    const char* names[] = {"Beginner, 0 of 500 done", "Easy, locked, opens after level 500",
                           "Medium, locked, opens after level 1,500",
                           "Hard, locked, opens after level 2,750",
                           "Expert, locked, opens after level 4,000"};
    const char* captions[] = {"0/500", "0/1,000", "0/1,250", "0/1,250", "0/1,000"};
    // On Beginner, which is open, the note says only the Unlimited part; on Medium, at index 2, it
    // first names the level that opens the band.
    EXPECT_TRUE(screen->unlimitedNote()->isVisibleTo(screen));
    EXPECT_EQ(screen->unlimitedNote()->text(),
              QStringLiteral("Every band is already open in Unlimited."));
    screen->tabs()->setCurrentIndex(2);
    EXPECT_EQ(screen->unlimitedNote()->text(),
              QStringLiteral("Opens after level 1,500. Every band is already open in Unlimited."));
    // Back to Beginner, so the loop below finds tab 0 selected and every other tab not.
    screen->tabs()->setCurrentIndex(0);
    for (int i = 0; i < 5; ++i) {
        ui::TabStripTab* tab = screen->tabs()->tab(i);
        auto* a11y = QAccessible::queryAccessibleInterface(tab);
        EXPECT_EQ(a11y->role(), QAccessible::PageTab);
        EXPECT_EQ(a11y->text(QAccessible::Name), QString::fromUtf8(names[i]));
        EXPECT_EQ(tab->caption(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(a11y->state().selected, i == 0) << i;
    }
}

// Taps on the locked levels 2 and 3 must leave the navigator at depth 1. The tap on level 1 pushes
// a screen titled with that level.
TEST_F(LevelSelectTest, OnlyOpenLevelsStartAPuzzle) {
    LevelSelectScreen* screen = open();
    BandGrid* grid = screen->grid(Band::beginner);
    tap(grid->buttonFor(2));
    tap(grid->buttonFor(3));
    EXPECT_EQ(navigator().depth(), 1) << "a locked level opened";

    tap(grid->buttonFor(1));
    ASSERT_EQ(navigator().depth(), 2);
    EXPECT_EQ(topTitle(), QStringLiteral("Level 1"));
}

TEST_F(LevelSelectTest, ButtonStatesFollowTheUnlockRule) {
    // Levels 1, 2, 3 and 7 done: 4, the first one not done, is next to play. Levels 5, 6 and 8
    // stay locked even though 7 is done, and the tab caption counts 4.
    restore(levelsDone({1, 2, 3, 7}));
    LevelSelectScreen* screen = open();
    BandGrid* grid = screen->grid(Band::beginner);
    const char* expected[] = {"completed", "completed", "completed", "next to play",
                              "locked",    "locked",    "completed", "locked"};
    const PlayerState& state = player().state();
    for (std::int64_t n = 1; n <= 8; ++n) {
        LevelButton* b = grid->buttonFor(n);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(nameOf(b),
                  QStringLiteral("Level %1, %2").arg(n).arg(QString::fromUtf8(expected[n - 1])));
        // Each button's enabled flag must agree with what PlayerState::isUnlocked answers for the
        // same level.
        EXPECT_EQ(b->isEnabled(), state.isUnlocked(n, 5000)) << n;
    }
    EXPECT_EQ(screen->tabs()->tab(0)->caption(), QStringLiteral("4/500"));

    // Unlock-all opens every level, to the last one of the campaign.
    SaveSnapshot all = levelsDone({1, 2, 3, 7});
    // Unlock-all is a settings flag stored as JSON under the snapshot's "settings" key. Restoring
    // it while the screen is open must update the buttons in place.
    all.kv["settings"] = Settings().withUnlockAllLevels(true).toJson().dump();
    restore(all);
    // An unlocked level that is neither done nor next reads "open" and uses the panel colour; the
    // done level 7 keeps the tile face colour.
    EXPECT_EQ(nameOf(grid->buttonFor(5)), QStringLiteral("Level 5, open"));
    EXPECT_EQ(screen->tabs()->tab(4)->caption(), QStringLiteral("0/1,000"));
    // With every level open there is no locked band to describe, so the note hides.
    EXPECT_FALSE(screen->unlimitedNote()->isVisibleTo(screen));
    EXPECT_TRUE(grid->buttonFor(5)->isEnabled());
    EXPECT_TRUE(nearColour(faceColour(grid->buttonFor(5)), ui::gameColors().panel));
    EXPECT_TRUE(nearColour(faceColour(grid->buttonFor(7)), ui::gameColors().tileFace));
    // Level 5000 is at the end of the last band, so band() shows Expert and button() scrolls down
    // to it before the tap.
    LevelButton* last = button(band(screen, Band::expert), 5000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(nameOf(last), QStringLiteral("Level 5000, open"));
    tap(last);
    ASSERT_EQ(navigator().depth(), 2);
    EXPECT_EQ(topTitle(), QStringLiteral("Level 5000"));
}

TEST_F(LevelSelectTest, TheGridGrowsWithALargeWindowAndKeepsItsLookUpTo1280By800) {
    // Cells and width grow with the window past about 1280 by 720, as the play board does; a
    // phone and a laptop keep today's cells of about 76 in at most 900 of content.
    const struct {
        // Each cell is the content width over the columns: 388/5 = 77.6, 900/11 = 81.8, 1344/11 =
        // 122.2, 1792/11 = 162.9.
        QSize size;
        int columns;
        qreal cell;
    } cases[] = {
        {{420, 820}, 5, 77.6},      // 388 of content
        {{1280, 800}, 11, 81.8},    // 900 of content, as before
        {{1920, 1080}, 11, 122.2},  // grown by 1.49: 1344 of content
        {{2560, 1440}, 11, 162.9},  // grown by about 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        LevelSelectScreen* screen = open(c.size);
        BandGrid* grid = screen->grid(Band::beginner);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columns(), c.columns);
        EXPECT_NEAR(grid->cellSize(), c.cell, 0.5);
        EXPECT_LE(grid->gridWidth(), c.size.width());
        LevelButton* first = grid->buttonFor(1);
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->width(), c.cell, 1);
        // The number and the marks grow with the cell.
        EXPECT_DOUBLE_EQ(first->scale(), grid->scale());
        // The button and the grid share one scale, and that scale times kTargetCell comes within
        // 10% of the measured cell.
        EXPECT_NEAR(grid->scale() * ui::BandGrid::kTargetCell, c.cell, c.cell * 0.1);
    }
}

// With 1699 levels done the next is 1700, which falls in Medium (1,501 to 2,750), so the screen
// opens on that tab. Medium's caption shows 1699 − 1500 = 199 done.
TEST_F(LevelSelectTest, OpensOnTheCurrentBandWithItsRowSecondFromTheTop) {
    restore(levelsDone(1, 1699));
    LevelSelectScreen* screen = open(QSize(1000, 700));
    EXPECT_EQ(screen->tabs()->currentIndex(), bandIndex(Band::medium));
    BandGrid* grid = screen->grid(Band::medium);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columns(), 11);  // 900 of content in cells of about 76
    LevelButton* current = grid->buttonFor(1700);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(nameOf(current), QStringLiteral("Level 1700, next to play"));
    // The current row starts one cell below the top of the view.
    const int shownTop = current->y() - grid->verticalScrollBar()->value();
    EXPECT_NEAR(shownTop, grid->cellSize(), 1.5);
    EXPECT_EQ(screen->tabs()->tab(2)->caption(), QStringLiteral("199/1,250"));
    EXPECT_EQ(screen->tabs()->tab(1)->caption(), QStringLiteral("1,000/1,000"));
    EXPECT_EQ(nameOf(screen->tabs()->tab(3)),
              QStringLiteral("Hard, locked, opens after level 2,750"));

    // A band the current level is not in starts at its top.
    BandGrid* easy = band(screen, Band::easy);
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(easy->verticalScrollBar()->value(), 0);
    // Each band keeps its own scroll position while another is shown.
    easy->verticalScrollBar()->setValue(400);
    band(screen, Band::medium);
    BandGrid* again = band(screen, Band::easy);
    // Switching back returns the same grid object, which is why its scroll position survives.
    EXPECT_EQ(again, easy);
    EXPECT_EQ(easy->verticalScrollBar()->value(), 400);
}

TEST_F(LevelSelectTest, TheFirstRowsOfABandNeedNoScrolling) {
    // Level 501 is in the band's first row: the view starts at the top, not above it.
    restore(levelsDone(1, 500));
    LevelSelectScreen* screen = open();
    BandGrid* grid = screen->grid(Band::easy);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(screen->tabs()->currentIndex(), 1);
    // Putting level 501's row second from the top would need a scroll above the first row, so the
    // view is expected to stay at zero instead.
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
}

// Columns go from 3 at the narrowest widths to 11 at the widest, and the grid never gets wider
// than 932 whatever the window.
TEST_F(LevelSelectTest, ColumnsFollowTheWidthWithinLimits) {
    struct Case {
        int width;
        int columns;
    } cases[] = {{200, 3}, {300, 3}, {420, 5}, {700, 8}, {1000, 11}, {2400, 11}};
    for (const Case& c : cases) {
        LevelSelectScreen* screen = open(QSize(c.width, 700));
        BandGrid* grid = screen->grid(Band::beginner);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(grid->columns(), c.columns);
        EXPECT_LE(grid->gridWidth(), 932);
        // Square cells across the content, which is centred in the page.
        LevelButton* first = grid->buttonFor(1);
        const int left = first->mapTo(screen, QPoint(0, 0)).x();
        LevelButton* lastInRow = grid->buttonFor(c.columns);
        const int right = lastInRow->mapTo(screen, QPoint(lastInRow->width(), 0)).x();
        // The left margin equals the right margin within 2 pixels, so the row of cells is centred
        // in the screen.
        EXPECT_NEAR(left, c.width - right, 2);
        EXPECT_NEAR(first->width(), first->height(), 1);
        // The first button of the second row starts right at the first row's bottom edge, so rows
        // have no gap between them.
        EXPECT_EQ(grid->buttonFor(c.columns + 1)->y(), first->y() + first->height());
    }
}

// With all 5,000 levels done no level is left, so the last one is both next and completed. Its
// name says completed, and its face is gold.
TEST_F(LevelSelectTest, WithEveryLevelDoneTheLastIsNextAndCompleted) {
    restore(levelsDone(1, 5000));
    LevelSelectScreen* screen = open();
    EXPECT_EQ(screen->tabs()->currentIndex(), bandIndex(Band::expert));
    LevelButton* last = screen->grid(Band::expert)->buttonFor(5000);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->state().isNext);
    EXPECT_TRUE(last->state().completed);
    EXPECT_EQ(nameOf(last), QStringLiteral("Level 5000, completed"));
    // Gold for next to play, and both corner marks: the green check beside the play triangle.
    const ui::GameColors& g = ui::gameColors();
    EXPECT_TRUE(nearColour(faceColour(last), g.gold));
    const QImage shot =
        screen->grab(QRect(last->mapTo(screen, QPoint(0, 0)), last->size())).toImage();
    int green = 0;
    int dark = 0;
    // Only the button's lower-right quarter, where the corner marks are drawn, is scanned. More
    // than 10 pixels within 30 of each colour counts as that mark being drawn.
    for (int y = shot.height() / 2; y < shot.height(); ++y) {
        for (int x = shot.width() / 2; x < shot.width(); ++x) {
            green += nearColour(shot.pixelColor(x, y), g.success, 30) ? 1 : 0;
            dark += nearColour(shot.pixelColor(x, y), g.onGold, 30) ? 1 : 0;
        }
    }
    EXPECT_GT(green, 10);
    EXPECT_GT(dark, 10);
    for (int i = 0; i < 5; ++i) {
        // Every band is full, so each caption reads its size over itself, both grouped by
        // formatNumber.
        const std::int64_t size = campaignBand(kAllBands[i]).size();
        EXPECT_EQ(screen->tabs()->tab(i)->caption(),
                  QStringLiteral("%1/%1").arg(ui::formatNumber(size)));
    }
}

// Completing level 1 while the screen is open must rename the buttons, enable level 2 and update
// the caption, all after events have run.
TEST_F(LevelSelectTest, StatesFollowProgressMadeWhileOpen) {
    LevelSelectScreen* screen = open();
    BandGrid* grid = screen->grid(Band::beginner);
    player().completePuzzle(player().campaignTarget(1), 0, 0, 40'000);
    QApplication::processEvents();
    EXPECT_EQ(nameOf(grid->buttonFor(1)), QStringLiteral("Level 1, completed"));
    EXPECT_EQ(nameOf(grid->buttonFor(2)), QStringLiteral("Level 2, next to play"));
    EXPECT_TRUE(grid->buttonFor(2)->isEnabled());
    EXPECT_EQ(screen->tabs()->tab(0)->caption(), QStringLiteral("1/500"));
    // The opening band stays where it was: it is fixed when the screen opens.
    EXPECT_EQ(screen->openedAt(), 1);
}

TEST_F(LevelSelectTest, ColourChangesFadeUnlessMotionIsReduced) {
    LevelSelectScreen* screen = open();
    BandGrid* grid = screen->grid(Band::beginner);
    LevelButton* one = grid->buttonFor(1);
    const ui::GameColors& g = ui::gameColors();
    ASSERT_TRUE(nearColour(faceColour(one), g.gold));

    // Passing false lets colour changes animate: the face is still gold at first and reaches
    // tileFace within 600 ms.
    ui::ThemeContext::instance().setAccessibility(1.0, false);
    player().completePuzzle(player().campaignTarget(1), 0, 0, 40'000);
    // The first frame after the change still shows the old colour; 200 ms later the new one.
    EXPECT_TRUE(nearColour(faceColour(one), g.gold));
    EXPECT_TRUE(waitFor([&] { return nearColour(faceColour(one), g.tileFace, 3); }, 600));

    // Passing true makes the next change take effect at once, so level 2's face is tileFace with
    // no wait.
    ui::ThemeContext::instance().setAccessibility(1.0, true);
    LevelButton* two = grid->buttonFor(2);
    ASSERT_TRUE(nearColour(faceColour(two), g.gold));
    player().completePuzzle(player().campaignTarget(2), 0, 0, 40'000);
    EXPECT_TRUE(nearColour(faceColour(two), g.tileFace, 3));
}

// With 1600 levels done the grid opens on Medium near level 1601, far from both 1501 and 2750, so
// only rows near the view have buttons.
TEST_F(LevelSelectTest, ButtonsExistOnlyForRowsInViewAndAreReused) {
    restore(levelsDone(1, 1600));
    LevelSelectScreen* screen = open(QSize(1000, 700));
    BandGrid* grid = screen->grid(Band::medium);
    ASSERT_NE(grid, nullptr);
    const auto count = [&] { return grid->findChildren<LevelButton*>().size(); };
    const qsizetype opened = count();
    // Rows in view plus two either side: far fewer than the band's 1,250 levels.
    const int rowsInView = qCeil(grid->viewport()->height() / grid->cellSize()) + 1;
    // The bound is the rows that fit in the viewport plus one partly shown, plus two rows above
    // and two below, times the columns.
    EXPECT_LE(opened, (rowsInView + 4) * grid->columns());
    EXPECT_NE(grid->buttonFor(1601), nullptr);
    EXPECT_EQ(grid->buttonFor(1501), nullptr);  // the band's first row is far above

    LevelButton* far = button(grid, 2750);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(nameOf(far), QStringLiteral("Level 2750, locked"));
    // After scrolling to 2750, level 1601 has lost its button while the total grew by at most one
    // row, so buttons are reused rather than added.
    EXPECT_EQ(grid->buttonFor(1601), nullptr);
    EXPECT_LE(count(), opened + grid->columns());
    // Scrolling back gives level 1,501 a button again, in its own state.
    LevelButton* first = button(grid, 1501);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nameOf(first), QStringLiteral("Level 1501, completed"));
    EXPECT_LE(count(), opened + grid->columns());
}

TEST_F(LevelSelectTest, TabsSwitchByClickKeysAndSwipe) {
    LevelSelectScreen* screen = open();
    ui::TabStrip* tabs = screen->tabs();
    tap(tabs->tab(3));
    EXPECT_EQ(tabs->currentIndex(), 3);
    ASSERT_NE(screen->grid(Band::hard), nullptr);
    EXPECT_TRUE(screen->grid(Band::hard)->isVisible());
    EXPECT_FALSE(screen->grid(Band::beginner)->isVisible());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(tabs->tab(3))->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(tabs->tab(0))->state().selected);

    // A tab only holds keyboard focus while its window is active, so the window is activated
    // before focus is put on tab 3.
    QApplication::setActiveWindow(&window());
    tabs->tab(3)->setFocus();
    QTest::keyClick(tabs->tab(3), Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_TRUE(tabs->tab(4)->hasFocus());
    QTest::keyClick(tabs->tab(4), Qt::Key_Right);  // no band after expert
    EXPECT_EQ(tabs->currentIndex(), 4);
    // Home jumps back to the first band whatever tab has the focus.
    QTest::keyClick(tabs->tab(4), Qt::Key_Home);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QApplication::processEvents();

    // A sideways drag that starts on a level turns the page and opens nothing.
    BandGrid* grid = screen->grid(Band::beginner);
    LevelButton* one = grid->buttonFor(1);
    const QPoint start = one->rect().center();
    QTest::mousePress(one, Qt::LeftButton, {}, start);
    // The pointer moves left in 10-pixel steps, 120 in all with a small vertical drift, so the
    // grid sees a drag. From band 0 this turns to band 1, and the release over level 1 opens no
    // puzzle.
    for (int dx = 10; dx <= 120; dx += 10) {
        QTest::mouseMove(one, start + QPoint(-dx, 2));
    }
    QTest::mouseRelease(one, Qt::LeftButton, {}, start + QPoint(-120, 2));
    QApplication::processEvents();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(navigator().depth(), 1);
}

}  // namespace
}  // namespace lettora::test
