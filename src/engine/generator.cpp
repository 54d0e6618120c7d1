#include "engine/generator.h"

#include <algorithm>
#include <unordered_set>

#include "engine/grid_builder.h"

namespace lettora {

namespace {

constexpr int kAttempts = 8;
constexpr int kLayoutsPerAttempt = 10;

// Grid preference per band (columns) and tier (rows 0..5).
constexpr double kTierWeights[6][kBandCount] = {
    {0.0, 0.0, 0.0, 0.0, 0.0},  {1.0, 1.0, 0.9, 0.7, 0.6}, {0.7, 0.9, 1.0, 1.0, 0.9},
    {0.0, 0.35, 0.6, 0.9, 1.0}, {0.0, 0.0, 0.0, 0.5, 0.7}, {0.0, 0.0, 0.0, 0.0, 0.5},
};

double tierWeight(Band band, int tier) {
    if (tier < 0 || tier > 5) {
        return 0.0;
    }
    return kTierWeights[tier][bandIndex(band)];
}

double naturalLog(double u) {
    double m = u;
    double e = 0.0;
    while (m < 0.5) {
        m = m * 2.0;
        e = e - 1.0;
    }
    while (m >= 1.0) {
        m = m / 2.0;
        e = e + 1.0;
    }
    const double f = (m - 1.0) / (m + 1.0);
    const double g = f * f;
    double sum = 0.0;
    double term = f;
    for (int j = 1; j <= 39; j += 2) {
        sum = sum + term / static_cast<double>(j);
        term = term * g;
    }
    return sum * 2.0 + e * 0.6931471805599453;
}

double exponential(double h) {
    double total = 1.0;
    double term = 1.0;
    for (int k = 1; k <= 11; ++k) {
        term = term * (h / static_cast<double>(k));
        total = total + term;
    }
    return total;
}

}  // namespace

double weightedKey(double u, double weight) {
    const double h = ((1.0 / weight) * naturalLog(u)) / 1024.0;
    double key = exponential(h);
    for (int i = 0; i < 10; ++i) {
        key = key * key;
    }
    return key;
}

int PuzzleGenerator::tierOf(const std::string& word) const {
    return dictionary_->tierOf(word).value_or(5);
}

std::vector<std::string> PuzzleGenerator::order(const std::string& first,
                                                const std::vector<std::string>& candidates,
                                                const DifficultyProfile& profile,
                                                SeededRng& rng) const {
    std::vector<Candidate> tiered;
    tiered.reserve(candidates.size());
    for (const std::string& word : candidates) {
        tiered.push_back(Candidate{&word, tierOf(word)});
    }
    return orderCandidates(first, tierOf(first), tiered, profile, rng);
}

std::vector<std::string> PuzzleGenerator::orderCandidates(const std::string& first, int firstTier,
                                                          const std::vector<Candidate>& candidates,
                                                          const DifficultyProfile& profile,
                                                          SeededRng& rng) {
    struct Keyed {
        double key;
        const Candidate* candidate;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(candidates.size());
    for (const Candidate& c : candidates) {
        const double lengthFactor =
            static_cast<double>(static_cast<int>(c.word->size()) - profile.minWordLength) * 0.12 +
            1.0;
        const double weight = tierWeight(profile.band, c.tier) * lengthFactor;
        if (!(weight > 0.0)) {
            continue;
        }
        double u = static_cast<double>(rng.nextU32()) / 4294967296.0;
        if (u == 0.0) {
            u = 0.000000001;
        }
        keyed.push_back(Keyed{weightedKey(u, weight), &c});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) {
            return a.key > b.key;
        }
        return *a.candidate->word < *b.candidate->word;
    });

    std::unordered_set<std::string> chosen{first};
    int rare = profile.isRare(firstTier) ? 1 : 0;
    std::vector<std::string> result;
    result.reserve(keyed.size());
    for (const Keyed& k : keyed) {
        const std::string& word = *k.candidate->word;
        if (profile.isRare(k.candidate->tier)) {
            if (rare >= profile.rareLimit) {
                continue;
            }
            ++rare;
        }
        if (profile.wheelSize >= 5) {
            const bool pluralChosen = chosen.count(word + "s") > 0;
            const bool singularChosen = !word.empty() && word.back() == 's' &&
                                        chosen.count(word.substr(0, word.size() - 1)) > 0;
            if (pluralChosen || singularChosen) {
                continue;
            }
        }
        chosen.insert(word);
        result.push_back(word);
    }
    return result;
}

