#include "engine/dictionary.h"

#include <algorithm>

#include "engine/models.h"

namespace lettora {

namespace {

constexpr bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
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

Dictionary Dictionary::parse(std::string_view text) {
    Dictionary dict;
    for (std::string_view piece : splitView(text, '\n')) {
        const std::string_view line = trimmed(piece);
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos || comma == 0) {
            continue;
        }
        const std::optional<std::int64_t> tier = tryParseInteger(line.substr(comma + 1));
        if (!tier || *tier < INT32_MIN || *tier > INT32_MAX) {
            continue;
        }
        dict.tiers_[std::string(line.substr(0, comma))] = static_cast<int>(*tier);
    }
    dict.words_.reserve(dict.tiers_.size());
    for (const auto& entry : dict.tiers_) {
        dict.words_.push_back(entry.first);
    }
    std::sort(dict.words_.begin(), dict.words_.end());
    dict.masks_.reserve(dict.words_.size());
    dict.sortedTiers_.reserve(dict.words_.size());
    for (const std::string& w : dict.words_) {
        dict.masks_.push_back(letterMask(w));
        dict.sortedTiers_.push_back(dict.tiers_.at(w));
    }
    return dict;
}

std::optional<int> Dictionary::tierOf(std::string_view word) const {
    auto it = tiers_.find(word);
    if (it == tiers_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<std::string> Dictionary::subwords(std::string_view letters) const {
    const std::uint32_t mask = letterMask(letters);
    const LetterCounts available = letterCounts(letters);
    const std::size_t maxLength = letters.size();
    std::vector<std::string> result;
    LetterCounts scratch{};
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if ((masks_[i] & ~mask) != 0) {
            continue;
        }
        const std::string& w = words_[i];
        if (w.size() < 3 || w.size() > maxLength) {
            continue;
        }
        scratch.fill(0);
        bool fits = true;
        for (char c : w) {
            // Entries outside a..z cannot be spelled from any wheel.
            if (!isLetter(c)) {
                fits = false;
                break;
            }
            const auto k = static_cast<std::size_t>(c - 'a');
            if (++scratch[k] > available[k]) {
                fits = false;
                break;
            }
        }
        if (fits) {
            result.push_back(w);
        }
    }
    return result;
}

const std::vector<std::string>& Dictionary::requiredOfLength(int length, int maxTier) const {
    const auto key = std::make_pair(length, maxTier);
    auto it = lengthCache_.find(key);
    if (it != lengthCache_.end()) {
        return it->second;
    }
    std::vector<std::string> list;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (static_cast<int>(words_[i].size()) == length && sortedTiers_[i] <= maxTier) {
            list.push_back(words_[i]);
        }
    }
    return lengthCache_.emplace(key, std::move(list)).first->second;
}

}  // namespace lettora
