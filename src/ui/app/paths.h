#pragma once

#include <QString>

namespace lettora::ui {

// Where the program's own files are: `assets` holds dict/, levels/, licenses/, fonts/ and
// branding/; `audioRoot` is the folder that holds audio/. When no folder holds them, both are
// empty and `problem` says which folders were tried.
struct AppPaths {
    QString assets;
    QString audioRoot;
    QString problem;
};

// An installed copy keeps them in ../share/lettora beside the program's folder; a program run
// from a build tree finds them in that tree's share/lettora (see base/data_folder.h).
AppPaths appPaths();

}  // namespace lettora::ui
