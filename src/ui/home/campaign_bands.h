#pragma once

#include <QString>
#include <cstdint>

#include "engine/models.h"
#include "game/achievements.h"

namespace lettora::ui {

// The campaign's level range of one band: [first, end), by the fixed band start levels. The
// size is the band's full size, whatever number of levels the level file holds.
struct CampaignBand {
    Band band;
    std::int64_t first;
    std::int64_t end;

    std::int64_t size() const { return end - first; }
    bool contains(std::int64_t level) const { return level >= first && level < end; }
    // The number of its levels that a campaign of `levelCount` levels holds (0 or more).
    std::int64_t loadedCount(std::int64_t levelCount) const {
        const std::int64_t last = qBound<std::int64_t>(0, end - 1, levelCount);
        return qMax<std::int64_t>(0, last - first + 1);
    }
};

inline CampaignBand campaignBand(Band band) {
    const int i = bandIndex(band);
    return {band, kBandLevelBounds[i], kBandLevelBounds[i + 1]};
}

// The last band whose first level is at most `level`; beginner when none is.
inline Band campaignBandOf(std::int64_t level) {
    for (int i = kBandCount - 1; i > 0; --i) {
        if (kBandLevelBounds[i] <= level) {
            return kAllBands[i];
        }
    }
    return Band::beginner;
}

inline QString bandDisplayLabel(Band band) {
    const std::string_view label = bandLabel(band);
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

}  // namespace lettora::ui
