#include "engine/dictionary.h"

#include <gtest/gtest.h>

namespace lettora {
namespace {

TEST(DictionaryTest, ParseKeepsLastTierAndSkipsMalformedLines) {
    const Dictionary d =
        Dictionary::parse("cat,1\ncat,2\ncat\n,3\ndog,x\n  tree,+4 \r\nant,-1\n\nbee,\nowl,2,3\n");
    EXPECT_EQ(d.tierOf("cat"), 2);
    EXPECT_EQ(d.tierOf("tree"), 4);
    EXPECT_EQ(d.tierOf("ant"), -1);
    EXPECT_FALSE(d.tierOf("dog").has_value());
    EXPECT_FALSE(d.tierOf("bee").has_value());
    EXPECT_FALSE(d.tierOf("owl").has_value());
    EXPECT_FALSE(d.tierOf("").has_value());
    EXPECT_EQ(d.sortedWords(), (std::vector<std::string>{"ant", "cat", "tree"}));
}

TEST(DictionaryTest, EmptyTextGivesEmptyDictionary) {
    EXPECT_EQ(Dictionary::parse("").size(), 0U);
    EXPECT_EQ(Dictionary::parse("\n\n,\nnonsense").size(), 0U);
}

TEST(DictionaryTest, LetterCountsAndMaskIgnoreOtherCharacters) {
    const LetterCounts counts = letterCounts("tool-T");
    EXPECT_EQ(counts['o' - 'a'], 2);
    EXPECT_EQ(counts['t' - 'a'], 1);
    EXPECT_EQ(counts['l' - 'a'], 1);
    EXPECT_EQ(letterMask("aZz-"), (1U << 0) | (1U << 25));
    EXPECT_EQ(letterMask(""), 0U);
}

TEST(DictionaryTest, CanForm) {
    struct Case {
        const char* word;
        const char* letters;
        bool expected;
    };
    for (const Case& c : {Case{"tool", "lot", false}, Case{"toll", "tole", false},
                          Case{"let", "tole", true}, Case{"", "", true}, Case{"cat", "act", true},
                          Case{"Cat", "Cact", false}, Case{"aaa", "aa a", true}}) {
        EXPECT_EQ(canForm(c.word, c.letters), c.expected) << c.word << " from " << c.letters;
    }
}

TEST(DictionaryTest, SubwordsInSortedOrder) {
    const Dictionary d = Dictionary::parse("tack,1\ncat,1\nat,1\nact,1\ntac,3\n");
    EXPECT_EQ(d.subwords("tca"), (std::vector<std::string>{"act", "cat", "tac"}));
    EXPECT_EQ(d.subwords("tack"), (std::vector<std::string>{"act", "cat", "tac", "tack"}));
    EXPECT_EQ(d.subwords("xyz"), std::vector<std::string>{});
}

TEST(DictionaryTest, SubwordsRespectLetterMultiplicity) {
    const Dictionary d = Dictionary::parse("tool,1\ntoll,1\nloot,1\nlot,1\ntoo,1\n");
    EXPECT_EQ(d.subwords("tolo"), (std::vector<std::string>{"loot", "lot", "too", "tool"}));
    EXPECT_EQ(d.subwords("tol"), (std::vector<std::string>{"lot"}));
}

TEST(DictionaryTest, RequiredOfLengthFiltersAndCaches) {
    const Dictionary d = Dictionary::parse("cats,1\ncat,1\ndogs,3\nbird,2\nfish,0\n");
    const auto& first = d.requiredOfLength(4, 2);
    EXPECT_EQ(first, (std::vector<std::string>{"bird", "cats", "fish"}));
    EXPECT_EQ(&d.requiredOfLength(4, 2), &first);
    EXPECT_EQ(d.requiredOfLength(4, 1), (std::vector<std::string>{"cats", "fish"}));
    EXPECT_EQ(d.requiredOfLength(3, 5), (std::vector<std::string>{"cat"}));
    EXPECT_TRUE(d.requiredOfLength(9, 5).empty());
}

}  // namespace
}  // namespace lettora
