// The game under a desktop player's hands: on the play screen the puzzle's keys act on the
// puzzle whichever button has the keyboard and no key of the puzzle spends coins; hints show
// when they cannot be paid; the help page's keyboard table says what the keys do; Escape,
// Alt+Left and F1 work from every page; and the keyboard starts where a player looks first.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>

#include "game/economy.h"
#include "home_test_support.h"
#include "play_support.h"
#include "ui/app/bootstrap.h"
#include "ui/app/lettora_app.h"
#include "ui/app/platform.h"
#include "ui/app/quit_path.h"
#include "ui/app/window_placement.h"
#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/overlays.h"
#include "ui/common/scaffold.h"
#include "ui/common/window_keys.h"
#include "ui/home/home_screen.h"
#include "ui/home/tab_strip.h"
#include "ui/info/help_screen.h"
#include "ui/play/completion_overlay.h"
#include "ui/play/play_widgets.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::test {
namespace {

using namespace ui;

// A key as the desktop delivers it: to whatever has the keyboard (the window when nothing
// has), shortcuts first; the release to whatever has it once the press has done its work.
void hit(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyPress(target != nullptr ? target : &window, static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
    target = QApplication::focusWidget();
    QTest::keyRelease(target != nullptr ? target : &window, static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
}

void typeLetters(QWidget& window, const QString& letters) {
    for (const QChar c : letters) {
        hit(window, Qt::Key_A + (c.unicode() - 'a'));
    }
}

class PlayKeysTest : public PlayTest {
protected:
    ui::PlayScreen* openActive(std::int64_t level) {
        ui::PlayScreen* screen = openLevel(level);
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        return screen;
    }

    // Every control of the play screen the Tab key stops at now.
    static std::vector<QAbstractButton*> stops(ui::PlayScreen* screen) {
        std::vector<QAbstractButton*> out;
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus) != 0) {
                out.push_back(b);
            }
        }
        return out;
    }

    // The first campaign level whose wheel holds at least `letters` letters: room for hints
    // that do not finish the puzzle.
    std::int64_t levelWithAtLeast(int letters) {
        const auto& lines = services().levelStore->campaignLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (QString::fromStdString(lines[i]).section(QLatin1Char('|'), 5, 5).size() >=
                letters) {
                return static_cast<std::int64_t>(i) + 1;
            }
        }
        return 0;
    }
};

// Wherever Tab left the keyboard on the page (the hint buttons, Back, the coins), letters
// type, Backspace and Escape take them back, Space shuffles and Enter submits the word; none of
// them presses the button, and not a coin is spent.
TEST_F(PlayKeysTest, ThePuzzlesKeysActOnThePuzzleWhateverButtonHasTheKeyboard) {
    ui::PlayScreen* screen = openActive(1);
    PlayController& c = screen->controller();
    const std::int64_t coins = player().state().coins;
    // The strip's Clear and Submit are there only while letters are chosen.
    c.typeLetter(QLatin1Char('s'));
    const std::vector<QAbstractButton*> buttons = stops(screen);
    // Back, How to play, Mute, the coins, Clear, Submit and the five of the action row.
    ASSERT_EQ(buttons.size(), 11u);
    for (QAbstractButton* button : buttons) {
        SCOPED_TRACE(nameOf(button).toStdString());
        // With a letter chosen, so that the strip's buttons are on screen as well.
        const auto focusButton = [&] {
            if (c.selection().empty()) {
                c.typeLetter(QLatin1Char('s'));
            }
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(button->hasFocus());
        };
        c.clearSelection();
        focusButton();
        typeLetters(window(), QStringLiteral("it"));
        EXPECT_EQ(c.currentWord(), "sit");
        // The keyboard went to the puzzle with the first letter.
        EXPECT_TRUE(screen->playArea()->hasFocus());
        focusButton();
        hit(window(), Qt::Key_Backspace);
        EXPECT_EQ(c.currentWord(), "si");
        focusButton();
        hit(window(), Qt::Key_Escape);
        EXPECT_TRUE(c.selection().empty());
        EXPECT_EQ(navigator().current(), screen);  // Escape cleared; it did not go back
        focusButton();
        const std::string wheel = c.wheel();
        hit(window(), Qt::Key_Space);
        EXPECT_NE(c.wheel(), wheel);
        c.clearSelection();
        const std::int64_t serial = c.feedback() ? c.feedback()->serial : 0;
        for (const char letter : {'s', 'i', 't'}) {
            c.typeLetter(QLatin1Char(letter));
        }
        focusButton();
        hit(window(), Qt::Key_Return);
        ASSERT_TRUE(c.feedback().has_value());
        EXPECT_GT(c.feedback()->serial, serial);  // the word was submitted
        EXPECT_TRUE(c.session().found().contains("sit"));
        EXPECT_EQ(navigator().current(), screen);
        EXPECT_FALSE(modalOpen(&window()));
    }
    EXPECT_EQ(c.hints(), 0);
    EXPECT_GE(player().state().coins, coins);
}

