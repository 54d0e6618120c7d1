#include <gtest/gtest.h>

#include "asset_files.h"
#include "engine/level_store.h"
#include "levels/level_builder.h"

namespace lettora {
namespace {

// The level files are exactly what the builder makes from the shipped word list, so they can
// always be regenerated after a word list change.
TEST(LevelRebuildTest, LevelFilesAreWhatTheBuilderMakes) {
    const DictionaryPtr dict = test::shippedDictionary();
    const PuzzleGenerator generator(dict, PuzzleValidator(dict));
    const levels::BuiltLevels built = levels::buildLevels(generator, levels::LevelPlan::shipped());
    EXPECT_EQ(built.campaign, levelLines(test::readAsset("levels/campaign.txt")));
    EXPECT_EQ(built.fallback, levelLines(test::readAsset("levels/fallback.txt")));
}

}  // namespace
}  // namespace lettora
