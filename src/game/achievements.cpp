#include "game/achievements.h"

#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/campaign.h"
#include "engine/daily.h"
#include "engine/models.h"

namespace lettora {

namespace {

std::int64_t bandDone(const PlayerState& state, Band band) {
    const CampaignBand range = campaignBand(band);
    std::int64_t count = 0;
    for (const auto& [level, record] : *state.levels) {
        if (range.contains(level)) {
            ++count;
        }
    }
    return count;
}

// The best streak ever reached counts too, so a broken streak keeps its achievements
// reachable.
std::int64_t streakProgress(const PlayerState& state, std::int64_t today) {
    std::set<std::int64_t> days;
    for (const auto& [day, record] : *state.daily) {
        days.insert(day);
    }
    return std::max<std::int64_t>(Daily::streak(days, today), state.stats.bestDailyStreak);
}

// "1,000" for 1000, the way the titles write their counts (goals are positive).
std::string groupedDigits(std::int64_t goal) {
    std::string digits = std::to_string(goal);
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), 1, ',');
    }
    return digits;
}

Achievement puzzles(std::string id, std::string title, std::int64_t goal, std::int64_t reward,
                    AchievementIcon icon) {
    std::string description = goal == 1 ? std::string("Complete your first puzzle.")
                                        : "Complete " + groupedDigits(goal) + " puzzles.";
    return {std::move(id),
            std::move(title),
            std::move(description),
            icon,
            goal,
            reward,
            [](const PlayerState& s, std::int64_t) { return s.stats.puzzlesCompleted; }};
}

template <std::int64_t Stats::*Field>
std::int64_t stat(const PlayerState& s, std::int64_t) {
    return s.stats.*Field;
}

std::vector<Achievement> buildTable() {
    using I = AchievementIcon;
    std::vector<Achievement> t;
    t.push_back(puzzles("first_puzzle", "First Puzzle Completed", 1, 25, I::flag));
    t.push_back(puzzles("puzzles_10", "10 Puzzles Completed", 10, 50, I::badgeOne));
    t.push_back(puzzles("puzzles_100", "100 Puzzles Completed", 100, 150, I::medal));
    t.push_back(puzzles("puzzles_500", "500 Puzzles Completed", 500, 300, I::ribbon));
    t.push_back(puzzles("puzzles_1000", "1,000 Puzzles Completed", 1000, 500, I::trophy));
    t.push_back(puzzles("puzzles_5000", "5,000 Puzzles Completed", 5000, 2000, I::diamond));
    t.push_back({"bonus_100", "100 Bonus Words Found",
                 "Find 100 bonus words that are not in the grid.", I::star, 100, 150,
                 &stat<&Stats::bonusWords>});
    t.push_back({"words_1000", "Word Collector", "Find 1,000 words.", I::openBook, 1000, 200,
                 &stat<&Stats::wordsFound>});
    t.push_back({"streak_7", "Seven-Day Challenge Streak",
                 "Complete the daily challenge 7 days in a row.", I::flame, 7, 200,
                 &streakProgress});
    t.push_back({"streak_30", "Thirty-Day Challenge Streak",
                 "Complete the daily challenge 30 days in a row.", I::fire, 30, 1000,
                 &streakProgress});
    t.push_back({"no_hint_master", "No-Hint Puzzle Master",
                 "Complete 50 puzzles without using a hint.", I::brain, 50, 300,
                 &stat<&Stats::noHintPuzzles>});
    t.push_back({"unlimited_25", "Endless Explorer", "Complete 25 unlimited puzzles.", I::infinity,
                 25, 150, &stat<&Stats::unlimitedCompleted>});
    t.push_back({"speedy", "Quick Thinker", "Complete a puzzle in under 30 seconds.", I::lightning,
                 1, 50, [](const PlayerState& s, std::int64_t) -> std::int64_t {
                     return s.stats.fastestMs >= 1 && s.stats.fastestMs <= 29999 ? 1 : 0;
                 }});
    for (Band band : kAllBands) {
        const std::string label(bandLabel(band));
        const int i = bandIndex(band);
        t.push_back({"band_" + std::string(bandName(band)), label + " Complete",
                     "Complete every " + label + " level.", I::landscape, campaignBand(band).size(),
                     std::int64_t{200} * (i + 1),
                     [band](const PlayerState& s, std::int64_t) { return bandDone(s, band); }});
    }
    return t;
}

}  // namespace

const std::vector<Achievement>& achievements() {
    static const std::vector<Achievement> table = buildTable();
    return table;
}

const Achievement* achievementById(std::string_view id) {
    static const std::unordered_map<std::string_view, const Achievement*> byId = [] {
        std::unordered_map<std::string_view, const Achievement*> m;
        for (const Achievement& a : achievements()) {
            m.emplace(a.id, &a);
        }
        return m;
    }();
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

std::vector<const Achievement*> newlyEarned(const PlayerState& state, std::int64_t today) {
    std::vector<const Achievement*> earned;
    for (const Achievement& a : achievements()) {
        if (!state.achievements->contains(a.id) && a.progress(state, today) >= a.goal) {
            earned.push_back(&a);
        }
    }
    return earned;
}

}  // namespace lettora
