#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "engine/generator.h"
#include "engine/level_store.h"

// Unlimited play: puzzles generated without end for each band.
namespace lettora::Unlimited {

struct UnlimitedPuzzle {
    PuzzlePtr puzzle;
};

// A monotonic clock in microseconds, read at the start of a search and after each attempt.
using MicrosecondClock = std::function<std::int64_t()>;

// How long a search may keep trying seeds.
inline constexpr std::int64_t kSearchLimitMicros = 400000;
inline constexpr int kSearchAttempts = 60;

// The band's stage after a completion with that many hints.
int nextStep(std::int64_t step, int hintsUsed);

// The seed of attempt `attempt` for a band and counter: the low 31 bits of the exact sum.
std::int64_t seedFor(int attempt, Band band, std::int64_t counter);

UnlimitedPuzzle next(Band band, std::int64_t counter, const PuzzleGenerator& generator,
                     const LevelStore& levelStore, const std::unordered_set<std::string>& played,
                     std::int64_t step, const MicrosecondClock& clock);

}  // namespace lettora::Unlimited
