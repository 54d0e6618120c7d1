// Level files and the level lines inside them (also the "puzzle" of a saved unlimited game):
// a line either decodes or is refused with FormatError, and a decoded puzzle survives its
// own text form unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/level_store.h"
#include "engine/models.h"

using namespace lettora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    for (const std::string& line : levelLines(text)) {
        try {
            const Puzzle puzzle = Puzzle::decode(line);
            const std::string encoded = puzzle.encode();
            const Puzzle again = Puzzle::decode(encoded);
            if (!(again == puzzle) || again.encode() != encoded) {
                std::abort();  // the text form does not give the same puzzle back
            }
            (void)puzzle.signature();
        } catch (const FormatError&) {
        }
    }

    const LevelStore store(text, text);
    for (std::int64_t n = 0; n <= store.levelCount() && n <= 16; ++n) {
        try {
            const PuzzlePtr puzzle = store.level(n);
            if (store.level(n) != puzzle) {
                std::abort();  // a level is decoded once and shared
            }
        } catch (const FormatError&) {
        } catch (const std::out_of_range&) {
            if (n >= 1 && n <= store.levelCount()) {
                std::abort();  // a level in range is either there or malformed
            }
        }
    }
    try {
        (void)store.fallback();
    } catch (const FormatError&) {
    }
    (void)store.campaignSignatures();
    return 0;
}
