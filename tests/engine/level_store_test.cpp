/*
 * LevelStore holds campaign text and fallback text, one encoded puzzle per non-blank, trimmed
 * line. Campaign levels are decoded one at a time on request, numbered from 1 and cached as shared
 * pointers. The fallback list is decoded all at once on first use. Campaign signatures are read
 * from the lines without a full decode, so malformed lines still give one. The thread test shows
 * that each lazily built part comes out as the same object for every thread.
 */
#include "engine/level_store.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace lettora {
namespace {

// Covers blank lines, a whitespace-only line ending in \r and a line with leading spaces and a
// trailing " \r". The third level is malformed, and that only shows when level 3 is asked for.
constexpr const char* kCampaign =
    "1|0|0|11|5|tca|cat,0,0,a;act,0,1,d|\n"
    "\n"
    "   \r\n"
    "  2|0|1|12|5|pto|top,0,0,a;pot,0,2,d|opt \r\n"
    "3|0|2|13|5|xyz|broken\n";

TEST(LevelStoreTest, SkipsBlankLinesAndCountsLevels) {
    const LevelStore store(kCampaign, "");
    // Three, because the two blank lines are skipped.
    EXPECT_EQ(store.levelCount(), 3);
    EXPECT_EQ(store.campaignLines()[1], "2|0|1|12|5|pto|top,0,0,a;pot,0,2,d|opt");
    EXPECT_EQ(levelLines("\n\n"), std::vector<std::string>{});
}

TEST(LevelStoreTest, LevelIsDecodedOnceAndCached) {
    const LevelStore store(kCampaign, "");
    const PuzzlePtr first = store.level(1);
    EXPECT_EQ(first->wheel(), "tca");
    // The same pointer proves the second call returns the cached puzzle rather than decoding
    // again.
    EXPECT_EQ(store.level(1).get(), first.get());
    EXPECT_EQ(store.level(2)->bonus(), std::vector<std::string>{"opt"});
}

TEST(LevelStoreTest, RangeErrorsAndMalformedLinesFailOnlyWhenAskedFor) {
    const LevelStore store(kCampaign, "");
    // Level ids run from 1 to levelCount, so 0 and 4 are out of range.
    EXPECT_THROW(store.level(0), std::out_of_range);
    EXPECT_THROW(store.level(4), std::out_of_range);
    try {
        store.level(0);
        FAIL() << "level 0 was given";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("id"), std::string::npos);
    }
    EXPECT_THROW(store.level(3), FormatError);
    EXPECT_NO_THROW(store.level(2));
}

TEST(LevelStoreTest, FallbackDecodesEveryLineOrFails) {
    const LevelStore good("", "1|0|0|11|5|tca|cat,0,0,a;act,0,1,d|\n2|1|0|1|1|pto|top,0,0,a|\n");
    ASSERT_EQ(good.fallback().size(), 2U);
    // Band index 1 in the second line decodes to easy.
    EXPECT_EQ(good.fallback()[1]->band(), Band::easy);
    // The same address shows the decoded list is built once and kept.
    EXPECT_EQ(&good.fallback(), &good.fallback());
    const LevelStore bad("", "1|0|0|11|5|tca|cat,0,0,a|\nnot a level\n");
    EXPECT_THROW(bad.fallback(), FormatError);
    // Still refused the next time: a failed decode is not remembered as an empty list.
    EXPECT_THROW(bad.fallback(), FormatError);
}

TEST(LevelStoreTest, SharedBetweenThreads) {
    // Puzzle makers read the fallback list and the signatures on workers while the game
    // decodes levels: each lazily built part is built once and the same for every thread.
    const LevelStore store(kCampaign, "1|0|0|11|5|tca|cat,0,0,a;act,0,1,d|\n");
    struct Seen {
        const void* fallback = nullptr;
        const void* signatures = nullptr;
        const void* level = nullptr;
    };
    // Four threads each record the addresses they got. Afterwards they are compared with what the
    // main thread sees.
    std::vector<Seen> seen(4);
    std::vector<std::thread> threads;
    for (Seen& s : seen) {
        threads.emplace_back([&store, &s] {
            s.fallback = &store.fallback();
            s.signatures = &store.campaignSignatures();
            s.level = store.level(2).get();
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const Seen& s : seen) {
        EXPECT_EQ(s.fallback, &store.fallback());
        EXPECT_EQ(s.signatures, &store.campaignSignatures());
        EXPECT_EQ(s.level, store.level(2).get());
    }
}

TEST(LevelStoreTest, CampaignSignaturesMatchDecodedPuzzles) {
    const LevelStore store(
        "1|0|0|11|5|tca|cat,0,0,a;act,0,1,d|\n2|0|1|12|5|pto|top,0,0,a;pot,0,2,d|opt\n", "");
    const auto& signatures = store.campaignSignatures();
    EXPECT_EQ(signatures.size(), 2U);
    for (int n = 1; n <= store.levelCount(); ++n) {
        EXPECT_TRUE(signatures.count(store.level(n)->signature())) << n;
    }
    // A signature is the wheel's letters sorted, a colon, then the grid words sorted and
    // comma-joined.
    EXPECT_TRUE(signatures.count("act:act,cat"));
    EXPECT_TRUE(signatures.count("opt:pot,top"));
}

TEST(LevelStoreTest, SignaturesOfMalformedLinesDoNotCrash) {
    // In the third line, the sixth field ab is the wheel. The words are the text before the first
    // comma of each placement, x and y.
    const LevelStore store("1|2|3\nfoo\n|||||ab|x;y,z|\n", "");
    // The first two lines both read as an empty wheel without words.
    EXPECT_EQ(store.campaignSignatures().size(), 2U);
    EXPECT_TRUE(store.campaignSignatures().count(":"));
    EXPECT_TRUE(store.campaignSignatures().count("ab:x,y"));
}

}  // namespace
}  // namespace lettora
