/*
 * Tracks progress on one puzzle as three insertion-ordered sets: found grid words, shown cells and
 * found bonus words. submit, revealLetter and revealWord each change these sets and then call
 * absorbCompletedWords, so a word whose cells were all shown through crossings or hints also
 * counts as found. The constructor rebuilds a session from saved lists and keeps only what fits
 * the puzzle. fromJson and toJson carry those lists to and from JSON, and smartHint only reads.
 */
#include "engine/session.h"

#include <algorithm>

#include "engine/json_numbers.h"

namespace lettora {

namespace {

// Only A-Z are folded; every other byte passes through unchanged.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace

std::string_view submitKindName(SubmitKind kind) {
    switch (kind) {
        case SubmitKind::tooShort:
            return "tooShort";
        case SubmitKind::notAWord:
            return "notAWord";
        case SubmitKind::alreadyFound:
            return "alreadyFound";
        case SubmitKind::found:
            return "found";
        case SubmitKind::bonus:
            return "bonus";
        case SubmitKind::bonusRepeat:
            return "bonusRepeat";
    }
    return "";
}

PuzzleSession::PuzzleSession(PuzzlePtr puzzle, const std::vector<std::string>& found,
                             const std::vector<std::int64_t>& revealed,
                             const std::vector<std::string>& bonus)
    : puzzle_(std::move(puzzle)) {
    const auto& solution = puzzle_->solution();
    for (std::int64_t cell : revealed) {
        // A saved cell is kept only if it fits in int and exists in the solution, so 5000000000 or
        // an index absent from the solution is dropped.
        if (cell >= INT32_MIN && cell <= INT32_MAX && solution.count(static_cast<int>(cell))) {
            revealed_.insert(static_cast<int>(cell));
        }
    }
    // Replaying found words through fill shows their cells even when the saved revealed list lacks
    // them; unknown words are skipped.
    for (const std::string& word : found) {
        if (const Placement* p = placementOf(word)) {
            fill(*p);
        }
    }
    const auto& bonusSet = puzzle_->bonusSet();
    for (const std::string& word : bonus) {
        if (bonusSet.count(word)) {
            bonus_.insert(word);
        }
    }
    // Picks up words whose cells are all showing but which were not saved as found.
    absorbCompletedWords();
}

const Placement* PuzzleSession::placementOf(std::string_view word) const {
    for (const Placement& p : puzzle_->placements()) {
        if (p.word == word) {
            return &p;
        }
    }
    return nullptr;
}

std::vector<int> PuzzleSession::hiddenCells() const {
    std::vector<int> hidden;
    // The solution map is ordered, so the result comes out ascending.
    for (const auto& [cell, letter] : puzzle_->solution()) {
        if (!revealed_.count(cell)) {
            hidden.push_back(cell);
        }
    }
    return hidden;
}

std::vector<std::string> PuzzleSession::absorbCompletedWords() {
    std::vector<std::string> added;
    for (const Placement& p : puzzle_->placements()) {
        if (found_.count(p.word)) {
            continue;
        }
        const std::vector<int> cells = puzzle_->cellsOf(p);
        if (std::all_of(cells.begin(), cells.end(),
                        [this](int c) { return revealed_.count(c) > 0; })) {
            found_.insert(p.word);
            added.push_back(p.word);
        }
    }
    return added;
}

std::vector<int> PuzzleSession::fill(const Placement& p) {
    std::vector<int> shown;
    for (int cell : puzzle_->cellsOf(p)) {
        // The second flag is true only for a cell that was hidden, so crossings already showing
        // stay out of the result.
        if (revealed_.insert(cell).second) {
            shown.push_back(cell);
        }
    }
    found_.insert(p.word);
    return shown;
}

SubmitResult PuzzleSession::submit(std::string_view input) {
    // The length check applies after trimming and lowercasing.
    const std::string w = lowerAscii(trimmed(input));
    if (w.size() < 3) {
        return {SubmitKind::tooShort, {}};
    }
    const Placement* p = placementOf(w);
    if (p == nullptr) {
        // Grid words take precedence; a bonus word reports bonus the first time and bonusRepeat
        // after that.
        if (puzzle_->bonusSet().count(w)) {
            const bool added = bonus_.insert(w).second;
            return {added ? SubmitKind::bonus : SubmitKind::bonusRepeat, {}};
        }
        return {SubmitKind::notAWord, {}};
    }
    if (found_.count(w)) {
        return {SubmitKind::alreadyFound, {}};
    }
    std::vector<int> shown = fill(*p);
    // Crossing words whose last hidden cells this word showed become found here, but shown lists
    // only this word's newly uncovered cells.
    absorbCompletedWords();
    return {SubmitKind::found, std::move(shown)};
}

// Completion is judged by count alone, so it relies on revealed_ holding no cell outside the
// solution.
bool PuzzleSession::isComplete() const {
    return revealed_.size() == puzzle_->solution().size();
}

std::optional<int> PuzzleSession::revealLetter() {
    const std::vector<int> hidden = hiddenCells();
    if (hidden.empty()) {
        return std::nullopt;
    }
    // The pick depends only on the seed and how many cells are showing. With seed 10, 2 revealed
    // and 5 hidden: 10 + 15838 = 15848, and 15848 % 5 = 3, the fourth hidden cell in ascending
    // order.
    const std::int64_t n = static_cast<std::int64_t>(revealed_.size());
    const std::int64_t count = static_cast<std::int64_t>(hidden.size());
    // Wrapping arithmetic keeps any stored seed well defined; the remainder is made
    // non-negative.
    const auto sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(puzzle_->seed()) +
                                               static_cast<std::uint64_t>(7919 * n));
    // A large seed can wrap to a negative sum, whose remainder is negative in C++; adding count
    // moves it into 0..count-1.
    std::int64_t position = sum % count;
    if (position < 0) {
        position += count;
    }
    const int cell = hidden[static_cast<std::size_t>(position)];
    revealed_.insert(cell);
    absorbCompletedWords();
    return cell;
}

std::optional<SubmitResult> PuzzleSession::revealWord() {
    const Placement* kept = nullptr;
    int keptCount = 0;
    for (const Placement& p : puzzle_->placements()) {
        if (found_.count(p.word)) {
            continue;
        }
        const std::vector<int> cells = puzzle_->cellsOf(p);
        const int hidden = static_cast<int>(std::count_if(
            cells.begin(), cells.end(), [this](int c) { return !revealed_.count(c); }));
        // Keeps the unfound word with the most hidden cells; the strict comparison keeps the
        // earliest on ties.
        if (hidden >= 1 && hidden > keptCount) {
            kept = &p;
            keptCount = hidden;
        }
    }
    if (kept == nullptr) {
        return std::nullopt;
    }
    std::vector<int> shown = fill(*kept);
    absorbCompletedWords();
    return SubmitResult{SubmitKind::found, std::move(shown)};
}

std::optional<SmartHint> PuzzleSession::smartHint() const {
    const Placement* kept = nullptr;
    for (const Placement& p : puzzle_->placements()) {
        if (found_.count(p.word)) {
            continue;
        }
        // Shortest unfound word, earliest on ties.
        if (kept == nullptr || p.word.size() < kept->word.size()) {
            kept = &p;
        }
    }
    if (kept == nullptr) {
        return std::nullopt;
    }
    return SmartHint{kept->word.substr(0, 1), kept->length(),
                     puzzle_->cellIndex(kept->row, kept->col)};
}

// Sets are written in insertion order, under the keys fromJson reads back.
nlohmann::ordered_json PuzzleSession::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["found"] = nlohmann::ordered_json::array();
    for (const std::string& w : found_) {
        j["found"].push_back(w);
    }
    j["revealed"] = nlohmann::ordered_json::array();
    for (int c : revealed_) {
        j["revealed"].push_back(c);
    }
    j["bonus"] = nlohmann::ordered_json::array();
    for (const std::string& w : bonus_) {
        j["bonus"].push_back(w);
    }
    return j;
}

PuzzleSession PuzzleSession::fromJson(PuzzlePtr puzzle, const nlohmann::ordered_json& value) {
    if (!value.is_object()) {
        return PuzzleSession(std::move(puzzle));
    }
    // Collects string entries of an array field; a missing key, a non-array or a non-string entry
    // is skipped.
    auto texts = [&value](const char* key) {
        std::vector<std::string> out;
        auto it = value.find(key);
        if (it != value.end() && it->is_array()) {
            for (const auto& e : *it) {
                if (e.is_string()) {
                    out.push_back(e.get<std::string>());
                }
            }
        }
        return out;
    };
    std::vector<std::int64_t> cells;
    auto it = value.find("revealed");
    if (it != value.end() && it->is_array()) {
        for (const auto& e : *it) {
            // Unsigned values past the signed range cannot be cells of any grid.
            if (const std::optional<std::int64_t> cell = exactInteger(e)) {
                cells.push_back(*cell);
            }
        }
    }
    return PuzzleSession(std::move(puzzle), texts("found"), cells, texts("bonus"));
}

}  // namespace lettora
