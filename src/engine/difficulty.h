#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/dictionary.h"
#include "engine/models.h"

namespace lettora {

// The limits a puzzle of a band and step must meet.
struct DifficultyProfile {
    Band band = Band::beginner;
    int step = 0;
    int wheelSize = 0;
    int minWordLength = 0;
    int maxWordLength = 0;
    int minWords = 0;
    int maxWords = 0;
    int maxTier = 0;
    int rareLimit = 0;
    int maxGridSize = 0;

    // Steps outside 0..99 are clamped.
    static DifficultyProfile of(Band band, std::int64_t step);

    // Whether a word of this length and tier may go into a grid of this profile.
    bool allows(int length, int tier) const;
    // Whether a word at this tier counts against rareLimit.
    bool isRare(int tier) const { return maxTier >= 3 && tier >= maxTier; }

    friend bool operator==(const DifficultyProfile&, const DifficultyProfile&) = default;
};

struct RatingRange {
    int lowest;
    int highest;
};

// The inclusive range the rating of a band's puzzles must lie in.
RatingRange ratingRange(Band band);

// The 0..100 rating of a puzzle with that wheel and those grid words. A word missing from
// the dictionary counts as tier 5.
int difficultyScore(std::string_view wheel, const std::vector<std::string>& words,
                    const Dictionary& dictionary);

}  // namespace lettora
