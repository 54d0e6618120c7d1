#include "ui/app/paths.h"

#include <QFile>

#include "base/data_folder.h"

namespace lettora::ui {

AppPaths appPaths() {
    const DataFolderSearch search = findDataFolder(runningProgramDir());
    if (!search.found()) {
        return {{}, {}, QString::fromStdString(search.problem())};
    }
    const QString root = QFile::decodeName(QByteArray::fromStdString(search.folder.string()));
    return {root + QStringLiteral("/assets"), root, {}};
}

}  // namespace lettora::ui
