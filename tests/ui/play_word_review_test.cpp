// The word review: from the completion card, from a completed level and from a finished day;
// its groups, its keyboard and what it gives back when it closes.
#include <QAbstractButton>
#include <QTest>

#include "engine/daily.h"
#include "play_support.h"
#include "ui/common/buttons.h"
#include "ui/common/overlays.h"
#include "ui/home/level_grid.h"
#include "ui/home/level_select_screen.h"
#include "ui/info/list_row.h"
#include "ui/play/completion_overlay.h"
#include "ui/play/word_card.h"
#include "ui/play/word_review.h"
#include "ui/progress/daily_calendar.h"
#include "ui/progress/daily_screen.h"
#include "ui/screens.h"

namespace lettora::test {
namespace {

// Fixture helpers that drive the review through keys and clicks and read back accessible names, so
// each test checks what a keyboard or screen-reader user would meet.
class WordReviewUiTest : public PlayTest {
protected:
    // Typing the letters and pressing Return submits one guess; processing events afterwards lets
    // the screen record the word, and show the completion card when the grid fills, before the
    // next step.
    static void find(ui::PlayScreen* screen, const QString& word) {
        type(screen->playArea(), word);
        press(screen->playArea(), Qt::Key_Return);
        QApplication::processEvents();
    }

    // The newest visible dialog of the window with this accessible name.
    ui::DialogOverlay* dialog(const QString& name) {
        // The loop keeps overwriting found, so the last visible match in findChildren order wins;
        // nullptr means no such dialog, which the tests also use to check that one has closed.
        ui::DialogOverlay* found = nullptr;
        for (auto* d : window().findChildren<ui::DialogOverlay*>()) {
            if (d->isVisible() && d->accessibleName() == name) {
                found = d;
            }
        }
        return found;
    }

    ui::WordReviewView* review(const QString& title) {
        ui::DialogOverlay* d = nullptr;
        // Dialogs can open after an animation, so this polls for up to 20000 ms; a nullptr return
        // means the title never appeared, and callers assert on it.
        waitFor([&] { return (d = dialog(title)) != nullptr; }, 20000);
        return d != nullptr ? d->findChild<ui::WordReviewView*>() : nullptr;
    }

    // Each row is identified by its define button's accessible name, such as "Define pot", in row
    // order, which is also the order the keyboard walks.
    static QStringList rowNames(const ui::WordReviewView* view) {
        QStringList names;
        for (const ui::WordReviewRow* row : view->rows()) {
            names << nameOf(row->defineButton());
        }
        return names;
    }

    static void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to whichever widget has focus, so each step acts where the previous one left
        // focus; processing events lets focus moves and dialog openings settle before the next
        // check.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), modifiers);
        QApplication::processEvents();
    }

