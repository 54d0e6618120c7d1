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

    const Dictionary& dictionary() const { return *dictionary_; }

private:
    DictionaryPtr dictionary_;
};

}  // namespace lettora
