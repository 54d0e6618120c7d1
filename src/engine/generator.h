#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/dictionary.h"
#include "engine/difficulty.h"
#include "engine/models.h"
#include "engine/rng.h"
#include "engine/validator.h"

namespace lettora {

class GridBuilder;
struct GridLayout;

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
    // The candidates of one wheel word with what the plural rule of the order needs, worked
    // out once for the ten layouts of an attempt: each word's slot (the first word has slot
    // words.size(); a repeated word shares the slot of its first occurrence) and the slots
    // of the same word with an s added and taken away (-1 when not offered).
    struct Candidates {
        std::vector<Candidate> words;
        std::vector<int> slot;
        std::vector<int> plural;
        std::vector<int> singular;
    };

    struct Attempt;

    // The wheel words the profile allows: the dictionary's cached list, or the part of it
    // kept in `filtered` when the tier-5 rule rules some out.
    const std::vector<std::string>& wheelPool(const DifficultyProfile& profile,
                                              std::vector<std::string>& filtered) const;
    // Up to eight wheel words from the pool until one gives a layout with enough words.
    std::optional<Attempt> findLayout(const std::vector<std::string>& pool,
                                      const DifficultyProfile& profile, SeededRng& rng) const;
    // The spellable words, other than the wheel word itself, that the profile allows.
    std::vector<Candidate> allowedWords(const std::string& wheelWord,
                                        const std::vector<Dictionary::Index>& spellable,
                                        const DifficultyProfile& profile) const;
    // How many words the grid aims for, drawn between the profile's bounds.
    static int wordTarget(const DifficultyProfile& profile, SeededRng& rng);
    // The best rated of ten layouts, each from its own order of the candidates.
    GridLayout bestLayout(GridBuilder& builder, const std::string& wheelWord,
                          const Candidates& candidates, int target,
                          const DifficultyProfile& profile, SeededRng& rng) const;
    // The puzzle of a found layout: difficulty, shuffled wheel, bonus words.
    PuzzlePtr assemble(std::int64_t seed, const DifficultyProfile& profile, Attempt& found,
                       SeededRng& rng) const;

    static Candidates link(const std::string& first, std::vector<Candidate> words);
    static std::vector<const std::string*> orderCandidates(int firstTier,
                                                           const Candidates& candidates,
                                                           const DifficultyProfile& profile,
                                                           SeededRng& rng);
    int tierOf(const std::string& word) const;

    DictionaryPtr dictionary_;
    PuzzleValidator validator_;
};

}  // namespace lettora
