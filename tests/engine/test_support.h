#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary.h"
#include "engine/generator.h"
#include "engine/models.h"

namespace lettora::test {

std::string readFile(const std::string& path);
// The fixed fixture word list shared by the generator tests (parsed once).
DictionaryPtr fixtureDictionary();
DictionaryPtr dictionaryOf(const std::string& text);
PuzzleGenerator generatorFor(const DictionaryPtr& dictionary);

PuzzlePtr makePuzzle(const std::string& wheel, std::vector<Placement> placements,
                     std::vector<std::string> bonus = {}, std::int64_t seed = 0,
                     Band band = Band::beginner, std::int64_t step = 0, std::int64_t score = 0);

inline Placement across(const std::string& word, int row, int col) {
    return Placement{word, row, col, Dir::across};
}
inline Placement down(const std::string& word, int row, int col) {
    return Placement{word, row, col, Dir::down};
}

}  // namespace lettora::test
