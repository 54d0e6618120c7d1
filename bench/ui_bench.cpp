// Interface timings over a real temporary save: painting the scenery, repainting pages over
// it, frames of the play screen while a word is dragged, scrolling level select, and the
// time from opening each page to its first frame. Offscreen; run with the release preset.
//
//   lettora_ui_bench [benchmark options]
//   lettora_ui_bench --startup   the time from the start of the program to the splash
//                                screen's first frame and to the home screen's, in ms
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <iostream>

#include "data/assets.h"
#include "game/player.h"
#include "game/services.h"
#include "ui/app/bootstrap.h"
#include "ui/app/lettora_app.h"
#include "ui/app/platform.h"
#include "ui/app/qt_speech.h"
#include "ui/app/splash.h"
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
        ui::paintScene(p, QSizeF(1920, 1080), t, 0.1);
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

// Runs the event loop for `ms`: animations run their course and what they changed is painted.
void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// An 8-letter expert level with a 12-word grid in a window of `size`, its letters settled
// after their entrance animation, as a player sees it before the first drag.
struct DragScene {
    std::unique_ptr<QWidget> window;
    ui::PlayScreen* screen = nullptr;
    ui::LetterWheel* wheel = nullptr;
};

DragScene openDragScene(QSize size) {
    const LevelStore& store = *servicesProvider()->levelStore;
    std::int64_t level = 4001;
    for (std::int64_t n = 4001; n <= store.levelCount(); ++n) {
        const PuzzlePtr p = store.level(n);
        if (p->wheel().size() == 8 && p->placements().size() == 12) {
            level = n;
            break;
        }
    }
    DragScene scene;
    scene.screen = new ui::PlayScreen(playerProvider().campaignTarget(level));
    scene.window = showPage(scene.screen, size);
    scene.wheel = scene.screen->playArea()->wheel();
    settle(700);
    return scene;
}

enum class Course {
    shortDrag,  // from the first letter to the next and back
    through,    // from the first letter through every other one to the last, and back
};

// The pointer's positions over one drag: eight moves from each letter to the next.
std::vector<QPointF> dragCourse(const ui::LetterWheel& wheel, Course course) {
    const int n = static_cast<int>(wheel.letters().size());
    std::vector<int> stops;
    if (course == Course::shortDrag) {
        stops = {0, 1, 0};
    } else {
        for (int i = 0; i < n; ++i) {
            stops.push_back(i);
        }
        for (int i = n - 2; i >= 0; --i) {
            stops.push_back(i);
        }
    }
    std::vector<QPointF> points;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const QPointF a = wheel.slotCentre(stops[i - 1]);
        const QPointF b = wheel.slotCentre(stops[i]);
        for (int step = 1; step <= 8; ++step) {
            points.push_back(a + (b - a) * (step / 8.0));
        }
    }
    return points;
}

enum class Frame {
    paintPath,     // the window's own repaint of what the move made dirty
    windowRender,  // the whole window rendered
    wheelRender,   // the wheel and its letters rendered
};

