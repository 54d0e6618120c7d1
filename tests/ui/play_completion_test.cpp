#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <set>

#include "game/achievements.h"
#include "ui/common/buttons.h"
#include "ui/common/tiles.h"
#include "ui/play/completion_overlay.h"
#include "ui/theme/theme.h"
#include "ui_fixture.h"

namespace lettora::test {
namespace {

using ui::confettiFrame;

TEST(ConfettiTest, FadesOverTheLastQuarter) {
    const std::pair<qreal, qreal> cases[] = {
        {0.0, 1.0}, {0.5, 1.0}, {0.75, 1.0}, {0.875, 0.5}, {1.0, 0.0}};
    for (const auto& [v, opacity] : cases) {
        EXPECT_NEAR(confettiFrame(v, {800, 600}).opacity, opacity, 1e-9) << v;
    }
}

TEST(ConfettiTest, PiecesStartByTheirDelayAndFallFromAboveToBelow) {
    const QSizeF size(800, 600);
    EXPECT_TRUE(confettiFrame(0, size).pieces.empty());
    // Every delay is below 1, so past a quarter every piece is falling.
    EXPECT_EQ(confettiFrame(0.2501, size).pieces.size(), 90u);
    std::set<int> started;
    std::size_t last = 0;
    for (qreal v : {0.02, 0.08, 0.15, 0.22}) {
        const auto frame = confettiFrame(v, size);
        EXPECT_GT(frame.pieces.size(), last) << v;
        EXPECT_LT(frame.pieces.size(), 90u) << v;
        std::set<int> now;
        for (const auto& piece : frame.pieces) {
            now.insert(piece.index);
        }
        // A piece that has started keeps falling.
        for (int i : started) {
            EXPECT_TRUE(now.contains(i)) << i;
        }
        started = now;
        last = frame.pieces.size();
    }
    for (qreal v : {0.3, 0.6, 1.0}) {
        const auto frame = confettiFrame(v, size);
        const auto again = confettiFrame(v, size);
        ASSERT_EQ(frame.pieces.size(), again.pieces.size());
        for (std::size_t i = 0; i < frame.pieces.size(); ++i) {
            const auto& p = frame.pieces[i];
            EXPECT_EQ(p.centre, again.pieces[i].centre);  // the same seed every frame
            EXPECT_GE(p.centre.y(), -20);
            EXPECT_LE(p.centre.y(), size.height() + 20);
            EXPECT_GE(p.centre.x(), -60);
            EXPECT_LE(p.centre.x(), size.width() + 60);
            EXPECT_GE(p.width, 6);
            EXPECT_LE(p.width, 12);
            EXPECT_NEAR(p.height, 0.55 * p.width, 1e-9);
        }
    }
    // Colours cycle through the six in piece order.
    const auto frame = confettiFrame(1.0, size);
    EXPECT_EQ(frame.pieces[0].color, QColor::fromRgba(0xFFFFC73A));
    EXPECT_EQ(frame.pieces[7].color, QColor::fromRgba(0xFFEF5350));
}

class CompletionOverlayTest : public UiTest {
protected:
    QStringList texts(QWidget* w) {
        QStringList out;
        for (auto* label : w->findChildren<QLabel*>()) {
            out << label->text();
        }
        return out;
    }
    PlayTarget daily() { return player().dailyTarget(); }
};

TEST_F(CompletionOverlayTest, RewardLinesFollowWhatWasPaid) {
    const auto& all = achievements();
    struct Case {
        const char* name;
        CompletionSummary summary;
        QStringList present;
        QStringList absent;
        QString total;
    };
    CompletionSummary streak;
    streak.timeMs = 64000;
    streak.hintsUsed = 2;
    streak.bonusFound = 3;
    streak.reward = 50;
    streak.streakBonus = 15;
    streak.streak = 3;
    streak.achievements = {&all[0], &all[1]};
    CompletionSummary plain;
    plain.timeMs = 5000;
    plain.reward = 10;
    plain.noHintBonus = 5;
    CompletionSummary longStreak;
    longStreak.timeMs = 5000;
    longStreak.reward = 50;
    longStreak.streakBonus = 35;
    longStreak.streak = 3651;
    CompletionSummary collected;
    collected.timeMs = 3600000;
    collected.alreadyCollected = true;
    const QString a0 = QStringLiteral("Achievement: ") + QString::fromStdString(all[0].title);
    const QString a1 = QStringLiteral("Achievement: ") + QString::fromStdString(all[1].title);
    const Case cases[] = {
        {"streak and two achievements",
         streak,
         {"1m 4s", "2", "3", "Puzzle reward", "+50", "3-day streak", "+15", a0, a1},
         {"No hints used", "You have already collected the reward for this puzzle."},
         QStringLiteral("+%1 coins").arg(50 + 15 + all[0].reward + all[1].reward)},
        {"no hints, no streak",
         plain,
         {"5s", "Puzzle reward", "No hints used", "+5"},
         {"3-day streak"},
         "+15 coins"},
        {"a streak of thousands",
         longStreak,
         {"3,651-day streak", "+35"},
         {"3651-day streak"},
         "+85 coins"},
        {"already collected",
         collected,
         {"1h 0m", "You have already collected the reward for this puzzle."},
         {"Puzzle reward", "No hints used"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::CompletionOverlay overlay(daily(), c.summary, QStringLiteral("Done"), {}, {});
        overlay.resize(420, 820);
        const QStringList shown = texts(&overlay);
        EXPECT_TRUE(shown.contains(QStringLiteral("Daily challenge complete!")));
        for (const QString& s : c.present) {
            EXPECT_TRUE(shown.contains(s)) << s.toStdString();
        }
        for (const QString& s : c.absent) {
            EXPECT_FALSE(shown.contains(s)) << s.toStdString();
        }
        EXPECT_EQ(overlay.totalText(), c.total);
    }
}

TEST_F(CompletionOverlayTest, TheButtonsRunTheirActionsAndLinesReadAsOne) {
    CompletionSummary s;
    s.timeMs = 42000;
    s.reward = 10;
    int next = 0;
    int menu = 0;
    auto* overlay = new ui::CompletionOverlay(
        player().campaignTarget(3), s, QStringLiteral("Next level"), [&next] { ++next; },
        [&menu] { ++menu; });
    show(overlay, QSize(420, 820));
    EXPECT_TRUE(overlay->nextButton()->hasFocus());
    QTest::mouseClick(overlay->nextButton(), Qt::LeftButton);
    EXPECT_EQ(next, 1);
    for (auto* w : overlay->findChildren<QWidget*>()) {
        if (w->accessibleName() == QStringLiteral("Main menu")) {
            QTest::mouseClick(w, Qt::LeftButton);
        }
    }
    EXPECT_EQ(menu, 1);
    QStringList lines;
    for (auto* w : overlay->findChildren<QWidget*>()) {
        if (!w->accessibleName().isEmpty()) {
            lines << w->accessibleName();
        }
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Time, 42s")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Puzzle reward, +10")));
    auto* title = overlay->findChild<QLabel*>(QStringLiteral("completionTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Level 3 complete!"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(title)->role(), QAccessible::Heading);
    // The card stays within 420 across however wide the page.
    overlay->resize(1280, 800);
    QApplication::processEvents();
    EXPECT_LE(overlay->card()->width(), 420);
}

TEST_F(CompletionOverlayTest, TheWayOnIsInSightWithoutScrollingInAShortWindow) {
    // A card with every line: stacked it runs past the foot of a short window; there its two
    // halves stand side by side and the buttons are in sight. A tall window keeps it stacked.
    CompletionSummary s;
    s.timeMs = 42000;
    s.reward = 10;
    s.noHintBonus = 5;
    s.streak = 3;
    s.streakBonus = 10;
    struct Case {
        QSize size;
        bool sideBySide;
    };
    for (const Case& c : {Case{{900, 420}, true}, Case{{1024, 480}, true}, Case{{420, 820}, false},
                          Case{{1280, 800}, false}}) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        auto* overlay = new ui::CompletionOverlay(player().campaignTarget(3), s,
                                                  QStringLiteral("Next level"), {}, {});
        overlay->setWords({"host", "hot", "shot", "hots", "tosh"}, {});
        show(overlay, c.size);
        QApplication::processEvents();
        const QRect next(overlay->nextButton()->mapTo(overlay, QPoint(0, 0)),
                         overlay->nextButton()->size());
        EXPECT_TRUE(overlay->rect().contains(next)) << next.y() << "+" << next.height();
        auto* title = overlay->findChild<QLabel*>(QStringLiteral("completionTitle"));
        const QPoint titleAt = title->mapTo(overlay, QPoint(0, 0));
        EXPECT_EQ(titleAt.x() + title->width() < next.x(), c.sideBySide);
        EXPECT_GE(titleAt.y(), 0);
    }
}

TEST_F(CompletionOverlayTest, TheCardGrowsWithALargeWindowAsFarAsItFitsStacked) {
    // Up to a 1280 by 800 window the card keeps its phone look; beyond, card, text and coins
    // grow with the window like the board, but never so far that the way on leaves the view.
    CompletionSummary s;
    s.timeMs = 42000;
    s.reward = 10;
    s.noHintBonus = 5;
    struct Case {
        QSize size;
        qreal textScale;
        qreal growth;  // 0: grown, but held back to fit
        int width;
    };
    const Case cases[] = {
        {{420, 820}, 1, 1, 388},       // a phone: as wide as the window allows
        {{1280, 800}, 1, 1, 420},      // today's card
        {{1920, 1080}, 1, 1.49, 627},  // the width and height decide alike
        {{2560, 1440}, 1, 2, 836},     // capped like the board, within the window's margin
        {{1920, 1080}, 1.3, 0, 0},     // larger text: as large as fits stacked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.width() << "x" << c.size.height() << " text " << c.textScale);
        ui::ThemeContext::instance().setAccessibility(c.textScale, true);
        auto* overlay = new ui::CompletionOverlay(player().campaignTarget(3), s,
                                                  QStringLiteral("Next level"), {}, {});
        overlay->setWords({"host", "hot", "shot", "hots", "tosh"}, {});
        show(overlay, c.size);
        QApplication::processEvents();
        QApplication::processEvents();
        const qreal g = overlay->growth();
        if (c.growth > 0) {
            EXPECT_NEAR(g, c.growth, 0.01);
            EXPECT_NEAR(overlay->card()->width(), c.width, 2);
        } else {
            EXPECT_GT(g, 1.05);
            EXPECT_LT(g, 2);
        }
        // Stacked, and whole in the window.
        EXPECT_LE(overlay->card()->height() + 32, c.size.height());
        const QRect next(overlay->nextButton()->mapTo(overlay, QPoint(0, 0)),
                         overlay->nextButton()->size());
        EXPECT_TRUE(overlay->rect().contains(next)) << next.y() << "+" << next.height();
        // The text grows with the card; so do the coins and the way on.
        auto* title = overlay->findChild<QLabel*>(QStringLiteral("completionTitle"));
        auto* total = overlay->findChild<QLabel*>(QStringLiteral("completionTotal"));
        const qreal heading = ui::textTheme().heading.size * ui::textScale();
        EXPECT_NEAR(title->font().pixelSize(), heading * g, 1);
        EXPECT_NEAR(total->font().pixelSize(), heading * g, 1);
        for (const ui::CoinIcon* coin : overlay->findChildren<ui::CoinIcon*>()) {
            const int w = coin->width();
            EXPECT_TRUE(w == qRound(18 * g) || w == qRound(30 * g)) << w;
        }
        EXPECT_GE(overlay->nextButton()->height(), qRound(60 * g));
    }
    ui::ThemeContext::instance().setAccessibility(1.0, true);
}

}  // namespace
}  // namespace lettora::test
