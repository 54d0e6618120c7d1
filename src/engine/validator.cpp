#include "engine/validator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/difficulty.h"
#include "engine/session.h"

namespace lettora {

namespace {

constexpr int kGridStride = 64;
constexpr int kStartMinimum = 1048576;

bool plainLetters(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The letters of the crossword keyed by row * 64 + col, in the order they were first stored.
// The run and connection checks only look inside the 64 x 64 square, whose cells sit in a flat
// table; a word running past its edge stores its letters in a side map.
class CellMap {
public:
    static constexpr int kSquare = kGridStride * kGridStride;

    // Stores the letter under the key (never negative); gives the letter it replaced, if any.
    std::optional<char> put(int key, char letter) {
        if (key < kSquare) {
            const auto k = static_cast<std::size_t>(key);
            if (present_.test(k)) {
                return std::exchange(letters_[k], letter);
            }
            present_.set(k);
            letters_[k] = letter;
        } else {
            auto [it, inserted] = far_.try_emplace(key, letter);
            if (!inserted) {
                return std::exchange(it->second, letter);
            }
        }
        keys_.push_back(key);
        return std::nullopt;
    }

    bool filled(int r, int c) const {
        return r >= 0 && r < kGridStride && c >= 0 && c < kGridStride && present_.test(cell(r, c));
    }
    char letter(int r, int c) const { return letters_[cell(r, c)]; }
    // Every stored key, in the order first stored.
    const std::vector<int>& keys() const { return keys_; }

    // The run starting at (r, c) in the direction, read until an empty cell.
    Placement readRun(int r, int c, Dir dir) const {
        const int dr = dir == Dir::down ? 1 : 0;
        const int dc = 1 - dr;
        std::string word;
        for (int rr = r, cc = c; filled(rr, cc); rr += dr, cc += dc) {
            word += letter(rr, cc);
        }
        return Placement{std::move(word), r, c, dir};
    }

private:
    // Flat index of a cell inside the square; callers check the bounds.
    static std::size_t cell(int r, int c) {
        return static_cast<std::size_t>(r) * kGridStride + static_cast<std::size_t>(c);
    }

    std::bitset<kSquare> present_;
    std::array<char, kSquare> letters_;  // read only where present_ is set
    std::unordered_map<int, char> far_;
    std::vector<int> keys_;
};

// One validation: the puzzle, what it is checked against, and the issues found so far. Each
// check group is a method; groups that make later ones meaningless say so by returning false.
class Checker {
public:
    Checker(const Puzzle& puzzle, const Dictionary& dict)
        : puzzle_(puzzle),
          dict_(dict),
          profile_(DifficultyProfile::of(puzzle.band(), puzzle.step())),
          wheel_(puzzle.wheel()) {}

    std::vector<PuzzleIssue> take() { return std::move(issues_); }
    bool clean() const { return issues_.empty(); }

    // The wheel and the number of words.
    bool checkShape() {
        const std::vector<Placement>& placements = puzzle_.placements();
        if (!plainLetters(wheel_)) {
            add("wheel-letters", fmt::format("Wheel \"{}\" is not plain letters", wheel_));
            return false;
        }
        if (static_cast<int>(wheel_.size()) != profile_.wheelSize) {
            add("wheel-size",
                fmt::format("{} letters, profile needs {}", wheel_.size(), profile_.wheelSize));
        }
        if (placements.empty()) {
            add("no-words", "Puzzle has no words");
            return false;
        }
        const int count = static_cast<int>(placements.size());
        if (count < profile_.minWords || count > profile_.maxWords) {
            add("word-count", fmt::format("{} words, profile allows {}-{}", count,
                                          profile_.minWords, profile_.maxWords));
        }
        return true;
    }

    // Each grid word: once only, approved, allowed by the profile, spelled from the wheel; and
    // every wheel letter needed by some word.
    void checkGridWords() {
        std::unordered_set<std::string_view> seen;
        int rare = 0;
        LetterCounts need{};
        for (const Placement& p : puzzle_.placements()) {
            const std::string& word = p.word;
            if (!seen.insert(word).second) {
                add("duplicate-word", fmt::format("\"{}\" appears twice", word));
            }
            const std::optional<int> tier = dict_.tierOf(word);
            if (!tier) {
                add("not-in-dictionary", fmt::format("\"{}\" is not an approved word", word));
                continue;
            }
            if (!profile_.allows(p.length(), *tier)) {
                add("word-not-allowed",
                    fmt::format("\"{}\" (tier {}) breaks the profile", word, *tier));
            }
            if (profile_.isRare(*tier)) {
                ++rare;
            }
            if (!canForm(word, wheel_)) {
                add("letters", fmt::format("\"{}\" cannot be spelled from \"{}\"", word, wheel_));
            }
            const LetterCounts counts = letterCounts(word);
            for (std::size_t k = 0; k < need.size(); ++k) {
                need[k] = std::max(need[k], counts[k]);
            }
        }
        if (rare > profile_.rareLimit) {
            add("rare-limit", fmt::format("{} rare words, limit {}", rare, profile_.rareLimit));
        }
        const LetterCounts wheelCounts = letterCounts(wheel_);
        for (std::size_t k = 0; k < wheelCounts.size(); ++k) {
            if (wheelCounts[k] > need[k]) {
                add("unused-letter",
                    fmt::format("Wheel letter \"{}\" is never needed", static_cast<char>('a' + k)));
            }
        }
    }

    // Writes every word into the cell map: inside the grid, agreeing where words cross, the
    // grid starting at row 0, column 0 and no larger than the profile allows.
    bool placeCells() {
        int minRow = kStartMinimum;
        int minCol = kStartMinimum;
        for (const Placement& p : puzzle_.placements()) {
            if (p.row < 0 || p.col < 0) {
                add("out-of-bounds", fmt::format("{} starts outside the grid", p.word));
                return false;
            }
            if (p.lastRow() >= puzzle_.rows() || p.lastCol() >= puzzle_.cols()) {
                add("out-of-bounds", fmt::format("{} ends outside the grid", p.word));
                return false;
            }
            minRow = std::min(minRow, p.row);
            minCol = std::min(minCol, p.col);
            const int dr = p.dir == Dir::down ? 1 : 0;
            const int dc = 1 - dr;
            for (int i = 0; i < p.length(); ++i) {
                const int r = p.row + dr * i;
                const int c = p.col + dc * i;
                const char letter = p.word[static_cast<std::size_t>(i)];
                const std::optional<char> existing = map_.put(r * kGridStride + c, letter);
                if (existing && *existing != letter) {
                    add("intersection-mismatch", fmt::format("{} puts \"{}\" on \"{}\" at {},{}",
                                                             p.word, letter, *existing, r, c));
                }
            }
        }
        if (minRow != 0 || minCol != 0) {
            add("not-normalised", "Grid does not start at row 0, column 0");
        }
        if (puzzle_.rows() > profile_.maxGridSize || puzzle_.cols() > profile_.maxGridSize) {
            add("grid-size", fmt::format("{}x{} exceeds {}", puzzle_.rows(), puzzle_.cols(),
                                         profile_.maxGridSize));
        }
        return true;
    }

    // Every run of two or more letters must be a placed word, and every placed word a run.
    void checkRuns() {
        std::vector<Placement> runs;
        std::unordered_set<Placement, PlacementHash> runSet;
        auto addRun = [&](Placement run) {
            if (runSet.insert(run).second) {
                runs.push_back(std::move(run));
            }
        };
        for (const int key : map_.keys()) {
            const int r = key / kGridStride;
            const int c = key % kGridStride;
            if (!map_.filled(r, c - 1) && map_.filled(r, c + 1)) {
                addRun(map_.readRun(r, c, Dir::across));
            }
            if (!map_.filled(r - 1, c) && map_.filled(r + 1, c)) {
                addRun(map_.readRun(r, c, Dir::down));
            }
        }
        const std::vector<Placement>& placements = puzzle_.placements();
        const std::unordered_set<Placement, PlacementHash> placementSet(placements.begin(),
                                                                        placements.end());
        for (const Placement& run : runs) {
            if (!placementSet.count(run)) {
                add("stray-run",
                    fmt::format("Grid spells \"{}\", which is not a placed word", run.text()));
            }
        }
        std::unordered_set<Placement, PlacementHash> reported;
        for (const Placement& p : placements) {
            if (!runSet.count(p) && reported.insert(p).second) {
                add("broken-word", fmt::format("{} is not a clean run in the grid", p.text()));
            }
        }
    }

    // One connected crossword. Only the first stored cell can lie outside the square: every
    // other cell is reached through filled(), which looks inside it.
    void checkConnected() {
        if (map_.keys().empty()) {
            return;
        }
        std::bitset<CellMap::kSquare> reached;
        std::vector<int> queue;
        const int start = map_.keys().front();
        if (start < CellMap::kSquare) {
            reached.set(static_cast<std::size_t>(start));
        }
        std::size_t reachedCount = 1;
        queue.push_back(start);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int key = queue[head];
            const int r = key / kGridStride;
            const int c = key % kGridStride;
            const std::array<std::array<int, 2>, 4> neighbours{
                {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r + 1, c}}};
            for (const auto& [nr, nc] : neighbours) {
                const int next = nr * kGridStride + nc;
                if (map_.filled(nr, nc) && !reached.test(static_cast<std::size_t>(next))) {
                    reached.set(static_cast<std::size_t>(next));
                    ++reachedCount;
                    queue.push_back(next);
                }
            }
        }
        if (reachedCount < map_.keys().size()) {
            add("disconnected", "Grid is not one connected crossword");
        }
    }