std::string PuzzleGenerator::wheelOrder(const std::string& word, SeededRng& rng) {
    std::vector<char> letters(word.begin(), word.end());
    for (int i = 0; i < 6; ++i) {
        rng.shuffle(letters);
        if (std::string(letters.begin(), letters.end()) != word) {
            break;
        }
    }
    return std::string(letters.begin(), letters.end());
}

GenerationResult PuzzleGenerator::generate(std::int64_t seed,
                                           const DifficultyProfile& profile) const {
    SeededRng rng(seed);
    const Dictionary& dict = *dictionary_;

    // Every word of the cached list already has the wheel's length and a tier within the
    // profile; only the rule for tier-5 words can still rule some out.
    const std::vector<std::string>& sameLength =
        dict.requiredOfLength(profile.wheelSize, profile.maxTier);
    std::vector<std::string> filtered;
    const bool needsFilter = !profile.allows(profile.wheelSize, profile.maxTier);
    if (needsFilter) {
        for (const std::string& word : sameLength) {
            if (profile.allows(static_cast<int>(word.size()), tierOf(word))) {
                filtered.push_back(word);
            }
        }
    }
    const std::vector<std::string>& pool = needsFilter ? filtered : sameLength;
    if (pool.empty()) {
        return {};
    }

    GridBuilder builder(profile.maxGridSize);
    std::string wheelWord;
    std::vector<std::string> spellable;
    GridLayout kept;
    bool success = false;
    for (int attempt = 0; attempt < kAttempts && !success; ++attempt) {
        wheelWord = pool[rng.nextInt(static_cast<std::int64_t>(pool.size()))];
        spellable = dict.subwords(wheelWord);
        const int wheelTier = tierOf(wheelWord);
        std::vector<Candidate> candidates;
        for (const std::string& word : spellable) {
            if (word == wheelWord) {
                continue;
            }
            const int tier = tierOf(word);
            if (profile.allows(static_cast<int>(word.size()), tier)) {
                candidates.push_back(Candidate{&word, tier});
            }
        }
        if (static_cast<int>(candidates.size()) + 1 < profile.minWords) {
            continue;
        }
        const int span = profile.maxWords - profile.minWords + 1;
        const int target =
            span > 1 ? profile.minWords +
                           static_cast<int>(rng.nextU32() % static_cast<std::uint32_t>(span))
                     : profile.minWords;
        long long bestRating = 0;
        for (int i = 0; i < kLayoutsPerAttempt; ++i) {
            const std::vector<std::string> ordered =
                orderCandidates(wheelWord, wheelTier, candidates, profile, rng);
            GridLayout layout = builder.build(wheelWord, ordered, target, rng);
            const long long rating = static_cast<long long>(layout.placements.size()) * 1000 +
                                     layout.crossings * 40LL -
                                     static_cast<long long>(layout.rows) * layout.cols * 4;
            if (i == 0 || rating > bestRating) {
                bestRating = rating;
                kept = std::move(layout);
            }
        }
        success = static_cast<int>(kept.placements.size()) >= profile.minWords;
    }
    if (!success) {
        return {};
    }

    std::vector<std::string> gridWords;
    gridWords.reserve(kept.placements.size());
    for (const Placement& p : kept.placements) {
        gridWords.push_back(p.word);
    }
    const int score = difficultyScore(wheelWord, gridWords, dict);
    std::string wheel = wheelOrder(wheelWord, rng);
    const std::unordered_set<std::string> inGrid(gridWords.begin(), gridWords.end());
    std::vector<std::string> bonus;
    for (const std::string& word : spellable) {
        if (!inGrid.count(word)) {
            bonus.push_back(word);
        }
    }
    auto puzzle =
        std::make_shared<const Puzzle>(0, profile.band, profile.step, seed, score, std::move(wheel),
                                       std::move(kept.placements), std::move(bonus));
    if (!validator_.validate(*puzzle).empty()) {
        return {};
    }
    return {puzzle};
}

}  // namespace lettora
