// Test main for the interface: an offscreen QApplication with the game's fonts, themes and
// accessibility roles in place.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/common/accessibility.h"
#include "ui/theme/fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lettora::ui::installAccessibilityFactory();
    lettora::ui::loadGameFonts(QStringLiteral(LETTORA_ASSET_DIR "/fonts"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
