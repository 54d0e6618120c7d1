#pragma once

#include <tsl/ordered_set.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/models.h"

namespace lettora {

// The outcome of entering a word.
enum class SubmitKind { tooShort, notAWord, alreadyFound, found, bonus, bonusRepeat };

// "notAWord" and so on.
std::string_view submitKindName(SubmitKind kind);

struct SubmitResult {
    SubmitKind kind = SubmitKind::notAWord;
    // Cells that became visible, in letter order; empty unless kind is found.
    std::vector<int> cells;

    friend bool operator==(const SubmitResult&, const SubmitResult&) = default;
};

// The hints a player can buy. Labels and prices belong to the coin economy.
enum class HintType { revealLetter, smartHint, revealWord };

struct SmartHint {
    std::string firstLetter;
    int length = 0;
    int startCell = 0;

    friend bool operator==(const SmartHint&, const SmartHint&) = default;
};

// One puzzle in play: found grid words, showing cells and found bonus words. It only ever
// grows. Main thread only.
class PuzzleSession {
public:
    using WordSet = tsl::ordered_set<std::string>;
    using CellSet = tsl::ordered_set<int>;

    explicit PuzzleSession(PuzzlePtr puzzle, const std::vector<std::string>& found = {},
                           const std::vector<std::int64_t>& revealed = {},
                           const std::vector<std::string>& bonus = {});

    const PuzzlePtr& puzzle() const { return puzzle_; }
    const WordSet& found() const { return found_; }
    const CellSet& revealed() const { return revealed_; }
    const WordSet& bonus() const { return bonus_; }

    SubmitResult submit(std::string_view input);
    bool isComplete() const;
    std::optional<int> revealLetter();
    std::optional<SubmitResult> revealWord();
    std::optional<SmartHint> smartHint() const;

    nlohmann::ordered_json toJson() const;
    // Anything that does not fit the puzzle is dropped; a value that is not an object gives
    // a session without progress.
    static PuzzleSession fromJson(PuzzlePtr puzzle, const nlohmann::ordered_json& value);

private:
    const Placement* placementOf(std::string_view word) const;
    std::vector<int> hiddenCells() const;
    std::vector<std::string> absorbCompletedWords();
    // Shows the placement's cells and marks its word found; gives the newly shown cells.
    std::vector<int> fill(const Placement& p);

    PuzzlePtr puzzle_;
    WordSet found_;
    CellSet revealed_;
    WordSet bonus_;
};

}  // namespace lettora
