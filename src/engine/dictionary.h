#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
// cache of requiredOfLength(), which is guarded, so generations may run on several threads.
class Dictionary {
public:
    // Positions in sortedWords().
    using Index = std::uint32_t;

    Dictionary();
    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    // Malformed lines are skipped; a word listed twice keeps its last tier.
    static Dictionary parse(std::string_view text);

    std::optional<int> tierOf(std::string_view word) const;
    bool contains(std::string_view word) const { return indexOf(word).has_value(); }
    std::optional<Index> indexOf(std::string_view word) const;
    std::size_t size() const { return words_.size(); }
    const std::vector<std::string>& sortedWords() const { return words_; }
    const std::string& word(Index i) const { return words_[i]; }
    int tierAt(Index i) const { return tiers_[i]; }

    // Every word of 3 or more letters spellable from `letters`, in sorted order.
    std::vector<std::string> subwords(std::string_view letters) const;
    // The same words as positions in sortedWords(), ascending.
    std::vector<Index> subwordIndices(std::string_view letters) const;
    // Every word of exactly `length` letters with a tier of at most `maxTier`, in sorted
    // order. The result is cached: the same list is handed to every caller.
    const std::vector<std::string>& requiredOfLength(int length, int maxTier) const;

private:
    // The words that share one letter mask: a range of byMask_.
    struct MaskBucket {
        std::uint32_t mask;
        Index begin;
        Index end;
    };
    struct LengthCache;

    void buildWordIndex();
    void buildMaskBuckets();
    const MaskBucket* bucketOf(std::uint32_t mask) const;
    bool spells(Index i, const LetterCounts& available, std::size_t maxLength) const;

    std::vector<std::string> words_;
    std::vector<int> tiers_;
    std::vector<std::uint32_t> masks_;
    // Open-addressing table of word positions + 1 (0 for an empty slot), by word hash.
    std::vector<Index> index_;
    // Word positions grouped by letter mask, ascending within a group, and an open-addressing
    // table from mask to group: a wheel's spellable words are looked up by the subsets of its
    // letters instead of by a scan of the whole list.
    std::vector<Index> byMask_;
    std::vector<MaskBucket> buckets_;
    std::unique_ptr<LengthCache> lengthCache_;
};

using DictionaryPtr = std::shared_ptr<const Dictionary>;

}  // namespace lettora
