#include "game/player_state.h"

#include <gtest/gtest.h>

namespace lettora {
namespace {

SaveSnapshot withKv(std::initializer_list<std::pair<const std::string, std::string>> kv) {
    SaveSnapshot s;
    for (const auto& [k, v] : kv) {
        s.kv[k] = v;
    }
    return s;
}

PlayerState stateOf(const SaveSnapshot& s) {
    return PlayerState::fromSnapshot(s, 5000);
}

Settings settingsOf(const std::string& json) {
    return stateOf(withKv({{"settings", json}})).settings;
}

TEST(PlayerStateTest, EmptySaveIsANewPlayer) {
    const PlayerState s = stateOf(SaveSnapshot{});
    EXPECT_EQ(s.coins, 200);
    EXPECT_EQ(s.settings, Settings{});
    EXPECT_EQ(s.stats, Stats{});
    EXPECT_TRUE(s.levels->empty());
    EXPECT_TRUE(s.daily->empty());
    EXPECT_TRUE(s.achievements->empty());
    EXPECT_TRUE(s.claimedRewards->empty());
    EXPECT_TRUE(s.unlimitedPlayed->empty());
    EXPECT_TRUE(s.unlimitedSteps.empty());
    EXPECT_EQ(s.unlimitedCounter, 0);
    EXPECT_FALSE(s.tutorialSeen);
}

TEST(PlayerStateTest, CoinsAreRepaired) {
    const struct {
        std::optional<std::string> text;
        std::int64_t coins;
    } cases[] = {{"-5", 0},
                 {"abc", 200},
                 {"", 200},
                 {std::nullopt, 200},
                 {"1500", 1500},
                 {"12.5", 200},
                 {"99999999999999999999", 200}};
    for (const auto& c : cases) {
        SaveSnapshot s;
        if (c.text) {
            s.kv["coins"] = *c.text;
        }
        EXPECT_EQ(stateOf(s).coins, c.coins) << (c.text ? *c.text : "(none)");
    }
}

TEST(PlayerStateTest, SettingsMembersAreReadOneByOne) {
    const struct {
        const char* json;
        std::function<bool(const Settings&)> holds;
    } cases[] = {
        {R"({"text_scale":1.15})", [](const Settings& s) { return s.textScale == 1.15; }},
        {R"({"text_scale":1.3})", [](const Settings& s) { return s.textScale == 1.3; }},
        {R"({"text_scale":1})", [](const Settings& s) { return s.textScale == 1.0; }},
        {R"({"text_scale":1.2})", [](const Settings& s) { return s.textScale == 1.0; }},
        {R"({"text_scale":"1.15"})", [](const Settings& s) { return s.textScale == 1.0; }},
        {R"({"sound_volume":1.5})", [](const Settings& s) { return s.soundVolume == 1.0; }},
        {R"({"sound_volume":-1})", [](const Settings& s) { return s.soundVolume == 0.0; }},
        {R"({"sound_volume":"0.5"})", [](const Settings& s) { return s.soundVolume == 0.8; }},
        {R"({"music_volume":0})", [](const Settings& s) { return s.musicVolume == 0.0; }},
        {R"({"music_volume":null})", [](const Settings& s) { return s.musicVolume == 0.4; }},
        {R"({"sound_on":"no"})", [](const Settings& s) { return s.soundOn; }},
        {R"({"sound_on":0})", [](const Settings& s) { return s.soundOn; }},
        {R"({"sound_on":null})", [](const Settings& s) { return s.soundOn; }},
        {R"({"sound_on":false})", [](const Settings& s) { return !s.soundOn; }},
        {R"({"music_on":false})", [](const Settings& s) { return !s.musicOn && s.soundOn; }},
        {R"({"high_contrast":"true"})", [](const Settings& s) { return !s.highContrast; }},
        {R"({"high_contrast":1})", [](const Settings& s) { return !s.highContrast; }},
        {R"({"high_contrast":true})", [](const Settings& s) { return s.highContrast; }},
        {R"({"unlock_all":true})", [](const Settings& s) { return s.unlockAllLevels; }},
        {R"({"read_aloud":true})", [](const Settings& s) { return s.readAloud; }},
        {R"({"read_aloud":"true"})", [](const Settings& s) { return !s.readAloud; }},
        {R"({"speech_rate":0.5})", [](const Settings& s) { return s.speechRate == 0.5; }},
        {R"({"speech_rate":-0.5})", [](const Settings& s) { return s.speechRate == -0.5; }},
        {R"({"speech_rate":0.3})", [](const Settings& s) { return s.speechRate == 0.0; }},
        {R"({"speech_rate":"0.5"})", [](const Settings& s) { return s.speechRate == 0.0; }},
        {R"({"theme":"Dark"})",
         [](const Settings& s) { return s.themeMode == AppThemeMode::system; }},
        {R"({"theme":"dark"})",
         [](const Settings& s) { return s.themeMode == AppThemeMode::dark; }},
        {R"({"theme":2})", [](const Settings& s) { return s.themeMode == AppThemeMode::system; }},
        // One bad member never costs its neighbours.
        {R"({"theme":"Dark","sound_volume":0.25,"reduced_motion":true})",
         [](const Settings& s) {
             return s.themeMode == AppThemeMode::system && s.soundVolume == 0.25 && s.reducedMotion;
         }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.holds(settingsOf(c.json))) << c.json;
    }
}

TEST(PlayerStateTest, AnUnreadableTextDefaultsOnlyItsOwnObject) {
    const PlayerState s = stateOf(withKv({{"settings", "[1,2]"},
                                          {"stats", R"({"puzzles":3,"words":"many"})"},
                                          {"meta", "not json"},
                                          {"coins", "75"}}));
    EXPECT_EQ(s.settings, Settings{});
    EXPECT_EQ(s.stats.puzzlesCompleted, 3);
    EXPECT_EQ(s.stats.wordsFound, 0);
    EXPECT_FALSE(s.tutorialSeen);
    EXPECT_EQ(s.coins, 75);
}

TEST(PlayerStateTest, StatsAreTruncatedAndClamped) {
    const PlayerState s = stateOf(withKv(
        {{"stats",
          R"({"puzzles":-10,"campaign":12.7,"daily":-3.9,"words":1e300,"bonus":true,"hints":[1],"best_streak":18446744073709551615})"}}));
    EXPECT_EQ(s.stats.puzzlesCompleted, 0);
    EXPECT_EQ(s.stats.campaignCompleted, 12);
    EXPECT_EQ(s.stats.dailyCompleted, 0);
    EXPECT_EQ(s.stats.wordsFound, std::int64_t{1} << 52);
    EXPECT_EQ(s.stats.bonusWords, 0);
    EXPECT_EQ(s.stats.hintsUsed, 0);
    EXPECT_EQ(s.stats.bestDailyStreak, std::int64_t{1} << 52);
}

TEST(PlayerStateTest, UnlimitedProgressIsRepaired) {
    const PlayerState s = stateOf(
        withKv({{"unlimited", R"({"steps":{"7":5,"x":3,"2":150,"1":2.9,"-1":4},"counter":-3})"}}));
    ASSERT_EQ(s.unlimitedSteps.size(), 2u);
    EXPECT_EQ(s.unlimitedSteps.begin()->first, 2);  // map order is kept
    EXPECT_EQ(s.unlimitedStep(2), 99);
    EXPECT_EQ(s.unlimitedStep(1), 2);
    EXPECT_EQ(s.unlimitedStep(0), 0);
    EXPECT_EQ(s.unlimitedCounter, 0);

    EXPECT_EQ(stateOf(withKv({{"unlimited", R"({"counter":1e20})"}})).unlimitedCounter,
              std::int64_t{1} << 40);
    EXPECT_EQ(stateOf(withKv({{"unlimited", R"({"steps":[1,2],"counter":31})"}})).unlimitedCounter,
              31);
}

TEST(PlayerStateTest, RecordsOutsideTheCampaignAreDropped) {
    SaveSnapshot snap;
    snap.levels = {{0, 1, 1, 0},    {-4, 1, 1, 0}, {5001, 1, 1, 0},
                   {3, 10, 100, 1}, {1, 1, 1, 0},  {3, 20, 200, 2}};
    snap.daily = {{20250305, 1, 1}, {1, 2, 2}, {20250305, 9, 9}};
    snap.rewards = {{"level:1", 15, 5}, {"ach:first_puzzle", 25, 6}};
    snap.unlimited = {{"a:b", 1, 2, 3, 4}};
    snap.achievements["first_puzzle"] = 6;
    const PlayerState s = stateOf(snap);
    ASSERT_EQ(s.levels->size(), 2u);
    EXPECT_EQ(s.levels->at(3), (LevelRecord{3, 20, 200, 2}));  // the later record wins
    EXPECT_EQ(s.levels->begin()->first, 3);
    EXPECT_EQ(s.daily->size(), 2u);  // days are not range-checked
    EXPECT_EQ(s.daily->at(20250305).completedAt, 9);
    EXPECT_TRUE(s.claimedRewards->contains("ach:first_puzzle"));
    EXPECT_TRUE(s.unlimitedPlayed->contains("a:b"));
    EXPECT_EQ(s.achievements->at("first_puzzle"), 6);
}

PlayerState withLevels(std::initializer_list<std::int64_t> levels) {
    auto map = std::make_shared<PlayerState::LevelMap>();
    for (std::int64_t n : levels) {
        (*map)[n] = LevelRecord{n, 1, 1, 0};
    }
    return PlayerState{}.withLevels(std::move(map));
}

TEST(PlayerStateTest, CampaignProgress) {
    const PlayerState first3 = withLevels({1, 2, 3});
    EXPECT_EQ(first3.currentLevel(5000), 4);
    EXPECT_TRUE(first3.isUnlocked(4, 5000));
    EXPECT_FALSE(first3.isUnlocked(5, 5000));
    EXPECT_EQ(first3.highestCompleted(), 3);

    const PlayerState gap = withLevels({1, 7});
    EXPECT_EQ(gap.currentLevel(5000), 2);
    EXPECT_TRUE(gap.isUnlocked(7, 5000));
    EXPECT_FALSE(gap.isUnlocked(3, 5000));
    EXPECT_EQ(gap.highestCompleted(), 7);

    auto all = std::make_shared<PlayerState::LevelMap>();
    for (std::int64_t n = 1; n < 5000; ++n) {
        (*all)[n] = LevelRecord{n, 1, 1, 0};
    }
    const PlayerState nearlyDone = PlayerState{}.withLevels(all);
    EXPECT_EQ(nearlyDone.currentLevel(5000), 5000);
    EXPECT_FALSE(nearlyDone.allDone(5000));
    EXPECT_TRUE(nearlyDone.allDone(4999));
    (*all)[5000] = LevelRecord{5000, 1, 1, 0};
    EXPECT_EQ(PlayerState{}.withLevels(all).currentLevel(5000), 5000);
    EXPECT_TRUE(PlayerState{}.withLevels(all).allDone(5000));
    EXPECT_FALSE(PlayerState{}.allDone(5000));

    // A grid asks the same rule for many levels with the current level worked out once.
    const PlayerState::CampaignUnlocks unlocks = gap.campaignUnlocks(5000);
    for (std::int64_t n : {1, 2, 3, 6, 7, 8}) {
        EXPECT_EQ(unlocks.isUnlocked(n), gap.isUnlocked(n, 5000)) << n;
    }

    EXPECT_EQ(PlayerState{}.currentLevel(0), 1);
    EXPECT_EQ(PlayerState{}.highestCompleted(), 0);

    const PlayerState everything = PlayerState{}.withSettings(Settings{}.withUnlockAllLevels(true));
    EXPECT_TRUE(everything.isUnlocked(5000, 5000));
    EXPECT_FALSE(PlayerState{}.isUnlocked(5000, 5000));
}

TEST(PlayerStateTest, StoredTexts) {
    EXPECT_EQ(
        Stats{}.toJson().dump(),
        R"({"puzzles":0,"campaign":0,"daily":0,"unlimited":0,"words":0,"bonus":0,"coins_earned":0,"hints":0,"playtime_ms":0,"fastest_ms":0,"total_solve_ms":0,"no_hint":0,"best_streak":0})");
    EXPECT_EQ(
        Settings{}.toJson().dump(),
        R"({"theme":"system","high_contrast":false,"reduced_motion":false,"extra_cues":false,"text_scale":1.0,"sound_on":true,"sound_volume":0.8,"music_on":true,"music_volume":0.4,"unlock_all":false})");
    EXPECT_EQ(Settings{}.withSoundVolume(1.0).withMusicVolume(0.0).toJson()["music_volume"].dump(),
              "0.0");
    // The speech settings join the text only once changed, after the others, so that a save
    // or backup of a player who never touched them reads as before.
    EXPECT_EQ(
        Settings{}.withReadAloud(true).withSpeechRate(-0.5).toJson().dump(),
        R"({"theme":"system","high_contrast":false,"reduced_motion":false,"extra_cues":false,"text_scale":1.0,"sound_on":true,"sound_volume":0.8,"music_on":true,"music_volume":0.4,"unlock_all":false,"read_aloud":true,"speech_rate":-0.5})");
    for (const Settings& s : {Settings{}.withReadAloud(true), Settings{}.withSpeechRate(0.5),
                              Settings{}.withSpeechRate(-0.5).withSoundOn(false)}) {
        EXPECT_EQ(Settings::fromJson(s.toJson()), s) << s.toJson().dump();
    }

    PlayerState s;
    s.unlimitedSteps[2] = 12;
    s.unlimitedSteps[0] = 4;
    s.unlimitedCounter = 31;
    EXPECT_EQ(s.unlimitedJson(), R"({"steps":{"2":12,"0":4},"counter":31})");
    EXPECT_EQ(PlayerState{}.unlimitedJson(), R"({"steps":{},"counter":0})");
    EXPECT_EQ(s.metaJson(), R"({"tutorial_seen":false})");
    EXPECT_EQ(s.withTutorialSeen(true).metaJson(), R"({"tutorial_seen":true})");
}

TEST(PlayerStateTest, WhatIsWrittenReadsBackTheSame) {
    PlayerState s;
    s.coins = 1234;
    s.settings = Settings{}
                     .withThemeMode(AppThemeMode::dark)
                     .withHighContrast(true)
                     .withTextScale(1.3)
                     .withSoundOn(false)
                     .withSoundVolume(0.35)
                     .withMusicVolume(1.0)
                     .withUnlockAllLevels(true);
    s.stats.puzzlesCompleted = 12;
    s.stats.fastestMs = 29999;
    s.stats.playtimeMs = std::int64_t{1} << 50;
    s.unlimitedSteps[4] = 99;
    s.unlimitedSteps[1] = 8;
    s.unlimitedCounter = 77;
    s.tutorialSeen = true;

    const PlayerState back = stateOf(withKv({{"coins", std::to_string(s.coins)},
                                             {"settings", s.settings.toJson().dump()},
                                             {"stats", s.stats.toJson().dump()},
                                             {"unlimited", s.unlimitedJson()},
                                             {"meta", s.metaJson()}}));
    EXPECT_EQ(back.coins, s.coins);
    EXPECT_EQ(back.settings, s.settings);
    EXPECT_EQ(back.stats, s.stats);
    EXPECT_EQ(back.unlimitedSteps, s.unlimitedSteps);
    EXPECT_EQ(back.unlimitedCounter, 77);
    EXPECT_TRUE(back.tutorialSeen);
}

}  // namespace
}  // namespace lettora
