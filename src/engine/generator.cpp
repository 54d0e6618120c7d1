/*
 * Generates a puzzle from a seed and a difficulty profile. generate seeds one SeededRng and takes
 * the wheel-word pool. findLayout then tries random wheel words: for each it collects the allowed
 * spellable words, links their plural and singular forms, draws a word target and keeps the best
 * of several grid layouts, each built from a fresh weighted random order of the candidates.
 * assemble rates the puzzle, shuffles the wheel and turns the other spellable words into bonus
 * words, and the validator must accept the result.
 */
#include "engine/generator.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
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

// Reads kTierWeights by tier row and band column. Tier 0 has weight 0 in every column, so tier-0
// words are never offered to the grid builder. Tiers outside 0..5 also get weight 0, and
// orderCandidates drops them.
double tierWeight(Band band, int tier) {
    if (tier < 0 || tier > 5) {
        return 0.0;
    }
    return kTierWeights[tier][bandIndex(band)];
}

// Writes u as m · 2^e with m in [0.5, 1), takes ln m = 2·atanh((m − 1)/(m + 1)) from twenty odd
// terms of its series, and adds e · ln 2. u must be positive: zero never leaves the first loop,
// which is why orderCandidates raises a zero draw.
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

// Taylor series of e^h up to the h^11 term. It is accurate only for small |h|, which weightedKey
// ensures by dividing by 1024.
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

// Computes u^(1/weight) as (e^(ln u / (1024 · weight)))^1024, with the ten squarings raising to
// the power 2^10. Example: u = 0.25 and weight 1 give h ≈ −0.00135 and e^h ≈ 0.99865, which comes
// to about 0.25 after ten squarings. Sorting the keys in descending order gives a weighted random
// order, because a heavier word's key lies closer to 1.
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
    const std::vector<const std::string*> ordered =
        orderCandidates(tierOf(first), link(first, std::move(tiered)), profile, rng);
    std::vector<std::string> result;
    result.reserve(ordered.size());
    for (const std::string* word : ordered) {
        result.push_back(*word);
    }
    return result;
}

PuzzleGenerator::Candidates PuzzleGenerator::link(const std::string& first,
                                                  std::vector<Candidate> words) {
    Candidates c;
    c.words = std::move(words);
    const int n = static_cast<int>(c.words.size());
    std::unordered_map<std::string_view, int> slots;
    slots.reserve(c.words.size() + 1);
    // The first word takes slot n so it can be marked chosen before any candidate. A candidate
    // equal to it fails to insert and shares slot n.
    slots.emplace(first, n);
    c.slot.reserve(c.words.size());
    for (int i = 0; i < n; ++i) {
        c.slot.push_back(
            slots.emplace(*c.words[static_cast<std::size_t>(i)].word, i).first->second);
    }
    const auto slotOf = [&slots](std::string_view word) {
        const auto it = slots.find(word);
        return it == slots.end() ? -1 : it->second;
    };
    c.plural.reserve(c.words.size());
    c.singular.reserve(c.words.size());
    std::string plural;
    for (const Candidate& candidate : c.words) {
        const std::string& word = *candidate.word;
        // Looks up the word with an s added and, below, with a final s removed. For candidates
        // tone and tones, tone's plural and tones's singular point at each other's slots.
        plural.assign(word).push_back('s');
        c.plural.push_back(slotOf(plural));
        c.singular.push_back(!word.empty() && word.back() == 's'
                                 ? slotOf(std::string_view(word).substr(0, word.size() - 1))
                                 : -1);
    }
    return c;
}

