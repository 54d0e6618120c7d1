#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/models.h"
#include "engine/rng.h"

namespace lettora {

// One crossword layout: the wheel word first, shifted to start at row 0, column 0, and
// never taller than wide.
struct GridLayout {
    std::vector<Placement> placements;
    int rows = 0;
    int cols = 0;
    int crossings = 0;

    friend bool operator==(const GridLayout&, const GridLayout&) = default;
};

// Lays words out as a small crossword. The boards are allocated once and cleared by every
// build, so one builder serves all layout attempts for a wheel word.
class GridBuilder {
public:
    static constexpr int kBoardSize = 48;

    explicit GridBuilder(int maxGridSize);

    // Places `first` across, then as many of `words` as fit (two passes), up to `target`
    // words in all.
    GridLayout build(const std::string& first, const std::vector<std::string>& words, int target,
                     SeededRng& rng);
    // The same over words held elsewhere (the generator's come from the dictionary).
    GridLayout buildFrom(const std::string& first, const std::vector<const std::string*>& words,
                         int target, SeededRng& rng);

private:
    using Board = std::array<std::uint8_t, std::size_t{kBoardSize} * kBoardSize>;

    static constexpr int at(int row, int col) { return row * kBoardSize + col; }

    void reset();
    void put(const std::string& word, int row, int col, Dir dir, int crossingCount);
    int fit(const std::string& word, int row, int col, Dir dir) const;
    bool tryAdd(const std::string& word, SeededRng& rng);
    GridLayout finish() const;

    int maxGridSize_;
    Board letters_{};
    Board across_{};
    Board down_{};
    std::vector<Placement> placed_;
    std::vector<const std::string*> pending_;
    int minRow_ = 0;
    int maxRow_ = 0;
    int minCol_ = 0;
    int maxCol_ = 0;
    int crossings_ = 0;
};

}  // namespace lettora
