#include <gtest/gtest.h>

#include <QTest>

#include "game/play_controller.h"
#include "play_support.h"
#include "ui/play/grid_board.h"
#include "ui/theme/theme.h"

namespace lettora::test {
namespace {

using ui::GridBoard;
using ui::gridLayout;

TEST(GridLayoutTest, PitchMarginAndCentring) {
    struct Case {
        int cols;
        int rows;
        QSizeF space;
        qreal pitch;
        QRectF board;
    };
    const Case cases[] = {
        {5, 4, {400, 400}, 58, {55, 84, 290, 232}},    // capped at 58
        {10, 10, {300, 500}, 30, {0, 100, 300, 300}},  // the width decides
        {4, 6, {400, 240}, 40, {120, 0, 160, 240}},    // the height decides
        {3, 3, {10, 10}, 10.0 / 3, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
        const auto g = gridLayout(c.cols, c.rows, c.space);
        EXPECT_NEAR(g.pitch, c.pitch, 1e-9);
        EXPECT_NEAR(g.margin, 0.05 * c.pitch, 1e-9);
        EXPECT_NEAR(g.tile, 0.9 * c.pitch, 1e-9);
        EXPECT_NEAR(g.board.x(), c.board.x(), 1e-9);
        EXPECT_NEAR(g.board.y(), c.board.y(), 1e-9);
        EXPECT_NEAR(g.board.width(), c.board.width(), 1e-9);
        EXPECT_NEAR(g.board.height(), c.board.height(), 1e-9);
    }
    const auto g = gridLayout(5, 4, {400, 400});
    const QRectF cell = g.cellRect(1, 2);  // row 1, column 2
    EXPECT_NEAR(cell.x(), 55 + 2 * 58 + 2.9, 1e-9);
    EXPECT_NEAR(cell.y(), 84 + 58 + 2.9, 1e-9);
    EXPECT_NEAR(cell.width(), 52.2, 1e-9);
}

class GridBoardTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        screen_ = openLevel(1);
        grid_ = screen_->playArea()->grid();
    }
    PlayController& controller() { return screen_->controller(); }

    QColor colourAt(QPointF p) {
        QApplication::processEvents();
        const QImage image = grid_->grab().toImage();
        return image.pixelColor((p * image.devicePixelRatio()).toPoint());
    }

