#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lettora {

// Difficulty band. The index is what files and the save store.
enum class Band : int { beginner = 0, easy = 1, medium = 2, hard = 3, expert = 4 };

inline constexpr int kBandCount = 5;
inline constexpr Band kAllBands[kBandCount] = {Band::beginner, Band::easy, Band::medium, Band::hard,
                                               Band::expert};

constexpr int bandIndex(Band b) {
    return static_cast<int>(b);
}
// Lower-case name used in keys and messages ("beginner").
std::string_view bandName(Band b);
// Name shown on screens ("Beginner").
std::string_view bandLabel(Band b);
// The band of a stored index; none outside 0..4.
std::optional<Band> bandFromIndex(std::int64_t index);
// The band of a lower-case name; none for anything else.
std::optional<Band> bandFromName(std::string_view name);

enum class Dir { across, down };

constexpr Dir otherDir(Dir d) {
    return d == Dir::across ? Dir::down : Dir::across;
}

struct Placement {
    std::string word;
    int row = 0;
    int col = 0;
    Dir dir = Dir::across;

    friend bool operator==(const Placement&, const Placement&) = default;

    int length() const { return static_cast<int>(word.size()); }
    int lastRow() const { return dir == Dir::down ? row + length() - 1 : row; }
    int lastCol() const { return dir == Dir::across ? col + length() - 1 : col; }
    // "cat@0,2a": the form used in messages.
    std::string text() const;
};

struct PlacementHash {
    std::size_t operator()(const Placement& p) const noexcept;
};

// A level line that cannot be read. `source` is the offending text.
class FormatError : public std::runtime_error {
public:
    FormatError(const std::string& message, std::string source)
        : std::runtime_error(message), source_(std::move(source)) {}
    std::string message() const { return what(); }
    const std::string& source() const { return source_; }

private:
    std::string source_;
};

// Strict decimal integer: optional sign, then digits, nothing else. Throws FormatError
// ("Invalid number" or "Number out of range") with the text as source.
std::int64_t parseInteger(std::string_view text);
// The same rules without the exception.
std::optional<std::int64_t> tryParseInteger(std::string_view text);

// Trims ASCII whitespace (space, tab, CR, LF, VT, FF) from both ends.
std::string_view trimmed(std::string_view text);
// Splits at every occurrence of `sep`; an empty text gives one empty piece.
std::vector<std::string_view> splitView(std::string_view text, char sep);

// One puzzle: a wheel, a crossword and its bonus words. Immutable once built; shared by
// pointer. Derived values are worked out on first use and kept.
class Puzzle {
public:
    Puzzle(std::int64_t id, Band band, std::int64_t step, std::int64_t seed, std::int64_t score,
           std::string wheel, std::vector<Placement> placements, std::vector<std::string> bonus);

    std::int64_t id() const { return id_; }
    Band band() const { return band_; }
    std::int64_t step() const { return step_; }
    std::int64_t seed() const { return seed_; }
    std::int64_t score() const { return score_; }
    const std::string& wheel() const { return wheel_; }
    const std::vector<Placement>& placements() const { return placements_; }
    const std::vector<std::string>& bonus() const { return bonus_; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // Grid words in placement order.
    const std::vector<std::string>& words() const;
    const std::unordered_set<std::string>& bonusSet() const;
    // Cell index (row * cols + col) to the letter showing there when solved.
    const std::map<int, char>& solution() const;
    // Sorted wheel letters, ":", sorted grid words joined by ",".
    const std::string& signature() const;

    std::vector<int> cellsOf(const Placement& p) const;
    int cellIndex(int row, int col) const { return row * cols_ + col; }

    // The level line.
    std::string encode() const;
    // Throws FormatError for a line that is not a puzzle.
    static Puzzle decode(std::string_view line);
    static std::shared_ptr<const Puzzle> decodeShared(std::string_view line);

    static std::string sortLetters(std::string_view text);

    // Equal in every stored field.
    friend bool operator==(const Puzzle& a, const Puzzle& b);

private:
    std::int64_t id_;
    Band band_;
    std::int64_t step_;
    std::int64_t seed_;
    std::int64_t score_;
    std::string wheel_;
    std::vector<Placement> placements_;
    std::vector<std::string> bonus_;
    int rows_ = 0;
    int cols_ = 0;

    mutable std::optional<std::vector<std::string>> words_;
    mutable std::optional<std::unordered_set<std::string>> bonusSet_;
    mutable std::optional<std::map<int, char>> solution_;
    mutable std::optional<std::string> signature_;
};

using PuzzlePtr = std::shared_ptr<const Puzzle>;

// The signature of a wheel and a list of grid words, as Puzzle::signature() gives it.
std::string puzzleSignature(std::string_view wheel, std::vector<std::string> words);

}  // namespace lettora
