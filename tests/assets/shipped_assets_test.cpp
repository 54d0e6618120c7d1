#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <unordered_set>

#include "asset_files.h"
#include "engine/validator.h"
#include "levels/level_builder.h"

namespace lettora {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Word-list entries of an annotated list ("word  # note"), comments and blank lines skipped.
std::vector<std::string> annotatedEntries(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const std::string entry(trimmed(line.substr(0, line.find('#'))));
        if (!entry.empty()) {
            out.push_back(entry);
        }
    }
    return out;
}

TEST(WordListTest, EveryLineIsAWellFormedEntry) {
    const std::string text = test::readAsset("dict/words.txt");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // word of 3 to 8 letters a-z, a comma, one tier digit 1 to 6
    auto wellFormed = [](const std::string& line) {
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos || comma < 3 || comma > 8 || line.size() != comma + 2) {
            return false;
        }
        for (std::size_t i = 0; i < comma; ++i) {
            if (line[i] < 'a' || line[i] > 'z') {
                return false;
            }
        }
        return line[comma + 1] >= '1' && line[comma + 1] <= '6';
    };
    std::string previous;
    std::size_t count = 0;
    for (const std::string& line : lines(text)) {
        ASSERT_TRUE(wellFormed(line)) << line;
        const std::string word = line.substr(0, line.find(','));
        EXPECT_LT(previous, word) << "not sorted or repeated";
        previous = word;
        ++count;
    }
    // Nothing skipped or merged by the parser.
    EXPECT_EQ(test::shippedDictionary()->size(), count);
    EXPECT_GT(count, 40000U);
}

TEST(WordListTest, CommonWordsAreEasyAndPresent) {
    const DictionaryPtr dict = test::shippedDictionary();
    for (const char* w : {"cat", "dog", "house", "water", "open", "light", "color", "colour"}) {
        EXPECT_EQ(dict->tierOf(w), 1) << w;
    }
    // British, American and Canadian spellings are all accepted.
    for (const char* w : {"honour", "honor", "centre", "center", "realise", "realize", "grey",
                          "gray", "cheque", "check"}) {
        EXPECT_TRUE(dict->contains(w)) << w;
    }
}

TEST(WordListTest, HoldsNoBlockedWord) {
    const DictionaryPtr dict = test::shippedDictionary();
    const std::string dir = LETTORA_WORDLIST_DIR;
    const std::vector<std::string> allowed = annotatedEntries(dir + "/allowlist.txt");
    const std::set<std::string> allow(allowed.begin(), allowed.end());

    std::set<std::string> blocked;
    std::vector<std::string> stems;
    for (const std::string& e : annotatedEntries(dir + "/blocklist-additions.txt")) {
        if (e.back() == '*') {
            stems.push_back(e.substr(0, e.size() - 1));
        } else {
            blocked.insert(e);
        }
    }
    const auto ldnoobw =
        nlohmann::json::parse(test::readAsset("../tests/fixtures/ldnoobw-en.json"));
    for (const auto& item : ldnoobw) {
        std::string w;
        for (char c : item.get<std::string>()) {
            if (c != ' ') {
                w += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            }
        }
        blocked.insert(w);
    }
    ASSERT_GT(blocked.size(), 500U);
    for (const std::string& w : blocked) {
        if (!allow.count(w)) {
            EXPECT_FALSE(dict->contains(w)) << w;
        }
    }
    for (const std::string& w : dict->sortedWords()) {
        for (const std::string& stem : stems) {
            if (w.rfind(stem, 0) == 0 && !allow.count(w)) {
                ADD_FAILURE() << w << " starts with blocked " << stem;
            }
        }
    }
}

struct BandRange {
    Band band;
    int first;
    int last;
};

constexpr BandRange kRanges[] = {{Band::beginner, 1, 500},
                                 {Band::easy, 501, 1500},
                                 {Band::medium, 1501, 2750},
                                 {Band::hard, 2751, 4000},
                                 {Band::expert, 4001, 5000}};

