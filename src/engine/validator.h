#pragma once

#include <string>
#include <vector>

#include "engine/dictionary.h"
#include "engine/models.h"

namespace lettora {

struct PuzzleIssue {
    std::string code;
    std::string message;

    // "{code}: {message}"
    std::string text() const { return code + ": " + message; }
    friend bool operator==(const PuzzleIssue&, const PuzzleIssue&) = default;
};

// Checks a puzzle against everything the game promises about one; an empty list means the
// puzzle is good.
class PuzzleValidator {
public:
    explicit PuzzleValidator(DictionaryPtr dictionary) : dictionary_(std::move(dictionary)) {}

    std::vector<PuzzleIssue> validate(const Puzzle& puzzle) const;
    // The same, for a caller that already has dictionary().subwordIndices(puzzle.wheel()) (or
    // of any word with the wheel's letters): the generator keeps them from making the puzzle.
    std::vector<PuzzleIssue> validate(const Puzzle& puzzle,
                                      const std::vector<Dictionary::Index>& spellable) const;

    const Dictionary& dictionary() const { return *dictionary_; }

private:
    std::vector<PuzzleIssue> check(const Puzzle& puzzle,
                                   const std::vector<Dictionary::Index>* knownSpellable) const;

    DictionaryPtr dictionary_;
};

}  // namespace lettora
