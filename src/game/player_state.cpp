/*
 * Turns a save snapshot into a PlayerState and the state back into stored JSON text, repairing
 * every value that is missing, mistyped or out of range instead of failing. Stats and Settings
 * each read and write one JSON object. fromSnapshot decodes the "unlimited", "meta", "settings"
 * and "stats" text entries and copies the snapshot's record lists into fresh shared collections.
 * The with* methods copy the whole state and replace one member, so collections held by shared_ptr
 * stay shared with the earlier state. The queries read those collections through their pointers
 * and expect them non-null, which the member defaults and fromSnapshot provide.
 */
#include "game/player_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/json_numbers.h"
#include "engine/models.h"
#include "game/economy.h"

namespace lettora {

namespace {

// Upper bound, 2^52, that Stats::fromJson pins every statistic to; every integer up to it is also
// exact in a double.
constexpr std::int64_t kStatsMax = std::int64_t{1} << 52;
// Upper bound, 2^40, that fromSnapshot pins the unlimited counter to.
constexpr std::int64_t kCounterMax = std::int64_t{1} << 40;

// The values readEnum tries, in this order, against a stored theme name.
constexpr AppThemeMode kThemeModes[] = {AppThemeMode::system, AppThemeMode::light,
                                        AppThemeMode::dark};

// Stored values are written by this program and stay far inside 64 bits; anything larger
// was edited by hand and is pinned to the nearest representable value.
std::int64_t readInt(const Json& value) {
    return pinnedInteger(value);
}

double readUnit(const Json& value, double fallback) {
    if (!value.is_number()) {
        return fallback;
    }
    return std::clamp(value.get<double>(), 0.0, 1.0);
}

// Maps a stored name back to an enum value by asking nameOf for each listed value in turn. A
// non-string or unknown name yields fallback, and if two values shared a name the first listed
// would win.
template <typename E, std::size_t N>
E readEnum(const E (&values)[N], std::string_view (*nameOf)(E), const Json& value, E fallback) {
    if (!value.is_string()) {
        return fallback;
    }
    // get_ref reads the stored string in place without a copy; it is valid only because is_string
    // was checked just above.
    const auto& text = value.get_ref<const std::string&>();
    for (E e : values) {
        if (nameOf(e) == text) {
            return e;
        }
    }
    return fallback;
}

// Parses one entry of the snapshot's text table as a JSON object. A missing key, unparsable text
// or a parsed non-object such as an array all give an empty object, so every later member() lookup
// finds nothing and the readers fall back to their defaults.
Json decodeMap(const SaveSnapshot::TextMap& kv, const std::string& key) {
    const auto it = kv.find(key);
    if (it == kv.end()) {
        return Json::object();
    }
    // With exceptions off, bad text yields a discarded value instead of throwing; the next check
    // catches it.
    Json parsed = Json::parse(it->second, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return Json::object();
    }
    return parsed;
}

// A member of an object, or null when the object has none (or is not an object).
const Json& member(const Json& map, const char* key) {
    // One shared null value, so a reference can be returned for a missing member without pointing
    // at a temporary.
    static const Json absent;
    if (!map.is_object()) {
        return absent;
    }
    const auto it = map.find(key);
    return it == map.end() ? absent : *it;
}

// For flags that default to false: only a JSON true sets them, so 1, "true" or null all leave them
// false.
bool onlyIfTrue(const Json& value) {
    return value.is_boolean() && value.get<bool>();
}
// For flags that default to true: only a JSON false clears them, so a missing or mistyped value
// leaves them true.
bool unlessFalse(const Json& value) {
    return !(value.is_boolean() && !value.get<bool>());
}

struct StatsField {
    const char* key;
    std::int64_t Stats::*field;
};

// Each statistic's stored key paired with its Stats member, so toJson and fromJson walk one list
// and always agree on keys; a new statistic needs only a row here.
constexpr StatsField kStatsFields[] = {
    {"puzzles", &Stats::puzzlesCompleted},
    {"campaign", &Stats::campaignCompleted},
    {"daily", &Stats::dailyCompleted},
    {"unlimited", &Stats::unlimitedCompleted},
    {"words", &Stats::wordsFound},
    {"bonus", &Stats::bonusWords},
    {"coins_earned", &Stats::coinsEarned},
    {"hints", &Stats::hintsUsed},
    {"playtime_ms", &Stats::playtimeMs},
    {"fastest_ms", &Stats::fastestMs},
    {"total_solve_ms", &Stats::totalSolveMs},
    {"no_hint", &Stats::noHintPuzzles},
    {"best_streak", &Stats::bestDailyStreak},
};

// Copies the whole state and replaces one member. The shared_ptr members of the copy point at the
// same const collections as s.
template <typename T>
PlayerState changed(const PlayerState& s, T PlayerState::*field, T value) {
    PlayerState copy = s;
    copy.*field = std::move(value);
    return copy;
}

}  // namespace

// The switch covers every enumerator; the trailing return is reached only for a value outside
// them, such as one cast from an integer.
std::string_view themeModeName(AppThemeMode mode) {
    switch (mode) {
        case AppThemeMode::system:
            return "system";
        case AppThemeMode::light:
            return "light";
        case AppThemeMode::dark:
            return "dark";
    }
    return "system";
}

Json Stats::toJson() const {
    Json out = Json::object();
    for (const auto& f : kStatsFields) {
        out[f.key] = this->*f.field;
    }
    return out;
}

Stats Stats::fromJson(const Json& map) {
    Stats s;
    for (const auto& f : kStatsFields) {
        // Each member is read on its own and pinned to [0, 2^52]: a stored -5 becomes 0 while its
        // neighbours keep their values.
        s.*f.field = std::clamp<std::int64_t>(readInt(member(map, f.key)), 0, kStatsMax);
    }
    return s;
}

Json Settings::toJson() const {
    // Reals are kept as doubles so that 1.0 is written 1.0, never 1.
    Json json{{"theme", std::string(themeModeName(themeMode))},
              {"high_contrast", highContrast},
              {"reduced_motion", reducedMotion},
              {"extra_cues", extraCues},
              {"text_scale", textScale},
              {"sound_on", soundOn},
              {"sound_volume", soundVolume},
              {"music_on", musicOn},
              {"music_volume", musicVolume},
              {"unlock_all", unlockAllLevels}};
    // read_aloud and speech_rate are written only when they differ from their defaults, so
    // untouched speech settings leave the text exactly as it was without those keys.
    if (readAloud) {
        json["read_aloud"] = true;
    }
    if (speechRate != 0.0) {
        json["speech_rate"] = speechRate;
    }
    return json;
}

Settings Settings::fromJson(const Json& map) {
    Settings s;
    // An unknown theme name falls back to system.
    s.themeMode = readEnum(kThemeModes, &themeModeName, member(map, "theme"), AppThemeMode::system);
    s.highContrast = onlyIfTrue(member(map, "high_contrast"));
    s.reducedMotion = onlyIfTrue(member(map, "reduced_motion"));
    s.extraCues = onlyIfTrue(member(map, "extra_cues"));
    s.unlockAllLevels = onlyIfTrue(member(map, "unlock_all"));
    const Json& scale = member(map, "text_scale");
    // Only the three offered scales are kept, compared exactly: a stored 1.15 matches, while 1.2
    // or 1.149 reads back as 1.0.
    s.textScale = 1.0;
    if (scale.is_number()) {
        const double v = scale.get<double>();
        if (v == 1.0 || v == 1.15 || v == 1.3) {
            s.textScale = v;
        }
    }
    s.soundOn = unlessFalse(member(map, "sound_on"));
    s.musicOn = unlessFalse(member(map, "music_on"));
    // The fallbacks 0.8 and 0.4 match the member initialisers in Settings.
    s.soundVolume = readUnit(member(map, "sound_volume"), 0.8);
    s.musicVolume = readUnit(member(map, "music_volume"), 0.4);
    s.readAloud = onlyIfTrue(member(map, "read_aloud"));
    const Json& rate = member(map, "speech_rate");
    if (rate.is_number()) {
        const double v = rate.get<double>();
        // Only the two non-default rates are kept; any other number leaves the default 0.0.
        if (v == -0.5 || v == 0.5) {
            s.speechRate = v;
        }
    }
    return s;
}

// Each with* method returns a new state and leaves the receiver unchanged.
PlayerState PlayerState::withCoins(std::int64_t v) const {
    return changed(*this, &PlayerState::coins, v);
}
PlayerState PlayerState::withSettings(Settings v) const {
    return changed(*this, &PlayerState::settings, v);
}
PlayerState PlayerState::withStats(Stats v) const {
    return changed(*this, &PlayerState::stats, v);
}
PlayerState PlayerState::withLevels(std::shared_ptr<const LevelMap> v) const {
    return changed(*this, &PlayerState::levels, std::move(v));
}
PlayerState PlayerState::withDaily(std::shared_ptr<const DailyMap> v) const {
    return changed(*this, &PlayerState::daily, std::move(v));
}
PlayerState PlayerState::withAchievements(std::shared_ptr<const AchievementMap> v) const {
    return changed(*this, &PlayerState::achievements, std::move(v));
}
PlayerState PlayerState::withClaimedRewards(std::shared_ptr<const TextSet> v) const {
    return changed(*this, &PlayerState::claimedRewards, std::move(v));
}
PlayerState PlayerState::withUnlimitedPlayed(std::shared_ptr<const TextSet> v) const {
    return changed(*this, &PlayerState::unlimitedPlayed, std::move(v));
}
// unlimitedSteps is held by value, so the new state gets its own copy of the map.
PlayerState PlayerState::withUnlimitedSteps(StepMap v) const {
    return changed(*this, &PlayerState::unlimitedSteps, std::move(v));
}
PlayerState PlayerState::withUnlimitedCounter(std::int64_t v) const {
    return changed(*this, &PlayerState::unlimitedCounter, v);
}
PlayerState PlayerState::withTutorialSeen(bool v) const {
    return changed(*this, &PlayerState::tutorialSeen, v);
}

PlayerState PlayerState::withDailyResults(std::shared_ptr<const ResultMap> v) const {
    return changed(*this, &PlayerState::dailyResults, std::move(v));
}

// Counts results marked late whose day has no daily record: late results for days 3 and 5, with a
// daily record only for day 5, give 1.
std::int64_t PlayerState::dailyPlayedLate() const {
    std::int64_t count = 0;
    for (const auto& [day, result] : *dailyResults) {
        count += result.late && !daily->contains(day) ? 1 : 0;
    }
    return count;
}

bool PlayerState::dailyFinished(std::int64_t day) const {
    return daily->contains(day) || dailyResults->contains(day);
}

PlayerState PlayerState::fromSnapshot(const SaveSnapshot& snapshot, std::int64_t levelCount) {
    PlayerState s;
    // Missing or damaged entries decode to empty objects, so the lookups below fall to defaults.
    const Json unl = decodeMap(snapshot.kv, "unlimited");
    const Json meta = decodeMap(snapshot.kv, "meta");

    const Json& steps = member(unl, "steps");
    if (steps.is_object()) {
        for (const auto& [name, value] : steps.items()) {
            // Only the keys "0" to "4" are bands; any other key, numeric or not, is dropped.
            // Stages are pinned to [0, 99]: {"2":120,"7":3} gives band 2 at stage 99 and nothing
            // else.
            const auto band = tryParseInteger(name);
            if (!band || *band < 0 || *band > 4) {
                continue;
            }
            s.unlimitedSteps[static_cast<int>(*band)] =
                static_cast<int>(std::clamp<std::int64_t>(readInt(value), 0, 99));
        }
    }

    const auto coinsText = snapshot.kv.find("coins");
    const auto coins =
        tryParseInteger(coinsText == snapshot.kv.end() ? std::string_view{} : coinsText->second);
    // When the stored text parses, a negative count becomes 0; when there is no usable text the
    // player gets Economy::kStartCoins.
    s.coins = coins ? std::max<std::int64_t>(*coins, 0) : Economy::kStartCoins;

    s.settings = Settings::fromJson(decodeMap(snapshot.kv, "settings"));
    s.stats = Stats::fromJson(decodeMap(snapshot.kv, "stats"));

    auto levels = std::make_shared<LevelMap>();
    for (const LevelRecord& r : snapshot.levels) {
        // Records for levels outside 1..levelCount are dropped, and a later record for the same
        // level replaces an earlier one.
        if (r.level >= 1 && r.level <= levelCount) {
            (*levels)[r.level] = r;
        }
    }
    s.levels = std::move(levels);

    auto daily = std::make_shared<DailyMap>();
    // Keyed by day, so with repeated days the last record stays.
    for (const DailyRecord& r : snapshot.daily) {
        (*daily)[r.day] = r;
    }
    s.daily = std::move(daily);

    s.achievements = std::make_shared<const AchievementMap>(snapshot.achievements.begin(),
                                                            snapshot.achievements.end());

    // Only the ids are kept, and the set drops repeats; the same holds for unlimited signatures
    // below.
    auto claimed = std::make_shared<TextSet>();
    for (const RewardRecord& r : snapshot.rewards) {
        claimed->insert(r.id);
    }
    s.claimedRewards = std::move(claimed);

    auto played = std::make_shared<TextSet>();
    for (const UnlimitedRecord& r : snapshot.unlimited) {
        played->insert(r.signature);
    }
    s.unlimitedPlayed = std::move(played);

    s.unlimitedCounter = std::clamp<std::int64_t>(readInt(member(unl, "counter")), 0, kCounterMax);
    // Only a stored true marks the tutorial as seen.
    s.tutorialSeen = onlyIfTrue(member(meta, "tutorial_seen"));

    auto results = std::make_shared<ResultMap>();
    for (const DailyResult& r : snapshot.dailyResults) {
        (*results)[r.day] = r;
    }
    s.dailyResults = std::move(results);
    return s;
}

// Walks up from level 1 while each level has a record, stopping at levelCount: with records for 1,
// 2 and 4 and levelCount 10 the result is 3, and with every level done it is levelCount. A
// levelCount below 1 still gives 1.
std::int64_t PlayerState::currentLevel(std::int64_t levelCount) const {
    std::int64_t n = 1;
    while (n < levelCount && levels->contains(n)) {
        ++n;
    }
    return n;
}

PlayerState::CampaignUnlocks PlayerState::campaignUnlocks(std::int64_t levelCount) const {
    // The result shares this state's level map, so it stays valid after the state is replaced.
    return {levels, settings.unlockAllLevels, currentLevel(levelCount)};
}

bool PlayerState::isUnlocked(std::int64_t level, std::int64_t levelCount) const {
    return campaignUnlocks(levelCount).isUnlocked(level);
}

bool PlayerState::allDone(std::int64_t levelCount) const {
    // Counts records, not which levels they are; since fromSnapshot keeps only levels
    // 1..levelCount, a loaded state reaches the count only when every level has one.
    return static_cast<std::int64_t>(levels->size()) >= levelCount;
}

std::int64_t PlayerState::highestCompleted() const {
    std::int64_t highest = 0;
    // Scans every key because the ordered map keeps insertion order, not numeric order.
    for (const auto& [level, record] : *levels) {
        highest = std::max(highest, level);
    }
    return highest;
}

int PlayerState::unlimitedStep(int bandIndex) const {
    const auto it = unlimitedSteps.find(bandIndex);
    return it == unlimitedSteps.end() ? 0 : it->second;
}

std::string PlayerState::metaJson() const {
    return Json{{"tutorial_seen", tutorialSeen}}.dump();
}

std::string PlayerState::unlimitedJson() const {
    Json steps = Json::object();
    for (const auto& [band, stage] : unlimitedSteps) {
        // Band numbers become text keys, as JSON requires; fromSnapshot parses them back and drops
        // any outside 0..4.
        steps[std::to_string(band)] = stage;
    }
    return Json{{"steps", steps}, {"counter", unlimitedCounter}}.dump();
}

}  // namespace lettora
