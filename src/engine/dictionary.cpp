#include "engine/dictionary.h"

#include <algorithm>
#include <bit>

#include "engine/models.h"

namespace lettora {

namespace {

constexpr bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// Masks are 26 bits wide, so no word has this one.
constexpr std::uint32_t kNoMask = 0xFFFFFFFFU;

// Up to this many distinct letters the spellable words are found through the 2^n subsets of
// the letters; a longer string of letters (never a wheel) is cheaper to check word by word.
constexpr int kMaxSubsetLetters = 12;

std::size_t slotOf(std::uint32_t mask, std::size_t tableSize) {
    // Fibonacci hashing; the table size is a power of two.
    return static_cast<std::size_t>(mask * 0x9E3779B1U) & (tableSize - 1);
}

std::size_t slotOf(std::string_view word, std::size_t tableSize) {
    return std::hash<std::string_view>{}(word) & (tableSize - 1);
}

// Room for twice the entries, at least 16 slots, a power of two.
std::size_t tableSizeFor(std::size_t entries) {
    return std::bit_ceil(std::max<std::size_t>(16, entries * 2));
}

}  // namespace

LetterCounts letterCounts(std::string_view text) {
    LetterCounts counts{};
    for (char c : text) {
        if (isLetter(c)) {
            ++counts[static_cast<std::size_t>(c - 'a')];
        }
    }
    return counts;
}

std::uint32_t letterMask(std::string_view text) {
    std::uint32_t mask = 0;
    for (char c : text) {
        if (isLetter(c)) {
            mask |= 1U << (c - 'a');
        }
    }
    return mask;
}

bool canForm(std::string_view word, std::string_view letters) {
    if (letters.size() < word.size()) {
        return false;
    }
    LetterCounts counts = letterCounts(letters);
    for (char c : word) {
        if (!isLetter(c)) {
            return false;
        }
        int& n = counts[static_cast<std::size_t>(c - 'a')];
        if (n == 0) {
            return false;
        }
        --n;
    }
    return true;
}

struct Dictionary::LengthCache {
    std::mutex mutex;
    std::map<std::pair<int, int>, std::vector<std::string>> lists;
};

Dictionary::Dictionary() : lengthCache_(std::make_unique<LengthCache>()) {}
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

Dictionary Dictionary::parse(std::string_view text) {
    struct Entry {
        std::string_view word;
        int tier;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos || comma == 0) {
            continue;
        }
        const std::optional<std::int64_t> tier = tryParseInteger(line.substr(comma + 1));
        if (!tier || *tier < INT32_MIN || *tier > INT32_MAX) {
            continue;
        }
        entries.push_back(Entry{line.substr(0, comma), static_cast<int>(*tier)});
    }

    // The shipped list is already in order without repeats; anything else is sorted, and of a
    // word listed more than once the last line counts.
    const bool inOrder =
        std::adjacent_find(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return !(a.word < b.word);
        }) == entries.end();
    if (!inOrder) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.word < b.word; });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (kept > 0 && entries[kept - 1].word == entries[i].word) {
                entries[kept - 1] = entries[i];
            } else {
                entries[kept++] = entries[i];
            }
        }
        entries.resize(kept);
    }

    Dictionary dict;
    const std::size_t n = entries.size();
    dict.words_.reserve(n);
    dict.tiers_.reserve(n);
    dict.masks_.reserve(n);
    for (const Entry& e : entries) {
        dict.words_.emplace_back(e.word);
        dict.tiers_.push_back(e.tier);
        dict.masks_.push_back(letterMask(e.word));
    }
    dict.buildWordIndex();
    dict.buildMaskBuckets();
    return dict;
}

void Dictionary::buildWordIndex() {
    const std::size_t size = tableSizeFor(words_.size());
    index_.assign(size, 0);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        std::size_t slot = slotOf(words_[i], size);
        while (index_[slot] != 0) {
            slot = (slot + 1) & (size - 1);
        }
        index_[slot] = static_cast<Index>(i + 1);
    }
}

std::optional<Dictionary::Index> Dictionary::indexOf(std::string_view word) const {
    if (index_.empty()) {
        return std::nullopt;
    }
    const std::size_t size = index_.size();
    for (std::size_t slot = slotOf(word, size); index_[slot] != 0; slot = (slot + 1) & (size - 1)) {
        const Index i = index_[slot] - 1;
        if (words_[i] == word) {
            return i;
        }
    }
    return std::nullopt;
}

