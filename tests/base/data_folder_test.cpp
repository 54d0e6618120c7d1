// Where the programs look for their shipped files: an installed copy beside them, else the
// build tree they were built in.
#include "base/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace lettora {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("lettora-data-folder-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates the file `relative` (and its folders) under the temporary root.
    void touch(const std::string& relative) {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    void dataIn(const std::string& folder) { touch(folder + "/" + kDataFolderMarker); }

    fs::path root_;
};

TEST_F(DataFolderTest, FindsTheInstalledFolderFirstThenTheBuildTree) {
    struct Case {
        const char* name;
        std::vector<std::string> files;        // created under the root
        std::vector<std::string> dataFolders;  // given the marker file
        std::string programDir;
        std::string found;  // "" for none
        std::vector<std::string> tried;
    } cases[] = {
        {"installed",
         {},
         {"usr/share/lettora"},
         "usr/bin",
         "usr/share/lettora",
         {"usr/share/lettora"}},
        {"build tree",
         {"build/CMakeCache.txt"},
         {"build/share/lettora"},
         "build/src/app",
         "build/share/lettora",
         {"build/src/share/lettora", "build/share/lettora"}},
        {"an installed copy inside a build tree wins",
         {"build/CMakeCache.txt"},
         {"build/share/lettora", "build/prefix/share/lettora"},
         "build/prefix/bin",
         "build/prefix/share/lettora",
         {"build/prefix/share/lettora", "build/share/lettora"}},
        {"an installed folder without the word list is passed over",
         {"build/CMakeCache.txt", "build/src/share/lettora/assets/levels/campaign.txt"},
         {"build/share/lettora"},
         "build/src/app",
         "build/share/lettora",
         {"build/src/share/lettora", "build/share/lettora"}},
        {"the nearest build tree only",
         {"outer/CMakeCache.txt", "outer/inner/CMakeCache.txt"},
         {"outer/share/lettora"},
         "outer/inner/tools/cli",
         "",
         {"outer/inner/tools/share/lettora", "outer/inner/share/lettora"}},
        {"a program at the top of a build tree is looked at once",
         {"build/CMakeCache.txt"},
         {},
         "build/bin",
         "",
         {"build/share/lettora"}},
        {"nothing", {}, {}, "opt/game/bin", "", {"opt/game/share/lettora"}},
        {"dots in the program's folder",
         {},
         {"usr/share/lettora"},
         "usr/./bin/",
         "usr/share/lettora",
         {"usr/share/lettora"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const std::string& f : c.files) {
            touch(f);
        }
        for (const std::string& d : c.dataFolders) {
            dataIn(d);
        }
        fs::create_directories(root_ / c.programDir);

        const DataFolderSearch search = findDataFolder(root_ / c.programDir);

        EXPECT_EQ(search.found(), !c.found.empty());
        EXPECT_EQ(search.folder, c.found.empty() ? fs::path() : root_ / c.found);
        std::vector<fs::path> tried;
        for (const std::string& t : c.tried) {
            tried.push_back(root_ / t);
        }
        EXPECT_EQ(search.tried, tried);
    }
}

TEST_F(DataFolderTest, TheProblemNamesTheMarkerAndEveryFolderTried) {
    touch("build/CMakeCache.txt");
    const DataFolderSearch search = findDataFolder(root_ / "build/tools/cli");
    ASSERT_FALSE(search.found());
    EXPECT_EQ(search.problem(),
              "cannot find the game's data files: no folder holds assets/dict/words.txt "
              "(looked in " +
                  (root_ / "build/tools/share/lettora").string() + ", " +
                  (root_ / "build/share/lettora").string() + ")");

    dataIn("build/share/lettora");
    EXPECT_EQ(findDataFolder(root_ / "build/tools/cli").problem(), "");
}

TEST(DataFolderSearchTest, AnUnknownProgramFolderFindsNothingAndSaysSo) {
    const DataFolderSearch search = findDataFolder({});
    EXPECT_FALSE(search.found());
    EXPECT_TRUE(search.tried.empty());
    EXPECT_NE(search.problem().find("the program's own folder is unknown"), std::string::npos);
}

TEST(DataFolderSearchTest, TheRunningProgramsFolderHoldsThisTest) {
    EXPECT_TRUE(fs::is_regular_file(runningProgramDir() / "lettora_base_tests"));
}

}  // namespace
}  // namespace lettora
