#pragma once

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/records.h"
#include "data/save_snapshot.h"

namespace lettora {

enum class AppThemeMode { system, light, dark };

// "system", "light" or "dark": the stored form.
std::string_view themeModeName(AppThemeMode mode);

struct Stats {
    std::int64_t puzzlesCompleted = 0;
    std::int64_t campaignCompleted = 0;
    std::int64_t dailyCompleted = 0;
    std::int64_t unlimitedCompleted = 0;
    std::int64_t wordsFound = 0;
    std::int64_t bonusWords = 0;
    std::int64_t coinsEarned = 0;
    std::int64_t hintsUsed = 0;
    std::int64_t playtimeMs = 0;
    std::int64_t fastestMs = 0;  // 0: no completion yet
    std::int64_t totalSolveMs = 0;
    std::int64_t noHintPuzzles = 0;
    std::int64_t bestDailyStreak = 0;

    Json toJson() const;
    // Lenient: a member that is missing or unusable is 0, its neighbours are kept.
    static Stats fromJson(const Json& map);

    friend bool operator==(const Stats&, const Stats&) = default;
};

struct Settings {
    AppThemeMode themeMode = AppThemeMode::system;
    bool highContrast = false;
    bool reducedMotion = false;
    bool extraCues = false;
    double textScale = 1.0;  // 1.0, 1.15 or 1.3
    bool soundOn = true;
    double soundVolume = 0.8;
    bool musicOn = true;
    double musicVolume = 0.4;
    // Only ever comes from stored settings; no control changes it.
    bool unlockAllLevels = false;
    // Speech, offered where the system has a speech engine. Stored only when changed, so that
    // the stored text of the other settings stays as older versions wrote and read it.
    bool readAloud = false;
    double speechRate = 0.0;  // -0.5 slow, 0.0 normal or 0.5 fast

    Settings withThemeMode(AppThemeMode v) const { return with(&Settings::themeMode, v); }
    Settings withHighContrast(bool v) const { return with(&Settings::highContrast, v); }
    Settings withReducedMotion(bool v) const { return with(&Settings::reducedMotion, v); }
    Settings withExtraCues(bool v) const { return with(&Settings::extraCues, v); }
    Settings withTextScale(double v) const { return with(&Settings::textScale, v); }
    Settings withSoundOn(bool v) const { return with(&Settings::soundOn, v); }
    Settings withSoundVolume(double v) const { return with(&Settings::soundVolume, v); }
    Settings withMusicOn(bool v) const { return with(&Settings::musicOn, v); }
    Settings withMusicVolume(double v) const { return with(&Settings::musicVolume, v); }
    Settings withUnlockAllLevels(bool v) const { return with(&Settings::unlockAllLevels, v); }
    Settings withReadAloud(bool v) const { return with(&Settings::readAloud, v); }
    Settings withSpeechRate(double v) const { return with(&Settings::speechRate, v); }

    Json toJson() const;
    // Lenient: each member falls back to its default on its own.
    static Settings fromJson(const Json& map);

    friend bool operator==(const Settings&, const Settings&) = default;

private:
    template <typename T>
    Settings with(T Settings::*field, T value) const {
        Settings copy = *this;
        copy.*field = value;
        return copy;
    }
};

// Everything the game knows about the player at one moment. A state is never changed after
// it was built: the large collections are shared read-only between successive states, and a
// change builds new collections.
struct PlayerState {
    using LevelMap = tsl::ordered_map<std::int64_t, LevelRecord>;
    using DailyMap = tsl::ordered_map<std::int64_t, DailyRecord>;
    using AchievementMap = tsl::ordered_map<std::string, std::int64_t>;
    using TextSet = tsl::ordered_set<std::string>;
    using StepMap = tsl::ordered_map<int, int>;
    using ResultMap = tsl::ordered_map<std::int64_t, DailyResult>;

    std::int64_t coins = 200;
    Settings settings;
    Stats stats;
    std::shared_ptr<const LevelMap> levels = std::make_shared<const LevelMap>();
    std::shared_ptr<const DailyMap> daily = std::make_shared<const DailyMap>();
    std::shared_ptr<const AchievementMap> achievements = std::make_shared<const AchievementMap>();
    std::shared_ptr<const TextSet> claimedRewards = std::make_shared<const TextSet>();
    std::shared_ptr<const TextSet> unlimitedPlayed = std::make_shared<const TextSet>();
    StepMap unlimitedSteps;  // band index to stage; a missing band is at stage 0
    std::int64_t unlimitedCounter = 0;
    bool tutorialSeen = false;
    // How each daily puzzle went, by day: those finished on their day (since results were
    // kept) and those played late, which are only here.
    std::shared_ptr<const ResultMap> dailyResults = std::make_shared<const ResultMap>();

    PlayerState withCoins(std::int64_t v) const;
    PlayerState withSettings(Settings v) const;
    PlayerState withStats(Stats v) const;
    PlayerState withLevels(std::shared_ptr<const LevelMap> v) const;
    PlayerState withDaily(std::shared_ptr<const DailyMap> v) const;
    PlayerState withAchievements(std::shared_ptr<const AchievementMap> v) const;
    PlayerState withClaimedRewards(std::shared_ptr<const TextSet> v) const;
    PlayerState withUnlimitedPlayed(std::shared_ptr<const TextSet> v) const;
    PlayerState withUnlimitedSteps(StepMap v) const;
    PlayerState withUnlimitedCounter(std::int64_t v) const;
    PlayerState withTutorialSeen(bool v) const;
    PlayerState withDailyResults(std::shared_ptr<const ResultMap> v) const;

    // The state a save describes, every unusable value repaired or replaced by its default.
    // Never fails.
    static PlayerState fromSnapshot(const SaveSnapshot& snapshot, std::int64_t levelCount);

    // Which campaign levels can be opened: every completed level, every level up to the
    // current one, or all of them when the player unlocked them all.
    struct CampaignUnlocks {
        std::shared_ptr<const LevelMap> levels = std::make_shared<const LevelMap>();
        bool unlockAll = false;
        std::int64_t current = 1;

        bool isCompleted(std::int64_t level) const { return levels->contains(level); }
        bool isUnlocked(std::int64_t level) const {
            return unlockAll || isCompleted(level) || level <= current;
        }
    };

    // The campaign level to play next: the lowest without a record, at most levelCount.
    std::int64_t currentLevel(std::int64_t levelCount) const;
    // The unlock rule with the current level worked out once, for asking about many levels.
    CampaignUnlocks campaignUnlocks(std::int64_t levelCount) const;
    bool isUnlocked(std::int64_t level, std::int64_t levelCount) const;
    // Every level of a campaign of levelCount levels has a record.
    bool allDone(std::int64_t levelCount) const;
    // 0 when no level is done.
    std::int64_t highestCompleted() const;

    // Daily puzzles played late: results of days that have no daily record.
    std::int64_t dailyPlayedLate() const;
    // The day has its daily record or a result: its reward was collected.
    bool dailyFinished(std::int64_t day) const;

    // The stage of a band (0 when it has none).
    int unlimitedStep(int bandIndex) const;

    // {"tutorial_seen":true|false}
    std::string metaJson() const;
    // {"steps":{"2":12,"0":4},"counter":31}
    std::string unlimitedJson() const;
};

}  // namespace lettora
