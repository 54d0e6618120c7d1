#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/generator.h"

namespace lettora::levels {

// What a level's rating should respect: at least `floor` and at most `cap`, each rating point
// outside costing `weight` (see levelCost).
struct RatingAim {
    double floor = 0.0;
    double cap = 100.0;
    double weight = 0.0;
};

// How many campaign levels each band gets, in band order, and how many fallback puzzles.
struct LevelPlan {
    std::vector<std::pair<Band, int>> bands;
    // Where consecutive bands meet: the last levels of a band rate at least its join with the
    // next band and that band's first levels at most the same, so a new band starts no harder
    // than the previous one ended. One entry fewer than `bands`.
    std::vector<double> bandJoins;
    // Share of a band's levels, beyond its first and last reservedEndLevels, over which the
    // pull towards the join fades out; how many more candidates a level under the full pull
    // compares, and how many seeds it may try in all to find one whose rating meets the aim.
    double joinShare = 0.04;
    int joinCandidates = 36;
    int joinSeeds = 1500;
    // A band that hands over to another chooses this many of its last levels first; these
    // and as many first levels of the next band are under the full pull of the join.
    int reservedEndLevels = 20;
    // A grid word that one of this many previous levels had counts against a candidate.
    int recentLevels = 40;
    // From this level on a grid holds at least three words.
    int lastTwoWordLevel = 10;
    int fallbackPerBand = 25;
    // Levels 1..gentleLevels may only use tier-1 grid words.
    int gentleLevels = 20;
    // No two levels within this many consecutive levels share their wheel letters.
    int wheelWindow = 100;
    // Valid puzzles compared per level; the one with the lowest levelCost is kept.
    int candidatesPerLevel = 12;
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

// Tier-1 bonus words whose length the puzzle's profile would allow in the grid: everyday
// words a player expects to fill a cell with and is only paid a bonus for.
int commonBonusWords(const Puzzle& puzzle, const Dictionary& dict);

// The rating aim of the i-th level (0-based) of the band at `bandIndex` in the plan.
RatingAim ratingAim(const LevelPlan& plan, std::size_t bandIndex, int index, int count);

// How much worse a valid puzzle is than an ideal level; lower is better. Prefers more grid
// words, commoner grid words, few everyday words left as bonus words, a rating within the aim,
// and an interlocked grid.
double levelCost(const Puzzle& puzzle, const Dictionary& dict, const RatingAim& aim);

}  // namespace lettora::levels
