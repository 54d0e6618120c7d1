#include "game/services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/assets.h"
#include "game/player.h"
#include "game_fixture.h"

namespace lettora::test {
namespace {

struct LoadResult {
    std::optional<Outcome<std::shared_ptr<const Services>>> outcome;
    std::string diagnostics;
};

class LoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    LoadResult load(const std::string& assetRoot, QString supportDir = {}) {
        LoadResult result;
        LoadEnvironment env;
        env.assets = std::make_shared<FileAssetReader>(assetRoot);
        env.audioBackend = [this] { return audio.backend(); };
        env.supportDirectory = supportDir.isEmpty() ? support() : supportDir;
        env.clock = [] { return QDateTime(QDate(2025, 3, 5), QTime(12, 0)); };
        env.diagnostics = [&result](const std::string& text) { result.diagnostics += text; };
        bool returned = false;
        loadServices(env, [&](Outcome<std::shared_ptr<const Services>> r) {
            EXPECT_TRUE(returned) << "the result must arrive later";
            result.outcome.emplace(std::move(r));
        });
        returned = true;
        EXPECT_TRUE(waitFor([&] { return result.outcome.has_value(); }, 30000));
        return result;
    }
    QString support() const { return dir_.filePath("support/Lettora"); }
    std::string database() const { return (support() + "/lettora.db").toStdString(); }

    QTemporaryDir dir_;
    FakeAudio audio;
};

TEST(ServicesProviderTest, MustBeSuppliedBeforeUse) {
    try {
        servicesProvider();
        FAIL() << "no services were supplied";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "servicesProvider must be overridden");
    }
    EXPECT_THROW(playerProvider(), std::logic_error);

    FakeAudio audio;
    {
        const ServicesScope scope(
            std::make_shared<const Services>(testDictionary(), testLevelStore(10), std::nullopt,
                                             std::make_shared<MemoryRepository>(), SaveSnapshot{},
                                             std::make_shared<AudioSound>(audio.backend())));
        EXPECT_EQ(&playerProvider(), &playerProvider());
        EXPECT_EQ(playerProvider().state().coins, 200);
        EXPECT_EQ(servicesProvider()->generator->dictionary().size(), testDictionary()->size());
    }
    EXPECT_THROW(servicesProvider(), std::logic_error);
}

TEST_F(LoadTest, LoadsTheShippedAssetsIntoANewSaveFolder) {
    const LoadResult r = load(LETTORA_ASSET_DIR);
    ASSERT_TRUE(r.outcome->ok()) << r.outcome->error() << "\n" << r.diagnostics;
    EXPECT_TRUE(r.diagnostics.empty());
    const Services& s = *r.outcome->value();
    EXPECT_GT(s.dictionary->size(), 10000u);
    EXPECT_EQ(s.levelStore->levelCount(), 5000);
    EXPECT_FALSE(s.levelStore->fallbackLines().empty());
    EXPECT_FALSE(s.damagedPath);
    EXPECT_TRUE(s.snapshot.kv.empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(database())));
    EXPECT_EQ(&s.generator->dictionary(), s.dictionary.get());
    EXPECT_EQ(s.clock().date(), QDate(2025, 3, 5));
    // Meanings are read when first asked for, not at start-up.
    ASSERT_TRUE(s.definitions);
    EXPECT_EQ(s.definitions->status(), DefinitionLibrary::Status::notLoaded);

    // The first state comes from that save, and its settings reach the sound player.
    const ServicesScope scope(r.outcome->value());
    PlayerNotifier& player = playerProvider();
    EXPECT_EQ(player.state().coins, 200);
    EXPECT_EQ(player.levelCount(), 5000);
    drainEvents();
    EXPECT_NE(std::find(audio.calls.begin(), audio.calls.end(), "#0 play audio/music.wav 0.24"),
              audio.calls.end());

    // What was played is there at the next start.
    player.completePuzzle(player.campaignTarget(1), 0, 0, 30000);
    player.saveSession("campaign:2", R"({"found":[]})");
    std::optional<Outcome<std::string>> flushed;  // export waits for every write
    player.exportBackup([&](Outcome<std::string> e) { flushed.emplace(std::move(e)); });
    ASSERT_TRUE(waitFor([&] { return flushed.has_value(); }));

    const LoadResult again = load(LETTORA_ASSET_DIR);
    ASSERT_TRUE(again.outcome->ok());
    const Services& next = *again.outcome->value();
    EXPECT_EQ(next.snapshot.kv.at("coins"), "240");
    ASSERT_EQ(next.snapshot.levels.size(), 1u);
    EXPECT_EQ(next.snapshot.sessions.at("campaign:2"), R"({"found":[]})");
    EXPECT_FALSE(next.damagedPath);
}

TEST_F(LoadTest, ADamagedSaveIsMovedAsideAndTheGameStarts) {
    ASSERT_TRUE(QDir().mkpath(support()));
    QFile file(QString::fromStdString(database()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x5a'));
    file.close();

    const LoadResult r = load(LETTORA_ASSET_DIR);
    ASSERT_TRUE(r.outcome->ok()) << r.outcome->error();
    const Services& s = *r.outcome->value();
    ASSERT_TRUE(s.damagedPath);
    EXPECT_EQ(s.damagedPath->rfind(database() + ".damaged-", 0), 0u) << *s.damagedPath;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(*s.damagedPath)));
    EXPECT_TRUE(s.snapshot.kv.empty());
    EXPECT_TRUE(r.diagnostics.empty()) << "a damaged save is not a start-up failure";
}

TEST_F(LoadTest, AFailingStepEndsTheLoadWithOneDiagnostic) {
    const LoadResult missing = load(dir_.filePath("no-assets").toStdString());
    ASSERT_FALSE(missing.outcome->ok());
    EXPECT_EQ(missing.diagnostics.rfind("Start-up failed: " + missing.outcome->error() + "\n", 0),
              0u)
        << missing.diagnostics;
    EXPECT_NE(missing.diagnostics.find("dict/words.txt"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(database()))) << "stopped before the save";

    // Word list present, level files missing.
    const QString partial = dir_.filePath("partial");
    ASSERT_TRUE(QDir().mkpath(partial + "/dict"));
    ASSERT_TRUE(QFile::copy(LETTORA_ASSET_DIR "/dict/words.txt", partial + "/dict/words.txt"));
    const LoadResult noLevels = load(partial.toStdString());
    ASSERT_FALSE(noLevels.outcome->ok());
    EXPECT_NE(noLevels.diagnostics.find("in: read the level files"), std::string::npos)
        << noLevels.diagnostics;

    // A support folder that cannot be made (a file stands in its way).
    QFile blocker(dir_.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const LoadResult noFolder = load(LETTORA_ASSET_DIR, dir_.filePath("blocked/Lettora"));
    ASSERT_FALSE(noFolder.outcome->ok());
    EXPECT_EQ(noFolder.diagnostics.rfind("Start-up failed: ", 0), 0u);
    EXPECT_EQ(std::count(noFolder.diagnostics.begin(), noFolder.diagnostics.end(), '\n'), 2)
        << noFolder.diagnostics;
}

}  // namespace
}  // namespace lettora::test
