#pragma once

// Helpers shared by the progress screen tests.

#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

#include "data/records.h"
#include "game/player.h"
#include "game/player_state.h"
#include "ui_fixture.h"

namespace lettora::test {

inline QString a11yName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Replaces the whole save with one holding these coins, statistics and unlocked achievements,
// the way a restored backup does: nothing is checked or unlocked on the way in.
inline bool restoreSave(PlayerNotifier& player, std::int64_t coins, const Stats& stats,
                        const std::vector<std::string>& achievementIds,
                        const std::function<bool(const std::function<bool()>&)>& waitFor) {
    Json unlocked = Json::object();
    for (const std::string& id : achievementIds) {
        unlocked[id] = 1700000000000;
    }
    const Json file = {
        {"format", "lettora-backup"},
        {"version", 1},
        {"data",
         {{"kv", {{"coins", std::to_string(coins)}, {"stats", stats.toJson().dump()}}},
          {"achievements", unlocked}}}};
    bool done = false;
    bool ok = false;
    player.importBackup(file.dump(), [&](Outcome<void> result) {
        ok = result.ok();
        done = true;
    });
    return waitFor([&] { return done; }) && ok;
}

}  // namespace lettora::test
