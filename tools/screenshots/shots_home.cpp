#include <QApplication>
#include <string>

#include "data/backup.h"
#include "game/achievements.h"
#include "game/player.h"
#include "game/services.h"
#include "shots.h"
#include "ui/app/lettora_app.h"
#include "ui/common/page.h"
#include "ui/home/home_screen.h"
#include "ui/home/level_select_screen.h"
#include "ui/home/tab_strip.h"
#include "ui/screens.h"

using namespace lettora;
using namespace lettora::ui;

namespace {

SaveSnapshot newPlayer() {
    SaveSnapshot s;
    s.kv["coins"] = "200";
    return s;
}

// Well into the medium band, a three-day daily streak, some achievements.
SaveSnapshot midway() {
    SaveSnapshot s = newPlayer();
    for (std::int64_t n = 1; n <= 1712; ++n) {
        s.levels.push_back(
            LevelRecord{n, 1'765'000'000'000 + n * 60'000, 45'000, n % 9 == 0 ? 1 : 0});
    }
    for (std::int64_t day : {20261214, 20261215, 20261216}) {
        s.daily.push_back(DailyRecord{day, 1'765'000'000'000, 95'000});
    }
    Stats stats;
    stats.puzzlesCompleted = 1715;
    stats.campaignCompleted = 1712;
    stats.dailyCompleted = 3;
    stats.wordsFound = 23456;
    stats.bonusWords = 812;
    s.kv["stats"] = stats.toJson().dump();
    s.kv["coins"] = "1840";
    const auto& all = achievements();
    for (std::size_t i = 0; i < 7 && i < all.size(); ++i) {
        s.achievements[all[i].id] = 1'765'000'000'000;
    }
    return s;
}

SaveSnapshot everythingDone() {
    SaveSnapshot s = midway();
    s.levels.clear();
    for (std::int64_t n = 1; n <= 5000; ++n) {
        s.levels.push_back(LevelRecord{n, 1'765'000'000'000 + n * 60'000, 45'000, 0});
    }
    return s;
}

// Puts a whole save in place, as a restored backup would; skipped when it is already there.
void usePlayer(const std::string& name, SaveSnapshot (*make)()) {
    static std::string current = "(start)";
    if (name == current) {
        return;
    }
    current = name;
    bool done = false;
    playerProvider().importBackup(Backup::encode(make(), 0),
                                  [&done](Outcome<void>) { done = true; });
    while (!done) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void showBand(QWidget* page, int index) {
    if (auto* screen = qobject_cast<LevelSelectScreen*>(page)) {
        screen->tabs()->setCurrentIndex(index);
    }
}

}  // namespace

void addHomeShots(std::vector<Shot>& shots) {
    shots.push_back({QStringLiteral("home-new"),
                     [] {
                         usePlayer("new", newPlayer);
                         return createHomeScreen();
                     },
                     {}});
    shots.push_back({QStringLiteral("home-progress"),
                     [] {
                         usePlayer("midway", midway);
                         return createHomeScreen();
                     },
                     {}});
    // Both notices at once: a failed write and a save moved aside at start-up.
    shots.push_back({QStringLiteral("home-notices"),
                     [] {
                         usePlayer("midway", midway);
                         return createHomeScreen();
                     },
                     [](QWidget* page) {
                         auto* home = qobject_cast<HomeScreen*>(page);
                         home->saveFailedNotice()->show();
                         home->damagedSaveNotice()->show();
                         home->saveFailedNotice()->parentWidget()->show();
                     }});
    // The banner of an achievement with a long title over the home screen.
    shots.push_back(
        {QStringLiteral("home-achievement-banner"),
         [] {
             usePlayer("midway", midway);
             return createHomeScreen();
         },
         [](QWidget* page) { showAchievementBanner(page, *achievementById("no_hint_master")); }});
    shots.push_back({QStringLiteral("home-complete"),
                     [] {
                         usePlayer("complete", everythingDone);
                         return createHomeScreen();
                     },
                     {}});
    const char* bands[] = {"beginner", "easy", "medium", "hard", "expert"};
    for (int i = 0; i < 5; ++i) {
        shots.push_back({QStringLiteral("levels-new-%1").arg(QLatin1String(bands[i])),
                         [] {
                             usePlayer("new", newPlayer);
                             return createLevelSelectScreen();
                         },
                         [i](QWidget* page) { showBand(page, i); }});
    }
    for (int i = 0; i < 5; ++i) {
        shots.push_back({QStringLiteral("levels-progress-%1").arg(QLatin1String(bands[i])),
                         [] {
                             usePlayer("midway", midway);
                             return createLevelSelectScreen();
                         },
                         [i](QWidget* page) { showBand(page, i); }});
    }
    shots.push_back({QStringLiteral("levels-complete"),
                     [] {
                         usePlayer("complete", everythingDone);
                         return createLevelSelectScreen();
                     },
                     {}});
}