    static QString focusName() {
        QWidget* w = QApplication::focusWidget();
        // An empty string stands for no focused widget, so waits on a name simply keep polling.
        return w != nullptr ? nameOf(w) : QString();
    }
};

// Level 2: pot and top in the grid, opt its bonus word.
TEST_F(WordReviewUiTest, TheCompletionCardOpensTheReviewAndTheKeyboardGoesThroughIt) {
    // findBonus decides whether the bonus word is found first; it must come before the grid words,
    // because finding both of those completes the level.
    struct Case {
        const char* name;
        bool findBonus;
        QStringList headings;
        QStringList rows;
    };
    // The rows are the same in both cases, grid words then the bonus word; only the heading counts
    // move opt from missed (1) to found (1).
    const Case cases[] = {
        {"bonus word missed",
         false,
         {"Grid words (2)", "Bonus words you found (0)", "Bonus words you missed (1)"},
         {"Define pot", "Define top", "Define opt"}},
        {"bonus word found",
         true,
         {"Grid words (2)", "Bonus words you found (1)", "Bonus words you missed (0)"},
         {"Define pot", "Define top", "Define opt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh level 2 screen and pops it at the end, so the cases share no
        // state.
        auto* screen = openLevel(2);
        if (c.findBonus) {
            find(screen, QStringLiteral("opt"));
        }
        find(screen, QStringLiteral("pot"));
        find(screen, QStringLiteral("top"));
        ui::CompletionOverlay* card = screen->completion();
        ASSERT_NE(card, nullptr);
        ui::FilledButton* open = card->reviewButton();
        ASSERT_FALSE(open->isHidden());
        EXPECT_EQ(nameOf(open), QStringLiteral("Review words"));
        // The button must take Tab focus so a keyboard user can reach it on the card.
        EXPECT_TRUE(open->focusPolicy() & Qt::TabFocus);

        open->setFocus();
        key(Qt::Key_Return);
        ui::WordReviewView* view = review(QStringLiteral("Word review"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->headings(), c.headings);
        EXPECT_EQ(rowNames(view), c.rows);
        // Every button in the review, rows and close alike, must carry an accessible name.
        for (QAbstractButton* b : view->findChildren<QAbstractButton*>()) {
            EXPECT_FALSE(nameOf(b).isEmpty()) << "a control without a name";
        }

        // The first word has the keyboard; Down moves on, Enter opens the meaning.
        ASSERT_TRUE(waitFor([&] { return focusName() == QStringLiteral("Define pot"); }));
        key(Qt::Key_Down);
        EXPECT_EQ(focusName(), QStringLiteral("Define top"));
        key(Qt::Key_Down);
        // With three rows, two presses of Down from pot would pass opt, so the second one checks
        // that focus stops at the last word.
        key(Qt::Key_Down);  // stops at the last word
        EXPECT_EQ(focusName(), QStringLiteral("Define opt"));
        key(Qt::Key_Up);
        // Up goes back to top, so Return opens the meaning of the second word rather than the one
        // reached last.
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return dialog(QStringLiteral("Meaning of top")) != nullptr; }));
        // Escape closes the meaning, back on its word; again, the review, back on its button.
        ASSERT_TRUE(waitFor([&] {
            return dialog(QStringLiteral("Meaning of top"))
                ->isAncestorOf(QApplication::focusWidget());
        }));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return focusName() == QStringLiteral("Define top"); }));
        key(Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return dialog(QStringLiteral("Word review")) == nullptr; }));
        // Closing the review must give focus back to the button that opened it, with the
        // completion card still showing.
        EXPECT_TRUE(waitFor([&] { return open->hasFocus(); }));
        EXPECT_TRUE(card->isVisible());
        navigator().pop();
        QApplication::processEvents();
    }
}

TEST_F(WordReviewUiTest, AMouseClickOnAWordOpensItsMeaningAndCloseShutsTheReview) {
    auto* screen = openLevel(2);
    find(screen, QStringLiteral("pot"));
    find(screen, QStringLiteral("top"));
    // The mouse path to the same review, without moving focus first.
    QTest::mouseClick(screen->completion()->reviewButton(), Qt::LeftButton);
    ui::WordReviewView* view = review(QStringLiteral("Word review"));
    ASSERT_NE(view, nullptr);
    // The last row is opt, the bonus word, listed after the grid words.
    QTest::mouseClick(view->rows().back()->defineButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return dialog(QStringLiteral("Meaning of opt")) != nullptr; }));
    // The meaning dialog is closed directly so that the review's own close button is what shuts
    // the review.
    dialog(QStringLiteral("Meaning of opt"))->close();
    QApplication::processEvents();
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return dialog(QStringLiteral("Word review")) == nullptr; }));
}

