#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/generator.h"

namespace lettora::levels {

// How many campaign levels each band gets, in band order, and how many fallback puzzles.
struct LevelPlan {
    std::vector<std::pair<Band, int>> bands;
    int fallbackPerBand = 25;
    // Levels 1..gentleLevels may only use tier-1 grid words.
    int gentleLevels = 20;
    // No two levels within this many consecutive levels share their wheel letters.
    int wheelWindow = 100;
    // Valid puzzles compared per level; the best interlocked one is kept.
    int candidatesPerLevel = 3;
    int maxSeedsPerLevel = 5000;

    // 500 beginner, 1,000 easy, 1,250 medium, 1,250 hard and 1,000 expert levels.
    static LevelPlan shipped();
};

// The step of the i-th level (0-based) of a band with `count` levels: 0 for the first level,
// 99 for the last, each step taking an equal share.
int stepInBand(int index, int count);

struct BandReport {
    int levels = 0;
    std::int64_t seedsTried = 0;
    std::int64_t generated = 0;             // seeds that gave a puzzle at all
    std::map<int, std::int64_t> gridTiers;  // tier -> grid words
    std::map<std::string, int> gridWords;   // word -> levels using it
    // Per step range of 20 (0-19, 20-39, ...): seeds tried and seeds that gave a puzzle.
    std::map<int, std::pair<std::int64_t, std::int64_t>> successByStepRange;
};

struct BuiltLevels {
    std::vector<std::string> campaign;  // level lines, level 1 first
    std::vector<std::string> fallback;
    std::map<Band, BandReport> report;
};

// Deterministic: the same generator (word list) and plan give the same lines. Throws
// std::runtime_error when a level finds no acceptable puzzle within maxSeedsPerLevel seeds.
BuiltLevels buildLevels(const PuzzleGenerator& generator, const LevelPlan& plan);

// Grid cells shared by two words, divided by the number of words: how well a puzzle
// interlocks.
double interlock(const Puzzle& puzzle);

}  // namespace lettora::levels
