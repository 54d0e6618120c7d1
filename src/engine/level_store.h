#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/models.h"

namespace lettora {

// The non-empty, trimmed lines of a level file, in order.
std::vector<std::string> levelLines(std::string_view text);

// The campaign and fallback level lines, decoded on demand. Safe to share between threads:
// the puzzle makers read the fallback puzzles and the campaign signatures on a worker while
// the game decodes campaign levels on the main thread.
class LevelStore {
public:
    LevelStore(std::string_view campaignText, std::string_view fallbackText);

    int levelCount() const { return static_cast<int>(campaign_.size()); }
    // Level n (1-based). Throws std::out_of_range naming `id` outside 1..levelCount(), and
    // FormatError for a malformed line. The same object is returned for every later request.
    PuzzlePtr level(std::int64_t n) const;
    // Every fallback line decoded, in order; throws FormatError for a malformed line.
    const std::vector<PuzzlePtr>& fallback() const;
    // The signatures of all campaign lines, worked out without decoding them.
    const std::unordered_set<std::string>& campaignSignatures() const;

    const std::vector<std::string>& campaignLines() const { return campaign_; }
    const std::vector<std::string>& fallbackLines() const { return fallbackLines_; }

private:
    std::vector<std::string> campaign_;
    std::vector<std::string> fallbackLines_;
    mutable std::mutex cacheMutex_;
    mutable std::map<std::int64_t, PuzzlePtr> cache_;
    mutable std::once_flag fallbackOnce_;
    mutable std::vector<PuzzlePtr> fallback_;
    mutable std::once_flag signaturesOnce_;
    mutable std::unordered_set<std::string> signatures_;
};

}  // namespace lettora