TEST_F(WordReviewUiTest, RowsTakeButtonsOfTheirOwnInTheTabOrder) {
    // Only grid words are set, so the review has exactly two rows.
    WordReview words;
    words.grid = {"pot", "top"};
    // A plain widget is shown first so the window exists to host the review.
    show(new QWidget, QSize(420, 820));
    std::vector<QString> heard;
    ui::showWordReview(
        &window(), QStringLiteral("Words"), words, {}, [&heard](ui::WordReviewRow& row) {
            auto* extra = new ui::FilledButton(QStringLiteral("Hear"));
            extra->setAccessibleName(QStringLiteral("Hear ") + QString::fromStdString(row.word()));
            // The word is copied into the lambda, so the click reports the right word for each
            // row.
            QObject::connect(extra, &QAbstractButton::clicked, [&heard, w = row.word()] {
                heard.push_back(QString::fromStdString(w));
            });
            row.addTrailing(extra);
        });
    ASSERT_TRUE(waitFor([&] { return focusName() == QStringLiteral("Define pot"); }));
    QStringList order{focusName()};
    // Three Tab presses from the first word show the order: each row's own button comes right
    // after its define button.
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab);
        order << focusName();
    }
    EXPECT_EQ(order, (QStringList{"Define pot", "Hear pot", "Define top", "Hear top"}));
    // Focus is then on "Hear top", so Space clicks it and records only top.
    key(Qt::Key_Space);
    EXPECT_EQ(heard, (std::vector<QString>{"top"}));
    // Up from "Hear top" lands on the previous word's define button, not on "Define top".
    key(Qt::Key_Up);  // from a row's own button the arrows still go from word to word
    EXPECT_EQ(focusName(), QStringLiteral("Define pot"));
    key(Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return dialog(QStringLiteral("Meaning of pot")) != nullptr; }));
}

TEST_F(WordReviewUiTest, ACompletedLevelsMenuOpensItsWordsWithAllBonusWordsListed) {
    // Level 2 is recorded as completed before the screen is built, so its button and menu reflect
    // the completion.
    player().completePuzzle(player().campaignTarget(2), 1, 0, 40'000);
    auto* screen = static_cast<ui::LevelSelectScreen*>(show(ui::createLevelSelectScreen()));
    ui::BandGrid* grid = screen->grid(Band::beginner);
    ASSERT_NE(grid, nullptr);
    ui::LevelButton* two = grid->buttonFor(2);
    ui::LevelButton* three = grid->buttonFor(3);
    EXPECT_EQ(nameOf(two), QStringLiteral("Level 2, completed"));

    // An open level has no menu; a completed one has, from the menu key or Shift+F10.
    three->setFocus();
    // Level 3 is not completed, so the menu key opens nothing.
    key(Qt::Key_Menu);
    EXPECT_EQ(grid->levelMenu(), nullptr);
    // Reads the choices of whichever menu is currently open, so it is only called after the menu
    // is asserted to exist.
    const auto choices = [&] {
        QStringList names;
        for (QAbstractButton* b : grid->levelMenu()->findChildren<QAbstractButton*>()) {
            names << nameOf(b);
        }
        return names;
    };
    // Both ways of opening the menu are checked: the menu key alone, then Shift+F10.
    for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        two->setFocus();
        key(modifiers == Qt::NoModifier ? Qt::Key_Menu : Qt::Key_F10, modifiers);
        ASSERT_NE(grid->levelMenu(), nullptr);
        EXPECT_EQ(nameOf(grid->levelMenu()), QStringLiteral("Level 2"));
        EXPECT_EQ(choices(), (QStringList{"Play again (no reward)", "Review words"}));
        key(Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return grid->levelMenu() == nullptr; }));
        // Escape closes the menu and focus goes back to the level's button.
        EXPECT_TRUE(waitFor([&] { return two->hasFocus(); }));
    }
    two->setFocus();
    key(Qt::Key_Menu);
    ASSERT_NE(grid->levelMenu(), nullptr);
    ASSERT_TRUE(waitFor([&] { return focusName() == QStringLiteral("Play again (no reward)"); }));
    // Focus starts on the first choice, so one Tab reaches "Review words" and Return opens it.
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    ui::WordReviewView* view = review(QStringLiteral("Words of level 2"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitFor([&] { return focusName() == QStringLiteral("Define pot"); }));
    // Which bonus words were found is not kept: every one is listed, under one heading.
    EXPECT_EQ(view->headings(), (QStringList{"Grid words (2)", "Bonus words (1)"}));
    // The bonus word is listed even though the record cannot say whether it was found.
    EXPECT_EQ(rowNames(view), (QStringList{"Define pot", "Define top", "Define opt"}));
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return two->hasFocus(); }));

    // The menu's other way plays the level again, as a tap on it does.
    key(Qt::Key_Menu);
    ASSERT_TRUE(waitFor([&] { return focusName() == QStringLiteral("Play again (no reward)"); }));
    key(Qt::Key_Return);
    // The play screen may be pushed after events run, so this polls until it is current, then
    // checks it plays level 2 as a replay.
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ui::PlayScreen*>(navigator().current()); }));
    const PlayTarget& target =
        qobject_cast<ui::PlayScreen*>(navigator().current())->controller().target();
    EXPECT_EQ(target.puzzle->id(), 2);
    EXPECT_TRUE(target.replay);
}

