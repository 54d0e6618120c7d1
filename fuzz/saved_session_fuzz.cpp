// Saved puzzles in progress come from the save or from a restored backup: a session text is
// read into a session (what does not fit is dropped) that saves and reads back the same, and
// a saved unlimited puzzle is handed out only when it decodes and passes the validator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/dictionary.h"
#include "engine/models.h"
#include "engine/session.h"
#include "engine/validator.h"
#include "game/unlimited.h"

using namespace lettora;

namespace {

const PuzzlePtr& level() {
    // Campaign level 1, as shipped: the seed sessions were saved while playing it.
    static const PuzzlePtr puzzle = Puzzle::decodeShared("1|0|0|100010|0|sti|sit,2,0,a;its,0,0,d|");
    return puzzle;
}

const PuzzleValidator& validator() {
    static const PuzzleValidator instance = [] {
        std::ifstream in(LETTORA_FUZZ_WORDS);
        std::stringstream text;
        text << in.rdbuf();
        return PuzzleValidator(std::make_shared<const Dictionary>(Dictionary::parse(text.str())));
    }();
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const nlohmann::ordered_json saved =
        nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (saved.is_object()) {
        // A saved unlimited game carries its own puzzle; the others are read against a level.
        PuzzlePtr puzzle = level();
        if (const auto it = saved.find("puzzle"); it != saved.end() && it->is_string()) {
            try {
                puzzle = Puzzle::decodeShared(it->get<std::string>());
            } catch (const FormatError&) {
            }
        }
        try {
            const PuzzleSession session = PuzzleSession::fromJson(puzzle, saved);
            const PuzzleSession again = PuzzleSession::fromJson(puzzle, session.toJson());
            if (again.found() != session.found() || again.revealed() != session.revealed() ||
                again.bonus() != session.bonus()) {
                std::abort();  // a session does not survive its own saved form
            }
        } catch (const std::exception&) {
            // The play screen starts the puzzle afresh when a saved session cannot be read.
        }
    }

    for (const Band band : kAllBands) {
        if (const PuzzlePtr puzzle = savedUnlimitedPuzzle(text, band, validator())) {
            if (puzzle->band() != band || !validator().validate(*puzzle).empty()) {
                std::abort();
            }
        }
    }
    return 0;
}
