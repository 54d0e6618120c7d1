// Loading the definitions file off the main thread.
#include "data/definitions_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "await.h"

namespace lettora::test {
namespace {

class DefinitionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("dict"));
    }
    void put(const std::string& text) {
        std::ofstream(dir_.path().toStdString() + "/" + kDefinitionsAsset, std::ios::binary)
            << text;
    }
    Outcome<DefinitionsPtr> load(AssetReader& reader) {
        return await<DefinitionsPtr>(
            [&](Callback<DefinitionsPtr> done) { loadDefinitions(reader, &context_, done); });
    }

    QTemporaryDir dir_;
    QObject context_;
};

TEST_F(DefinitionsFileTest, ParsesTheFileAndNeverKeepsItsText) {
    put("lettora-definitions 1\nsenses 1\nn\ta small cat\nwords 1\nkit\t0\n");
    FileAssetReader reader(dir_.path().toStdString());
    const Outcome<DefinitionsPtr> first = load(reader);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(first.value()->lookup("kit")->senses.at(0).gloss, "a small cat");

    // Read afresh each time: a changed file is read again, not answered from memory.
    put("lettora-definitions 1\nsenses 1\nn\ta set of tools\nwords 1\nkit\t0\n");
    const Outcome<DefinitionsPtr> again = load(reader);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again.value()->lookup("kit")->senses.at(0).gloss, "a set of tools");
}

TEST_F(DefinitionsFileTest, AMissingOrMalformedFileFailsWithItsReason) {
    FileAssetReader reader(dir_.path().toStdString());
    const Outcome<DefinitionsPtr> missing = load(reader);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("dict/definitions.txt"), std::string::npos) << missing.error();

    put("lettora-definitions 1\nsenses 2\nn\tone\n");
    const Outcome<DefinitionsPtr> malformed = load(reader);
    ASSERT_FALSE(malformed.ok());
    EXPECT_EQ(malformed.error(), "Definitions file, line 4: expected a sense line");
}

TEST_F(DefinitionsFileTest, NothingArrivesOnceTheContextIsGone) {
    put("lettora-definitions 1\nsenses 0\nwords 0\n");
    FileAssetReader reader(dir_.path().toStdString());
    bool called = false;
    {
        QObject context;
        loadDefinitions(reader, &context, [&](Outcome<DefinitionsPtr>) { called = true; });
    }
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace lettora::test
