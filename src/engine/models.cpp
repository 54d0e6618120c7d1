#include "engine/models.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace lettora {

namespace {

constexpr std::string_view kBandNames[kBandCount] = {"beginner", "easy", "medium", "hard",
                                                     "expert"};
constexpr std::string_view kBandLabels[kBandCount] = {"Beginner", "Easy", "Medium", "Hard",
                                                      "Expert"};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

int parseCoordinate(std::string_view text, std::string_view item) {
    const std::int64_t v = parseInteger(text);
    if (v < 0 || v > 63) {
        throw FormatError("Placement out of range", std::string(item));
    }
    return static_cast<int>(v);
}

template <typename Strings>
std::string joined(const Strings& parts, char sep) {
    std::string out;
    bool first = true;
    for (const auto& p : parts) {
        if (!first) {
            out += sep;
        }
        first = false;
        out += p;
    }
    return out;
}

}  // namespace

std::string_view bandName(Band b) {
    return kBandNames[bandIndex(b)];
}
std::string_view bandLabel(Band b) {
    return kBandLabels[bandIndex(b)];
}

std::optional<Band> bandFromIndex(std::int64_t index) {
    if (index < 0 || index >= kBandCount) {
        return std::nullopt;
    }
    return static_cast<Band>(index);
}

std::optional<Band> bandFromName(std::string_view name) {
    for (Band b : kAllBands) {
        if (bandName(b) == name) {
            return b;
        }
    }
    return std::nullopt;
}

std::string Placement::text() const {
    return fmt::format("{}@{},{}{}", word, row, col, dir == Dir::across ? 'a' : 'd');
}

std::size_t PlacementHash::operator()(const Placement& p) const noexcept {
    std::size_t h = std::hash<std::string>{}(p.word);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(p.row));
    mix(static_cast<std::size_t>(p.col));
    mix(p.dir == Dir::across ? 1U : 2U);
    return h;
}

std::optional<std::int64_t> tryParseInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Accumulate as a negative number so that the most negative value fits.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        if (value < (kMin + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == kMin) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

std::int64_t parseInteger(std::string_view text) {
    if (auto v = tryParseInteger(text)) {
        return *v;
    }
    // Tell a too-large number from something that is no number at all.
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    throw FormatError(allDigits ? "Number out of range" : "Invalid number", std::string(text));
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> splitView(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

Puzzle::Puzzle(std::int64_t id, Band band, std::int64_t step, std::int64_t seed, std::int64_t score,
               std::string wheel, std::vector<Placement> placements, std::vector<std::string> bonus)
    : id_(id),
      band_(band),
      step_(step),
      seed_(seed),
      score_(score),
      wheel_(std::move(wheel)),
      placements_(std::move(placements)),
      bonus_(std::move(bonus)) {
    for (const Placement& p : placements_) {
        rows_ = std::max(rows_, p.lastRow() + 1);
        cols_ = std::max(cols_, p.lastCol() + 1);
    }
}

const std::vector<std::string>& Puzzle::words() const {
    if (!words_) {
        std::vector<std::string> w;
        w.reserve(placements_.size());
        for (const Placement& p : placements_) {
            w.push_back(p.word);
        }
        words_ = std::move(w);
    }
    return *words_;
}

const std::unordered_set<std::string>& Puzzle::bonusSet() const {
    if (!bonusSet_) {
        bonusSet_.emplace(bonus_.begin(), bonus_.end());
    }
    return *bonusSet_;
}

const std::map<int, char>& Puzzle::solution() const {
    if (!solution_) {
        std::map<int, char> cells;
        for (const Placement& p : placements_) {
            const std::vector<int> indices = cellsOf(p);
            for (std::size_t i = 0; i < indices.size(); ++i) {
                cells[indices[i]] = p.word[i];
            }
        }
        solution_ = std::move(cells);
    }
    return *solution_;
}

const std::string& Puzzle::signature() const {
    if (!signature_) {
        signature_ = puzzleSignature(wheel_, words());
    }
    return *signature_;
}

std::vector<int> Puzzle::cellsOf(const Placement& p) const {
    std::vector<int> cells;
    cells.reserve(p.word.size());
    for (int i = 0; i < p.length(); ++i) {
        cells.push_back(p.dir == Dir::down ? cellIndex(p.row + i, p.col)
                                           : cellIndex(p.row, p.col + i));
    }
    return cells;
}

std::string Puzzle::encode() const {
    std::vector<std::string> items;
    items.reserve(placements_.size());
    for (const Placement& p : placements_) {
        items.push_back(
            fmt::format("{},{},{},{}", p.word, p.row, p.col, p.dir == Dir::across ? "a" : "d"));
    }
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", id_, bandIndex(band_), step_, seed_, score_,
                       wheel_, joined(items, ';'), joined(bonus_, ','));
}

Puzzle Puzzle::decode(std::string_view line) {
    const std::string_view trimmedLine = trimmed(line);
    const std::vector<std::string_view> fields = splitView(trimmedLine, '|');
    if (fields.size() != 8) {
        throw FormatError("Expected 8 fields", std::string(trimmedLine));
    }
    const std::optional<Band> band = bandFromIndex(parseInteger(fields[1]));
    if (!band) {
        throw FormatError("Bad band", std::string(trimmedLine));
    }
    std::vector<Placement> placements;
    for (std::string_view item : splitView(fields[6], ';')) {
        const std::vector<std::string_view> parts = splitView(item, ',');
        if (parts.size() != 4 || (parts[3] != "a" && parts[3] != "d") || parts[0].empty()) {
            throw FormatError("Bad placement", std::string(item));
        }
        const int row = parseCoordinate(parts[1], item);
        const int col = parseCoordinate(parts[2], item);
        placements.push_back(
            Placement{std::string(parts[0]), row, col, parts[3] == "a" ? Dir::across : Dir::down});
    }
    const std::int64_t id = parseInteger(fields[0]);
    const std::int64_t step = parseInteger(fields[2]);
    const std::int64_t seed = parseInteger(fields[3]);
    const std::int64_t score = parseInteger(fields[4]);
    std::vector<std::string> bonus;
    if (!fields[7].empty()) {
        for (std::string_view w : splitView(fields[7], ',')) {
            bonus.emplace_back(w);
        }
    }
    return Puzzle(id, *band, step, seed, score, std::string(fields[5]), std::move(placements),
                  std::move(bonus));
}

std::shared_ptr<const Puzzle> Puzzle::decodeShared(std::string_view line) {
    return std::make_shared<const Puzzle>(decode(line));
}

std::string Puzzle::sortLetters(std::string_view text) {
    std::string s(text);
    std::sort(s.begin(), s.end(), [](char a, char b) {
        return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    });
    return s;
}

bool operator==(const Puzzle& a, const Puzzle& b) {
    return a.id_ == b.id_ && a.band_ == b.band_ && a.step_ == b.step_ && a.seed_ == b.seed_ &&
           a.score_ == b.score_ && a.wheel_ == b.wheel_ && a.placements_ == b.placements_ &&
           a.bonus_ == b.bonus_;
}

std::string puzzleSignature(std::string_view wheel, std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return Puzzle::sortLetters(wheel) + ":" + joined(words, ',');
}

}  // namespace lettora