void Dictionary::buildMaskBuckets() {
    // Count the words of each mask, give each mask its range, then fill the ranges in word
    // order, so that every range is ascending.
    buckets_.assign(tableSizeFor(words_.size()), MaskBucket{kNoMask, 0, 0});
    std::vector<MaskBucket*> bucketOfWord(words_.size());
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const std::uint32_t mask = masks_[i];
        std::size_t slot = slotOf(mask, buckets_.size());
        while (buckets_[slot].mask != kNoMask && buckets_[slot].mask != mask) {
            slot = (slot + 1) & (buckets_.size() - 1);
        }
        MaskBucket& b = buckets_[slot];
        b.mask = mask;
        ++b.end;  // a count for now
        bucketOfWord[i] = &b;
    }
    Index next = 0;
    for (MaskBucket& b : buckets_) {
        if (b.mask != kNoMask) {
            b.begin = next;
            next += b.end;
            b.end = b.begin;  // the fill position from here on
        }
    }
    byMask_.resize(words_.size());
    for (std::size_t i = 0; i < words_.size(); ++i) {
        byMask_[bucketOfWord[i]->end++] = static_cast<Index>(i);
    }
}

const Dictionary::MaskBucket* Dictionary::bucketOf(std::uint32_t mask) const {
    if (buckets_.empty()) {
        return nullptr;
    }
    const std::size_t size = buckets_.size();
    for (std::size_t slot = slotOf(mask, size);; slot = (slot + 1) & (size - 1)) {
        const MaskBucket& b = buckets_[slot];
        if (b.mask == mask) {
            return &b;
        }
        if (b.mask == kNoMask) {
            return nullptr;
        }
    }
}

std::optional<int> Dictionary::tierOf(std::string_view word) const {
    if (const std::optional<Index> i = indexOf(word)) {
        return tiers_[*i];
    }
    return std::nullopt;
}

bool Dictionary::spells(Index i, const LetterCounts& available, std::size_t maxLength) const {
    const std::string& w = words_[i];
    if (w.size() < 3 || w.size() > maxLength) {
        return false;
    }
    LetterCounts used{};
    for (char c : w) {
        // Entries outside a..z cannot be spelled from any wheel.
        if (!isLetter(c)) {
            return false;
        }
        const auto k = static_cast<std::size_t>(c - 'a');
        if (++used[k] > available[k]) {
            return false;
        }
    }
    return true;
}

std::vector<Dictionary::Index> Dictionary::subwordIndices(std::string_view letters) const {
    const std::uint32_t mask = letterMask(letters);
    const LetterCounts available = letterCounts(letters);
    const std::size_t maxLength = letters.size();
    std::vector<Index> result;
    if (std::popcount(mask) > kMaxSubsetLetters) {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            if ((masks_[i] & ~mask) == 0 && spells(static_cast<Index>(i), available, maxLength)) {
                result.push_back(static_cast<Index>(i));
            }
        }
        return result;
    }
    // Every subset of the letters' mask, the empty one included (a word of other characters).
    for (std::uint32_t subset = mask;; subset = (subset - 1) & mask) {
        if (const MaskBucket* b = bucketOf(subset)) {
            for (Index k = b->begin; k < b->end; ++k) {
                if (spells(byMask_[k], available, maxLength)) {
                    result.push_back(byMask_[k]);
                }
            }
        }
        if (subset == 0) {
            break;
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<std::string> Dictionary::subwords(std::string_view letters) const {
    std::vector<std::string> result;
    for (Index i : subwordIndices(letters)) {
        result.push_back(words_[i]);
    }
    return result;
}

const std::vector<std::string>& Dictionary::requiredOfLength(int length, int maxTier) const {
    const std::lock_guard<std::mutex> lock(lengthCache_->mutex);
    const auto key = std::make_pair(length, maxTier);
    auto it = lengthCache_->lists.find(key);
    if (it != lengthCache_->lists.end()) {
        return it->second;
    }
    std::vector<std::string> list;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (static_cast<int>(words_[i].size()) == length && tiers_[i] <= maxTier) {
            list.push_back(words_[i]);
        }
    }
    return lengthCache_->lists.emplace(key, std::move(list)).first->second;
}

}  // namespace lettora
