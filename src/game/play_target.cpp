#include "game/play_target.h"

#include <fmt/format.h>

namespace lettora {

std::string PlayTarget::title() const {
    switch (mode) {
        case PlayMode::campaign:
            return fmt::format("Level {}", puzzle->id());
        case PlayMode::daily:
            return "Daily Challenge";
        case PlayMode::unlimited:
            return fmt::format("Unlimited \u00b7 {}", bandLabel(puzzle->band()));
    }
    return {};
}

std::string PlayTarget::sessionKey() const {
    switch (mode) {
        case PlayMode::campaign:
            return fmt::format("campaign:{}", puzzle->id());
        case PlayMode::daily:
            return fmt::format("daily:{}", day);
        case PlayMode::unlimited:
            return unlimitedKey(puzzle->band());
    }
    return {};
}

std::string PlayTarget::unlimitedKey(Band band) {
    return fmt::format("unlimited:{}", bandName(band));
}

}  // namespace lettora
