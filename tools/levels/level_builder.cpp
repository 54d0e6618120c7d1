#include "levels/level_builder.h"

#include <fmt/format.h>

#include <deque>
#include <stdexcept>
#include <unordered_set>

namespace lettora::levels {

namespace {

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
    plan.bands = {{Band::beginner, 500},
                  {Band::easy, 1000},
                  {Band::medium, 1250},
                  {Band::hard, 1250},
                  {Band::expert, 1000}};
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

BuiltLevels buildLevels(const PuzzleGenerator& generator, const LevelPlan& plan) {
    const Dictionary& dict = generator.dictionary();
    BuiltLevels built;
    // The wheel window only applies within the campaign; the fallback list gets its own.
    Variety campaign(plan.wheelWindow);
    std::int64_t id = 0;
    for (const auto& [band, count] : plan.bands) {
        BandReport& report = built.report[band];
        for (int i = 0; i < count; ++i) {
            ++id;
            const int step = stepInBand(i, count);
            const DifficultyProfile profile = DifficultyProfile::of(band, step);
            PuzzlePtr best;
            double bestInterlock = -1.0;
            int found = 0;
            for (std::int64_t attempt = 0;
                 attempt < plan.maxSeedsPerLevel && found < plan.candidatesPerLevel; ++attempt) {
                ++report.seedsTried;
                auto& rangeStats = report.successByStepRange[step / 20 * 20];
                ++rangeStats.first;
                const PuzzlePtr p = generator.generate(seedFor(id, attempt), profile).puzzle;
                if (!p) {
                    continue;
                }
                ++report.generated;
                ++rangeStats.second;
                if (!campaign.fresh(*p) || (id <= plan.gentleLevels && !onlyTierOne(*p, dict))) {
                    continue;
                }
                ++found;
                const double score = interlock(*p);
                if (score > bestInterlock) {
                    best = p;
                    bestInterlock = score;
                }
            }
            if (!best) {
                throw std::runtime_error(fmt::format(
                    "no acceptable puzzle for level {} ({} step {})", id, bandName(band), step));
            }
            const PuzzlePtr level = withId(*best, id);
            campaign.add(*level);
            built.campaign.push_back(level->encode());
            ++report.levels;
            for (const std::string& w : level->words()) {
                ++report.gridTiers[dict.tierOf(w).value_or(5)];
                ++report.gridWords[w];
            }
        }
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
