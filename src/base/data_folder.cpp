#include "base/data_folder.h"

#include <system_error>

namespace lettora {

namespace fs = std::filesystem;

std::string DataFolderSearch::problem() const {
    if (found()) {
        return {};
    }
    std::string text = std::string("cannot find the game's data files: no folder holds ") +
                       kDataFolderMarker + " (looked in ";
    for (std::size_t i = 0; i < tried.size(); ++i) {
        text += (i == 0 ? "" : ", ") + tried[i].string();
    }
    return text + (tried.empty() ? "nowhere: the program's own folder is unknown)" : ")");
}

fs::path installedDataFolder(const fs::path& programDir) {
    return (programDir / LETTORA_DATA_FROM_BIN).lexically_normal();
}

DataFolderSearch findDataFolder(const fs::path& programDir) {
    DataFolderSearch search;
    if (programDir.empty()) {
        return search;
    }
    const fs::path dir = programDir.lexically_normal();
    const auto holdsData = [](const fs::path& candidate) {
        std::error_code ec;
        return fs::is_regular_file(candidate / kDataFolderMarker, ec);
    };
    search.tried.push_back(installedDataFolder(dir));
    for (fs::path up = dir; !up.empty(); up = up.parent_path()) {
        std::error_code ec;
        if (fs::is_regular_file(up / "CMakeCache.txt", ec)) {
            const fs::path inBuildTree = up / "share" / "lettora";
            if (inBuildTree != search.tried.front()) {
                search.tried.push_back(inBuildTree);
            }
            break;
        }
        if (up == up.root_path()) {
            break;
        }
    }
    for (const fs::path& candidate : search.tried) {
        if (holdsData(candidate)) {
            search.folder = candidate;
            break;
        }
    }
    return search;
}

fs::path runningProgramDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace lettora
