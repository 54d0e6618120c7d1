// The word file: malformed lines are skipped, never fatal, and what was read answers lookups
// consistently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/dictionary.h"

using namespace lettora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Dictionary dictionary = Dictionary::parse(text);
    if (dictionary.sortedWords().size() != dictionary.size()) {
        std::abort();
    }
    for (const std::string& word : dictionary.sortedWords()) {
        if (!dictionary.contains(word) || !dictionary.tierOf(word)) {
            std::abort();  // every word read can be looked up
        }
    }
    if (!dictionary.sortedWords().empty()) {
        const std::string& longest = dictionary.sortedWords().back();
        for (const std::string& sub : dictionary.subwords(longest.substr(0, 8))) {
            if (!dictionary.contains(sub)) {
                std::abort();
            }
        }
        for (int length = 3; length <= 8; ++length) {
            (void)dictionary.requiredOfLength(length, 3);
        }
    }
    return 0;
}
