#include <gtest/gtest.h>

#include <QApplication>

#include "progress_test_support.h"
#include "ui/progress/coins_screen.h"
#include "ui/screens.h"
#include "ui_fixture.h"

namespace lettora::ui {
namespace {

using test::a11yName;

class ProgressCoinsTest : public test::UiTest {
protected:
    CoinsScreen* open() {
        return static_cast<CoinsScreen*>(show(createCoinsScreen(), QSize(900, 1400)));
    }
};

TEST_F(ProgressCoinsTest, ListsPricesAndEarningsInOrder) {
    CoinsScreen* screen = open();
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"Reveal Letter", "25"},         {"Smart Hint", "40"},
        {"Reveal Word", "100"},          {"Finish a Beginner puzzle", "10"},
        {"Finish an Easy puzzle", "15"}, {"Finish a Medium puzzle", "20"},
        {"Finish a Hard puzzle", "25"},  {"Finish an Expert puzzle", "30"},
        {"Finish without hints", "+5"},  {"Each bonus word", "1"},
        {"Daily challenge", "50"},       {"Daily streak, per day (up to 7)", "+5"},
    };
    ASSERT_EQ(screen->rows().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        CoinRow* row = screen->rows()[i];
        EXPECT_EQ(row->label(), QString::fromUtf8(expected[i].first)) << i;
        EXPECT_EQ(row->amount(), QString::fromUtf8(expected[i].second)) << i;
    }
    EXPECT_EQ(a11yName(screen->rows()[1]), QStringLiteral("Smart Hint, 40 coins"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(screen->rows()[1])->childCount(), 0);
}

TEST_F(ProgressCoinsTest, BalanceFollowsThePlayer) {
    CoinsScreen* screen = open();
    EXPECT_EQ(screen->balanceLabel()->text(), QStringLiteral("200 coins"));
    EXPECT_EQ(screen->earnedLabel()->text(), QStringLiteral("0 earned in total"));

    Stats stats;
    stats.coinsEarned = 98765;
    ASSERT_TRUE(test::restoreSave(player(), 12345, stats, {},
                                  [this](const std::function<bool()>& c) { return waitFor(c); }));
    QApplication::processEvents();
    EXPECT_EQ(screen->balanceLabel()->text(), QStringLiteral("12,345 coins"));
    EXPECT_EQ(screen->earnedLabel()->text(), QStringLiteral("98,765 earned in total"));

    ASSERT_TRUE(player().buyHint(HintType::revealWord));
    EXPECT_EQ(screen->balanceLabel()->text(), QStringLiteral("12,245 coins"));
}

}  // namespace
}  // namespace lettora::ui
