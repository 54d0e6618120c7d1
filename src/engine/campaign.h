#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/models.h"

namespace lettora {

// The campaign's layout: 5,000 levels in five bands of fixed size. First level of each band and
// one past the last: band i covers [bound i, bound i+1).
inline constexpr std::int64_t kBandLevelBounds[kBandCount + 1] = {1, 501, 1501, 2751, 4001, 5001};
inline constexpr std::int64_t kCampaignLevels = kBandLevelBounds[kBandCount] - 1;

// The level range of one band: [first, end). The size is the band's full size, whatever number
// of levels a level file holds.
struct CampaignBand {
    Band band;
    std::int64_t first;
    std::int64_t end;

    constexpr std::int64_t size() const { return end - first; }
    constexpr bool contains(std::int64_t level) const { return level >= first && level < end; }
    // The number of its levels that a campaign of `levelCount` levels holds (0 or more).
    constexpr std::int64_t loadedCount(std::int64_t levelCount) const {
        const std::int64_t last = std::max<std::int64_t>(0, std::min(end - 1, levelCount));
        return std::max<std::int64_t>(0, last - first + 1);
    }
};

constexpr CampaignBand campaignBand(Band band) {
    const int i = bandIndex(band);
    return {band, kBandLevelBounds[i], kBandLevelBounds[i + 1]};
}

// The band a campaign level belongs to: the last band whose first level is at most `level`;
// beginner when none is.
constexpr Band campaignBandOf(std::int64_t level) {
    for (int i = kBandCount - 1; i > 0; --i) {
        if (kBandLevelBounds[i] <= level) {
            return kAllBands[i];
        }
    }
    return Band::beginner;
}

}  // namespace lettora
