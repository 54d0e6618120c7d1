#include "engine/level_store.h"

#include <fmt/format.h>

#include <stdexcept>

namespace lettora {

namespace {

// Signature straight from the text of a level line: field 5 is the wheel, field 6 the
// placement items whose words run up to their first comma.
std::string lineSignature(std::string_view line) {
    const std::vector<std::string_view> fields = splitView(line, '|');
    const std::string_view wheel = fields.size() > 5 ? fields[5] : std::string_view{};
    std::vector<std::string> words;
    if (fields.size() > 6) {
        for (std::string_view item : splitView(fields[6], ';')) {
            words.emplace_back(item.substr(0, item.find(',')));
        }
    }
    return puzzleSignature(wheel, std::move(words));
}

}  // namespace

std::vector<std::string> levelLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view piece : splitView(text, '\n')) {
        const std::string_view line = trimmed(piece);
        if (!line.empty()) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

LevelStore::LevelStore(std::string_view campaignText, std::string_view fallbackText)
    : campaign_(levelLines(campaignText)), fallbackLines_(levelLines(fallbackText)) {}

PuzzlePtr LevelStore::level(std::int64_t n) const {
    if (n < 1 || n > levelCount()) {
        throw std::out_of_range(
            fmt::format("id: {} is not a level number (1 to {})", n, levelCount()));
    }
    const std::lock_guard<std::mutex> lock(cacheMutex_);
    auto it = cache_.find(n);
    if (it != cache_.end()) {
        return it->second;
    }
    PuzzlePtr puzzle = Puzzle::decodeShared(campaign_[static_cast<std::size_t>(n - 1)]);
    cache_.emplace(n, puzzle);
    return puzzle;
}

const std::vector<PuzzlePtr>& LevelStore::fallback() const {
    // A malformed line throws out of call_once, which leaves it to run again next time.
    std::call_once(fallbackOnce_, [this] {
        std::vector<PuzzlePtr> puzzles;
        puzzles.reserve(fallbackLines_.size());
        for (const std::string& line : fallbackLines_) {
            puzzles.push_back(Puzzle::decodeShared(line));
        }
        fallback_ = std::move(puzzles);
    });
    return fallback_;
}

const std::unordered_set<std::string>& LevelStore::campaignSignatures() const {
    std::call_once(signaturesOnce_, [this] {
        signatures_.reserve(campaign_.size());
        for (const std::string& line : campaign_) {
            signatures_.insert(lineSignature(line));
        }
    });
    return signatures_;
}

}  // namespace lettora
