#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "data/records.h"
#include "game/play_target.h"
#include "progress_test_support.h"
#include "ui/play/play_screen.h"
#include "ui/play/puzzle_preparation.h"
#include "ui/progress/unlimited_screen.h"
#include "ui/screens.h"
#include "ui_fixture.h"

namespace lettora::ui {
namespace {

using test::a11yName;

class ProgressUnlimitedTest : public test::UiTest {
protected:
    UnlimitedScreen* open() {
        return static_cast<UnlimitedScreen*>(show(createUnlimitedScreen(), QSize(900, 1200)));
    }
};

TEST_F(ProgressUnlimitedTest, NewPlayerSeesEveryBandAtItsFirstStage) {
    const struct {
        Band band;
        const char* details;
        const char* spoken;
    } cases[] = {
        {Band::beginner, "Words of 3–4 letters · 10 coins · Stage 1 of 100",
         "Beginner. Short, everyday words on a small wheel. Words of 3 to 4 letters, 10 coins, "
         "Stage 1 of 100"},
        {Band::easy, "Words of 3–5 letters · 15 coins · Stage 1 of 100",
         "Easy. Five-letter wheels with familiar words. Words of 3 to 5 letters, 15 coins, "
         "Stage 1 of 100"},
        {Band::medium, "Words of 3–6 letters · 20 coins · Stage 1 of 100",
         "Medium. Bigger grids and a wider vocabulary. Words of 3 to 6 letters, 20 coins, "
         "Stage 1 of 100"},
        {Band::hard, "Words of 4–7 letters · 25 coins · Stage 1 of 100",
         "Hard. Six and seven letters, no three-letter words. Words of 4 to 7 letters, 25 coins, "
         "Stage 1 of 100"},
        {Band::expert, "Words of 4–8 letters · 30 coins · Stage 1 of 100",
         "Expert. Up to eight letters and the largest grids. Words of 4 to 8 letters, 30 coins, "
         "Stage 1 of 100"},
    };
    UnlimitedScreen* screen = open();
    for (const auto& c : cases) {
        UnlimitedBandPanel* panel = screen->bandPanel(c.band);
        EXPECT_EQ(panel->details(), QString::fromUtf8(c.details));
        EXPECT_EQ(a11yName(panel), QString::fromUtf8(c.spoken));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(panel)->role(), QAccessible::Button);
    }
    EXPECT_EQ(screen->completedCaption()->text(), QStringLiteral("0 unlimited puzzles completed"));
}

TEST_F(ProgressUnlimitedTest, LeavingAPuzzleUnfinishedMarksItsBandAndFinishingItRaisesTheStage) {
    UnlimitedScreen* screen = open();
    UnlimitedBandPanel* easy = screen->bandPanel(Band::easy);
    QTest::mouseClick(easy, Qt::LeftButton, {}, easy->rect().center());
    ASSERT_TRUE(waitFor([&] { return navigator().depth() == 2; }));

    // What the play screen does as play starts: the band's puzzle is saved under its key.
    const PlayTarget target = player().unlimitedTarget(Band::easy);
    const Json session = {{"puzzle", target.puzzle->encode()}};
    player().saveSession(PlayTarget::unlimitedKey(Band::easy), session.dump());
    // Saving a session is no change of the player's state: the page learns of it on return.
    navigator().pop();
    QApplication::processEvents();
    EXPECT_EQ(
        easy->details(),
        QStringLiteral("Words of 3–5 letters · 15 coins · Stage 1 of 100 · Puzzle in progress"));
    EXPECT_TRUE(a11yName(easy).endsWith(QStringLiteral(", Puzzle in progress")));
    for (Band other : {Band::beginner, Band::medium, Band::hard, Band::expert}) {
        EXPECT_FALSE(screen->bandPanel(other)->details().contains(QStringLiteral("in progress")));
    }

    player().completePuzzle(target, 0, 0, 40000);
    QApplication::processEvents();
    EXPECT_EQ(easy->details(), QStringLiteral("Words of 3–5 letters · 15 coins · Stage 5 of 100"));
    EXPECT_EQ(screen->bandPanel(Band::medium)->details(),
              QStringLiteral("Words of 3–6 letters · 20 coins · Stage 1 of 100"));
    EXPECT_EQ(screen->completedCaption()->text(), QStringLiteral("1 unlimited puzzle completed"));
    EXPECT_EQ(a11yName(screen->completedCaption()), QStringLiteral("1 unlimited puzzle completed"));
}

TEST_F(ProgressUnlimitedTest, KeyboardFocusReturnsToTheBandThatWasOpened) {
    UnlimitedScreen* screen = open();
    UnlimitedBandPanel* hard = screen->bandPanel(Band::hard);
    hard->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(hard->hasFocus());
    QTest::keyClick(hard, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return navigator().depth() == 2; }, 1000));
    navigator().pop();
    ASSERT_TRUE(waitFor([&] { return hard->hasFocus(); }, 1000));
}

TEST_F(ProgressUnlimitedTest, ABandOpensOnceItsPuzzleIsMadeAndOnlyOnce) {
    UnlimitedScreen* screen = open();
    UnlimitedBandPanel* expert = screen->bandPanel(Band::expert);
    {
        test::HeldWorkers held;
        QTest::mouseClick(expert, Qt::LeftButton, {}, expert->rect().center());
        // Another band while the first is being made: nothing more is asked for.
        QTest::mouseClick(screen->bandPanel(Band::easy), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(navigator().depth(), 1);
        EXPECT_TRUE(expert->preparation()->busy());
    }
    ASSERT_TRUE(waitFor([&] { return navigator().depth() == 2; }));
    QTest::qWait(50);
    EXPECT_EQ(navigator().depth(), 2);
    EXPECT_EQ(player().state().unlimitedCounter, 1);
    auto* play = qobject_cast<ui::PlayScreen*>(navigator().current());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->controller().target().puzzle->band(), Band::expert);
    EXPECT_FALSE(expert->preparation()->busy());
    EXPECT_FALSE(expert->preparation()->showing());
}

TEST_F(ProgressUnlimitedTest, WhileAPuzzleIsMadeThePageSaysSoAndBackStillWorks) {
    show(new QWidget, QSize(900, 1200));
    auto* screen = static_cast<UnlimitedScreen*>(createUnlimitedScreen());
    navigator().push(screen);
    QApplication::processEvents();
    UnlimitedBandPanel* hard = screen->bandPanel(Band::hard);
    test::HeldWorkers held;
    QTest::mouseClick(hard, Qt::LeftButton, {}, hard->rect().center());
    ASSERT_TRUE(waitFor([&] { return hard->preparation()->showing(); }));
    EXPECT_TRUE(hard->preparation()->isVisible());
    EXPECT_EQ(hard->preparation()->text(), QStringLiteral("Preparing your puzzle…"));
    // The card is read as one item: its name says it too.
    EXPECT_TRUE(a11yName(hard).endsWith(QStringLiteral(". Preparing your puzzle…")));

    QPointer<QWidget> page(screen);
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return page.isNull(); }));
    EXPECT_EQ(navigator().depth(), 1);
    held.release();
    QTest::qWait(50);
    EXPECT_EQ(navigator().depth(), 1) << "a puzzle nobody waits for is not opened";
    EXPECT_EQ(player().state().unlimitedCounter, 0);
}

}  // namespace
}  // namespace lettora::ui