class LevelFilesTest : public ::testing::Test {
protected:
    DictionaryPtr dict = test::shippedDictionary();
    PuzzleValidator validator{dict};
    LevelStore store{test::readAsset("levels/campaign.txt"),
                     test::readAsset("levels/fallback.txt")};

    void expectValid(const Puzzle& p) {
        for (const PuzzleIssue& issue : validator.validate(p)) {
            ADD_FAILURE() << p.encode() << "\n  " << issue.text();
        }
    }
};

TEST_F(LevelFilesTest, CampaignLevelsAreNumberedBandedAndValid) {
    ASSERT_EQ(store.levelCount(), 5000);
    for (const BandRange& range : kRanges) {
        const int count = range.last - range.first + 1;
        for (int n = range.first; n <= range.last; ++n) {
            const PuzzlePtr p = store.level(n);
            SCOPED_TRACE(p->encode());
            EXPECT_EQ(p->id(), n);
            EXPECT_EQ(p->band(), range.band);
            EXPECT_EQ(p->step(), levels::stepInBand(n - range.first, count));
            expectValid(*p);
        }
        EXPECT_EQ(store.level(range.first)->step(), 0);
        EXPECT_EQ(store.level(range.last)->step(), 99);
    }
}

TEST_F(LevelFilesTest, CampaignHasVariety) {
    std::unordered_set<std::string> signatures;
    std::vector<std::string> wheels;
    for (int n = 1; n <= store.levelCount(); ++n) {
        const PuzzlePtr p = store.level(n);
        EXPECT_TRUE(signatures.insert(p->signature()).second) << "repeated: " << p->encode();
        wheels.push_back(Puzzle::sortLetters(p->wheel()));
    }
    EXPECT_EQ(store.campaignSignatures(), signatures);
    // No wheel comes back within any 100 consecutive levels.
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        for (std::size_t j = i + 1; j < wheels.size() && j < i + 100; ++j) {
            EXPECT_NE(wheels[i], wheels[j]) << "levels " << i + 1 << " and " << j + 1;
        }
    }
}

TEST_F(LevelFilesTest, FirstLevelsUseOnlyTheMostCommonWords) {
    for (int n = 1; n <= 20; ++n) {
        for (const std::string& w : store.level(n)->words()) {
            EXPECT_EQ(dict->tierOf(w), 1) << "level " << n << ": " << w;
        }
    }
}

TEST_F(LevelFilesTest, FallbackCoversEveryBandAndRepeatsNoLevel) {
    std::map<Band, std::set<std::int64_t>> steps;
    std::unordered_set<std::string> signatures;
    for (const PuzzlePtr& p : store.fallback()) {
        SCOPED_TRACE(p->encode());
        expectValid(*p);
        steps[p->band()].insert(p->step());
        EXPECT_FALSE(store.campaignSignatures().count(p->signature()));
        EXPECT_TRUE(signatures.insert(p->signature()).second);
    }
    for (Band band : kAllBands) {
        const auto& s = steps[band];
        EXPECT_GE(s.size(), 24U) << bandName(band);
        EXPECT_LE(*s.begin(), 5) << bandName(band);
        EXPECT_GE(*s.rbegin(), 90) << bandName(band);
    }
}

TEST(LicenceFilesTest, NoticesArePresent) {
    for (const char* file : {"SCOWL.txt", "Nunito-OFL.txt", "LDNOOBW.txt"}) {
        EXPECT_GT(test::readAsset(std::string("licenses/") + file).size(), 500U) << file;
    }
    EXPECT_NE(test::readAsset("licenses/LDNOOBW.txt").find("Attribution 4.0"), std::string::npos);
    EXPECT_NE(test::readAsset("licenses/Nunito-OFL.txt").find("SIL OPEN FONT LICENSE"),
              std::string::npos);
}

}  // namespace
}  // namespace lettora
