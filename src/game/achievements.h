#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/player_state.h"

namespace lettora {

// The pictures the achievement screens draw; the interface maps each to its artwork.
enum class AchievementIcon {
    flag,
    badgeOne,
    medal,
    ribbon,
    trophy,
    diamond,
    star,
    openBook,
    flame,
    fire,
    brain,
    infinity,
    lightning,
    landscape,
};

struct Achievement {
    std::string id;
    std::string title;
    std::string description;
    AchievementIcon icon;
    std::int64_t goal;
    std::int64_t reward;
    // How far the player is, given the state and today's day key.
    std::function<std::int64_t(const PlayerState&, std::int64_t today)> progress;
};

// The 18 achievements in their fixed order. Built once; entries live for the whole run, so
// pointers to them stay valid.
const std::vector<Achievement>& achievements();
// The entry of an id, or null for an id the game does not define.
const Achievement* achievementById(std::string_view id);

// Achievements reached but not yet recorded in the state, in table order.
std::vector<const Achievement*> newlyEarned(const PlayerState& state, std::int64_t today);

}  // namespace lettora
