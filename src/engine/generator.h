#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/dictionary.h"
#include "engine/difficulty.h"
#include "engine/models.h"
#include "engine/rng.h"
#include "engine/validator.h"

namespace lettora {

struct GenerationResult {
    PuzzlePtr puzzle;  // null when no puzzle came out of the seed
};

// u^(1/weight) from the four basic operations only, so that it is the same on every machine.
double weightedKey(double u, double weight);

// Makes puzzles from a seed and a difficulty profile. Keeps no state between calls.
class PuzzleGenerator {
public:
    PuzzleGenerator(DictionaryPtr dictionary, PuzzleValidator validator)
        : dictionary_(std::move(dictionary)), validator_(std::move(validator)) {}

    GenerationResult generate(std::int64_t seed, const DifficultyProfile& profile) const;

    const Dictionary& dictionary() const { return *dictionary_; }
    const PuzzleValidator& validator() const { return validator_; }

    // The order in which the grid builder tries the candidates.
    std::vector<std::string> order(const std::string& first,
                                   const std::vector<std::string>& candidates,
                                   const DifficultyProfile& profile, SeededRng& rng) const;
    // The wheel letters: the word shuffled until it no longer spells itself (at most six
    // shuffles).
    static std::string wheelOrder(const std::string& word, SeededRng& rng);

private:
    struct Candidate {
        const std::string* word;
        int tier;
    };

    static std::vector<std::string> orderCandidates(const std::string& first, int firstTier,
                                                    const std::vector<Candidate>& candidates,
                                                    const DifficultyProfile& profile,
                                                    SeededRng& rng);
    int tierOf(const std::string& word) const;

    DictionaryPtr dictionary_;
    PuzzleValidator validator_;
};

}  // namespace lettora
