#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lettora {

using LetterCounts = std::array<int, 26>;

// How often each letter a..z occurs in the text; other characters are ignored.
LetterCounts letterCounts(std::string_view text);
// Bit k set when the text holds the letter 'a' + k; other characters are ignored.
std::uint32_t letterMask(std::string_view text);
// Whether `word` can be spelled from `letters`, each letter used at most as often as it
// occurs there.
bool canForm(std::string_view word, std::string_view letters);

// The word list with a commonness tier per word. Read-only after parse() except for the
// cache of requiredOfLength(); used on one thread at a time.
class Dictionary {
public:
    Dictionary() = default;

    // Malformed lines are skipped; a word listed twice keeps its last tier.
    static Dictionary parse(std::string_view text);

    std::optional<int> tierOf(std::string_view word) const;
    bool contains(std::string_view word) const { return tiers_.find(word) != tiers_.end(); }
    std::size_t size() const { return words_.size(); }
    const std::vector<std::string>& sortedWords() const { return words_; }

    // Every word of 3 or more letters spellable from `letters`, in sorted order.
    std::vector<std::string> subwords(std::string_view letters) const;
    // Every word of exactly `length` letters with a tier of at most `maxTier`, in sorted
    // order. The result is cached: the same list is handed to every caller.
    const std::vector<std::string>& requiredOfLength(int length, int maxTier) const;

private:
    // Looks words up by string_view without building a string.
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, int, WordHash, std::equal_to<>> tiers_;
    std::vector<std::string> words_;
    std::vector<std::uint32_t> masks_;
    std::vector<int> sortedTiers_;
    mutable std::map<std::pair<int, int>, std::vector<std::string>> lengthCache_;
};

using DictionaryPtr = std::shared_ptr<const Dictionary>;

}  // namespace lettora
