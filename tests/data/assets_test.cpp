// Reading the program's own files and building the level store from them.
#include "data/assets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "await.h"

namespace lettora::test {
namespace {

constexpr const char* kCampaign =
    "1|0|0|11|5|tca|cat,0,0,a;act,0,1,d|\n"
    "\n"
    "2|0|1|12|5|pto|top,0,0,a;pot,0,2,d|opt\n";
constexpr const char* kFallback = "3|0|2|13|5|tca|cat,0,0,a;act,0,1,d|\n";

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("levels"));
    }

    std::string root() const { return dir_.path().toStdString(); }

    void put(const std::string& relative, const std::string& text) {
        std::ofstream(root() + "/" + relative, std::ios::binary) << text;
    }

    Outcome<std::string> read(AssetReader& reader, const std::string& relative) {
        return await<std::string>(
            [&](Callback<std::string> done) { reader.readText(relative, done); });
    }

    QTemporaryDir dir_;
};

TEST_F(AssetsTest, ReadsAFileAndKeepsItsTextOnceRead) {
    put("levels/campaign.txt", kCampaign);
    FileAssetReader reader(root());
    const Outcome<std::string> first = read(reader, "levels/campaign.txt");
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(first.value(), kCampaign);

    ASSERT_TRUE(QFile::remove(QString::fromStdString(root() + "/levels/campaign.txt")));
    const Outcome<std::string> again = read(reader, "levels/campaign.txt");
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again.value(), kCampaign);
}

TEST_F(AssetsTest, AFileThatCannotBeReadFailsNamingItsPath) {
    FileAssetReader reader(root());
    const struct {
        const char* path;
        const char* named;
    } cases[] = {
        {"levels/missing.txt", "levels/missing.txt"},
        {"levels", "levels"},  // a folder is not a text
        {"../outside.txt", "../outside.txt"},
        {"/etc/hostname", "/etc/hostname"},
        {"levels/../../outside.txt", "levels/../../outside.txt"},
    };
    for (const auto& c : cases) {
        const Outcome<std::string> result = read(reader, c.path);
        ASSERT_FALSE(result.ok()) << c.path;
        EXPECT_NE(result.error().find(c.named), std::string::npos) << result.error();
    }
}

TEST_F(AssetsTest, LoadsTheLevelStoreFromBothFiles) {
    put("levels/campaign.txt", kCampaign);
    put("levels/fallback.txt", kFallback);
    FileAssetReader reader(root());
    const auto loaded =
        await<std::shared_ptr<const LevelStore>>([&](auto done) { loadLevelStore(reader, done); });
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded.value()->levelCount(), 2);
    EXPECT_EQ(loaded.value()->level(2)->wheel(), "pto");
    EXPECT_EQ(loaded.value()->fallbackLines(),
              std::vector<std::string>{"3|0|2|13|5|tca|cat,0,0,a;act,0,1,d|"});
}

// Answers each read later from a table of texts, and notes what was asked for.
class ScriptedAssets : public AssetReader {
public:
    std::map<std::string, std::string> texts;
    std::vector<std::string> asked;

    void readText(const std::string& path, Callback<std::string> done) override {
        asked.push_back(path);
        const auto it = texts.find(path);
        Outcome<std::string> outcome = it == texts.end()
                                           ? Outcome<std::string>::failure("no " + path)
                                           : Outcome<std::string>::success(it->second);
        QTimer::singleShot(0, [done, outcome] { done(outcome); });
    }
};

TEST_F(AssetsTest, TheLevelStoreReadsCampaignFirstAndStopsAtTheFirstFailure) {
    ScriptedAssets assets;
    assets.texts["levels/fallback.txt"] = kFallback;
    auto loaded =
        await<std::shared_ptr<const LevelStore>>([&](auto done) { loadLevelStore(assets, done); });
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), "no levels/campaign.txt");
    EXPECT_EQ(assets.asked, std::vector<std::string>{"levels/campaign.txt"});

    assets.asked.clear();
    assets.texts = {{"levels/campaign.txt", kCampaign}};
    loaded =
        await<std::shared_ptr<const LevelStore>>([&](auto done) { loadLevelStore(assets, done); });
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), "no levels/fallback.txt");
    EXPECT_EQ(assets.asked,
              (std::vector<std::string>{"levels/campaign.txt", "levels/fallback.txt"}));
}

TEST_F(AssetsTest, DestroyingTheReaderDropsReadsInFlight) {
    std::string big(8 << 20, 'x');
    put("big.txt", big);
    int answers = 0;
    {
        FileAssetReader reader(root());
        reader.readText("big.txt", [&](const Outcome<std::string>&) { ++answers; });
        reader.readText("missing.txt", [&](const Outcome<std::string>&) { ++answers; });
    }
    drainEvents(300);
    EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace lettora::test
