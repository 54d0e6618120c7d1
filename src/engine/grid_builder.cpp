/*
 * Lays words out as a small crossword on fixed 48-by-48 boards that record each cell's letter and
 * whether an across or a down word covers it. buildFrom clears the boards, puts the first word
 * across at the start cell and then, in up to two passes over the pending words, calls tryAdd
 * until the target count is reached. tryAdd visits every position where the word would cross a
 * placed word at right angles. It drops positions that would push the bounding box past
 * maxGridSize_ or that fit rejects, and puts the best-scored one. finish shifts the placements to
 * the origin and turns a tall layout on its side.
 */
#include "engine/grid_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <stdexcept>

namespace lettora {

namespace {

// The wheel word starts at row 20, column 20, leaving room on every side for words that cross it.
constexpr int kStartCell = 20;
constexpr int kNoScore = -1073741824;  // -2^30

struct Step {
    int dr;
    int dc;
};

constexpr Step stepOf(Dir dir) {
    return dir == Dir::down ? Step{1, 0} : Step{0, 1};
}

}  // namespace

GridBuilder::GridBuilder(int maxGridSize) : maxGridSize_(maxGridSize) {}

GridLayout GridBuilder::build(const std::string& first, const std::vector<std::string>& words,
                              int target, SeededRng& rng) {
    std::vector<const std::string*> pointers;
    pointers.reserve(words.size());
    for (const std::string& word : words) {
        pointers.push_back(&word);
    }
    return buildFrom(first, pointers, target, rng);
}

GridLayout GridBuilder::buildFrom(const std::string& first,
                                  const std::vector<const std::string*>& words, int target,
                                  SeededRng& rng) {
    // 26 is 48 − 20 − 2, so the word ends at least two cells before the board's edge. The check
    // comes before reset, so a throw leaves the builder's state untouched.
    if (first.size() > static_cast<std::size_t>(kBoardSize - kStartCell - 2)) {
        throw std::length_error("Wheel word too long for the board");
    }
    reset();
    put(first, kStartCell, kStartCell, Dir::across, 0);
    pending_.assign(words.begin(), words.end());
    // A word that found no crossing in the first pass is retried in the second, after later words
    // have added letters to cross. target counts the wheel word as well.
    for (int pass = 0; pass < 2; ++pass) {
        if (static_cast<int>(placed_.size()) >= target) {
            break;
        }
        std::size_t i = 0;
        while (i < pending_.size() && static_cast<int>(placed_.size()) < target) {
            if (tryAdd(*pending_[i], rng)) {
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    return finish();
}

// The bounding box is not cleared here, because put sets it from the first word when placed_ is
// empty.
void GridBuilder::reset() {
    letters_.fill(0);
    across_.fill(0);
    down_.fill(0);
    placed_.clear();
    crossings_ = 0;
}

void GridBuilder::put(const std::string& word, int row, int col, Dir dir, int crossingCount) {
    const Step s = stepOf(dir);
    Board& own = dir == Dir::across ? across_ : down_;
    const int n = static_cast<int>(word.size());
    for (int i = 0; i < n; ++i) {
        const int cell = at(row + s.dr * i, col + s.dc * i);
        letters_[static_cast<std::size_t>(cell)] =
            static_cast<std::uint8_t>(word[static_cast<std::size_t>(i)]);
        own[static_cast<std::size_t>(cell)] = 1;
    }
    const int endRow = row + s.dr * (n - 1);
    const int endCol = col + s.dc * (n - 1);
    if (placed_.empty()) {
        minRow_ = row;
        maxRow_ = endRow;
        minCol_ = col;
        maxCol_ = endCol;
    } else {
        minRow_ = std::min(minRow_, row);
        maxRow_ = std::max(maxRow_, endRow);
        minCol_ = std::min(minCol_, col);
        maxCol_ = std::max(maxCol_, endCol);
    }
    placed_.push_back(Placement{word, row, col, dir});
    crossings_ += crossingCount;
}

int GridBuilder::fit(const std::string& word, int row, int col, Dir dir) const {
    const Step s = stepOf(dir);
    const int n = static_cast<int>(word.size());
    // Rows and columns start at 1, and the cell after the word stays below 47. Every read here,
    // including those before, after and beside the word, therefore stays inside the 48-by-48
    // board.
    if (row < 1 || col < 1) {
        return -1;
    }
    if (row + s.dr * n >= 47 || col + s.dc * n >= 47) {
        return -1;
    }
    // A letter just before or after the word would join it to another word.
    if (letters_[static_cast<std::size_t>(at(row - s.dr, col - s.dc))] != 0 ||
        letters_[static_cast<std::size_t>(at(row + s.dr * n, col + s.dc * n))] != 0) {
        return -1;
    }
    const Board& own = dir == Dir::across ? across_ : down_;
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        const int r = row + s.dr * i;
        const int c = col + s.dc * i;
        const auto cell = static_cast<std::size_t>(at(r, c));
        const std::uint8_t existing = letters_[cell];
        // A shared cell must hold the same letter and belong to a word in the other direction,
        // since a word running the same way would overlap it lengthwise. An empty cell with a
        // letter beside it across the word's direction is refused, because that would form a stray
        // run.
        if (existing != 0) {
            if (existing != static_cast<std::uint8_t>(word[static_cast<std::size_t>(i)]) ||
                own[cell] != 0) {
                return -1;
            }
            ++crossings;
        } else if (letters_[static_cast<std::size_t>(at(r - s.dc, c - s.dr))] != 0 ||
                   letters_[static_cast<std::size_t>(at(r + s.dc, c + s.dr))] != 0) {
            return -1;
        }
    }
    return crossings;
}

bool GridBuilder::tryAdd(const std::string& word, SeededRng& rng) {
    const int n = static_cast<int>(word.size());
    if (n > 64) {
        // Never fits the board; the positions of its letters would not fit a 64-bit set.
        return false;
    }
    // Where each character occurs in the word, as a bit set of positions: the crossings
    // through a letter on the board are then visited without comparing every pair.
    std::array<std::uint64_t, 256> at{};
    for (int k = 0; k < n; ++k) {
        at[static_cast<unsigned char>(word[static_cast<std::size_t>(k)])] |= std::uint64_t{1} << k;
    }
    int best = kNoScore;
    bool chosen = false;
    int bestRow = 0;
    int bestCol = 0;
    Dir bestDir = Dir::across;
    int bestCrossings = 0;
    const std::size_t placedBefore = placed_.size();
    // Only words placed before this call are crossed, and the new word runs the other way. A
    // position reached through more than one crossing is scored again with a new random number.
    for (std::size_t pi = 0; pi < placedBefore; ++pi) {
        const Placement& p = placed_[pi];
        const Step ps = stepOf(p.dir);
        const Dir dir = otherDir(p.dir);
        const Step s = stepOf(dir);
        for (int j = 0; j < p.length(); ++j) {
            const int t = p.row + ps.dr * j;
            const int u = p.col + ps.dc * j;
            // The positions k of the word holding letter j of p, in increasing order.
            for (std::uint64_t ks =
                     at[static_cast<unsigned char>(p.word[static_cast<std::size_t>(j)])];
                 ks != 0; ks &= ks - 1) {
                const int k = std::countr_zero(ks);
                // The start is set so that letter k of the word lands on letter j of p; k = 2 puts
                // the start two cells before the crossing.
                const int row = t - s.dr * k;
                const int col = u - s.dc * k;
                // The size test is cheaper than the fit and rules out the same positions
                // whichever comes first; a number is drawn only when both pass.
                const int endRow = row + s.dr * (n - 1);
                const int endCol = col + s.dc * (n - 1);
                const int h = std::max(maxRow_, endRow) - std::min(minRow_, row) + 1;
                const int w = std::max(maxCol_, endCol) - std::min(minCol_, col) + 1;
                if (h > maxGridSize_ || w > maxGridSize_) {
                    continue;
                }
                const int x = fit(word, row, col, dir);
                if (x < 1) {
                    continue;
                }
                // Crossings dominate, then small, squarish boxes, and the 0..23 jitter varies the
                // layouts. Example: 2 crossings in a 5-by-6 box score 200 − 90 − 2 plus 0..23,
                // that is 108..131. The strict comparison below keeps the earliest of equal
                // scores.
                const int score = x * 100 - h * w * 3 - std::abs(h - w) * 2 +
                                  static_cast<int>(rng.nextU32() % 24U);
                if (score > best) {
                    best = score;
                    chosen = true;
                    bestRow = row;
                    bestCol = col;
                    bestDir = dir;
                    bestCrossings = x;
                }
            }
        }
    }
    if (!chosen) {
        return false;
    }
    put(word, bestRow, bestCol, bestDir, bestCrossings);
    return true;
}

GridLayout GridBuilder::finish() const {
    const int height = maxRow_ - minRow_ + 1;
    const int width = maxCol_ - minCol_ + 1;
    GridLayout layout;
    layout.placements.reserve(placed_.size());
    // A layout taller than wide is mirrored on its diagonal: rows and columns swap and each word
    // changes direction, so a 7-tall, 5-wide box becomes 5 rows by 7 columns.
    const bool transpose = height > width;
    for (const Placement& p : placed_) {
        if (transpose) {
            layout.placements.push_back(
                Placement{p.word, p.col - minCol_, p.row - minRow_, otherDir(p.dir)});
        } else {
            // Shifts every placement so the box starts at row 0, column 0.
            layout.placements.push_back(Placement{p.word, p.row - minRow_, p.col - minCol_, p.dir});
        }
    }
    layout.rows = transpose ? width : height;
    layout.cols = transpose ? height : width;
    layout.crossings = crossings_;
    return layout;
}

}  // namespace lettora
