#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/dictionary.h"
#include "engine/level_store.h"

namespace lettora::test {

inline std::string readAsset(const std::string& relative) {
    const std::string path = std::string(LETTORA_ASSET_DIR) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline DictionaryPtr shippedDictionary() {
    static const DictionaryPtr dict =
        std::make_shared<const Dictionary>(Dictionary::parse(readAsset("dict/words.txt")));
    return dict;
}

}  // namespace lettora::test
