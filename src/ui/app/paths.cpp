#include "ui/app/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lettora::ui {

AppPaths appPaths() {
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString installed = bin.absoluteFilePath(QStringLiteral("../share/lettora"));
    if (QFileInfo::exists(installed + QStringLiteral("/assets/dict/words.txt"))) {
        return {installed + QStringLiteral("/assets"), installed};
    }
    const QString source = QStringLiteral(LETTORA_SOURCE_DIR);
    return {source + QStringLiteral("/assets"), source};
}

}  // namespace lettora::ui
