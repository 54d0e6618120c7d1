#include "levels/level_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/campaign.h"

namespace lettora::levels {

namespace {

constexpr double kJoinWeight = 25.0;
// Cost of each grid word that one of the last recentLevels levels already had.
constexpr double kRepeatCost = 1.0;

// Seeds of one level: far apart for different levels, consecutive for retries.
std::int64_t seedFor(std::int64_t salt, std::int64_t attempt) {
    return salt * 100003 + attempt;
}

PuzzlePtr withId(const Puzzle& p, std::int64_t id) {
    return std::make_shared<const Puzzle>(id, p.band(), p.step(), p.seed(), p.score(), p.wheel(),
                                          p.placements(), p.bonus());
}

// What a level must not repeat: signatures anywhere, wheel letters within a window.
class Variety {
public:
    explicit Variety(int window) : window_(window) {}

    bool fresh(const Puzzle& p) const {
        return !signatures_.count(p.signature()) &&
               !recentWheels_.count(Puzzle::sortLetters(p.wheel()));
    }

    void add(const Puzzle& p) {
        signatures_.insert(p.signature());
        const std::string wheel = Puzzle::sortLetters(p.wheel());
        order_.push_back(wheel);
        recentWheels_.insert(wheel);
        if (static_cast<int>(order_.size()) >= window_) {
            recentWheels_.erase(recentWheels_.find(order_.front()));
            order_.pop_front();
        }
    }

    const std::unordered_set<std::string>& signatures() const { return signatures_; }

private:
    int window_;
    std::unordered_set<std::string> signatures_;
    std::deque<std::string> order_;
    std::unordered_multiset<std::string> recentWheels_;
};

// Grid words of the last few levels, so that a level prefers words the player has not just
// entered ("gin" from every -ing wheel, "spa" from every wheel with s, p and a).
class RecentWords {
public:
    explicit RecentWords(int levels) : levels_(levels) {}

    int repeats(const Puzzle& p) const {
        int n = 0;
        for (const std::string& w : p.words()) {
            n += counts_.count(w) ? 1 : 0;
        }
        return n;
    }

