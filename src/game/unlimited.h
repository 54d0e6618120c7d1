#pragma once

#include <optional>
#include <string>

#include "engine/models.h"
#include "engine/validator.h"

namespace lettora {

// The band's saved unlimited puzzle in progress, read from the text of its saved session: the
// puzzle when the text is a JSON object whose "puzzle" line decodes to a puzzle of that band
// that the validator passes, none otherwise. A session comes from the save or from a backup
// file the player chose, so a line that decodes is not enough: anything the game would not
// have made itself is set aside.
PuzzlePtr savedUnlimitedPuzzle(const std::optional<std::string>& text, Band band,
                               const PuzzleValidator& validator);

}  // namespace lettora
