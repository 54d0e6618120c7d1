#include "engine/generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "test_support.h"

namespace lettora {
namespace {

struct Golden {
    Band band;
    int step;
    std::int64_t seed;
    const char* line;
};

void PrintTo(const Golden& g, std::ostream* os) {
    *os << bandName(g.band) << " step " << g.step << " seed " << g.seed;
}

// Pinned puzzles of the fixture word list. A change here means every player's daily and
// unlimited puzzles change too: only update them for a deliberate change to the generator.
const Golden kGolden[] = {
    {Band::beginner, 0, 1, "NONE"},
    {Band::beginner, 0, 5, "0|0|0|5|7|tba|tab,1,0,a;bat,0,1,d|"},
    {Band::beginner, 50, 1,
     "0|0|50|1|20|gsun|sung,1,0,a;guns,0,1,d;sun,3,1,a;gun,1,3,d|gnu,gnus,nus,snug"},
    {Band::easy, 0, 1, "0|1|0|1|31|esdxe|sexed,3,0,a;seed,0,4,d;sex,1,2,d;see,1,2,a|exes"},
    {Band::easy, 99, 1,
     "0|1|99|1|36|orerd|order,2,0,a;roe,2,1,d;red,4,0,a;doe,0,3,d;redo,0,1,a;rod,2,4,d|doer,err,"
     "ode,ore,rode"},
    {Band::medium, 0, 1,
     "0|2|0|1|36|rored|order,0,4,d;rod,0,3,a;redo,2,2,a;ore,1,2,d;doe,3,0,a;err,4,3,a|doer,ode,red,"
     "rode,roe"},
    {Band::medium, 99, 1,
     "0|2|99|1|52|bahtec|betcha,2,3,a;hat,0,5,d;tab,0,3,d;batch,0,1,a;beach,0,1,d;tea,0,8,d;eat,2,"
     "4,d;cheat,4,0,a|abet,ace,ache,act,ate,bah,baht,bat,bate,bath,bathe,beat,bet,beta,cab,cat,"
     "chat,each,eta,etch,hate,heat,teach,the"},
    {Band::hard, 0, 1,
     "0|3|0|1|53|rkeyab|bakery,0,6,d;bear,3,5,a;rake,1,5,a;year,0,8,d;aery,5,3,a;break,2,3,d;bark,"
     "6,0,a|are,ark,aye,bake,baker,bar,bare,bay,beak,berk,bey,bra,brae,brake,bray,bye,byre,ear,era,"
     "key,ray,rye,yak,yea,yer"},
    {Band::hard, 50, 1,
     "0|3|50|1|71|aqlpues|plaques,5,2,a;sepal,1,3,d;apes,2,8,d;squeal,2,0,a;pals,0,5,d;sale,2,0,d;"
     "pulse,0,5,a;slap,3,5,a|ale,ales,alp,alps,ape,apse,asp,equal,equals,lap,laps,lapse,lea,leap,"
     "leaps,leas,pal,pale,pales,pas,pause,pea,peal,peals,peas,plaque,plea,pleas,plus,pule,pules,"
     "pus,qua,sap,sea,seal,slue,spa,sue,sup,ups,use"},
    {Band::expert, 0, 1,
     "0|4|0|1|70|rtghdei|righted,3,0,a;girt,0,4,d;diet,1,3,a;gird,1,0,d;dirge,3,6,d;dire,7,3,a;"
     "dirt,5,4,a;grit,3,2,d|die,dig,dither,edit,eight,erg,get,girted,girth,git,gite,grid,heir,her,"
     "herd,hid,hide,hider,hie,hied,hire,hired,hit,ire,red,rid,ride,ridge,rig,right,rite,ted,the,"
     "their,third,tide,tie,tied,tier,tiger,tire,tired,tried,trig"},
};

class GoldenPuzzleTest : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenPuzzleTest, SeedAndProfileGiveThisExactPuzzle) {
    const Golden& g = GetParam();
    const PuzzleGenerator generator = test::generatorFor(test::fixtureDictionary());
    const GenerationResult result =
        generator.generate(g.seed, DifficultyProfile::of(g.band, g.step));
    EXPECT_EQ(result.puzzle ? result.puzzle->encode() : std::string("NONE"), g.line);
}

INSTANTIATE_TEST_SUITE_P(Fixture, GoldenPuzzleTest, ::testing::ValuesIn(kGolden));

// Everything the generator promises about a puzzle, checked over many seeds in every band.
TEST(PuzzleGeneratorTest, GeneratedPuzzlesKeepEveryPromise) {
    const DictionaryPtr dict = test::fixtureDictionary();
    const PuzzleGenerator generator = test::generatorFor(dict);
    for (Band band : kAllBands) {
        int made = 0;
        int tried = 0;
        for (int step : {0, 1, 2, 17, 30, 35, 40, 50, 66, 75, 99}) {
            const DifficultyProfile profile = DifficultyProfile::of(band, step);
            for (std::int64_t seed = 0; seed < 24; ++seed) {
                ++tried;
                const GenerationResult result = generator.generate(seed * 7919 + step, profile);
                if (!result.puzzle) {
                    continue;
                }
                ++made;
                const Puzzle& p = *result.puzzle;
                SCOPED_TRACE(p.encode());
                EXPECT_TRUE(generator.validator().validate(p).empty());
                EXPECT_EQ(Puzzle::decode(p.encode()), p);
                const GenerationResult again = generator.generate(p.seed(), profile);
                ASSERT_TRUE(again.puzzle);
                EXPECT_EQ(*again.puzzle, p);

                EXPECT_EQ(p.id(), 0);
                EXPECT_EQ(p.band(), band);
                EXPECT_EQ(p.step(), step);
                EXPECT_EQ(p.seed(), seed * 7919 + step);
                const std::string& wheelWord = p.placements().front().word;
                EXPECT_EQ(Puzzle::sortLetters(p.wheel()), Puzzle::sortLetters(wheelWord));
                EXPECT_EQ(p.score(), difficultyScore(wheelWord, p.words(), *dict));

                const std::set<std::string> grid(p.words().begin(), p.words().end());
                std::vector<std::string> expectedBonus;
                for (const std::string& w : dict->subwords(wheelWord)) {
                    if (!grid.count(w)) {
                        expectedBonus.push_back(w);
                    }
                }
                EXPECT_EQ(p.bonus(), expectedBonus);

                int rare = 0;
                for (const std::string& w : p.words()) {
                    const int tier = *dict->tierOf(w);
                    rare += profile.isRare(tier) ? 1 : 0;
                    if (profile.wheelSize >= 5) {
                        EXPECT_FALSE(grid.count(w + "s")) << w;
                    }
                }
                EXPECT_LE(rare, profile.maxTier >= 3 ? profile.rareLimit : 99);
            }
        }
        // The fixture list is rich enough that most seeds give a puzzle in every band.
        EXPECT_GT(made * 2, tried) << bandName(band);
    }
}

TEST(PuzzleGeneratorTest, DifferentSeedsUsuallyGiveDifferentPuzzles) {
    const PuzzleGenerator generator = test::generatorFor(test::fixtureDictionary());
    const DifficultyProfile profile = DifficultyProfile::of(Band::medium, 40);
    std::set<std::string> signatures;
    for (std::int64_t seed = 100; seed < 120; ++seed) {
        if (auto p = generator.generate(seed, profile).puzzle) {
            signatures.insert(p->signature());
        }
    }
    EXPECT_GE(signatures.size(), 15U);
}

TEST(PuzzleGeneratorTest, NoPuzzleWithoutAWheelWord) {
    // Nothing of five letters: an easy profile has no wheel word to start from.
    const DictionaryPtr dict = test::dictionaryOf("cat,1\nact,1\ncats,1\nscat,1\n");
    const PuzzleGenerator generator = test::generatorFor(dict);
    EXPECT_FALSE(generator.generate(1, DifficultyProfile::of(Band::easy, 0)).puzzle);
    // A rare five-letter word cannot be a wheel word either.
    const DictionaryPtr rare = test::dictionaryOf("crate,5\ncart,1\nrate,1\ncat,1\nact,1\n");
    EXPECT_FALSE(
        test::generatorFor(rare).generate(1, DifficultyProfile::of(Band::expert, 0)).puzzle);
}

TEST(PuzzleGeneratorTest, TierZeroWordsStayOutOfTheGrid) {
    // Every three-letter word made tier 0: beginner grids can then only hold four-letter words
    // (the wheel word is the exception, and at step 10 it has four letters), but the
    // three-letter words are still bonus words.
    std::string text = test::readFile(LETTORA_TEST_DATA_DIR "/words.txt");
    for (const std::string& w : test::fixtureDictionary()->sortedWords()) {
        if (w.size() == 3) {
            text += w + ",0\n";
        }
    }
    const DictionaryPtr dict = test::dictionaryOf(text);
    const PuzzleGenerator generator = test::generatorFor(dict);
    int made = 0;
    for (std::int64_t seed = 0; seed < 40; ++seed) {
        const auto p = generator.generate(seed, DifficultyProfile::of(Band::beginner, 60)).puzzle;
        if (!p) {
            continue;
        }
        ++made;
        for (const std::string& w : p->words()) {
            EXPECT_EQ(w.size(), 4U) << p->encode();
        }
        bool threeLetterBonus = false;
        for (const std::string& w : p->bonus()) {
            threeLetterBonus = threeLetterBonus || w.size() == 3;
        }
        EXPECT_TRUE(threeLetterBonus || p->bonus().empty()) << p->encode();
    }
    EXPECT_GT(made, 0);
}

TEST(PuzzleGeneratorTest, FinishedPuzzleThatFailsValidationIsDropped) {
    // Only tier-2 anagrams of "stop": a beginner step-99 grid of five of them rates 28,
    // above the beginner ceiling of 26, while four of them rate 25. Seeds that lay out five
    // words must give no puzzle rather than try again.
    const DictionaryPtr dict =
        test::dictionaryOf("stop,2\npots,2\ntops,2\nspot,2\npost,2\nopts,2\n");
    const PuzzleGenerator generator = test::generatorFor(dict);
    const DifficultyProfile profile = DifficultyProfile::of(Band::beginner, 99);
    int none = 0;
    int made = 0;
    for (std::int64_t seed = 0; seed < 60; ++seed) {
        const auto p = generator.generate(seed, profile).puzzle;
        if (p) {
            ++made;
            EXPECT_EQ(p->placements().size(), 4U);
            EXPECT_EQ(p->score(), 25);
        } else {
            ++none;
        }
    }
    EXPECT_GT(made, 0);
    EXPECT_GT(none, 0);
}

TEST(PuzzleGeneratorTest, OrderKeepsRareAllowanceAndDropsPlurals) {
    // Easy step 0: one word at tier 3 or above, counting the wheel word; no word next to the
    // same word with an s.
    const DictionaryPtr dict = test::dictionaryOf(
        "coats,1\ncoat,1\ncost,1\ncots,1\ncot,1\ncat,1\ncats,2\nact,1\ntaco,3\nascot,3\noat,0\n");
    const PuzzleGenerator generator = test::generatorFor(dict);
    const DifficultyProfile profile = DifficultyProfile::of(Band::easy, 0);
    const std::vector<std::string> candidates = {"act",  "ascot", "cat",  "cats", "coat",
                                                 "cost", "cot",   "cots", "oat",  "taco"};
    for (std::int64_t seed = 0; seed < 50; ++seed) {
        SeededRng rng(seed);
        const std::vector<std::string> order = generator.order("coats", candidates, profile, rng);
        const std::set<std::string> chosen(order.begin(), order.end());
        EXPECT_EQ(order.size(), chosen.size());
        EXPECT_FALSE(chosen.count("coat"));  // coats is the wheel word
        EXPECT_FALSE(chosen.count("oat"));   // tier 0 is never offered
        EXPECT_EQ(chosen.count("taco") + chosen.count("ascot"), 1U);
        EXPECT_FALSE(chosen.count("cat") && chosen.count("cats"));
        EXPECT_FALSE(chosen.count("cot") && chosen.count("cots"));
        EXPECT_TRUE(chosen.count("act"));
        EXPECT_TRUE(chosen.count("cost"));
        // One number per candidate with a weight above zero: all but oat.
        SeededRng reference(seed);
        for (int i = 0; i < 9; ++i) {
            reference.nextU32();
        }
        EXPECT_EQ(rng.state(), reference.state());
    }
}

TEST(PuzzleGeneratorTest, OrderPrefersHeavierWords) {
    // Tier 1 weighs 1.0 and tier 3 0.35 for easy grids: over many seeds the tier-1 word
    // comes first far more often.
    const DictionaryPtr dict = test::dictionaryOf("abcde,1\nabc,1\nbca,3\n");
    const PuzzleGenerator generator = test::generatorFor(dict);
    const DifficultyProfile profile = DifficultyProfile::of(Band::easy, 60);
    int commonFirst = 0;
    for (std::int64_t seed = 0; seed < 400; ++seed) {
        SeededRng rng(seed);
        const auto order = generator.order("abcde", {"abc", "bca"}, profile, rng);
        ASSERT_EQ(order.size(), 2U);
        commonFirst += order.front() == "abc" ? 1 : 0;
    }
    // u^(1/1) > u'^(1/0.35) has probability 1/(1 + 0.35), about 0.74.
    EXPECT_GT(commonFirst, 260);
    EXPECT_LT(commonFirst, 330);
}

TEST(PuzzleGeneratorTest, WeightedKeyMatchesThePowerFunction) {
    for (double u : {1e-9, 0.001, 0.1, 0.25, 0.5, 0.7316, 0.999999}) {
        for (double w : {0.35, 0.5, 0.6, 0.84, 1.0, 1.36}) {
            const double expected = std::pow(u, 1.0 / w);
            EXPECT_NEAR(weightedKey(u, w), expected, 1e-9 + expected * 1e-9) << u << " " << w;
        }
    }
}

TEST(PuzzleGeneratorTest, WheelOrderShufflesUntilTheWordIsHidden) {
    SeededRng rng(4);
    const std::string wheel = PuzzleGenerator::wheelOrder("cat", rng);
    EXPECT_NE(wheel, "cat");
    EXPECT_EQ(Puzzle::sortLetters(wheel), "act");

    // A word of one repeated letter comes back after six shuffles of two numbers each.
    SeededRng same(4);
    EXPECT_EQ(PuzzleGenerator::wheelOrder("aaa", same), "aaa");
    SeededRng reference(4);
    for (int i = 0; i < 12; ++i) {
        reference.nextU32();
    }
    EXPECT_EQ(same.state(), reference.state());
}

}  // namespace
}  // namespace lettora
