#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../support/wait_until.h"
#include "data/assets.h"
#include "game/player.h"
#include "progress_test_support.h"
#include "ui/app/bootstrap.h"
#include "ui/app/lettora_app.h"
#include "ui/app/platform.h"
#include "ui/app/splash.h"
#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/navigator.h"
#include "ui/home/home_screen.h"
#include "ui/play/completion_overlay.h"
#include "ui/play/play_screen.h"
#include "ui/theme/theme.h"
#include "ui_fixture.h"

namespace lettora {
namespace {

using test::waitUntil;
using ui::Brightness;
using ui::GameColors;
using ui::MainWindow;
using ui::PlatformWishes;

struct ThemeCase {
    AppThemeMode mode;
    bool settingContrast;
    PlatformWishes platform;
    const GameColors* expected;
};

TEST(ThemeChoiceTest, SettingsAndDesktopWishesPickThePalette) {
    const ThemeCase cases[] = {
        {AppThemeMode::system, false, {true, false, false, 1.0}, &GameColors::dark()},
        {AppThemeMode::system, false, {false, false, false, 1.0}, &GameColors::light()},
        {AppThemeMode::light, false, {true, true, false, 1.0}, &GameColors::contrastLight()},
        {AppThemeMode::dark, false, {false, false, false, 1.0}, &GameColors::dark()},
        {AppThemeMode::system, true, {false, false, false, 1.0}, &GameColors::contrastLight()},
        {AppThemeMode::system, true, {true, false, false, 1.0}, &GameColors::contrastDark()},
    };
    for (const ThemeCase& c : cases) {
        Settings s;
        s.themeMode = c.mode;
        s.highContrast = c.settingContrast;
        ui::applyThemeFor(s, c.platform);
        EXPECT_TRUE(ui::gameColors() == *c.expected)
            << themeModeName(c.mode) << " contrast " << c.settingContrast << " dark "
            << c.platform.dark << " desktop contrast " << c.platform.highContrast;
    }
}

TEST(ThemeChoiceTest, TextScaleIsCappedAndMotionFollowsEitherWish) {
    Settings s;
    s.textScale = 1.3;
    ui::applyThemeFor(s, PlatformWishes{false, false, false, 1.8});
    EXPECT_DOUBLE_EQ(ui::textScale(), 2.0);
    ui::applyThemeFor(s, PlatformWishes{false, false, false, 1.0});
    EXPECT_DOUBLE_EQ(ui::textScale(), 1.3);
    EXPECT_FALSE(ui::animationsDisabled());
    ui::applyThemeFor(s, PlatformWishes{false, false, true, 1.0});
    EXPECT_TRUE(ui::animationsDisabled());
    s.reducedMotion = true;
    ui::applyThemeFor(s, PlatformWishes{});
    EXPECT_TRUE(ui::animationsDisabled());
    ui::applyThemeFor(Settings{}, PlatformWishes{});
}

// The window supplies the services record itself once loaded, so these tests run without
// the usual fixture.
class StartUpTest : public ::testing::Test {};

TEST_F(StartUpTest, AFastLoadStillShowsTheSplashForOneAndAHalfSeconds) {
    ui::PlatformSettings platform;
    QTemporaryDir support;
    MainWindow window(
        [&support](Callback<std::shared_ptr<const Services>> done) {
            LoadEnvironment env;
            env.assets = std::make_shared<FileAssetReader>(LETTORA_ASSET_DIR);
            env.supportDirectory = support.path();
            loadServices(env, std::move(done));
        },
        platform);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lettora"));
    QElapsedTimer clock;
    clock.start();
    window.show();
    QTest::qWait(600);
    EXPECT_EQ(window.app(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return window.app() != nullptr; }, 3000));
    EXPECT_GE(clock.elapsed(), MainWindow::kMinimumSplashMs - 20);
}

// Once the game replaces the splash the keyboard is on "Play Level 1", so that Enter plays.
TEST_F(StartUpTest, TheGameOpensWithTheKeyboardOnPlay) {
    ui::PlatformSettings platform;
    QTemporaryDir support;
    MainWindow window(
        [&support](Callback<std::shared_ptr<const Services>> done) {
            LoadEnvironment env;
            env.assets = std::make_shared<FileAssetReader>(LETTORA_ASSET_DIR);
            env.supportDirectory = support.path();
            loadServices(env, std::move(done));
        },
        platform);
    window.resize(1280, 800);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(waitUntil([&] { return window.app() != nullptr; }, 5000));
    auto* home = qobject_cast<ui::HomeScreen*>(window.app()->navigator()->current());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(waitUntil([&] { return home->playButton()->hasFocus(); }, 2000));
    EXPECT_EQ(home->playButton()->accessibleName().left(12), QStringLiteral("Play Level 1"));
}

TEST_F(StartUpTest, AFailureShowsAfterTheSplashAndTryAgainLoadsAgain) {
    ui::PlatformSettings platform;
    int attempts = 0;
    MainWindow window(
        [&attempts](Callback<std::shared_ptr<const Services>> done) {
            // The load says what to tell the player: the general sentence, then one that
            // names the cause.
            const std::string said = ++attempts == 1 ? kStartFailedText : "Its save is in use.";
            QTimer::singleShot(
                0, [done, said] { done(Outcome<std::shared_ptr<const Services>>::failure(said)); });
        },
        platform);
    window.show();
    QTest::qWait(300);
    ASSERT_NE(window.splash(), nullptr);
    EXPECT_FALSE(window.splash()->error().has_value());  // still loading on screen
    ASSERT_TRUE(waitUntil([&] { return window.splash()->error().has_value(); }, 3000));
    EXPECT_EQ(*window.splash()->error(), QString::fromLatin1(MainWindow::kFailureText));

    ui::FilledButton* retry = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            retry = window.findChild<ui::FilledButton*>();
            return retry != nullptr && retry->isVisible();
        },
        1000));
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(window.splash()->error().has_value());  // the running bar again
    ASSERT_TRUE(waitUntil([&] { return window.splash()->error().has_value(); }, 3000));
    EXPECT_EQ(*window.splash()->error(), QStringLiteral("Its save is in use."));
}

