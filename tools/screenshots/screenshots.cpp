// Renders the game's screens to PNG files for visual review: every screen in the four
// palettes, at a wide, a wide-and-short and a narrow window size, over a real but temporary
// save.
//
//   lettora-screenshots OUTPUT_DIR [--only NAME]
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <iostream>
#include <memory>

#include "data/assets.h"
#include "game/player.h"
#include "game/services.h"
#include "shots.h"
#include "ui/common/accessibility.h"
#include "ui/common/navigator.h"
#include "ui/theme/fonts.h"
#include "ui/theme/theme.h"

using namespace lettora;
using namespace lettora::ui;

namespace {

struct Palette {
    const char* name;
    Brightness brightness;
    bool highContrast;
};

// A fixed moment, so that daily screens look the same on every run.
QDateTime fixedNow() {
    return QDateTime(QDate(2026, 12, 16), QTime(10, 0));
}

std::shared_ptr<const Services> loadForShots(const QString& supportDir) {
    LoadEnvironment env;
    env.assets = std::make_shared<FileAssetReader>(LETTORA_ASSET_DIR);
    env.supportDirectory = supportDir;
    env.clock = fixedNow;
    std::shared_ptr<const Services> loaded;
    bool done = false;
    loadServices(env, [&](Outcome<std::shared_ptr<const Services>> result) {
        if (result.ok()) {
            loaded = result.value();
        } else {
            std::cerr << "load failed: " << result.error() << "\n";
        }
        done = true;
    });
    while (!done) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: lettora-screenshots OUTPUT_DIR [--only NAME]\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QString only;
    if (argc >= 4 && QString::fromLatin1(argv[2]) == QLatin1String("--only")) {
        only = QString::fromLocal8Bit(argv[3]);
    }
    QDir().mkpath(out);
    installAccessibilityFactory();
    if (!loadGameFonts(QStringLiteral(LETTORA_ASSET_DIR "/fonts"))) {
        std::cerr << "warning: fonts not loaded\n";
    }
    const Palette palettes[] = {{"light", Brightness::light, false},
                                {"dark", Brightness::dark, false},
                                {"contrast-light", Brightness::light, true},
                                {"contrast-dark", Brightness::dark, true}};
    const QSize sizes[] = {QSize(1280, 800), QSize(900, 420), QSize(420, 820)};
    // Each area starts from a new player in its own temporary save, so that the progress one
    // area puts in place for its pictures never shows in another's.
    const std::vector<void (*)(std::vector<Shot>&)> areas = {
        addCommonShots, addHomeShots, addPlayShots, addProgressShots, addSettingsShots};
    int written = 0;
    for (auto addShots : areas) {
        QTemporaryDir support;
        const auto services = loadForShots(support.path());
        if (!services) {
            return 1;
        }
        ServicesScope scope(services);
        std::vector<Shot> shots;
        addShots(shots);
        for (const Shot& shot : shots) {
            if (!only.isEmpty() && !shot.name.startsWith(only)) {
                continue;
            }
            for (const Palette& pal : palettes) {
                ThemeContext::instance().setTheme(buildTheme(pal.brightness, pal.highContrast));
                ThemeContext::instance().setAccessibility(1.0, true);  // pictures of end states
                for (const QSize& size : sizes) {
                    QWidget window;
                    window.resize(size);
                    QPalette bg = window.palette();
                    bg.setColor(QPalette::Window, theme().pageBackground);
                    window.setPalette(bg);
                    auto* nav = new Navigator(&window);
                    nav->resize(size);
                    QWidget* page = shot.make();
                    nav->setRoot(page);
                    window.show();
                    QApplication::processEvents();
                    if (shot.afterShow) {
                        shot.afterShow(page);
                        QApplication::processEvents();
                    }
                    const QString file = QStringLiteral("%1/%2-%3-%4x%5.png")
                                             .arg(out, shot.name, QLatin1String(pal.name))
                                             .arg(size.width())
                                             .arg(size.height());
                    window.grab().save(file);
                    std::cout << file.toStdString() << "\n";
                    ++written;
                }
            }
        }
        // Let the save's worker finish before its folder goes.
        QApplication::processEvents();
    }
    std::cerr << written << " pictures\n";
    return 0;
}
