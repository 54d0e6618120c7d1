/*
 * Turns a band and a step into the limits a generated puzzle must meet, gives the rating range
 * each band accepts, and rates a finished puzzle. DifficultyProfile::of scales the word counts
 * linearly over the step and switches the wheel size at a fixed step per band. allows then filters
 * single words by length and tier. difficultyScore adds weighted terms for wheel size, word count,
 * mean tier and mean length.
 */
#include "engine/difficulty.h"

#include <algorithm>
#include <cmath>

namespace lettora {

namespace {

int floorOf(double v) {
    return static_cast<int>(std::floor(v));
}
// Halves away from zero.
int roundOf(double v) {
    return static_cast<int>(std::round(v));
}

}  // namespace

DifficultyProfile DifficultyProfile::of(Band band, std::int64_t step) {
    // t runs from 0 at step 0 to 1 at step 99, so each word count moves between its step-0 and
    // step-99 values.
    const int s = static_cast<int>(std::clamp<std::int64_t>(step, 0, 99));
    const double t = static_cast<double>(s) / 99.0;
    DifficultyProfile p;
    p.band = band;
    p.step = s;
    switch (band) {
        case Band::beginner:
            // Steps 0 and 1 use a three-letter wheel with two or three words. From step 2 the
            // counts grow with t: step 50 gives t ≈ 0.505, minWords floor(1.01) + 2 = 3 and
            // maxWords round(1.01) + 3 = 4.
            p.wheelSize = s < 2 ? 3 : 4;
            p.minWordLength = 3;
            p.maxWordLength = p.wheelSize;
            p.minWords = p.wheelSize == 3 ? 2 : floorOf(2.0 * t) + 2;
            p.maxWords = p.wheelSize == 3 ? 3 : roundOf(2.0 * t) + 3;
            p.maxTier = (p.wheelSize == 3 || s >= 30) ? 2 : 1;
            p.rareLimit = 99;
            p.maxGridSize = 6;
            break;
        case Band::easy:
            p.wheelSize = 5;
            p.minWordLength = 3;
            p.maxWordLength = 5;
            p.minWords = floorOf(2.5 * t) + 3;
            p.maxWords = roundOf(2.0 * t) + 5;
            p.maxTier = 3;
            p.rareLimit = s < 50 ? 1 : 2;
            p.maxGridSize = 8;
            break;
        case Band::medium:
            p.wheelSize = s < 35 ? 5 : 6;
            p.minWordLength = 3;
            p.maxWordLength = p.wheelSize;
            p.minWords = floorOf(1.5 * t) + 6;
            p.maxWords = roundOf(2.0 * t) + 7;
            p.maxTier = 3;
            p.rareLimit = 3;
            p.maxGridSize = 9;
            break;
        case Band::hard:
            p.wheelSize = s < 40 ? 6 : 7;
            p.minWordLength = 4;
            p.maxWordLength = p.wheelSize;
            p.minWords = floorOf(2.0 * t) + 6;
            p.maxWords = roundOf(2.0 * t) + 8;
            p.maxTier = 4;
            p.rareLimit = 2;
            p.maxGridSize = 10;
            break;
        case Band::expert:
            p.wheelSize = s < 50 ? 7 : 8;
            p.minWordLength = 4;
            p.maxWordLength = p.wheelSize;
            p.minWords = floorOf(2.0 * t) + 7;
            p.maxWords = roundOf(3.0 * t) + 9;
            p.maxTier = 5;
            p.rareLimit = 2;
            p.maxGridSize = 10;
            break;
    }
    return p;
}

// Tier-5 words pass only when at least six letters long, on top of the length and tier bounds.
bool DifficultyProfile::allows(int length, int tier) const {
    return length >= minWordLength && length <= maxWordLength && tier <= maxTier &&
           (tier < 5 || length >= 6);
}

// The ranges overlap, so one rating can fit more than one band.
RatingRange ratingRange(Band band) {
    switch (band) {
        case Band::beginner:
            return {0, 26};
        case Band::easy:
            return {12, 44};
        case Band::medium:
            return {26, 60};
        case Band::hard:
            return {40, 78};
        case Band::expert:
            return {52, 100};
    }
    // Reached only for a value outside the enumerators; it accepts any rating.
    return {0, 100};
}

int difficultyScore(std::string_view wheel, const std::vector<std::string>& words,
                    const Dictionary& dictionary) {
    // Returns before the averages below divide by the word count.
    if (words.empty()) {
        return 0;
    }
    const double n = static_cast<double>(words.size());
    double tierSum = 0;
    double lengthSum = 0;
    for (const std::string& w : words) {
        tierSum += dictionary.tierOf(w).value_or(5);
        lengthSum += static_cast<double>(w.size());
    }
    const double w = static_cast<double>(wheel.size());
    // Example: a five-letter wheel with six words of mean tier 2 and mean length 4 gives 18 + 10 +
    // 7 + 4 = 39.
    double rating = (w - 3.0) * 9.0;
    rating = rating + (n - 2.0) * 2.5;
    rating = rating + (tierSum / n - 1.0) * 7.0;
    rating = rating + (lengthSum / n - 3.0) * 4.0;
    return static_cast<int>(std::clamp(std::round(rating), 0.0, 100.0));
}

}  // namespace lettora