// Ctrl+1, Ctrl+2 and Ctrl+3 buy the three hints; so does a click, after which the keyboard is
// the puzzle's again. The buttons tell a hint that cannot be paid before it is pressed.
TEST_F(PlayKeysTest, AHintIsBoughtByItsOwnKeyOrAClickAndShowsWhenItCannotBePaid) {
    const std::int64_t level = levelWithAtLeast(6);
    ASSERT_GT(level, 0);
    ui::PlayScreen* screen = openActive(level);
    PlayController& c = screen->controller();
    ui::ActionRow* actions = screen->playArea()->actions();
    const auto description = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    const HintType types[] = {HintType::revealLetter, HintType::smartHint, HintType::revealWord};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::int64_t before = player().state().coins;
        hit(window(), Qt::Key_1 + i, Qt::ControlModifier);
        EXPECT_EQ(player().state().coins, before - Economy::hintPrice(types[i]));
        EXPECT_EQ(c.hints(), i + 1);
    }
    // 200 - 25 - 40 - 100 = 35 coins: a Reveal Letter, not a Reveal Word.
    ASSERT_EQ(player().state().coins, 35);
    RoundButton* revealLetter = actions->buttons()[2];
    RoundButton* revealWord = actions->buttons()[4];
    EXPECT_FALSE(revealLetter->badgeDimmed());
    EXPECT_FALSE(description(revealLetter).contains(QStringLiteral("Not enough coins")));
    EXPECT_TRUE(revealWord->badgeDimmed());
    EXPECT_EQ(description(revealWord), QStringLiteral("Not enough coins"));
    // The smart hint already paid for is said again for nothing: it can still be asked for.
    EXPECT_FALSE(actions->buttons()[3]->badgeDimmed());

    // A click buys, and gives the keyboard back to the puzzle.
    actions->buttons()[0]->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(revealLetter, Qt::LeftButton);
    EXPECT_EQ(player().state().coins, 10);
    EXPECT_TRUE(screen->playArea()->hasFocus());
    EXPECT_TRUE(revealLetter->badgeDimmed());
    EXPECT_EQ(description(revealLetter), QStringLiteral("Not enough coins"));
    // Unpaid, the key buys nothing and says why.
    hit(window(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(player().state().coins, 10);
    ASSERT_TRUE(c.feedback().has_value());
    EXPECT_EQ(c.feedback()->text, "Not enough coins");
}

// The dimmed price is seen: the button's picture changes where its price is drawn, and only
// there.
TEST_F(PlayKeysTest, AnUnaffordablePriceIsDrawnFaint) {
    ui::PlayScreen* screen = openLevel(1);
    RoundButton* revealWord = screen->playArea()->actions()->buttons()[4];
    const QImage paid = revealWord->grab().toImage();
    ASSERT_TRUE(player().spend(120));
    EXPECT_TRUE(revealWord->badgeDimmed());
    const QImage faint = revealWord->grab().toImage();
    ASSERT_EQ(paid.size(), faint.size());
    QRect changed;
    for (int y = 0; y < paid.height(); ++y) {
        for (int x = 0; x < paid.width(); ++x) {
            if (paid.pixel(x, y) != faint.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_FALSE(changed.isEmpty());
    // The price sits in the lower half of the disc.
    EXPECT_GT(changed.top(), paid.height() / 2);
}

// Each row of the help page's keyboard table, pressed as written there, does what it says:
// the play screen's keys with the keyboard on a hint button, the rest on the pages of a
// running game.
TEST_F(PlayKeysTest, ThePlayRowsOfTheHelpTableDoWhatTheySay) {
    const std::int64_t level = levelWithAtLeast(6);
    ui::PlayScreen* screen = openActive(level);
    PlayController& c = screen->controller();
    const auto onHint = [&] {
        screen->playArea()->actions()->buttons()[2]->setFocus(Qt::TabFocusReason);
    };
    const std::string first(1, c.wheel()[0]);
    const std::string word = c.target().puzzle->words().front();
    const auto coinsSpentBy = [&](int key) {
        const std::int64_t before = player().state().coins;
        onHint();
        hit(window(), key, Qt::ControlModifier);
        return before - player().state().coins;
    };
    // What the screen says for an arrow pressed with the keyboard on `on`.
    const auto walkSays = [&](int key, QWidget* on) {
        QSignalSpy said(screen->announcer(), &ui::Announcer::announced);
        on->setFocus(Qt::TabFocusReason);
        hit(window(), key);
        return said.isEmpty() ? QString() : said.front().at(0).toString();
    };
    const auto closeOverlays = [&] {
        for (ModalOverlay* o : window().findChildren<ModalOverlay*>()) {
            o->close();
        }
        QApplication::processEvents();
    };
    const std::map<QString, std::function<void()>> checks = {
        {QStringLiteral("A–Z"),
         [&] {
             c.clearSelection();
             onHint();
             typeLetters(window(), QString::fromStdString(first));
             EXPECT_EQ(c.currentWord(), first);
         }},
        {QStringLiteral("Enter"),
         [&] {
             c.clearSelection();
             for (const char letter : word) {
                 c.typeLetter(QLatin1Char(letter));
             }
             onHint();
             hit(window(), Qt::Key_Return);
             EXPECT_TRUE(c.session().found().contains(word));
         }},
        {QStringLiteral("Backspace"),
         [&] {
             c.clearSelection();
             c.touch(0);
             c.touch(1);
             onHint();
             hit(window(), Qt::Key_Backspace);
             EXPECT_EQ(c.selection(), std::vector<int>{0});
         }},
        {QStringLiteral("Esc"),
         [&] {
             c.touch(0);
             onHint();
             hit(window(), Qt::Key_Escape);
             EXPECT_TRUE(c.selection().empty());
         }},
        {QStringLiteral("Space"),
         [&] {
             const std::string before = c.wheel();
             onHint();
             hit(window(), Qt::Key_Space);
             EXPECT_NE(c.wheel(), before);
         }},
        {QStringLiteral("Ctrl+Z"),
         [&] {
             c.clearSelection();
             c.touch(0);
             c.touch(1);
             onHint();
             hit(window(), Qt::Key_Z, Qt::ControlModifier);
             EXPECT_EQ(c.selection(), std::vector<int>{0});
         }},
        {QStringLiteral("Ctrl+1"),
         [&] { EXPECT_EQ(coinsSpentBy(Qt::Key_1), Economy::hintPrice(HintType::revealLetter)); }},
        {QStringLiteral("Ctrl+2"),
         [&] { EXPECT_EQ(coinsSpentBy(Qt::Key_2), Economy::hintPrice(HintType::smartHint)); }},
        {QStringLiteral("Ctrl+3"),
         [&] { EXPECT_EQ(coinsSpentBy(Qt::Key_3), Economy::hintPrice(HintType::revealWord)); }},
        {QStringLiteral("Ctrl+B"),
         [&] {
             onHint();
             hit(window(), Qt::Key_B, Qt::ControlModifier);
             auto* sheet = window().findChild<BottomSheet*>();
             ASSERT_NE(sheet, nullptr);
             EXPECT_EQ(sheet->accessibleName(), QStringLiteral("Bonus words"));
             closeOverlays();
         }},
        {QStringLiteral("Ctrl+D"),
         [&] {
             onHint();
             hit(window(), Qt::Key_D, Qt::ControlModifier);
             EXPECT_NE(window().findChild<DialogOverlay*>(), nullptr);
             closeOverlays();
         }},
        {QStringLiteral("Up, Down"),
         [&] {
             // From the puzzle and its row of buttons; the top bar's buttons keep theirs.
             EXPECT_TRUE(walkSays(Qt::Key_Down, screen->playArea()->actions()->buttons()[2])
                             .contains(QRegularExpression(
                                 QStringLiteral("^\\d+ (across|down), \\d+ letters: "))));
             EXPECT_EQ(walkSays(Qt::Key_Down, screen->backButton()), QString());
         }},
        {QStringLiteral("Left, Right"),
         [&] {
             EXPECT_TRUE(walkSays(Qt::Key_Right, screen->playArea())
                             .contains(QRegularExpression(
                                 QStringLiteral("^\\d+ (across|down), [a-z]+ letter: "))));
         }},
    };
    for (const KeyHelp& row : keyboardHelp()) {
        SCOPED_TRACE(row.key.toStdString());
        const auto check = checks.find(row.key);
        ASSERT_NE(check, checks.end()) << "the table lists a key this test does not know";
        check->second();
    }
    EXPECT_EQ(checks.size(), keyboardHelp().size());
}

// ---------------------------------------------------------------- every page

class WindowKeysTest : public HomeUiTest {
protected:
    void SetUp() override {
        HomeUiTest::SetUp();
        player().markTutorialSeen();
        // The app root applies the player's settings: no page transitions to wait for.
        player().updateSettings(player().state().settings.withReducedMotion(true));
        window().resize(420, 820);
        app_ = new LettoraApp(platform_, platformDesktop(), &window());
        app_->resize(420, 820);
        window().show();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        QApplication::processEvents();
    }

    Navigator& nav() { return *app_->navigator(); }

    PlatformSettings platform_;
    LettoraApp* app_ = nullptr;
};

// Escape and Alt+Left go back, and F1 opens the help over the page, from every page; a dialog
// on top takes Escape for itself and keeps F1 waiting.
TEST_F(WindowKeysTest, BackAndHelpKeysWorkFromEveryPage) {
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } pages[] = {
        {"levels", createLevelSelectScreen},
        {"daily", createDailyScreen},
        {"unlimited", createUnlimitedScreen},
        {"statistics", createStatsScreen},
        {"coins", createCoinsScreen},
        {"achievements", createAchievementsScreen},
        {"settings", [] { return createSettingsScreen(); }},
        {"help", createHelpScreen},
        {"about", [] { return createAboutScreen(); }},
        {"privacy", createPrivacyPage},
        {"terms", createTermsPage},
        {"notices", createNoticesPage},
        {"play", [this] { return createPlayScreen(player().campaignTarget(1)); }},
    };
    QWidget* home = nav().current();
    ASSERT_NE(home, nullptr);
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::NoModifier},
                                             std::pair{Qt::Key_Left, Qt::AltModifier}}) {
            nav().push(page.make());
            QApplication::processEvents();
            ASSERT_EQ(nav().depth(), 2);
            hit(window(), key, modifiers);
            ASSERT_TRUE(waitFor([&] { return nav().current() == home; }));
        }
        nav().push(page.make());
        QApplication::processEvents();
        QWidget* shown = nav().current();
        hit(window(), Qt::Key_F1);
        if (std::string(page.name) == "help") {
            EXPECT_EQ(nav().depth(), 2);  // already there
        } else {
            ASSERT_EQ(nav().depth(), 3);
            EXPECT_NE(qobject_cast<HelpScreen*>(nav().current()), nullptr);
            hit(window(), Qt::Key_Escape);
            ASSERT_TRUE(waitFor([&] { return nav().current() == shown; }));
        }
        // A dialog on top: Escape closes it, F1 and Alt+Left wait for it.
        confirm(shown, QStringLiteral("Sure?"), QStringLiteral("Really."), QStringLiteral("Yes"),
                [](bool) {});
        QApplication::processEvents();
        hit(window(), Qt::Key_F1);
        EXPECT_EQ(nav().current(), shown);
        hit(window(), Qt::Key_Escape);
        EXPECT_FALSE(modalOpen(&window()));
        EXPECT_EQ(nav().current(), shown);
        hit(window(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return nav().current() == home; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // On the home page there is nowhere to go back to.
    hit(window(), Qt::Key_Escape);
    EXPECT_EQ(nav().current(), home);
}

// While a word is being spelled Escape clears it; the next Escape leaves the puzzle.
TEST_F(WindowKeysTest, EscapeClearsTheWordBeforeItGoesBack) {
    nav().push(createPlayScreen(player().campaignTarget(1)));
    QApplication::processEvents();
    auto* screen = qobject_cast<PlayScreen*>(nav().current());
    ASSERT_NE(screen, nullptr);
    typeLetters(window(), QStringLiteral("si"));
    EXPECT_EQ(screen->controller().currentWord(), "si");
    hit(window(), Qt::Key_Escape);
    EXPECT_TRUE(screen->controller().selection().empty());
    EXPECT_EQ(nav().current(), screen);
    hit(window(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return nav().depth() == 1; }));
}

// The home page opens with the keyboard on "Play Level N", and has it there again when a
// finished puzzle's "Main menu" brings the player back.
TEST_F(WindowKeysTest, TheKeyboardStartsOnPlayAndComesBackToIt) {
    auto* home = qobject_cast<HomeScreen*>(nav().current());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitFor([&] { return home->playButton()->hasFocus(); }));
    hit(window(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<PlayScreen*>(nav().current()) != nullptr; }));
    auto* screen = qobject_cast<PlayScreen*>(nav().current());
    for (const char* word : {"sit", "its"}) {
        typeLetters(window(), QString::fromLatin1(word));
        hit(window(), Qt::Key_Return);
    }
    ASSERT_NE(screen->completion(), nullptr);
    QAbstractButton* menu = nullptr;
    for (QAbstractButton* b : screen->completion()->findChildren<QAbstractButton*>()) {
        if (nameOf(b) == QStringLiteral("Main menu")) {
            menu = b;
        }
    }
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return nav().depth() == 1; }));
    EXPECT_TRUE(waitFor([&] { return home->playButton()->hasFocus(); }));
}

