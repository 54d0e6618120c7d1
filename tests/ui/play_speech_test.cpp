// What a player who listens hears on the play screen: one sentence with its facts for each
// thing that happens (through the announcer, a notification a screen reader speaks at once),
// the puzzle told in the play area's description, the crossword read with the arrow keys, and
// the how-to-play card.
#include "ui/play/play_speech.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "engine/models.h"
#include "engine/session.h"
#include "game/economy.h"
#include "play_support.h"
#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/how_to_play.h"
#include "ui/common/label.h"
#include "ui/common/overlays.h"
#include "ui/play/completion_overlay.h"
#include "ui/play/play_widgets.h"
#include "ui/screens.h"

namespace lettora::test {
namespace {

using ui::PuzzleSpeech;

// The crossword of the shipped first level: ATE across at the top, TEA down from its T, EAT
// across at the bottom; and one where an across and a down word start on the same cell.
PuzzlePtr threeWords() {
    return Puzzle::decodeShared("1|0|0|100011|3|eat|ate,0,0,a;tea,0,1,d;eat,2,0,a|eta");
}
PuzzlePtr sharedStart() {
    return Puzzle::decodeShared("7|0|0|1|0|tea|eat,0,0,a;eta,0,0,d|ate");
}

TEST(PuzzleSpeechTest, WordsAreNumberedAsAPrintedCrosswordNumbersThem) {
    const struct {
        PuzzlePtr puzzle;
        QStringList names;  // in walking order
    } cases[] = {
        {threeWords(), {"1 across", "2 down", "3 across"}},
        {sharedStart(), {"1 across", "1 down"}},
    };
    for (const auto& c : cases) {
        const PuzzleSpeech speech(c.puzzle);
        QStringList names;
        for (const int i : speech.order()) {
            names << speech.wordName(i);
        }
        EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(PuzzleSpeech(threeWords()).wordsToFind(),
              QStringLiteral("3 words: 3 letters, 3 letters, 3 letters"));
}

TEST(PuzzleSpeechTest, TheDescriptionTellsTheLettersAndWhatIsKnownOfEachWordLeft) {
    const PuzzlePtr puzzle = threeWords();
    const PuzzleSpeech speech(puzzle);
    PuzzleSession session(puzzle);
    EXPECT_EQ(speech.areaDescription("tea", session),
              QStringLiteral("Letters T, E, A. 0 of 3 words found. To find: 1 across, 3 letters: "
                             "blank, blank, blank; 2 down, 3 letters: blank, blank, blank; "
                             "3 across, 3 letters: blank, blank, blank. Type a word and press "
                             "Enter; arrow keys read the crossword."));
    // ATE shows the T that TEA starts with; found words leave the list.
    session.submit("ate");
    EXPECT_EQ(speech.areaDescription("eat", session),
              QStringLiteral("Letters E, A, T. 1 of 3 words found. To find: 2 down, 3 letters: T, "
                             "blank, blank; 3 across, 3 letters: blank, blank, blank. Type a "
                             "word and press Enter; arrow keys read the crossword."));
    EXPECT_EQ(speech.wordLine(0, session), QStringLiteral("1 across, 3 letters: A, T, E, found"));
    // The crossing cell belongs to both words.
    EXPECT_EQ(speech.cellPlace(puzzle->cellIndex(2, 1)),
              QStringLiteral("2 down, third letter and 3 across, second letter"));
    session.submit("tea");
    session.submit("eat");
    EXPECT_EQ(speech.areaDescription("eat", session),
              QStringLiteral("Letters E, A, T. 3 of 3 words found."));
}

TEST(PuzzleSpeechTest, PlayTimesAreSaidInWords) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {1000, "1 second"},
        {42000, "42 seconds"},
        {64000, "1 minute 4 seconds"},
        {3600000 + 5 * 60000, "1 hour 5 minutes"},
    };
    for (const auto& [ms, said] : cases) {
        EXPECT_EQ(ui::spokenDuration(ms), QString::fromLatin1(said)) << ms;
    }
}

// A notification shown again for each text, even a repeated one; texts given in one turn of
// the event loop are said as one.
TEST(AnnouncerTest, EachTextIsShownOnceAsANotification) {
    QWidget page;
    page.resize(200, 200);
    page.show();
    auto* announcer = new ui::Announcer(&page);
    QSignalSpy said(announcer, &ui::Announcer::announced);
    auto* a11y = QAccessible::queryAccessibleInterface(announcer);
    EXPECT_EQ(a11y->role(), QAccessible::Notification);
    EXPECT_TRUE(announcer->isHidden());

    announcer->announce(QStringLiteral("SIT placed"));
    announcer->announce(QString());
    QApplication::processEvents();
    ASSERT_EQ(said.count(), 1);
    EXPECT_TRUE(announcer->isVisible());
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("SIT placed"));

    announcer->announce(QStringLiteral("SIT placed"));
    QApplication::processEvents();
    EXPECT_EQ(said.count(), 2);

