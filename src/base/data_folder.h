#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lettora {

// Where a program of the game found its shipped files: a folder holding assets/ (word list,
// levels, licences, fonts, art) and audio/.
struct DataFolderSearch {
    std::filesystem::path folder;              // empty when no candidate held the files
    std::vector<std::filesystem::path> tried;  // every candidate, in the order looked at

    bool found() const { return !folder.empty(); }
    // Why nothing was found, naming every folder tried; for the player or the console.
    std::string problem() const;
};

// The file whose presence marks a data folder.
inline constexpr const char* kDataFolderMarker = "assets/dict/words.txt";

// The data folder of an installed copy of a program living in `programDir`: `../share/lettora`
// for the usual layout (bin/ and share/ under one prefix).
std::filesystem::path installedDataFolder(const std::filesystem::path& programDir);

// Looks for the data folder of a program living in `programDir`: first the installed one,
// then, for a developer running it from a build tree, that tree's `share/lettora` (in the
// nearest folder above `programDir` holding CMakeCache.txt; the build links the source
// folders there).
DataFolderSearch findDataFolder(const std::filesystem::path& programDir);

// The folder holding the running executable; empty when the system cannot say.
std::filesystem::path runningProgramDir();

}  // namespace lettora
