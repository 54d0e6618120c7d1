/*
 * Puzzle derives its grid size, a map from cell index to letter, the cells of each placement, its
 * word list and an order-free signature from its placements. It encodes to, and decodes from, an
 * eight-field line: id, band, step, seed, score, wheel, placements and bonus words. Decode errors
 * carry a message and the offending source text. Also covered are the integer parser that decode
 * relies on, sorting letters by character code, and band name and index helpers.
 */
#include "engine/models.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace lettora {
namespace {

using test::across;
using test::down;

TEST(PuzzleTest, DerivesSizeSolutionAndCells) {
    // The constructor takes id, band, step, seed, score, wheel, placements and bonus words.
    const Puzzle p(12, Band::beginner, 5, 4242, 14, "tca", {across("cat", 0, 0), down("act", 0, 1)},
                   {});
    EXPECT_EQ(p.rows(), 3);
    EXPECT_EQ(p.cols(), 3);
    // Five cells, not six: cat and act share the cell at row 0, column 1.
    EXPECT_EQ(p.solution().size(), 5U);
    EXPECT_EQ(p.solution().at(1), 'a');
    // Cells are numbered row times cols plus col, so index 7 is row 2, column 1, the last letter
    // of act.
    EXPECT_EQ(p.solution().at(7), 't');
    EXPECT_EQ(p.cellsOf(p.placements()[1]), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(p.cellsOf(p.placements()[0]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(p.words(), (std::vector<std::string>{"cat", "act"}));
    EXPECT_EQ(p.signature(), "act:act,cat");
    EXPECT_EQ(p.placements()[0].text(), "cat@0,0a");
    EXPECT_EQ(p.placements()[1].text(), "act@0,1d");
}

TEST(PuzzleTest, SignatureIgnoresWheelOrderAndLayout) {
    // a and b differ in id, band, step, seed, score, wheel order, layout and bonus, yet give the
    // same signature.
    const Puzzle a(0, Band::easy, 0, 0, 0, "tca", {across("cat", 0, 0), down("act", 0, 1)}, {});
    const Puzzle b(9, Band::hard, 3, 1, 2, "act", {down("act", 0, 0), across("cat", 1, 0)}, {"ta"});
    EXPECT_EQ(a.signature(), b.signature());
}

TEST(PuzzleTest, EncodesTheLevelLine) {
    const Puzzle p(12, Band::beginner, 5, 4242, 14, "tca", {across("cat", 0, 0), down("act", 0, 1)},
                   {});
    // Placements are word, row, col and a or d, joined by semicolons. An empty bonus list still
    // leaves the final separator.
    EXPECT_EQ(p.encode(), "12|0|5|4242|14|tca|cat,0,0,a;act,0,1,d|");
    // Row and column 63 are accepted; the decode errors below show 64 and -1 fall outside the
    // allowed range.
    const Puzzle q(3, Band::expert, 99, -7, 100, "tcas", {across("cats", 63, 63)}, {"act", "cast"});
    EXPECT_EQ(q.encode(), "3|4|99|-7|100|tcas|cats,63,63,a|act,cast");
}

TEST(PuzzleTest, DecodeRoundTripsEveryField) {
    const Puzzle p(4999, Band::hard, 77, 2147483647, 61, "srtaec",
                   {across("crates", 0, 0), down("cart", 0, 0), down("tea", 0, 3)},
                   {"ace", "cast", "rest"});
    const Puzzle back = Puzzle::decode(p.encode());
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.rows(), p.rows());
    EXPECT_EQ(back.cols(), p.cols());
    EXPECT_EQ(back.encode(), p.encode());
}

TEST(PuzzleTest, DecodeReadsBonusFieldsAndIgnoresSurroundingSpace) {
    // Surrounding spaces and the trailing \r are trimmed before splitting.
    const Puzzle none = Puzzle::decode("  12|0|5|4242|14|tca|cat,0,0,a;act,0,1,d|\r");
    EXPECT_TRUE(none.bonus().empty());
    EXPECT_EQ(none.placements().size(), 2U);
    const Puzzle two = Puzzle::decode("1|0|0|0|0|tca|cat,0,0,a|ta,at");
    EXPECT_EQ(two.bonus(), (std::vector<std::string>{"ta", "at"}));
    const Puzzle corner = Puzzle::decode("1|0|0|0|0|tca|cat,63,63,d|");
    EXPECT_EQ(corner.placements()[0], (Placement{"cat", 63, 63, Dir::down}));
}

// Expected message and source text. The source is the trimmed whole line for field-count and band
// errors, the single placement for placement errors, and the single field for number errors.
struct BadLine {
    const char* line;
    const char* message;
    const char* source;
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.line;
}

class DecodeErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(DecodeErrorTest, FailsWithMessageAndSource) {
    const BadLine& c = GetParam();
    try {
        Puzzle::decode(c.line);
        FAIL() << "decoded " << c.line;
    } catch (const FormatError& e) {
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.source(), c.source);
    }
}

// An empty placements field counts as one empty placement, and a number with a leading space is
// refused rather than trimmed.
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeErrorTest,
    ::testing::Values(
        BadLine{"1|0|0|0|0|tca|cat,0,0,a", "Expected 8 fields", "1|0|0|0|0|tca|cat,0,0,a"},
        BadLine{" 1|0|0|0|0|tca|cat,0,0,a||x ", "Expected 8 fields", "1|0|0|0|0|tca|cat,0,0,a||x"},
        BadLine{"1|5|0|0|0|tca|cat,0,0,a|", "Bad band", "1|5|0|0|0|tca|cat,0,0,a|"},
        BadLine{"1|-1|0|0|0|tca|cat,0,0,a|", "Bad band", "1|-1|0|0|0|tca|cat,0,0,a|"},
        BadLine{"1|0|0|0|0|tca|cat,0,0,x|", "Bad placement", "cat,0,0,x"},
        BadLine{"1|0|0|0|0|tca|cat,0,0,a;act,0,1|", "Bad placement", "act,0,1"},
        BadLine{"1|0|0|0|0|tca|,0,0,a|", "Bad placement", ",0,0,a"},
        BadLine{"1|0|0|0|0|tca||", "Bad placement", ""},
        BadLine{"1|0|0|0|0|tca|cat,0,64,a|", "Placement out of range", "cat,0,64,a"},
        BadLine{"1|0|0|0|0|tca|cat,-1,0,a|", "Placement out of range", "cat,-1,0,a"},
        // Numbers that are not numbers fail in the integer parser.
        BadLine{"x|0|0|0|0|tca|cat,0,0,a|", "Invalid number", "x"},
        BadLine{"1|b|0|0|0|tca|cat,0,0,a|", "Invalid number", "b"},
        BadLine{"1|0|0| 5|0|tca|cat,0,0,a|", "Invalid number", " 5"},
        BadLine{"1|0|0|0||tca|cat,0,0,a|", "Invalid number", ""},
        BadLine{"1|0|0|0|0|tca|cat,r,0,a|", "Invalid number", "r"},
        BadLine{"1|0|0|99999999999999999999|0|tca|cat,0,0,a|", "Number out of range",
                "99999999999999999999"}));

TEST(IntegerParserTest, AcceptsSignsAndTheWholeRange) {
    // A leading plus is accepted, and the full signed 64-bit range parses.
    EXPECT_EQ(parseInteger("+42"), 42);
    EXPECT_EQ(parseInteger("-42"), -42);
    EXPECT_EQ(parseInteger("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parseInteger("-9223372036854775808"), INT64_MIN);
    // Refused: empty text, a lone sign, decimals, hex, one past the maximum and trailing space.
    for (const char* bad : {"", "+", "-", "1.0", "0x10", "9223372036854775808", "1 "}) {
        EXPECT_FALSE(tryParseInteger(bad).has_value()) << bad;
    }
}

TEST(PuzzleTest, SortLettersByCharacterCode) {
    EXPECT_EQ(Puzzle::sortLetters("tca"), "act");
    // Sorting is by character code, so B (66) comes before a (97).
    EXPECT_EQ(Puzzle::sortLetters("bBa"), "Bab");
    EXPECT_EQ(Puzzle::sortLetters(""), "");
}

// Band indices run from 0 to 4, and names are matched case-sensitively in lower case.
TEST(BandTest, NamesLabelsAndIndices) {
    EXPECT_EQ(bandName(Band::medium), "medium");
    EXPECT_EQ(bandLabel(Band::expert), "Expert");
    EXPECT_EQ(bandFromIndex(4), Band::expert);
    EXPECT_FALSE(bandFromIndex(5).has_value());
    EXPECT_FALSE(bandFromIndex(-1).has_value());
    EXPECT_EQ(bandFromName("hard"), Band::hard);
    EXPECT_FALSE(bandFromName("Hard").has_value());
}

}  // namespace
}  // namespace lettora
