#pragma once

#include <cstdint>
#include <string>

#include "engine/models.h"

namespace lettora {

enum class PlayMode { campaign, daily, unlimited };

// What is about to be played.
struct PlayTarget {
    PlayMode mode = PlayMode::campaign;
    PuzzlePtr puzzle;
    std::int64_t day = 0;  // the day key of a daily target, 0 otherwise
    // The reward was collected before: nothing is paid, counted or saved.
    bool replay = false;

    // "Level 12", "Daily Challenge", "Unlimited · Hard".
    std::string title() const;
    // Where a puzzle in progress is saved: "campaign:12", "daily:20250305", "unlimited:hard".
    std::string sessionKey() const;
    // One saved unlimited puzzle per band: "unlimited:{band name}".
    static std::string unlimitedKey(Band band);
};

}  // namespace lettora
