// Test main for the interface: an offscreen QApplication with the game's fonts, themes and
// accessibility roles in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "ui/common/accessibility.h"
#include "ui/theme/fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Numbers are grouped as the player's locale does; the tests expect English grouping
    // whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    lettora::ui::installAccessibilityFactory();
    lettora::ui::loadGameFonts(QStringLiteral(LETTORA_ASSET_DIR "/fonts"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