// One frame of a drag per iteration: the pointer moves on along the course (a drag that goes
// back over the letter before the last takes the last one off, so the course repeats with the
// same letters chosen) and the frame is painted.
void BM_DragFrame(benchmark::State& state, QSize size, Course course, Frame frame) {
    DragScene scene = openDragScene(size);
    ui::LetterWheel* wheel = scene.wheel;
    const std::vector<QPointF> path = dragCourse(*wheel, course);
    const QPointF start = wheel->slotCentre(0);
    QMouseEvent press(QEvent::MouseButtonPress, start, wheel->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wheel, &press);
    QApplication::processEvents();
    QImage image(frame == Frame::wheelRender ? wheel->size() : size,
                 QImage::Format_ARGB32_Premultiplied);
    std::size_t i = 0;
    std::size_t longest = 0;
    for (auto _ : state) {
        const QPointF at = path[i++ % path.size()];
        QMouseEvent move(QEvent::MouseMove, at, wheel->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(wheel, &move);
        longest = std::max(longest, scene.screen->controller().selection().size());
        switch (frame) {
            case Frame::paintPath:
                QApplication::processEvents();
                break;
            case Frame::windowRender:
                paintOnce(scene.window.get(), image);
                break;
            case Frame::wheelRender:
                paintOnce(wheel, image);
                break;
        }
    }
    state.counters["letters"] = static_cast<double>(longest);
    QMouseEvent release(QEvent::MouseButtonRelease, start, wheel->mapToGlobal(start),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(wheel, &release);
}

#define LETTORA_DRAG_BENCH(name, w, h, course, frame)                                \
    BENCHMARK_CAPTURE(BM_DragFrame, name, QSize(w, h), Course::course, Frame::frame) \
        ->Unit(benchmark::kMillisecond)
LETTORA_DRAG_BENCH(through_1280x800_wheel, 1280, 800, through, wheelRender);
LETTORA_DRAG_BENCH(through_1280x800_paint, 1280, 800, through, paintPath);
LETTORA_DRAG_BENCH(through_1280x800_window, 1280, 800, through, windowRender);
LETTORA_DRAG_BENCH(short_1280x800_wheel, 1280, 800, shortDrag, wheelRender);
LETTORA_DRAG_BENCH(short_1280x800_paint, 1280, 800, shortDrag, paintPath);
LETTORA_DRAG_BENCH(short_1280x800_window, 1280, 800, shortDrag, windowRender);
LETTORA_DRAG_BENCH(through_1920x1080_wheel, 1920, 1080, through, wheelRender);
LETTORA_DRAG_BENCH(through_1920x1080_paint, 1920, 1080, through, paintPath);
LETTORA_DRAG_BENCH(through_1920x1080_window, 1920, 1080, through, windowRender);
LETTORA_DRAG_BENCH(short_1920x1080_wheel, 1920, 1080, shortDrag, wheelRender);
LETTORA_DRAG_BENCH(short_1920x1080_paint, 1920, 1080, shortDrag, paintPath);
LETTORA_DRAG_BENCH(short_1920x1080_window, 1920, 1080, shortDrag, windowRender);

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

// The game's start as the program runs it, from `sinceStart` (started first thing in main):
// the splash screen's first frame, then the home screen's (after the load and the splash's
// minimum time). Prints both in ms.
int startupTimes(const QElapsedTimer& sinceStart) {
    QTemporaryDir dir;
    struct FirstFrames : QObject {
        ui::MainWindow* window = nullptr;
        QElapsedTimer clock;
        qint64 splash = -1;
        qint64 home = -1;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() != QEvent::Paint || window == nullptr) {
                return false;
            }
            auto* widget = qobject_cast<QWidget*>(object);
            const auto within = [widget](QWidget* root) {
                return root != nullptr && (widget == root || root->isAncestorOf(widget));
            };
            if (splash < 0 && within(window->splash())) {
                splash = clock.elapsed();
            }
            if (home < 0 && within(window->app())) {
                home = clock.elapsed();
            }
            return false;
        }
    } frames;
    frames.clock = sinceStart;
    qApp->installEventFilter(&frames);
    ui::PlatformSettings platform;
    ui::MainWindow window(
        [support = dir.path()](Callback<std::shared_ptr<const Services>> done) {
            LoadEnvironment env;
            env.assets = std::make_shared<FileAssetReader>(LETTORA_ASSET_DIR);
            env.supportDirectory = support;
            // As the game has it: the backend is made, no engine starts.
            env.speechBackend = [] { return ui::makeQtSpeechBackend(); };
            loadServices(std::move(env), std::move(done));
        },
        platform);
    frames.window = &window;
    window.resize(1100, 760);
    window.show();
    while (frames.home < 0 && sinceStart.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    qApp->removeEventFilter(&frames);
    std::cout << "first splash frame: " << frames.splash << " ms\n"
              << "first home frame: " << frames.home << " ms (the splash stays at least "
              << ui::MainWindow::kMinimumSplashMs << " ms)\n";
    return frames.home < 0 ? 1 : 0;
}

}  // namespace
}  // namespace lettora

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lettora::ui::installAccessibilityFactory();
    lettora::ui::loadGameFonts(QStringLiteral(LETTORA_ASSET_DIR "/fonts"));
    if (argc > 1 && std::strcmp(argv[1], "--startup") == 0) {
        return lettora::startupTimes(sinceStart);
    }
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
