// Interface timings over a real temporary save: painting the scenery, repainting pages over
// it, a frame of the play screen while a word is dragged, scrolling level select, and the
// time from opening each page to its first frame. Offscreen; run with the release preset.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include "data/assets.h"
#include "game/player.h"
#include "game/services.h"
#include "ui/common/accessibility.h"
#include "ui/home/level_grid.h"
#include "ui/home/level_select_screen.h"
#include "ui/play/letter_wheel.h"
#include "ui/play/play_screen.h"
#include "ui/scene/scene_background.h"
#include "ui/screens.h"
#include "ui/theme/fonts.h"
#include "ui/theme/theme.h"

namespace lettora {
namespace {

std::unique_ptr<ServicesScope> gScope;

void loadServicesOnce(const QString& dir) {
    LoadEnvironment env;
    env.assets = std::make_shared<FileAssetReader>(LETTORA_ASSET_DIR);
    env.supportDirectory = dir;
    std::shared_ptr<const Services> loaded;
    bool done = false;
    loadServices(env, [&](Outcome<std::shared_ptr<const Services>> r) {
        loaded = r.ok() ? r.value() : nullptr;
        done = true;
    });
    while (!done) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    gScope = std::make_unique<ServicesScope>(loaded);
}

// The page as a window of that size, laid out and painted once.
std::unique_ptr<QWidget> showPage(QWidget* page, QSize size) {
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    auto* nav = new ui::Navigator(window.get());
    nav->resize(size);
    nav->setRoot(page);
    window->show();
    QApplication::processEvents();
    return window;
}

void paintOnce(QWidget* w, QImage& target) {
    QPainter p(&target);
    w->render(&p);
}

void BM_ScenePaint1920(benchmark::State& state) {
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::Theme& t = ui::theme();
    for (auto _ : state) {
        QPainter p(&image);
        ui::paintScene(p, QSizeF(1920, 1080), t.game, t.dark(), 0.1);
    }
}
BENCHMARK(BM_ScenePaint1920)->Unit(benchmark::kMillisecond);

void BM_HomeRepaintOverCachedScenery(benchmark::State& state) {
    auto window = showPage(ui::createHomeScreen(), QSize(1280, 800));
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    paintOnce(window.get(), image);  // fills the scenery cache
    for (auto _ : state) {
        paintOnce(window.get(), image);
    }
}
BENCHMARK(BM_HomeRepaintOverCachedScenery)->Unit(benchmark::kMillisecond);

// An 8-letter expert level with a 12-word grid, letters chosen and the line following the
// pointer: one frame of a drag.
void BM_PlayFrameWhileDragging(benchmark::State& state) {
    PlayerNotifier& player = playerProvider();
    std::int64_t level = 4001;
    const LevelStore& store = *servicesProvider()->levelStore;
    for (std::int64_t n = 4001; n <= store.levelCount(); ++n) {
        const PuzzlePtr p = store.level(n);
        if (p->wheel().size() == 8 && p->placements().size() == 12) {
            level = n;
            break;
        }
    }
    auto* screen = new ui::PlayScreen(player.campaignTarget(level));
    auto window = showPage(screen, QSize(1280, 800));
    ui::LetterWheel* wheel = screen->playArea()->wheel();
    const QPointF a = wheel->slotCentre(0);
    const QPointF b = wheel->slotCentre(3);
    QMouseEvent press(QEvent::MouseButtonPress, a, wheel->mapToGlobal(a), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wheel, &press);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    paintOnce(window.get(), image);
    int i = 0;
    for (auto _ : state) {
        // Move the pointer a little each frame, as a drag does.
        const QPointF at = a + (b - a) * ((i++ % 50) / 100.0);
        QMouseEvent move(QEvent::MouseMove, at, wheel->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(wheel, &move);
        paintOnce(window.get(), image);
    }
    state.counters["level"] = static_cast<double>(level);
}
BENCHMARK(BM_PlayFrameWhileDragging)->Unit(benchmark::kMillisecond);

// What a drag actually repaints: the wheel (its cached disc, the line and the letters).
void BM_WheelFrameWhileDragging(benchmark::State& state) {
    auto* screen = new ui::PlayScreen(playerProvider().campaignTarget(4990));
    auto window = showPage(screen, QSize(1280, 800));
    ui::LetterWheel* wheel = screen->playArea()->wheel();
    const QPointF a = wheel->slotCentre(0);
    const QPointF b = wheel->slotCentre(3);
    QMouseEvent press(QEvent::MouseButtonPress, a, wheel->mapToGlobal(a), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wheel, &press);
    QImage image(wheel->size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        const QPointF at = a + (b - a) * ((i++ % 50) / 100.0);
        QMouseEvent move(QEvent::MouseMove, at, wheel->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(wheel, &move);
        paintOnce(wheel, image);
    }
}
BENCHMARK(BM_WheelFrameWhileDragging)->Unit(benchmark::kMillisecond);

void BM_LevelSelectScrollFrame(benchmark::State& state) {
    auto* screen = static_cast<ui::LevelSelectScreen*>(ui::createLevelSelectScreen());
    auto window = showPage(screen, QSize(1280, 800));
    ui::BandGrid* grid = screen->grid(Band::beginner);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        QScrollBar* bar = grid->verticalScrollBar();
        bar->setValue((step += 37) % qMax(1, bar->maximum()));
        QApplication::processEvents();
        paintOnce(window.get(), image);
    }
}
BENCHMARK(BM_LevelSelectScrollFrame)->Unit(benchmark::kMillisecond);

// From opening a page to its first frame: make it, lay it out in the window and paint it.
void BM_OpenToFirstFrame(benchmark::State& state, std::function<QWidget*()> make) {
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto window = showPage(make(), QSize(1280, 800));
        paintOnce(window.get(), image);
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Home, [] {
    return ui::createHomeScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, PlayLevel1, [] {
    return ui::createPlayScreen(playerProvider().campaignTarget(1));
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, PlayExpert, [] {
    return ui::createPlayScreen(playerProvider().campaignTarget(4990));
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, LevelSelect, [] {
    return ui::createLevelSelectScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Daily, [] {
    return ui::createDailyScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Unlimited, [] {
    return ui::createUnlimitedScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Statistics, [] {
    return ui::createStatsScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Coins, [] {
    return ui::createCoinsScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Achievements, [] {
    return ui::createAchievementsScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Settings, [] {
    return ui::createSettingsScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Help, [] {
    return ui::createHelpScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, About, [] {
    return ui::createAboutScreen();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Notices, [] {
    return ui::createNoticesPage();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToFirstFrame, Privacy, [] {
    return ui::createPrivacyPage();
})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lettora

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lettora::ui::installAccessibilityFactory();
    lettora::ui::loadGameFonts(QStringLiteral(LETTORA_ASSET_DIR "/fonts"));
    QTemporaryDir dir;
    lettora::loadServicesOnce(dir.path());
    lettora::playerProvider().markTutorialSeen();
    // Pages as a player sees them: animations on.
    lettora::ui::ThemeContext::instance().setAccessibility(1.0, false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lettora::gScope.reset();
    return 0;
}