// The completion card is read top to bottom: the words, then the way on, then the way back.
TEST_F(WindowKeysTest, TheCompletionCardsTabOrderFollowsTheCard) {
    nav().push(createPlayScreen(player().campaignTarget(1)));
    QApplication::processEvents();
    auto* screen = qobject_cast<PlayScreen*>(nav().current());
    for (const char* word : {"sit", "its"}) {
        typeLetters(window(), QString::fromLatin1(word));
        hit(window(), Qt::Key_Return);
    }
    CompletionOverlay* card = screen->completion();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitFor([&] { return card->nextButton()->hasFocus(); }));
    std::vector<QWidget*> order;
    for (int i = 0; i < 8; ++i) {
        order.push_back(QApplication::focusWidget());
        hit(window(), Qt::Key_Tab);
    }
    // Next, Review words, Main menu, then the two word chips, and round again to Next.
    ASSERT_EQ(order[0], card->nextButton());
    EXPECT_EQ(order[1], card->reviewButton());
    EXPECT_EQ(nameOf(order[2]), QStringLiteral("Main menu"));
    EXPECT_EQ(nameOf(order[3]), QStringLiteral("Define sit"));
    EXPECT_EQ(nameOf(order[4]), QStringLiteral("Define its"));
    EXPECT_EQ(order[5], card->nextButton());
    const auto top = [card](QWidget* w) { return w->mapTo(card, QPoint(0, 0)).y(); };
    EXPECT_LT(top(order[3]), top(order[0]));
    EXPECT_LT(top(order[0]), top(order[1]));
    EXPECT_LT(top(order[1]), top(order[2]));
}