    // The bonus list: each entry once, approved, not a grid word, spelled from the wheel; and
    // every spellable word either in the grid or on the list.
    void checkBonus(const std::vector<Dictionary::Index>* knownSpellable) {
        const std::vector<std::string>& words = puzzle_.words();
        const std::unordered_set<std::string_view> gridWords(words.begin(), words.end());
        std::unordered_set<std::string_view> bonusSeen;
        bonusSeen.reserve(puzzle_.bonus().size());
        for (const std::string& word : puzzle_.bonus()) {
            if (!bonusSeen.insert(word).second) {
                add("bonus-duplicate", fmt::format("\"{}\" listed twice", word));
            }
            if (!dict_.contains(word)) {
                add("bonus-not-a-word", fmt::format("\"{}\" is not approved", word));
            }
            if (gridWords.count(word)) {
                add("bonus-is-required", fmt::format("\"{}\" is in the grid", word));
            }
            if (word.size() < 3 || !canForm(word, wheel_)) {
                add("bonus-letters", fmt::format("\"{}\" cannot be spelled from the wheel", word));
            }
        }
        std::vector<Dictionary::Index> found;
        if (knownSpellable == nullptr) {
            found = dict_.subwordIndices(wheel_);
        }
        for (Dictionary::Index i : knownSpellable != nullptr ? *knownSpellable : found) {
            const std::string& word = dict_.word(i);
            if (!gridWords.count(word) && !bonusSeen.count(word)) {
                add("bonus-missing", fmt::format("\"{}\" is spellable but not accepted", word));
            }
        }
    }

