#include "engine/campaign.h"

#include <gtest/gtest.h>

#include <utility>

namespace lettora {
namespace {

TEST(CampaignBandTest, LoadedLevelsPerBand) {
    struct Case {
        Band band;
        std::int64_t levelCount;
        std::int64_t loaded;
    } cases[] = {
        {Band::beginner, 5000, 500}, {Band::easy, 5000, 1000},   {Band::medium, 5000, 1250},
        {Band::hard, 5000, 1250},    {Band::expert, 5000, 1000}, {Band::beginner, 300, 300},
        {Band::easy, 1200, 700},     {Band::medium, 1200, 0},    {Band::expert, 1200, 0},
        {Band::easy, 500, 0},        {Band::easy, 501, 1},       {Band::beginner, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(campaignBand(c.band).loadedCount(c.levelCount), c.loaded)
            << bandIndex(c.band) << " of " << c.levelCount;
    }
    // The size shown on the tab stays the band's full size.
    EXPECT_EQ(campaignBand(Band::easy).size(), 1000);
}

TEST(CampaignBandTest, BandOfALevel) {
    const std::pair<std::int64_t, Band> cases[] = {
        {-3, Band::beginner}, {0, Band::beginner}, {1, Band::beginner},  {500, Band::beginner},
        {501, Band::easy},    {1500, Band::easy},  {1501, Band::medium}, {2750, Band::medium},
        {2751, Band::hard},   {4000, Band::hard},  {4001, Band::expert}, {5000, Band::expert},
        {9000, Band::expert},
    };
    for (const auto& [level, expected] : cases) {
        EXPECT_EQ(campaignBandOf(level), expected) << level;
    }
}

}  // namespace
}  // namespace lettora
