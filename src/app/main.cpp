// The game. It takes no command-line options: everything the player can change is a setting
// kept in the save.
#include <QApplication>
#include <QIcon>

#include "ui/app/bootstrap.h"
#include "ui/app/notices.h"
#include "ui/app/paths.h"
#include "ui/app/platform.h"
#include "ui/common/accessibility.h"
#include "ui/theme/fonts.h"

int main(int argc, char** argv) {
    // Qt's other media backend aborts without a sound device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lettora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lettora"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("lettora"));

    const lettora::ui::AppPaths paths = lettora::ui::appPaths();
    lettora::ui::installAccessibilityFactory();
    lettora::ui::loadGameFonts(paths.assets + QStringLiteral("/fonts"));
    lettora::ui::registerGameNotices(paths.assets + QStringLiteral("/licenses"));
    QApplication::setWindowIcon(QIcon(paths.assets + QStringLiteral("/branding/icon.png")));

    lettora::ui::PlatformSettings platform;
    lettora::ui::MainWindow window(lettora::ui::gameLoader(), platform);
    window.resize(1100, 760);
    window.show();
    return QApplication::exec();
}
