#pragma once

#include <QString>

namespace lettora::ui {

// Where the program's own files are: `assets` holds dict/, levels/, licenses/, fonts/ and
// branding/; `audioRoot` is the folder that holds audio/.
struct AppPaths {
    QString assets;
    QString audioRoot;
};

// An installed copy keeps them in ../share/lettora beside the program's folder; a build run
// from the source tree uses the source folders.
AppPaths appPaths();

}  // namespace lettora::ui