// Today is December 16, 2026; the 10th was played late.
TEST_F(WordReviewUiTest, AFinishedDayOffersItsWordsFromTheCalendar) {
    // The day is a year-month-day integer, the same value the calendar cell and the headings show.
    const std::int64_t day = 20261210;
    // One puzzle for that day serves both to record the completion and to compute the expected
    // review.
    const PuzzlePtr puzzle = Daily::puzzleFor(day, *services().generator, *services().levelStore);
    auto* screen = static_cast<ui::DailyScreen*>(show(ui::createDailyScreen(), QSize(900, 1400)));
    ui::ChosenDayPanel* chosen = screen->chosenDay();
    // Choosing the day before it is played must leave the review button hidden.
    QTest::mouseClick(screen->calendar()->grid()->cellOfDay(10), Qt::LeftButton);
    EXPECT_TRUE(chosen->reviewButton()->isHidden()) << "not played yet";

    // The completion is recorded in archive mode, not as a replay, with the puzzle's placement
    // count as the last argument.
    player().completePuzzle(PlayTarget{PlayMode::archive, puzzle, day, false}, 0, 0, 60'000,
                            static_cast<std::int64_t>(puzzle->placements().size()));
    // Processing events lets the already chosen day's panel update and reveal its review button
    // without another click.
    QApplication::processEvents();
    ASSERT_FALSE(chosen->reviewButton()->isHidden());
    EXPECT_EQ(nameOf(chosen->reviewButton()), QStringLiteral("Review words, December 10, 2026"));
    chosen->reviewButton()->setFocus();
    key(Qt::Key_Space);
    ui::WordReviewView* view = review(QStringLiteral("Words of December 10, 2026"));
    ASSERT_NE(view, nullptr);
    // With std::nullopt for the found words, the expected rows are the grid words plus
    // bonusMissed, and the single bonus heading counts bonusMissed, as in the level menu's review.
    const WordReview expected = ui::reviewOf(*puzzle, std::nullopt);
    EXPECT_EQ(view->rows().size(), expected.grid.size() + expected.bonusMissed.size());
    ASSERT_TRUE(waitFor([&] { return view->rows().front()->defineButton()->hasFocus(); }));
    EXPECT_EQ(view->headings(),
              (QStringList{QStringLiteral("Grid words (%1)").arg(expected.grid.size()),
                           QStringLiteral("Bonus words (%1)").arg(expected.bonusMissed.size())}));
    key(Qt::Key_Escape);
    // Escape closes the review and returns focus to the panel's review button.
    EXPECT_TRUE(waitFor([&] { return chosen->reviewButton()->hasFocus(); }));
}

}  // namespace
}  // namespace lettora::test