    announcer->announce(QStringLiteral("One."));
    announcer->announce(QStringLiteral("Two."));
    QApplication::processEvents();
    ASSERT_EQ(said.count(), 3);
    EXPECT_EQ(said.last().at(0).toString(), QStringLiteral("One. Two."));
    // Gone again soon, so that exploring the window later does not read it as a line.
    QElapsedTimer shown;
    shown.start();
    while (announcer->isVisible() && shown.elapsed() < 3000) {
        QTest::qWait(50);
    }
    EXPECT_LE(shown.elapsed(), 1500);
    EXPECT_TRUE(announcer->isHidden());
    EXPECT_TRUE(announcer->current().isEmpty());
    // Nothing of it is seen or clicked.
    EXPECT_LE(announcer->width() * announcer->height(), 1);
    EXPECT_TRUE(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
}

class PlaySpeechTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        screen_ = openLevel(1);  // wheel s, t, i: ITS down from the top left, SIT across below
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        spy_ = std::make_unique<QSignalSpy>(screen_->announcer(), &ui::Announcer::announced);
    }

    // What the screen said in answer to `act`: one sentence, or none.
    QStringList hear(const std::function<void()>& act) {
        spy_->clear();
        act();
        QApplication::processEvents();
        QStringList out;
        for (const QList<QVariant>& args : *spy_) {
            out << args.at(0).toString();
        }
        return out;
    }

    void submit(const QString& word) {
        type(screen_->playArea(), word);
        press(screen_->playArea(), Qt::Key_Return);
        QApplication::processEvents();
    }

    ui::PlayScreen* screen_ = nullptr;
    std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(PlaySpeechTest, EachSubmissionIsSaidOnceWithItsFacts) {
    PlayController& c = screen_->controller();
    // Spelling is silent: the screen reader echoes the keys.
    EXPECT_EQ(hear([&] { type(screen_->playArea(), QStringLiteral("si")); }), QStringList());
    c.clearSelection();
    const struct {
        const char* word;
        const char* said;
    } cases[] = {
        {"sit", "SIT placed, 2 across. 1 of 2 words found."},
        {"sit", "SIT, already found"},
        {"tsi", "TSI is not in the word list"},
        {"st", "ST: words need 3 or more letters"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(hear([&] { submit(QString::fromLatin1(k.word)); }),
                  QStringList(QString::fromLatin1(k.said)))
            << k.word;
    }
    // Enter with nothing spelled changes nothing and says nothing.
    EXPECT_EQ(hear([&] { press(screen_->playArea(), Qt::Key_Return); }), QStringList());
    // Space shuffles and says the new order.
    const QStringList shuffled =
        hear([&] { press(screen_->playArea(), Qt::Key_Space, QStringLiteral(" ")); });
    EXPECT_EQ(shuffled,
              QStringList(QStringLiteral("Letters shuffled: ") + ui::spelledLetters(c.wheel())));
    EXPECT_TRUE(nameOf(screen_->playArea()).startsWith(QStringLiteral("Play area")));
    EXPECT_TRUE(screen_->playArea()->accessibleDescription().startsWith(
        QStringLiteral("Letters ") + ui::spelledLetters(c.wheel()) +
        QStringLiteral(". 1 of 2 words found. To find: 1 down, 3 letters: blank, blank, S.")));
}

TEST_F(PlaySpeechTest, HintsSayWhatTheyShowedAndWhere) {
    PlayController& c = screen_->controller();
    const QStringList letter = hear(
        [&] { press(screen_->playArea(), Qt::Key_1, QStringLiteral("1"), Qt::ControlModifier); });
    ASSERT_EQ(c.lastFill().size(), 1u);
    const int cell = c.lastFill().front();
    const ui::PuzzleSpeech& speech = screen_->playArea()->speech();
    EXPECT_EQ(letter,
              QStringList(QStringLiteral("Letter %1 revealed: %2.")
                              .arg(speech.cellText(cell, c.session()), speech.cellPlace(cell))));
    EXPECT_NE(speech.cellText(cell, c.session()), QStringLiteral("blank"));

    const QStringList smart = hear(
        [&] { press(screen_->playArea(), Qt::Key_2, QStringLiteral("2"), Qt::ControlModifier); });
    ASSERT_TRUE(c.pendingHint());
    ASSERT_EQ(smart.size(), 1);
    EXPECT_TRUE(smart[0].startsWith(QStringLiteral("A 3-letter word starts with ")));
    EXPECT_TRUE(smart[0].endsWith(QStringLiteral(": 1 down.")) ||
                smart[0].endsWith(QStringLiteral(": 2 across.")))
        << smart[0].toStdString();

    EXPECT_EQ(hear([&] {
                  press(screen_->playArea(), Qt::Key_3, QStringLiteral("3"), Qt::ControlModifier);
              }),
              QStringList(QStringLiteral("Word revealed: %1. 1 of 2 words found.")
                              .arg(c.session().found().contains("its")
                                       ? QStringLiteral("ITS, 1 down")
                                       : QStringLiteral("SIT, 2 across"))));

    // 200 - 25 - 40 - 100 leaves 35: what the purse cannot pay is said with the price.
    ASSERT_LT(player().state().coins, Economy::hintPrice(HintType::revealWord));
    EXPECT_EQ(hear([&] {
                  press(screen_->playArea(), Qt::Key_3, QStringLiteral("3"), Qt::ControlModifier);
              }),
              QStringList(QStringLiteral("Not enough coins for Reveal Word, it costs %1 coins")
                              .arg(Economy::hintPrice(HintType::revealWord))));
}

// Enter on a hint's button submits as everywhere on the page; with nothing spelled the player
// hears which key buys that hint, and the keyboard is back with the puzzle.
TEST_F(PlaySpeechTest, EnterOnAHintButtonWithNothingSpelledSaysItsKey) {
    ui::RoundButton* reveal = screen_->playArea()->actions()->buttons()[2];
    reveal->setFocus(Qt::TabFocusReason);
    const std::int64_t coins = player().state().coins;
    EXPECT_EQ(hear([&] { QTest::keyClick(reveal, Qt::Key_Return); }),
              QStringList(QStringLiteral("Nothing spelled to submit. Control 1 buys Reveal "
                                         "Letter, 25 coins.")));
    EXPECT_TRUE(screen_->playArea()->hasFocus());
    EXPECT_EQ(player().state().coins, coins);
}

TEST_F(PlaySpeechTest, ArrowKeysReadTheCrosswordWordByWordAndLetterByLetter) {
    submit(QStringLiteral("sit"));
    QWidget* area = screen_->playArea();
    const std::pair<int, const char*> steps[] = {
        {Qt::Key_Down, "1 down, 3 letters: blank, blank, S"},
        {Qt::Key_Right, "1 down, second letter: blank"},
        {Qt::Key_Right, "1 down, third letter: S"},
        {Qt::Key_Right, "End of word. 1 down, third letter: S"},
        {Qt::Key_Down, "2 across, 3 letters: S, I, T, found"},
        {Qt::Key_Down, "Last word. 2 across, 3 letters: S, I, T, found"},
        {Qt::Key_Left, "Start of word. 2 across, first letter: S"},
        {Qt::Key_Up, "1 down, 3 letters: blank, blank, S"},
        {Qt::Key_Up, "First word. 1 down, 3 letters: blank, blank, S"},
    };
    for (const auto& [key, said] : steps) {
        EXPECT_EQ(hear([&, key = key] { EXPECT_TRUE(press(area, key)); }),
                  QStringList(QString::fromLatin1(said)))
            << said;
    }
    // Arrows with a modifier stay the window's.
    EXPECT_FALSE(press(area, Qt::Key_Left, {}, Qt::AltModifier));
}

TEST_F(PlaySpeechTest, TheLastWordAndTheRewardAreSaidWithTheWayOn) {
    submit(QStringLiteral("sit"));
    // Said with the card rather than as a notification, which the card taking the keyboard
    // would cut short.
    EXPECT_EQ(hear([&] { submit(QStringLiteral("its")); }), QStringList());
    ui::CompletionOverlay* overlay = screen_->completion();
    ASSERT_NE(overlay, nullptr);
    const auto summary = *screen_->controller().summary();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(overlay->nextButton())
                  ->text(QAccessible::Description),
              QStringLiteral("ITS placed, 1 down. 2 of 2 words found. Level 1 complete! Time %1. "
                             "Plus %2 coins.")
                  .arg(ui::spokenDuration(summary.timeMs))
                  .arg(summary.totalCoins()));
}

