#include "game/word_review.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_set>

namespace lettora {

std::vector<std::string> byCommonness(std::vector<std::string> words,
                                      const Dictionary& dictionary) {
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::vector<std::pair<int, std::string>> ranked;
    ranked.reserve(words.size());
    for (std::string& w : words) {
        ranked.emplace_back(dictionary.tierOf(w).value_or(std::numeric_limits<int>::max()),
                            std::move(w));
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> out;
    out.reserve(ranked.size());
    for (auto& [tier, w] : ranked) {
        out.push_back(std::move(w));
    }
    return out;
}

WordReview reviewWords(const Puzzle& puzzle,
                       const std::optional<std::vector<std::string>>& foundBonus,
                       const Dictionary& dictionary) {
    WordReview review;
    review.grid = byCommonness(puzzle.words(), dictionary);
    const std::unordered_set<std::string> inGrid(review.grid.begin(), review.grid.end());
    const auto& bonusSet = puzzle.bonusSet();
    std::unordered_set<std::string> found;
    if (foundBonus) {
        for (const std::string& w : *foundBonus) {
            if (bonusSet.count(w) != 0 && inGrid.count(w) == 0) {
                found.insert(w);
            }
        }
    }
    review.bonusKnown = foundBonus.has_value();
    review.bonusFound =
        byCommonness(std::vector<std::string>(found.begin(), found.end()), dictionary);
    std::vector<std::string> missed;
    for (const std::string& w : puzzle.bonus()) {
        if (found.count(w) == 0 && inGrid.count(w) == 0) {
            missed.push_back(w);
        }
    }
    review.bonusMissed = byCommonness(std::move(missed), dictionary);
    return review;
}

}  // namespace lettora
