#include "ui/common/game_icons.h"

namespace lettora::ui {

Icon iconFor(AchievementIcon icon) {
    switch (icon) {
        case AchievementIcon::flag:
            return Icon::flag;
        case AchievementIcon::badgeOne:
            return Icon::badgeOne;
        case AchievementIcon::medal:
            return Icon::medal;
        case AchievementIcon::ribbon:
            return Icon::ribbon;
        case AchievementIcon::trophy:
            return Icon::trophy;
        case AchievementIcon::diamond:
            return Icon::diamond;
        case AchievementIcon::star:
            return Icon::star;
        case AchievementIcon::openBook:
            return Icon::openBook;
        case AchievementIcon::flame:
            return Icon::flame;
        case AchievementIcon::fire:
            return Icon::fire;
        case AchievementIcon::brain:
            return Icon::brain;
        case AchievementIcon::infinity:
            return Icon::infinity;
        case AchievementIcon::lightning:
            return Icon::lightning;
        case AchievementIcon::landscape:
            return Icon::landscape;
    }
    return Icon::star;
}

}  // namespace lettora::ui
