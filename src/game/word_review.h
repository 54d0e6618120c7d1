#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/dictionary.h"
#include "engine/models.h"

namespace lettora {

// The words of a finished puzzle, for the player to look back over: each list has no repeats
// and the most common words first (by the word list's tier, tier 1 first; a word the list does
// not know after every tier; alphabetical within a tier).
struct WordReview {
    // Every word of the grid once.
    std::vector<std::string> grid;
    // The bonus words the player found (none of them grid words).
    std::vector<std::string> bonusFound;
    // The puzzle's bonus words the player did not find; when `bonusKnown` is false, every
    // bonus word of the puzzle (which of them were found was not kept).
    std::vector<std::string> bonusMissed;
    // Whether the found bonus words are known: true for a puzzle just finished, false for
    // one looked back on from the level list or the calendar, whose found words the save
    // does not keep.
    bool bonusKnown = true;

    friend bool operator==(const WordReview&, const WordReview&) = default;
};

// `words` without repeats, most common first (see WordReview).
std::vector<std::string> byCommonness(std::vector<std::string> words, const Dictionary& dictionary);

// The review of `puzzle`. `foundBonus` holds the bonus words the player found, or is none when
// that is not known; words in it that are grid words or not bonus words of the puzzle are left
// out.
WordReview reviewWords(const Puzzle& puzzle,
                       const std::optional<std::vector<std::string>>& foundBonus,
                       const Dictionary& dictionary);

}  // namespace lettora
