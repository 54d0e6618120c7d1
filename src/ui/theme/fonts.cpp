#include "ui/theme/fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace lettora::ui {

bool loadGameFonts(const QString& fontDir) {
    bool all = true;
    for (const char* file :
         {"Nunito_600SemiBold.ttf", "Nunito_800ExtraBold.ttf", "Nunito_900Black.ttf"}) {
        all = QFontDatabase::addApplicationFont(QDir(fontDir).filePath(QLatin1String(file))) >= 0 &&
              all;
    }
    return all;
}

}  // namespace lettora::ui