std::vector<const std::string*> PuzzleGenerator::orderCandidates(int firstTier,
                                                                 const Candidates& candidates,
                                                                 const DifficultyProfile& profile,
                                                                 SeededRng& rng) {
    struct Keyed {
        double key;
        int index;
    };
    const std::vector<Candidate>& words = candidates.words;
    std::vector<Keyed> keyed;
    keyed.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Candidate& c = words[i];
        // Each letter above minWordLength adds 0.12 to the weight, so six letters with a minimum
        // of 4 give 1.24.
        const double lengthFactor =
            static_cast<double>(static_cast<int>(c.word->size()) - profile.minWordLength) * 0.12 +
            1.0;
        const double weight = tierWeight(profile.band, c.tier) * lengthFactor;
        // Words of weight zero are left out of the order and draw no number, which shifts every
        // later draw.
        if (!(weight > 0.0)) {
            continue;
        }
        // u lies in [0, 1) from a 32-bit draw. Zero is raised to 1e-9 because naturalLog needs a
        // positive argument.
        double u = static_cast<double>(rng.nextU32()) / 4294967296.0;
        if (u == 0.0) {
            u = 0.000000001;
        }
        keyed.push_back(Keyed{weightedKey(u, weight), static_cast<int>(i)});
    }
    // Equal keys fall back to alphabetical order, so the result does not depend on how std::sort
    // places equal elements.
    std::sort(keyed.begin(), keyed.end(), [&words](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) {
            return a.key > b.key;
        }
        return *words[static_cast<std::size_t>(a.index)].word <
               *words[static_cast<std::size_t>(b.index)].word;
    });

    // Chosen words by slot; the first word's slot is the last and chosen from the start.
    std::vector<char> chosen(words.size() + 1, 0);
    // With the first word's slot already set, a candidate that is its plural or singular is
    // dropped from the start.
    chosen.back() = 1;
    const auto isChosen = [&chosen](int slot) {
        return slot >= 0 && chosen[static_cast<std::size_t>(slot)] != 0;
    };
    // The first word counts toward rareLimit when it is rare itself.
    int rare = profile.isRare(firstTier) ? 1 : 0;
    std::vector<const std::string*> result;
    result.reserve(keyed.size());
    for (const Keyed& k : keyed) {
        const auto i = static_cast<std::size_t>(k.index);
        if (profile.isRare(words[i].tier)) {
            // The count rises before the plural test below, so a rare word dropped by that test
            // still uses up one rare place.
            if (rare >= profile.rareLimit) {
                continue;
            }
            ++rare;
        }
        // The plural rule applies only to wheels of five or more letters: a word is skipped when
        // its form with an s added or removed is already chosen. With tones chosen, tone is
        // skipped.
        if (profile.wheelSize >= 5 &&
            (isChosen(candidates.plural[i]) || isChosen(candidates.singular[i]))) {
            continue;
        }
        chosen[static_cast<std::size_t>(candidates.slot[i])] = 1;
        result.push_back(words[i].word);
    }
    return result;
}

// Each shuffle starts from the previous one's letters. If all six give back the word, as for a
// word of one repeated letter, it is returned as it stands.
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

// One wheel word tried: its spellable words and the best of its layouts.
struct PuzzleGenerator::Attempt {
    const std::string* wheelWord = nullptr;
    std::vector<Dictionary::Index> spellable;
    GridLayout layout;
};

GenerationResult PuzzleGenerator::generate(std::int64_t seed,
                                           const DifficultyProfile& profile) const {
    // Every random choice of the call draws from this generator, so the order of the calls below
    // shapes the output.
    SeededRng rng(seed);
    std::vector<std::string> filtered;
    const std::vector<std::string>& pool = wheelPool(profile, filtered);
    if (pool.empty()) {
        return {};
    }
    std::optional<Attempt> found = findLayout(pool, profile, rng);
    if (!found) {
        return {};
    }
    PuzzlePtr puzzle = assemble(seed, profile, *found, rng);
    // The wheel is the wheel word's letters in another order: same spellable words.
    if (!validator_.validate(*puzzle, found->spellable).empty()) {
        return {};
    }
    return {puzzle};
}

const std::vector<std::string>& PuzzleGenerator::wheelPool(
    const DifficultyProfile& profile, std::vector<std::string>& filtered) const {
    // Every word of the cached list already has the wheel's length and a tier within the
    // profile; only the rule for tier-5 words can still rule some out.
    const std::vector<std::string>& sameLength =
        dictionary_->requiredOfLength(profile.wheelSize, profile.maxTier);
    // allows fails at maxTier only when maxTier is 5 and the wheel has fewer than six letters.
    // When it passes, every lower tier passes too, so the cached list needs no filtering.
    if (profile.allows(profile.wheelSize, profile.maxTier)) {
        return sameLength;
    }
    for (const std::string& word : sameLength) {
        if (profile.allows(static_cast<int>(word.size()), tierOf(word))) {
            filtered.push_back(word);
        }
    }
    return filtered;
}