    void add(const Puzzle& p) {
        order_.push_back(p.words());
        for (const std::string& w : p.words()) {
            ++counts_[w];
        }
        if (static_cast<int>(order_.size()) > levels_) {
            for (const std::string& w : order_.front()) {
                if (--counts_[w] == 0) {
                    counts_.erase(w);
                }
            }
            order_.pop_front();
        }
    }

private:
    int levels_;
    std::deque<std::vector<std::string>> order_;
    std::unordered_map<std::string, int> counts_;
};

bool onlyTierOne(const Puzzle& p, const Dictionary& dict) {
    for (const std::string& w : p.words()) {
        if (dict.tierOf(w).value_or(5) != 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

LevelPlan LevelPlan::shipped() {
    LevelPlan plan;
    for (Band band : kAllBands) {
        plan.bands.emplace_back(band, static_cast<int>(campaignBand(band).size()));
    }
    // A band's first profile sets how low its first levels can go (five wheel letters and
    // three common words rate 23 at the start of easy; six letters and four-letter words
    // about 47 at the start of hard), its last profile how high the previous band can end.
    plan.bandJoins = {23.0, 37.0, 50.0, 66.0};
    return plan;
}

int stepInBand(int index, int count) {
    return count <= 1 ? 0 : static_cast<int>((static_cast<std::int64_t>(index) * 100) / count);
}

double interlock(const Puzzle& p) {
    std::size_t letters = 0;
    for (const Placement& pl : p.placements()) {
        letters += pl.word.size();
    }
    const std::size_t cells = p.solution().size();
    return p.placements().empty()
               ? 0.0
               : static_cast<double>(letters - cells) / static_cast<double>(p.placements().size());
}

int commonBonusWords(const Puzzle& p, const Dictionary& dict) {
    const DifficultyProfile profile = DifficultyProfile::of(p.band(), p.step());
    int n = 0;
    for (const std::string& w : p.bonus()) {
        const int length = static_cast<int>(w.size());
        if (length >= profile.minWordLength && length <= profile.maxWordLength &&
            dict.tierOf(w) == 1) {
            ++n;
        }
    }
    return n;
}

RatingAim ratingAim(const LevelPlan& plan, std::size_t bandIndex, int index, int count) {
    RatingAim aim;
    // Full weight on a band's first and last reservedEndLevels levels, fading out over a
    // further joinShare of the band.
    const double share = std::max(plan.joinShare * count, 1.0);
    const auto weightAt = [&](int fromEdge) {
        return std::clamp(1.0 - (fromEdge - plan.reservedEndLevels + 1) / share, 0.0, 1.0);
    };
    const double fromStart = weightAt(index);
    const double fromEnd = weightAt(count - 1 - index);
    if (bandIndex > 0 && bandIndex - 1 < plan.bandJoins.size() && fromStart > 0.0) {
        aim.cap = plan.bandJoins[bandIndex - 1];
        aim.weight = kJoinWeight * fromStart;
    }
    if (bandIndex < plan.bandJoins.size() && fromEnd > 0.0) {
        aim.floor = plan.bandJoins[bandIndex];
        aim.weight = std::max(aim.weight, kJoinWeight * fromEnd);
    }
    return aim;
}

double levelCost(const Puzzle& p, const Dictionary& dict, const RatingAim& aim) {
    double tiers = 0.0;
    for (const std::string& w : p.words()) {
        tiers += dict.tierOf(w).value_or(5);
    }
    const double words = static_cast<double>(p.words().size());
    const double meanTier = words > 0 ? tiers / words : 5.0;
    const double rating = p.score();
    const double outside = std::max(0.0, rating - aim.cap) + std::max(0.0, aim.floor - rating);
    // One more grid word is worth 5, a whole tier of commonness 6, an everyday word left as a
    // bonus word 1.5, a shared cell per word 2; at a band's ends a rating point outside the
    // aim costs up to kJoinWeight, which outweighs an extra word (it adds 2.5 points).
    return aim.weight * outside - 5.0 * words + 6.0 * (meanTier - 1.0) +
           1.5 * commonBonusWords(p, dict) - 2.0 * interlock(p);
}

BuiltLevels buildLevels(const PuzzleGenerator& generator, const LevelPlan& plan) {
    const Dictionary& dict = generator.dictionary();
    BuiltLevels built;
    // The wheel window only applies within the campaign; the fallback list gets its own.
    Variety campaign(plan.wheelWindow);
    RecentWords recent(plan.recentLevels);

    // The best of the valid candidates of one level that `acceptable` lets through.
    auto chooseLevel = [&](std::int64_t id, std::size_t b, int i,
                           const std::function<bool(const Puzzle&)>& acceptable,
                           const RecentWords& recentWords) {
        const auto& [band, count] = plan.bands[b];
        BandReport& report = built.report[band];
        const int step = stepInBand(i, count);
        const DifficultyProfile profile = DifficultyProfile::of(band, step);
        const RatingAim aim = ratingAim(plan, b, i, count);
        const int wanted =
            plan.candidatesPerLevel +
            static_cast<int>(std::lround(plan.joinCandidates * aim.weight / kJoinWeight));
        PuzzlePtr best;
        double bestCost = 0.0;
        int found = 0;
        // Near a join, keep looking (within joinSeeds) until some candidate meets the aim:
        // such puzzles can be rare at the end of a band.
        bool metAim = aim.weight <= 0.0;
        for (std::int64_t attempt = 0; attempt < plan.maxSeedsPerLevel &&
                                       (found < wanted || (!metAim && attempt < plan.joinSeeds));
             ++attempt) {
            ++report.seedsTried;
            auto& rangeStats = report.successByStepRange[step / 20 * 20];
            ++rangeStats.first;
            const PuzzlePtr p = generator.generate(seedFor(id, attempt), profile).puzzle;
            if (!p) {
                continue;
            }
            ++report.generated;
            ++rangeStats.second;
            if (!acceptable(*p) || (id <= plan.gentleLevels && !onlyTierOne(*p, dict)) ||
                (id > plan.lastTwoWordLevel && p->placements().size() < 3)) {
                continue;
            }
            ++found;
            metAim = metAim || (p->score() >= aim.floor && p->score() <= aim.cap);
            const double cost = levelCost(*p, dict, aim) + kRepeatCost * recentWords.repeats(*p);
            if (!best || cost < bestCost) {
                best = p;
                bestCost = cost;
            }
        }
        if (!best) {
            throw std::runtime_error(fmt::format("no acceptable puzzle for level {} ({} step {})",
                                                 id, bandName(band), step));
        }
        return withId(*best, id);
    };

    std::int64_t firstId = 1;
    for (std::size_t b = 0; b < plan.bands.size(); ++b) {
        const auto& [band, count] = plan.bands[b];
        // A band that hands over to another ends with puzzles rated at least their join, and
        // those are few (a beginner grid rates 23 or more for about one seed in fifty, mostly
        // wheels like "pals" whose every anagram is a word). Its last levels are therefore
        // chosen first, and the levels before them leave those wheels alone.
        const int reserved =
            b < plan.bandJoins.size() ? std::min(plan.reservedEndLevels, count) : 0;
        std::vector<PuzzlePtr> ending;
        std::unordered_set<std::string> endSignatures;
        std::unordered_set<std::string> endWheels;
        RecentWords endWords(plan.recentLevels);
        for (int i = count - reserved; i < count; ++i) {
            ending.push_back(chooseLevel(
                firstId + i, b, i,
                [&](const Puzzle& p) {
                    return !campaign.signatures().count(p.signature()) &&
                           !endSignatures.count(p.signature()) &&
                           !endWheels.count(Puzzle::sortLetters(p.wheel()));
                },
                endWords));
            endWords.add(*ending.back());
            endSignatures.insert(ending.back()->signature());
            endWheels.insert(Puzzle::sortLetters(ending.back()->wheel()));
        }
        const std::int64_t wheelsFrom = firstId + (count - reserved) - plan.wheelWindow;
        std::vector<PuzzlePtr> levels;
        for (int i = 0; i < count - reserved; ++i) {
            const std::int64_t id = firstId + i;
            levels.push_back(chooseLevel(
                id, b, i,
                [&](const Puzzle& p) {
                    return campaign.fresh(p) && !endSignatures.count(p.signature()) &&
                           (id < wheelsFrom || !endWheels.count(Puzzle::sortLetters(p.wheel())));
                },
                recent));
            campaign.add(*levels.back());
            recent.add(*levels.back());
        }
        for (const PuzzlePtr& level : ending) {
            campaign.add(*level);
            recent.add(*level);
            levels.push_back(level);
        }
        BandReport& report = built.report[band];
        for (const PuzzlePtr& level : levels) {
            built.campaign.push_back(level->encode());
            ++report.levels;
            for (const std::string& w : level->words()) {
                ++report.gridTiers[dict.tierOf(w).value_or(5)];
                ++report.gridWords[w];
            }
        }
        firstId += count;
    }

    // Fallback puzzles: spread over each band's steps, none equal to a campaign level or to
    // each other.
    Variety fallback(plan.fallbackPerBand);
    for (const auto& [band, count] : plan.bands) {
        for (int k = 0; k < plan.fallbackPerBand; ++k) {
            const int step = stepInBand(k, plan.fallbackPerBand);
            const DifficultyProfile profile = DifficultyProfile::of(band, step);
            const std::int64_t salt = 1000000 + bandIndex(band) * 1000 + k;
            PuzzlePtr chosen;
            for (std::int64_t attempt = 0; attempt < plan.maxSeedsPerLevel && !chosen; ++attempt) {
                const PuzzlePtr p = generator.generate(seedFor(salt, attempt), profile).puzzle;
                if (p && fallback.fresh(*p) && !campaign.signatures().count(p->signature())) {
                    chosen = p;
                }
            }
            if (!chosen) {
                throw std::runtime_error(
                    fmt::format("no fallback puzzle for {} step {}", bandName(band), step));
            }
            fallback.add(*chosen);
            built.fallback.push_back(chosen->encode());
        }
    }
    return built;
}

}  // namespace lettora::levels
