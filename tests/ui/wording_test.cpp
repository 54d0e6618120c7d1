// Wordings that the game's text templates once got wrong: "a Easy", "1 unlimited puzzles",
// "1 coins", and goals written without the grouping their titles use.
#include <gtest/gtest.h>

#include <QAccessible>
#include <functional>

#include "game/achievements.h"
#include "home_test_support.h"
#include "ui/progress/coins_screen.h"
#include "ui/progress/unlimited_screen.h"
#include "ui/screens.h"

namespace lettora::test {
namespace {

using namespace ui;

class WordingTest : public HomeUiTest {
protected:
    CoinRow* coinRow(const QString& label) {
        auto* coins = static_cast<CoinsScreen*>(show(createCoinsScreen()));
        for (CoinRow* row : coins->rows()) {
            if (row->label() == label) {
                return row;
            }
        }
        return nullptr;
    }
    QString earnRowLabel(std::size_t index) {
        auto* coins = static_cast<CoinsScreen*>(show(createCoinsScreen()));
        return coins->rows().at(index)->label();
    }
    QString unlimitedCaption(std::int64_t completed) {
        SaveSnapshot s;
        Stats stats;
        stats.unlimitedCompleted = completed;
        s.kv["stats"] = stats.toJson().dump();
        restore(s);
        auto* screen = static_cast<UnlimitedScreen*>(show(createUnlimitedScreen()));
        return screen->completedCaption()->text();
    }
};

TEST_F(WordingTest, MendedTexts) {
    const auto spoken = [this](const char* label) {
        CoinRow* row = coinRow(QString::fromUtf8(label));
        return row ? QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name)
                   : QStringLiteral("(no row)");
    };
    const auto description = [](const char* id) {
        return QString::fromStdString(achievementById(id)->description);
    };
    const struct {
        const char* where;
        std::function<QString()> shown;
        const char* expected;
    } cases[] = {
        // Earning rows 3 to 7 are the five bands; "an" before a vowel sound.
        {"beginner row", [&] { return earnRowLabel(3); }, "Finish a Beginner puzzle"},
        {"easy row", [&] { return earnRowLabel(4); }, "Finish an Easy puzzle"},
        {"medium row", [&] { return earnRowLabel(5); }, "Finish a Medium puzzle"},
        {"hard row", [&] { return earnRowLabel(6); }, "Finish a Hard puzzle"},
        {"expert row", [&] { return earnRowLabel(7); }, "Finish an Expert puzzle"},
        // One coin is a coin.
        {"bonus word, spoken", [&] { return spoken("Each bonus word"); },
         "Each bonus word, 1 coin"},
        {"no hints, spoken", [&] { return spoken("Finish without hints"); },
         "Finish without hints, +5 coins"},
        {"daily, spoken", [&] { return spoken("Daily challenge"); }, "Daily challenge, 50 coins"},
        // One puzzle is a puzzle.
        {"no unlimited", [&] { return unlimitedCaption(0); }, "0 unlimited puzzles completed"},
        {"one unlimited", [&] { return unlimitedCaption(1); }, "1 unlimited puzzle completed"},
        {"two unlimited", [&] { return unlimitedCaption(2); }, "2 unlimited puzzles completed"},
        // Goals grouped as their titles are.
        {"first puzzle", [&] { return description("first_puzzle"); },
         "Complete your first puzzle."},
        {"500 puzzles", [&] { return description("puzzles_500"); }, "Complete 500 puzzles."},
        {"1,000 puzzles", [&] { return description("puzzles_1000"); }, "Complete 1,000 puzzles."},
        {"5,000 puzzles", [&] { return description("puzzles_5000"); }, "Complete 5,000 puzzles."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown(), QString::fromUtf8(c.expected)) << c.where;
    }
}

}  // namespace
}  // namespace lettora::test
