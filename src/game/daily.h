#pragma once

#include <QDate>
#include <cstdint>
#include <set>

#include "game/player_state.h"

namespace lettora {

// The day key of a local calendar date.
std::int64_t dayKeyOf(const QDate& date);
// The day keys of the completed daily challenges.
std::set<std::int64_t> completedDays(const PlayerState& state);

}  // namespace lettora
