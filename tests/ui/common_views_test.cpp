#include <gtest/gtest.h>

#include <QAccessible>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include "ui/common/buttons.h"
#include "ui/common/navigator.h"
#include "ui/common/overlays.h"
#include "ui/common/tiles.h"
#include "ui/theme/theme.h"

namespace lettora::ui {
namespace {

QAccessibleInterface* a11y(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w);
}

TEST(RoundButtonTest, NamesBadgeAndDisabledState) {
    RoundButton button(Icon::lightBulb, QStringLiteral("Reveal Letter, 25 coins"), 58);
    EXPECT_FALSE(button.isEnabled());  // no action yet
    EXPECT_TRUE(a11y(&button)->state().disabled);
    button.setBadge(QStringLiteral("25"));
    EXPECT_EQ(a11y(&button)->text(QAccessible::Name),
              QStringLiteral("Reveal Letter, 25 coins, 25"));
    int taps = 0;
    button.setOnTap([&taps] { ++taps; });
    button.resize(button.sizeHint());
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(taps, 1);
    // A click on the corner, outside the disc, does nothing.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(a11y(&button)->role(), QAccessible::Button);
}

// A round button keeps its disc and icon between repaints; after every change it must look as
// a button made afresh with the same settings.
TEST(RoundButtonTest, WhatItKeepsFollowsEveryChange) {
    struct Step {
        const char* name;
        std::function<void(RoundButton&)> apply;
    };
    const std::vector<Step> steps{
        {"enabled", [](RoundButton& b) { b.setOnTap([] {}); }},
        {"gold", [](RoundButton& b) { b.setGold(true); }},
        {"a badge", [](RoundButton& b) { b.setBadge(QStringLiteral("25")); }},
        {"pressed", [](RoundButton& b) { b.setDown(true); }},
        {"released", [](RoundButton& b) { b.setDown(false); }},
        {"dark palette",
         [](RoundButton&) {
             ThemeContext::instance().setTheme(buildTheme(Brightness::dark, false));
         }},
        {"another icon", [](RoundButton& b) { b.setIcon(Icon::shuffle); }},
        {"smaller", [](RoundButton& b) { b.setDiameter(40); }},
        {"disabled", [](RoundButton& b) { b.setOnTap({}); }},
        {"high contrast",
         [](RoundButton&) {
             ThemeContext::instance().setTheme(buildTheme(Brightness::light, true));
         }},
    };
    const auto look = [](RoundButton& b) {
        b.resize(b.sizeHint());
        return b.grab().toImage();
    };
    RoundButton kept(Icon::lightBulb, QStringLiteral("Hint"), 58);
    look(kept);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        steps[i].apply(kept);
        RoundButton fresh(Icon::lightBulb, QStringLiteral("Hint"), 58);
        for (std::size_t k = 0; k <= i; ++k) {
            steps[k].apply(fresh);
        }
        EXPECT_TRUE(look(kept) == look(fresh));
    }
    ThemeContext::instance().setTheme(buildTheme(Brightness::light, false));
}

TEST(CoinChipTest, AnnouncesTheExactBalance) {
    CoinChip chip;
    chip.setCoins(1234);
    EXPECT_EQ(a11y(&chip)->text(QAccessible::Name), QStringLiteral("1234 coins"));
    EXPECT_EQ(a11y(&chip)->role(), QAccessible::StaticText);
    chip.setOnTap([] {});
    EXPECT_EQ(a11y(&chip)->role(), QAccessible::Button);
}

TEST(LogoTest, TileSizeStaysWithinItsLimits) {
    Logo logo(46);
    // Height grows with the tile size: compare a narrow, a middle and a very wide space.
    const int narrow = logo.heightForWidth(50);  // tile clamped up to 24
    const int tiny = logo.heightForWidth(10);
    const int wide = logo.heightForWidth(5000);  // tile clamped down to 46
    const int exact = logo.heightForWidth(qRound(46 * 8.2));
    EXPECT_EQ(narrow, tiny);
    EXPECT_EQ(wide, exact);
    EXPECT_GT(wide, narrow);
    EXPECT_EQ(a11y(&logo)->role(), QAccessible::Heading);
    EXPECT_EQ(a11y(&logo)->childCount(), 0);
}

TEST(ConfirmTest, EscapeAndBarrierGiveFalseConfirmGivesTrue) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    std::vector<bool> answers;
    confirm(&window, QStringLiteral("Reset progress?"), QStringLiteral("All progress goes."),
            QStringLiteral("Reset"), [&answers](bool yes) { answers.push_back(yes); });
    auto* dialog = window.findChild<DialogOverlay*>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_EQ(answers, std::vector<bool>{false});

    confirm(&window, QStringLiteral("Reset progress?"), QStringLiteral("All progress goes."),
            QStringLiteral("Reset"), [&answers](bool yes) { answers.push_back(yes); });
    QApplication::processEvents();
    dialog = nullptr;
    for (auto* d : window.findChildren<DialogOverlay*>()) {
        if (d->isVisible()) {
            dialog = d;
        }
    }
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(answers, (std::vector<bool>{false, false}));

    confirm(&window, QStringLiteral("Reset progress?"), QStringLiteral("All progress goes."),
            QStringLiteral("Reset"), [&answers](bool yes) { answers.push_back(yes); });
    QApplication::processEvents();
    FilledButton* ok = nullptr;
    for (auto* b : window.findChildren<FilledButton*>()) {
        if (b->isVisible() && b->text() == QStringLiteral("Reset")) {
            ok = b;
        }
    }
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

TEST(FocusTrapTest, TabStaysInsideTheDialog) {
    QWidget window;
    window.resize(800, 600);
    auto* below = new FilledButton(QStringLiteral("Below"), FilledButton::Style::filled,
                                   std::nullopt, &window);
    below->move(10, 10);
    window.show();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    auto* a = new FilledButton(QStringLiteral("First"));
    auto* b = new FilledButton(QStringLiteral("Second"));
    row->addWidget(a);
    row->addWidget(b);
    new DialogOverlay(&window, QStringLiteral("Dialog"), content);
    QApplication::processEvents();
    ASSERT_TRUE(a->hasFocus());
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(below->hasFocus()) << "tab " << i;
    }
    below->setFocus();  // a click or an assistive technology moving focus out
    QApplication::processEvents();
    EXPECT_TRUE(a->hasFocus());
}

TEST(NavigatorTest, PushPopDeliverResultsAndKeepTheFirstPage) {
    ThemeContext::instance().setAccessibility(1.0, true);  // no transitions in tests
    Navigator nav;
    nav.resize(400, 300);
    nav.show();
    auto* home = new QWidget;
    nav.setRoot(home);
    EXPECT_FALSE(nav.pop());
    QVariant got;
    auto* page = new QWidget;
    nav.push(page, [&got](const QVariant& r) { got = r; });
    EXPECT_EQ(nav.current(), page);
    EXPECT_EQ(nav.depth(), 2);
    EXPECT_TRUE(nav.pop(QStringLiteral("done")));
    EXPECT_EQ(got.toString(), QStringLiteral("done"));
    EXPECT_EQ(nav.current(), home);
    EXPECT_TRUE(home->isVisible());
    ThemeContext::instance().setAccessibility(1.0, false);
}

}  // namespace
}  // namespace lettora::ui
