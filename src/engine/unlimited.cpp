/*
 * Chooses the next unlimited puzzle for a band. next tries seeds from seedFor through the
 * generator and takes the first puzzle whose signature is neither played nor a campaign level. It
 * stops early once the clock shows the time limit spent, then picks from the stored fallback list
 * by counter. nextStep moves the difficulty stage after a completion.
 */
#include "engine/unlimited.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace lettora::Unlimited {

int nextStep(std::int64_t step, int hintsUsed) {
    std::int64_t s = step;
    // No hints raises the stage by 4, one or two leave it, and three or more lower it by 8; 97
    // with no hints gives 99 after the clamp.
    if (hintsUsed == 0) {
        s += 4;
    } else if (hintsUsed >= 3) {
        s -= 8;
    }
    return static_cast<int>(std::clamp<std::int64_t>(s, 0, 99));
}

std::int64_t seedFor(int attempt, Band band, std::int64_t counter) {
    // Unsigned arithmetic wraps modulo 2^64, which leaves the low 31 bits exact.
    const std::uint64_t sum = static_cast<std::uint64_t>(attempt) * 104729U +
                              static_cast<std::uint64_t>(bandIndex(band)) * 7919U +
                              static_cast<std::uint64_t>(counter) * 15485863U + 0x5EED0000U;
    // The mask keeps the seed in 0..2^31-1, never negative.
    return static_cast<std::int64_t>(sum & 0x7FFFFFFFU);
}

UnlimitedPuzzle next(Band band, std::int64_t counter, const PuzzleGenerator& generator,
                     const LevelStore& levelStore, const std::unordered_set<std::string>& played,
                     std::int64_t step, const MicrosecondClock& clock) {
    const DifficultyProfile profile = DifficultyProfile::of(band, step);
    const std::int64_t started = clock();
    const auto& campaign = levelStore.campaignSignatures();
    for (int i = 0; i < kSearchAttempts; ++i) {
        // The first attempt runs whatever the clock says.
        if (i > 0 && clock() - started >= kSearchLimitMicros) {
            break;
        }
        GenerationResult result = generator.generate(seedFor(i, band, counter), profile);
        if (result.puzzle) {
            const std::string& signature = result.puzzle->signature();
            if (!played.count(signature) && !campaign.count(signature)) {
                return {result.puzzle};
            }
        }
    }

    const auto& fallback = levelStore.fallback();
    std::vector<PuzzlePtr> sameBand;
    std::vector<PuzzlePtr> fresh;
    for (const PuzzlePtr& p : fallback) {
        if (p->band() == band) {
            sameBand.push_back(p);
            if (!played.count(p->signature())) {
                fresh.push_back(p);
            }
        }
    }
    // Prefers unplayed puzzles of the band, then any of the band, then the whole list.
    const std::vector<PuzzlePtr>& pool = !fresh.empty()      ? fresh
                                         : !sameBand.empty() ? sameBand
                                                             : fallback;
    if (pool.empty()) {
        throw std::logic_error("The fallback level list is empty");
    }
    const auto size = static_cast<std::int64_t>(pool.size());
    // Double modulo keeps a negative counter in range: counter -1 with 4 puzzles gives ((-1 % 4) +
    // 4) % 4 = 3.
    const std::int64_t index = ((counter % size) + size) % size;
    return {pool[static_cast<std::size_t>(index)]};
}

}  // namespace lettora::Unlimited