// Each row of the keyboard table's second part, "On every page", does what it says in a running
// game's window.
TEST_F(WindowKeysTest, TheWindowRowsOfTheHelpTableDoWhatTheySay) {
    QTemporaryDir config;
    WindowKeeper keeper(window(), std::make_unique<QSettings>(config.filePath("window.conf"),
                                                              QSettings::IniFormat));
    auto* home = qobject_cast<HomeScreen*>(nav().current());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitFor([&] { return home->playButton()->hasFocus(); }));
    const auto backHome = [&] {
        while (nav().depth() > 1) {
            nav().pop();
        }
        QApplication::processEvents();
        home->playButton()->setFocus(Qt::TabFocusReason);
    };
    const std::map<QString, std::function<void()>> checks = {
        {QStringLiteral("Esc, Alt+Left"),
         [&] {
             for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::NoModifier},
                                                  std::pair{Qt::Key_Left, Qt::AltModifier}}) {
                 nav().push(createStatsScreen());
                 QApplication::processEvents();
                 hit(window(), key, modifiers);
                 EXPECT_EQ(nav().current(), home);
             }
         }},
        {QStringLiteral("F1"),
         [&] {
             hit(window(), Qt::Key_F1);
             EXPECT_NE(qobject_cast<HelpScreen*>(nav().current()), nullptr);
             backHome();
         }},
        {QStringLiteral("F11"),
         [&] {
             hit(window(), Qt::Key_F11);
             EXPECT_TRUE(window().isFullScreen());
             hit(window(), Qt::Key_F11);
             EXPECT_FALSE(window().isFullScreen());
         }},
        {QStringLiteral("Ctrl+Q"),
         [&] {
             // The game's own window, as the program makes it: Ctrl+Q runs its quit path.
             MainWindow game([](Callback<std::shared_ptr<const Services>>) {}, platform_);
             std::optional<int> status;
             QuitPath quit(
                 game, [&status](int s, const SaveShutdown&) { status = s; },
                 std::chrono::milliseconds(50));
             game.show();
             game.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
             hit(game, Qt::Key_Q, Qt::ControlModifier);
             EXPECT_TRUE(quit.started());
             EXPECT_TRUE(game.isHidden());
             EXPECT_TRUE(waitFor([&] { return status.has_value(); }));
             // The test's window again, as it was.
             ThemeContext::instance().setAccessibility(1.0, true);
             window().activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
             backHome();
         }},
        {QStringLiteral("Tab"),
         [&] {
             hit(window(), Qt::Key_Tab);
             QWidget* next = QApplication::focusWidget();
             EXPECT_NE(next, home->playButton());
             EXPECT_TRUE(home->isAncestorOf(next));
             hit(window(), Qt::Key_Tab, Qt::ShiftModifier);
             EXPECT_TRUE(home->playButton()->hasFocus());
         }},
        {QStringLiteral("Arrows"),
         [&] {
             nav().push(createLevelSelectScreen());
             QApplication::processEvents();
             auto* strip = nav().current()->findChild<TabStrip*>();
             ASSERT_NE(strip, nullptr);
             const int first = strip->currentIndex();
             strip->tab(first)->setFocus(Qt::TabFocusReason);
             hit(window(), Qt::Key_Right);
             EXPECT_EQ(strip->currentIndex(), first + 1);
             EXPECT_TRUE(strip->tab(first + 1)->hasFocus());
             // Down does not leave the row of tabs.
             hit(window(), Qt::Key_Down);
             EXPECT_TRUE(strip->tab(first + 1)->hasFocus());
             backHome();
         }},
        {QStringLiteral("Enter, Space"),
         [&] {
             for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
                 home->tiles().front()->setFocus(Qt::TabFocusReason);
                 hit(window(), key);
                 EXPECT_EQ(nav().depth(), 2);
                 backHome();
             }
         }},
    };
    for (const KeyHelp& row : windowKeyHelp()) {
        SCOPED_TRACE(row.key.toStdString());
        const auto check = checks.find(row.key);
        ASSERT_NE(check, checks.end()) << "the table lists a key this test does not know";
        check->second();
    }
    EXPECT_EQ(checks.size(), windowKeyHelp().size());
}

}  // namespace
}  // namespace lettora::test