std::optional<PuzzleGenerator::Attempt> PuzzleGenerator::findLayout(
    const std::vector<std::string>& pool, const DifficultyProfile& profile, SeededRng& rng) const {
    GridBuilder builder(profile.maxGridSize);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Attempt a;
        a.wheelWord = &pool[rng.nextInt(static_cast<std::int64_t>(pool.size()))];
        a.spellable = dictionary_->subwordIndices(*a.wheelWord);
        std::vector<Candidate> allowed = allowedWords(*a.wheelWord, a.spellable, profile);
        // The +1 counts the wheel word, which is placed first. A wheel word that cannot reach
        // minWords is skipped before any target is drawn or layout built.
        if (static_cast<int>(allowed.size()) + 1 < profile.minWords) {
            continue;
        }
        const Candidates candidates = link(*a.wheelWord, std::move(allowed));
        const int target = wordTarget(profile, rng);
        a.layout = bestLayout(builder, *a.wheelWord, candidates, target, profile, rng);
        if (static_cast<int>(a.layout.placements.size()) >= profile.minWords) {
            return a;
        }
    }
    return std::nullopt;
}

std::vector<PuzzleGenerator::Candidate> PuzzleGenerator::allowedWords(
    const std::string& wheelWord, const std::vector<Dictionary::Index>& spellable,
    const DifficultyProfile& profile) const {
    const Dictionary& dict = *dictionary_;
    std::vector<Candidate> allowed;
    allowed.reserve(spellable.size());
    for (Dictionary::Index i : spellable) {
        const std::string& word = dict.word(i);
        // Skips the wheel word, which buildFrom places first anyway.
        if (word == wheelWord) {
            continue;
        }
        const int tier = dict.tierAt(i);
        if (profile.allows(static_cast<int>(word.size()), tier)) {
            allowed.push_back(Candidate{&word, tier});
        }
    }
    return allowed;
}

int PuzzleGenerator::wordTarget(const DifficultyProfile& profile, SeededRng& rng) {
    // Example: minWords 6 and maxWords 7 give span 2 and a target of 6 or 7, counting the wheel
    // word. With a span of 1 or less, no number is drawn.
    const int span = profile.maxWords - profile.minWords + 1;
    if (span <= 1) {
        return profile.minWords;
    }
    return profile.minWords + static_cast<int>(rng.nextU32() % static_cast<std::uint32_t>(span));
}

GridLayout PuzzleGenerator::bestLayout(GridBuilder& builder, const std::string& wheelWord,
                                       const Candidates& candidates, int target,
                                       const DifficultyProfile& profile, SeededRng& rng) const {
    // More words first, then more crossings, then a smaller grid; the first layout wins ties.
    const auto rating = [](const GridLayout& layout) {
        // Example: 7 words and 8 crossings on a 7-by-9 grid rate 7000 + 320 − 252 = 7068.
        return static_cast<long long>(layout.placements.size()) * 1000 + layout.crossings * 40LL -
               static_cast<long long>(layout.rows) * layout.cols * 4;
    };
    const int wheelTier = tierOf(wheelWord);
    GridLayout best;
    long long bestRating = 0;
    for (int i = 0; i < kLayoutsPerAttempt; ++i) {
        const std::vector<const std::string*> ordered =
            orderCandidates(wheelTier, candidates, profile, rng);
        GridLayout layout = builder.buildFrom(wheelWord, ordered, target, rng);
        const long long r = rating(layout);
        // i == 0 seeds best, so the comparison never rests on the starting value of bestRating.
        if (i == 0 || r > bestRating) {
            bestRating = r;
            best = std::move(layout);
        }
    }
    return best;
}

PuzzlePtr PuzzleGenerator::assemble(std::int64_t seed, const DifficultyProfile& profile,
                                    Attempt& found, SeededRng& rng) const {
    const Dictionary& dict = *dictionary_;
    std::vector<std::string> gridWords;
    gridWords.reserve(found.layout.placements.size());
    for (const Placement& p : found.layout.placements) {
        gridWords.push_back(p.word);
    }
    // The score uses the unshuffled wheel word; difficultyScore reads only its length.
    const int score = difficultyScore(*found.wheelWord, gridWords, dict);
    std::string wheel = wheelOrder(*found.wheelWord, rng);
    // Every spellable word that is not in the grid is a bonus word.
    const std::unordered_set<std::string_view> inGrid(gridWords.begin(), gridWords.end());
    std::vector<std::string> bonus;
    bonus.reserve(found.spellable.size());
    for (Dictionary::Index i : found.spellable) {
        if (!inGrid.count(dict.word(i))) {
            bonus.push_back(dict.word(i));
        }
    }
    // The placements are moved out of found, whose layout must not be read afterwards.
    return std::make_shared<const Puzzle>(0, profile.band, profile.step, seed, score,
                                          std::move(wheel), std::move(found.layout.placements),
                                          std::move(bonus));
}

}  // namespace lettora