// The next level takes the keyboard straight to its play area, and so does going back from a
// page opened over the puzzle. Were the page itself given the keyboard on the way, Qt would tell
// a screen reader of the page after the area, and it would say nothing of the new puzzle.
TEST_F(PlaySpeechTest, TheNextLevelAndAPageClosedOverThePuzzleGiveTheKeyboardToThePlayArea) {
    QList<QWidget*> focused;
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) { focused << now; });
    submit(QStringLiteral("sit"));
    submit(QStringLiteral("its"));
    ASSERT_NE(screen_->completion(), nullptr);
    ui::Navigator& nav = *ui::Navigator::of(screen_);
    focused.clear();
    QTest::keyClick(screen_->completion()->nextButton(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return nav.current() != screen_; }));
    auto* next = qobject_cast<ui::PlayScreen*>(nav.current());
    ASSERT_NE(next, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(next->playArea()->hasFocus());
    EXPECT_FALSE(focused.contains(next)) << "the page took the keyboard on the way";

    nav.push(ui::createCoinsScreen());
    QApplication::processEvents();
    focused.clear();
    ASSERT_TRUE(nav.pop());
    QApplication::processEvents();
    EXPECT_TRUE(next->playArea()->hasFocus());
    EXPECT_FALSE(focused.contains(next)) << "the page took the keyboard on the way";
    QObject::disconnect(watch);
}

// The how-to-play card tells how to play with the keys.
TEST_F(PlaySpeechTest, TheHowToPlayCardTellsTheKeys) {
    ui::showHowToPlay(screen_);
    QApplication::processEvents();
    auto* keys = screen_->window()->findChild<ui::Label*>(QStringLiteral("howToPlayKeys"));
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->text().contains(QStringLiteral("press Enter")));
}

}  // namespace
}  // namespace lettora::test