    ui::PlayScreen* screen_ = nullptr;
    GridBoard* grid_ = nullptr;
};

bool near(const QColor& a, const QColor& b, int tolerance = 10) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(GridBoardTest, AnnouncesWordsFoundAndShowsFilledCellsAsTiles) {
    EXPECT_EQ(nameOf(grid_), QStringLiteral("Crossword. 0 of 2 words found."));
    const auto layout = grid_->boardLayout();
    const Puzzle& puzzle = *controller().target().puzzle;
    // sit runs across the bottom row; its last cell is only in sit.
    const int row = 2;
    const int col = 2;
    ASSERT_EQ(puzzle.solution().at(puzzle.cellIndex(row, col)), 't');
    const QRectF cell = layout.cellRect(row, col);
    const QPointF corner = cell.topLeft() + QPointF(0.2 * cell.width(), 0.2 * cell.height());
    EXPECT_FALSE(near(colourAt(corner), ui::gameColors().tileFace, 4));

    type(screen_->playArea(), QStringLiteral("sit"));
    press(screen_->playArea(), Qt::Key_Return);
    EXPECT_EQ(nameOf(grid_), QStringLiteral("Crossword. 1 of 2 words found."));
    EXPECT_TRUE(near(colourAt(corner), ui::gameColors().tileFace, 4));
    // No accessible cells of its own.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(grid_)->childCount(), 0);
}

TEST_F(GridBoardTest, APendingSmartHintMarksTheFirstCellOfItsWord) {
    ASSERT_TRUE(controller().useHint(HintType::smartHint));
    const int hintCell = controller().pendingHint()->startCell;
    EXPECT_EQ(grid_->state().hintCell, hintCell);
    const Puzzle& puzzle = *controller().target().puzzle;
    const auto layout = grid_->boardLayout();
    const QRectF hinted = layout.cellRect(hintCell / puzzle.cols(), hintCell % puzzle.cols());
    // The gold border sits on the cell's edge; a plain hidden cell's edge is not gold.
    EXPECT_TRUE(near(colourAt(QPointF(hinted.left() + 1.5, hinted.center().y())),
                     ui::gameColors().gold, 20));
    for (const auto& [cell, letter] : puzzle.solution()) {
        if (cell == hintCell || controller().session().revealed().contains(cell)) {
            continue;
        }
        const QRectF other = layout.cellRect(cell / puzzle.cols(), cell % puzzle.cols());
        EXPECT_FALSE(near(colourAt(QPointF(other.left() + 1.5, other.center().y())),
                          ui::gameColors().gold, 20))
            << "cell " << cell;
    }
    // Finding the hinted word takes the bulb away with the hidden cell.
    ASSERT_TRUE(controller().pendingHintWord().has_value());
    type(screen_->playArea(), QString::fromStdString(*controller().pendingHintWord()));
    press(screen_->playArea(), Qt::Key_Enter);
    EXPECT_EQ(grid_->state().hintCell, std::nullopt);
    EXPECT_FALSE(near(colourAt(QPointF(hinted.left() + 1.5, hinted.center().y())),
                      ui::gameColors().gold, 20));
}

TEST_F(GridBoardTest, AFillPopsInOnceAndReducedMotionDrawsItPlainly) {
    ui::ThemeContext::instance().setAccessibility(1.0, false);
    type(screen_->playArea(), QStringLiteral("sit"));
    press(screen_->playArea(), Qt::Key_Return);
    ASSERT_EQ(controller().lastFill().size(), 3u);
    EXPECT_TRUE(grid_->animating());
    // Three cells: the last starts at 140 ms and takes 320 ms.
    QTest::qWait(200);
    EXPECT_TRUE(grid_->animating());
    EXPECT_TRUE(waitFor([&] { return !grid_->animating(); }, 1000));
    // Redrawn from the same fill (a letter chosen) it does not pop in again.
    controller().touch(0);
    EXPECT_FALSE(grid_->animating());

    ui::ThemeContext::instance().setAccessibility(1.0, true);
    controller().clearSelection();
    ASSERT_TRUE(controller().useHint(HintType::revealLetter));
    EXPECT_EQ(controller().lastFill().size(), 1u);
    EXPECT_FALSE(grid_->animating());
}

// The board keeps its tiles and empty cells between repaints; after every change it must look
// as a board made afresh for the same state.
TEST_F(GridBoardTest, WhatItKeepsFollowsHintsWordsPaletteAndSize) {
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        QApplication::processEvents();
        const QImage kept = grid_->grab().toImage();
        // A child, as the board on the page is: a window would fill its background first.
        QWidget holder;
        auto* fresh = new GridBoard(&holder);
        fresh->resize(grid_->size());
        fresh->setState(grid_->state());
        ASSERT_TRUE(waitFor([&] { return !fresh->animating(); }, 2000));
        EXPECT_TRUE(kept == fresh->grab().toImage());
    };
    same("nothing found");
    ASSERT_TRUE(controller().useHint(HintType::smartHint));
    same("a hint");
    type(screen_->playArea(), QStringLiteral("sit"));
    press(screen_->playArea(), Qt::Key_Return);
    same("a word found");
    ui::ThemeContext::instance().setTheme(ui::buildTheme(ui::Brightness::dark, false));
    same("dark palette");
    resizeWindow(screen_, QSize(80, -120));
    same("resized");
    // With motion on, the latest fill keeps a gold outline once it has popped in.
    ui::ThemeContext::instance().setAccessibility(1.0, false);
    type(screen_->playArea(), QStringLiteral("its"));
    press(screen_->playArea(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !grid_->animating(); }, 2000));
    same("the last word popped in");
}

}  // namespace
}  // namespace lettora::test