    // The stored rating is the calculated one and lies in the band's range.
    void checkRating() {
        const int rating = difficultyScore(wheel_, puzzle_.words(), dict_);
        if (rating != puzzle_.score()) {
            add("score-mismatch", fmt::format("Stored {}, calculated {}", puzzle_.score(), rating));
        }
        const RatingRange range = ratingRange(puzzle_.band());
        if (rating < range.lowest || rating > range.highest) {
            add("score-range", fmt::format("Rating {} outside {} {}-{}", rating,
                                           bandName(puzzle_.band()), range.lowest, range.highest));
        }
    }

    // Plays the puzzle through a session: every grid word fills, the grid ends full, every bonus
    // word counts as a bonus.
    void playThrough() {
        PuzzleSession session(PuzzlePtr(PuzzlePtr{}, &puzzle_));
        for (const std::string& word : puzzle_.words()) {
            const SubmitResult result = session.submit(word);
            if (result.kind != SubmitKind::found && result.kind != SubmitKind::alreadyFound) {
                add("unsolvable",
                    fmt::format("Entering \"{}\" gave {}", word, submitKindName(result.kind)));
            }
        }
        if (!session.isComplete()) {
            add("unsolvable", "Grid not full after all words");
        }
        for (const std::string& word : puzzle_.bonus()) {
            if (session.submit(word).kind != SubmitKind::bonus) {
                add("bonus-rejected", fmt::format("\"{}\" was not accepted as a bonus word", word));
            }
        }
    }

private:
    void add(std::string code, std::string message) {
        issues_.push_back(PuzzleIssue{std::move(code), std::move(message)});
    }

    const Puzzle& puzzle_;
    const Dictionary& dict_;
    const DifficultyProfile profile_;
    const std::string& wheel_;
    CellMap map_;
    std::vector<PuzzleIssue> issues_;
};

}  // namespace

std::vector<PuzzleIssue> PuzzleValidator::validate(const Puzzle& puzzle) const {
    return check(puzzle, nullptr);
}

std::vector<PuzzleIssue> PuzzleValidator::validate(
    const Puzzle& puzzle, const std::vector<Dictionary::Index>& spellable) const {
    return check(puzzle, &spellable);
}

std::vector<PuzzleIssue> PuzzleValidator::check(
    const Puzzle& puzzle, const std::vector<Dictionary::Index>* knownSpellable) const {
    Checker checker(puzzle, *dictionary_);
    if (!checker.checkShape()) {
        return checker.take();
    }
    checker.checkGridWords();
    if (!checker.placeCells()) {
        return checker.take();
    }
    checker.checkRuns();
    checker.checkConnected();
    checker.checkBonus(knownSpellable);
    checker.checkRating();
    // A puzzle with faults of its own is not worth playing through.
    if (checker.clean()) {
        checker.playThrough();
    }
    return checker.take();
}

}  // namespace lettora
