#include "test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lettora::test {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

DictionaryPtr fixtureDictionary() {
    static const DictionaryPtr dict = dictionaryOf(readFile(LETTORA_TEST_DATA_DIR "/words.txt"));
    return dict;
}

DictionaryPtr dictionaryOf(const std::string& text) {
    return std::make_shared<const Dictionary>(Dictionary::parse(text));
}

PuzzleGenerator generatorFor(const DictionaryPtr& dictionary) {
    return PuzzleGenerator(dictionary, PuzzleValidator(dictionary));
}

PuzzlePtr makePuzzle(const std::string& wheel, std::vector<Placement> placements,
                     std::vector<std::string> bonus, std::int64_t seed, Band band,
                     std::int64_t step, std::int64_t score) {
    return std::make_shared<const Puzzle>(0, band, step, seed, score, wheel, std::move(placements),
                                          std::move(bonus));
}

}  // namespace lettora::test
