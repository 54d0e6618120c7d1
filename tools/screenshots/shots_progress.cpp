// Pictures of the progress pages: daily challenge, unlimited, statistics, coins and
// achievements, each for a new player and for one well into the game.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <iostream>
#include <string>

#include "data/records.h"
#include "game/player.h"
#include "game/player_state.h"
#include "game/services.h"
#include "shots.h"
#include "ui/progress/daily_screen.h"
#include "ui/screens.h"

using namespace lettora;
using namespace lettora::ui;

namespace {

// The tool's clock stands at 2026-12-16 10:00, a Wednesday.
constexpr std::int64_t kCompletedAt = 1765900000000;

// Replaces the save as a restored backup would, and waits until the game has taken it.
void restore(const Json& data) {
    const Json file = {{"format", "lettora-backup"}, {"version", 1}, {"data", data}};
    bool done = false;
    playerProvider().importBackup(file.dump(), [&done](Outcome<void> result) {
        if (!result.ok()) {
            std::cerr << "progress shots: restore failed: " << result.error() << "\n";
        }
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void newPlayer() {
    restore({{"kv", {{"coins", "200"}}}});
}

// A player a few weeks in: a daily streak of 7 up to yesterday, 120 levels, unlimited bands
// at several stages with two puzzles left half done, 8 achievements.
void playerWithProgress(bool todayDone) {
    Stats stats;
    stats.puzzlesCompleted = 148;
    stats.campaignCompleted = 120;
    stats.dailyCompleted = 14;
    stats.unlimitedCompleted = 14;
    stats.wordsFound = 1532;
    stats.bonusWords = 212;
    stats.coinsEarned = 6320;
    stats.hintsUsed = 37;
    stats.playtimeMs = 4 * 3600000 + 12 * 60000;
    stats.fastestMs = 24500;
    stats.totalSolveMs = 148 * 95000;
    stats.noHintPuzzles = 61;
    stats.bestDailyStreak = 9;

    Json levels = Json::array();
    for (int level = 1; level <= 120; ++level) {
        levels.push_back({{"level", level},
                          {"completed_at", kCompletedAt},
                          {"time_ms", 80000},
                          {"hints", level % 5 == 0 ? 1 : 0}});
    }
    Json daily = Json::array();
    std::vector<int> days = {20261118, 20261119, 20261120, 20261125, 20261126, 20261127,
                             20261128, 20261201, 20261202, 20261203, 20261205, 20261206};
    for (int d = 20261209; d <= 20261215; ++d) {
        days.push_back(d);
    }
    if (todayDone) {
        days.push_back(20261216);
    }
    for (int d : days) {
        daily.push_back({{"day", d}, {"completed_at", kCompletedAt}, {"time_ms", 91000}});
    }
    Json achievements = Json::object();
    for (const char* id : {"first_puzzle", "puzzles_10", "puzzles_100", "bonus_100", "words_1000",
                           "streak_7", "no_hint_master", "speedy"}) {
        achievements[id] = kCompletedAt;
    }
    const std::string line = servicesProvider()->levelStore->level(1)->encode();
    const std::string session = Json{{"puzzle", line}}.dump();
    restore({{"kv",
              {{"coins", "2480"},
               {"stats", stats.toJson().dump()},
               {"unlimited", R"({"steps":{"0":20,"1":12,"3":40},"counter":18})"}}},
             {"levels", levels},
             {"daily", daily},
             {"achievements", achievements},
             {"sessions", {{"unlimited:easy", session}, {"unlimited:hard", session}}}});
}

std::function<QWidget*()> page(std::function<void()> state, QWidget* (*create)()) {
    return [state = std::move(state), create] {
        state();
        return create();
    };
}

// A change of size inside a scrolling page climbs one layout per pass of the event loop;
// the pictures are taken once it has reached the page.
void settle(QWidget*) {
    for (int i = 0; i < 6; ++i) {
        QApplication::processEvents();
    }
}

// Scrolls the page down to the calendar, with the keyboard on one of its days.
void showCalendarWithFocus(QWidget* page) {
    settle(page);
    auto* screen = static_cast<DailyScreen*>(page);
    DailyCalendar* calendar = screen->calendar();
    calendar->previousButton()->click();
    if (DayCell* cell = calendar->grid()->cellOfDay(calendar->cursorDay())) {
        cell->setFocus();
        calendar->moveCursorBy(27 - calendar->cursorDay());
    }
    if (auto* area = page->findChild<QScrollArea*>()) {
        settle(page);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    }
}

}  // namespace

void addProgressShots(std::vector<Shot>& shots) {
    auto progress = [] { playerWithProgress(false); };
    auto progressToday = [] { playerWithProgress(true); };
    shots.push_back(
        {QStringLiteral("progress-daily-new"), page(newPlayer, createDailyScreen), settle});
    shots.push_back(
        {QStringLiteral("progress-daily-streak"), page(progress, createDailyScreen), settle});
    shots.push_back(
        {QStringLiteral("progress-daily-done"), page(progressToday, createDailyScreen), settle});
    shots.push_back({QStringLiteral("progress-daily-calendar"),
                     page(progressToday, createDailyScreen), showCalendarWithFocus});
    shots.push_back(
        {QStringLiteral("progress-unlimited-new"), page(newPlayer, createUnlimitedScreen), settle});
    shots.push_back({QStringLiteral("progress-unlimited-progress"),
                     page(progress, createUnlimitedScreen), settle});
    shots.push_back(
        {QStringLiteral("progress-stats-new"), page(newPlayer, createStatsScreen), settle});
    shots.push_back(
        {QStringLiteral("progress-stats-progress"), page(progress, createStatsScreen), settle});
    shots.push_back(
        {QStringLiteral("progress-coins-new"), page(newPlayer, createCoinsScreen), settle});
    shots.push_back(
        {QStringLiteral("progress-coins-progress"), page(progress, createCoinsScreen), settle});
    shots.push_back({QStringLiteral("progress-achievements-new"),
                     page(newPlayer, createAchievementsScreen), settle});
    shots.push_back({QStringLiteral("progress-achievements-progress"),
                     page(progress, createAchievementsScreen), settle});
}
