#pragma once

#include "game/achievements.h"
#include "ui/common/icons.h"

namespace lettora::ui {

// The picture of an achievement.
Icon iconFor(AchievementIcon icon);

}  // namespace lettora::ui