class AppRootTest : public test::UiTest {};

TEST_F(AppRootTest, AchievementBannersComeOneAtATimeInOrder) {
    ui::PlatformSettings platform;
    window().resize(900, 700);
    ui::LettoraApp app(platform, ui::platformDesktop(), &window());
    app.resize(900, 700);
    window().show();
    QSignalSpy said(app.announcer(), &ui::Announcer::announced);
    // A first puzzle finished in 20 seconds earns "first_puzzle" and then "speedy".
    player().completePuzzle(player().campaignTarget(1), 0, 0, 20000);
    ASSERT_TRUE(waitFor([&] { return app.currentBanner() != nullptr; }));
    auto* first = QAccessible::queryAccessibleInterface(app.currentBanner());
    EXPECT_EQ(first->text(QAccessible::Name),
              QStringLiteral("Achievement unlocked: First Puzzle Completed. 25 coins."));
    // It is seen as well as heard: once its entrance is over the box is on screen near the
    // top, at most 460 wide.
    QTest::qWait(700);
    const auto boxes =
        app.currentBanner()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(boxes.empty());
    QWidget* box = boxes.front();
    EXPECT_TRUE(box->isVisible());
    const QRect card = box->geometry().adjusted(8, 4, -8, -12);
    EXPECT_EQ(card.top(), 12);
    EXPECT_LE(card.width(), 460);
    EXPECT_GE(card.left(), 16);
    EXPECT_LE(card.right(), 900 - 16);
    EXPECT_EQ(app.queuedBanners(), 1);
    QPointer<QWidget> shown = app.currentBanner();
    QTest::qWait(ui::LettoraApp::kBannerMs - 1100);
    EXPECT_EQ(app.currentBanner(), shown.data());  // still the first one
    ASSERT_TRUE(waitFor(
        [&] { return app.currentBanner() != nullptr && app.currentBanner() != shown.data(); },
        1500));
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(app.currentBanner())->text(QAccessible::Name),
              QStringLiteral("Achievement unlocked: Quick Thinker. 50 coins."));
    EXPECT_EQ(app.queuedBanners(), 0);
    // A screen reader hears both as they are earned, in one sentence, and not again with the
    // second banner.
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.front().at(0).toString(),
              QStringLiteral("Achievement unlocked: First Puzzle Completed. 25 coins. Achievement "
                             "unlocked: Quick Thinker. 50 coins."));
}

// During play an achievement is said with the word that earned it, through the play screen's
// channel; those the completion card lists are read with the card and not said again.
TEST_F(AppRootTest, AnAchievementIsSaidWithWhatEarnedItUnlessTheCardListsIt) {
    Stats stats;
    stats.wordsFound = 999;
    ASSERT_TRUE(test::restoreSave(player(), 200, stats, {},
                                  [this](const auto& done) { return waitFor(done); }));
    player().markTutorialSeen();
    ui::PlatformSettings platform;
    window().resize(900, 700);
    ui::LettoraApp app(platform, ui::platformDesktop(), &window());
    app.resize(900, 700);
    window().show();
    auto* screen = new ui::PlayScreen(player().campaignTarget(1));  // words SIT and ITS
    app.navigator()->push(screen);
    ASSERT_TRUE(waitFor([&] { return screen->isVisible() && screen->playArea()->hasFocus(); }));
    QSignalSpy inPlay(screen->announcer(), &ui::Announcer::announced);
    QSignalSpy overPage(app.announcer(), &ui::Announcer::announced);
    const auto submit = [&](const char* word) {
        for (const char c : std::string(word)) {
            screen->controller().typeLetter(QLatin1Char(c));
        }
        screen->controller().submit();
    };

    submit("sit");  // the thousandth word
    ASSERT_TRUE(waitFor([&] { return app.currentBanner() != nullptr; }));
    QApplication::processEvents();
    ASSERT_EQ(inPlay.count(), 1);
    EXPECT_EQ(inPlay.front().at(0).toString(),
              QStringLiteral("SIT placed, 2 across. 1 of 2 words found. Achievement unlocked: "
                             "Word Collector. 200 coins."));

    submit("its");
    ASSERT_NE(screen->completion(), nullptr);
    ASSERT_TRUE(screen->completion()->listsAchievement("first_puzzle"));
    ASSERT_TRUE(waitFor([&] { return app.queuedBanners() > 0; }));
    QTest::qWait(50);
    EXPECT_EQ(inPlay.count(), 1);
    EXPECT_EQ(overPage.count(), 0);
}

TEST_F(AppRootTest, BackgroundSilencesTheSoundPlayer) {
    ui::PlatformSettings platform;
    ui::LettoraApp app(platform, ui::platformDesktop(), &window());
    app.setForeground(false);
    EXPECT_FALSE(services().sound->active());
    app.setForeground(true);
    EXPECT_TRUE(services().sound->active());
}

}  // namespace
}  // namespace lettora
