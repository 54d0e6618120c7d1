#include "engine/dictionary.h"

#include <gtest/gtest.h>

#include <thread>

#include "test_support.h"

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

TEST(DictionaryTest, LineOrderDoesNotMatterExceptForRepeats) {
    // The parse skips its sort for a list already in order; a repeat, even next to its
    // first line, still means the last tier counts.
    const Dictionary expected = Dictionary::parse("ant,1\nbee,2\ncat,3\n");
    for (const char* text : {"ant,1\nbee,2\ncat,3", "cat,3\nant,1\nbee,2\n",
                             "ant,1\nbee,5\nbee,2\ncat,3", "ant,1\nbee,2\ncat,0\ncat,3\n",
                             "cat,1\nbee,2\nant,1\ncat,3", "ant,1\nbee,2\ncat,3\nant,1\n"}) {
        const Dictionary d = Dictionary::parse(text);
        EXPECT_EQ(d.sortedWords(), expected.sortedWords()) << text;
        for (const std::string& w : expected.sortedWords()) {
            EXPECT_EQ(d.tierOf(w), expected.tierOf(w)) << text << ": " << w;
        }
    }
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

TEST(DictionaryTest, SubwordsAgreeWithCanFormOverTheFixtureList) {
    // The lookup by letter subsets must find exactly the words a scan of the whole list
    // finds: wheels of every size, repeated letters, letters the list never uses, more
    // distinct letters than a wheel has (checked word by word), and other characters.
    const DictionaryPtr dict = test::fixtureDictionary();
    std::vector<std::string> letterSets = {"",
                                           "e",
                                           "xq",
                                           "zzzzzz",
                                           "eeeeeeee",
                                           "Tca",
                                           "c-a-t",
                                           "abcdefghijklm",
                                           "etaoinshrdlucmfwy",
                                           "abcdefghijklmnopqrstuvwxyz"};
    const auto& words = dict->sortedWords();
    for (std::size_t i = 0; i < words.size(); i += 401) {
        letterSets.push_back(words[i]);
    }
    for (const std::string& letters : letterSets) {
        std::vector<std::string> scanned;
        for (const std::string& w : words) {
            if (w.size() >= 3 && canForm(w, letters)) {
                scanned.push_back(w);
            }
        }
        EXPECT_EQ(dict->subwords(letters), scanned) << letters;
    }
}

TEST(DictionaryTest, EntriesWithOtherCharactersAreNeverSpellable) {
    const Dictionary d = Dictionary::parse("c-at,1\ncat,1\nca t,1\ncAt,1\n123,1\n");
    EXPECT_EQ(d.size(), 5U);
    EXPECT_EQ(d.subwords("tca-"), std::vector<std::string>{"cat"});
    EXPECT_EQ(d.subwords("123"), std::vector<std::string>{});
}

TEST(DictionaryTest, SharedBetweenThreads) {
    // Generations run on workers: the cached length lists are filled under a lock and every
    // thread gets the same list.
    const DictionaryPtr dict = test::fixtureDictionary();
    std::vector<const std::vector<std::string>*> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int length = 3; length <= 8; ++length) {
                seen[t] = &dict->requiredOfLength(length, static_cast<int>(t % 2) + 2);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[3]);
    EXPECT_EQ(seen[0], &dict->requiredOfLength(8, 2));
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
