// What a player with a small window, or one who reads white captions over the scenery, sees:
// dialogs that grow to their content, band tabs that fit, solid empty cells, captions that keep
// their contrast, and cards whose columns line up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "game/achievements.h"
#include "home_test_support.h"
#include "ui/app/lettora_app.h"
#include "ui/common/how_to_play.h"
#include "ui/common/label.h"
#include "ui/common/overlays.h"
#include "ui/common/scaffold.h"
#include "ui/common/tiles.h"
#include "ui/home/level_select_screen.h"
#include "ui/home/tab_strip.h"
#include "ui/play/completion_overlay.h"
#include "ui/play/grid_board.h"
#include "ui/play/play_screen.h"
#include "ui/progress/achievements_screen.h"
#include "ui/progress/progress_widgets.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::test {
namespace {

using namespace ui;

class SmallWindowTest : public HomeUiTest {
protected:
    PlayScreen* openPlay(QSize size) {
        player().markTutorialSeen();
        auto* play =
            static_cast<PlayScreen*>(show(createPlayScreen(player().campaignTarget(1)), size));
        QApplication::processEvents();
        return play;
    }
    DialogOverlay* howToPlay(QWidget* page) {
        showHowToPlay(page);
        QApplication::processEvents();
        return window().findChild<DialogOverlay*>();
    }
};

TEST_F(SmallWindowTest, HowToPlayShowsItsThreeStepsWholeInATallNarrowWindow) {
    DialogOverlay* dialog = howToPlay(openPlay(QSize(420, 820)));
    ASSERT_NE(dialog, nullptr);
    auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    const auto steps = dialog->findChildren<StepTile*>();
    ASSERT_EQ(steps.size(), 3);
    for (StepTile* step : steps) {
        const QRect inView(step->mapTo(scroll->viewport(), QPoint(0, 0)), step->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(inView));
    }
}

TEST_F(SmallWindowTest, HowToPlayScrollsOnlyWhenTheWindowIsTooShort) {
    DialogOverlay* dialog = howToPlay(openPlay(QSize(900, 420)));
    ASSERT_NE(dialog, nullptr);
    const QRect card = dialog->card()->geometry();
    EXPECT_TRUE(dialog->rect().contains(card));
    EXPECT_LE(card.height(), 420 - 48);
    EXPECT_GT(dialog->findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0);
}

TEST_F(SmallWindowTest, BandTabsFitANarrowWindowAndScrollOnlyAtTheLargestText) {
    const struct {
        double textScale;
        bool fits;
    } cases[] = {{1.0, true}, {1.3, true}, {2.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textScale);
        ThemeContext::instance().setAccessibility(c.textScale, true);
        auto* screen =
            static_cast<LevelSelectScreen*>(show(createLevelSelectScreen(), QSize(420, 820)));
        QApplication::processEvents();
        TabStrip* tabs = screen->tabs();
        EXPECT_EQ(tabs->overflows(), !c.fits);
        if (c.fits) {
            for (int i = 0; i < tabs->count(); ++i) {
                EXPECT_TRUE(tabs->rect().contains(tabs->tab(i)->geometry())) << i;
            }
        } else {
            EXPECT_DOUBLE_EQ(tabs->textFit(), TabStrip::kMinFit);
        }
        // The wide window keeps the tabs at their full size, and tall enough for both lines
        // and the indicator under them.
        show(createLevelSelectScreen(), QSize(1280, 800));
        QApplication::processEvents();
        TabStrip* wide = window().findChild<TabStrip*>();
        EXPECT_DOUBLE_EQ(wide->textFit(), 1.0);
        const qreal lines = QFontMetricsF(textTheme().labelLarge.font(c.textScale)).height() +
                            QFontMetricsF(textTheme().labelSmall.font(c.textScale)).height();
        EXPECT_GE(wide->tab(0)->height(), lines + 14);
        EXPECT_GE(wide->height(), wide->tab(0)->height());
    }
    ThemeContext::instance().setAccessibility(1.0, true);
}

// ---------------------------------------------------------------- legibility

const struct {
    const char* name;
    Brightness brightness;
    bool highContrast;
} kPalettes[] = {{"light", Brightness::light, false},
                 {"dark", Brightness::dark, false},
                 {"contrast light", Brightness::light, true},
                 {"contrast dark", Brightness::dark, true}};

// The widget drawn over a backdrop of one colour.
QImage renderOver(QWidget* w, const QColor& backdrop) {
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(backdrop);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class LegibilityTest : public HomeUiTest {
protected:
    void TearDown() override {
        ThemeContext::instance().setTheme(buildTheme(Brightness::light, false));
        HomeUiTest::TearDown();
    }
};

TEST_F(LegibilityTest, EmptyCellsAreSolidInEveryPalette) {
    player().markTutorialSeen();
    auto* play = static_cast<PlayScreen*>(
        show(createPlayScreen(player().campaignTarget(1)), QSize(420, 820)));
    QApplication::processEvents();
    GridBoard* grid = play->playArea()->grid();
    const Puzzle& puzzle = *play->controller().target().puzzle;
    const int cell = puzzle.solution().begin()->first;
    const QPoint centre =
        grid->boardLayout().cellRect(cell / puzzle.cols(), cell % puzzle.cols()).center().toPoint();
    for (const auto& p : kPalettes) {
        SCOPED_TRACE(p.name);
        ThemeContext::instance().setTheme(buildTheme(p.brightness, p.highContrast));
        // Whatever lies behind, an empty cell shows only its own colour.
        EXPECT_EQ(renderOver(grid, Qt::black).pixel(centre),
                  renderOver(grid, Qt::white).pixel(centre));
    }
}

double luminance(QRgb rgb) {
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

// The contrast of white letters with the backdrop right beside them: drawn over black, the
// letters are the light pixels; drawn over white, the pixels touching them must still be dark
// enough. Gives the worst contrast found along the letters' edges.
double worstEdgeContrast(QWidget* w) {
    const QImage overBlack = renderOver(w, Qt::black);
    const QImage overWhite = renderOver(w, Qt::white);
    const auto letter = [&](int x, int y) { return luminance(overBlack.pixel(x, y)) > 0.5; };
    double worst = 21;
    for (int y = 1; y + 1 < w->height(); ++y) {
        for (int x = 1; x + 1 < w->width(); ++x) {
            if (letter(x, y) || luminance(overBlack.pixel(x, y)) > 0.01) {
                continue;  // a letter or its anti-aliased edge
            }
            if (!(letter(x - 1, y) || letter(x + 1, y) || letter(x, y - 1) || letter(x, y + 1))) {
                continue;
            }
            worst = qMin(worst, 1.05 / (luminance(overWhite.pixel(x, y)) + 0.05));
        }
    }
    return worst;
}

TEST_F(LegibilityTest, CaptionsOnTheSceneryKeepAaContrastOnThePalestBackdrop) {
    for (const auto& p : {kPalettes[0], kPalettes[1]}) {
        SCOPED_TRACE(p.name);
        ThemeContext::instance().setTheme(buildTheme(p.brightness, p.highContrast));
        SceneTitle title(QStringLiteral("Achievements"));
        title.resize(title.sizeHint());
        SceneCaption caption;
        caption.setText(QStringLiteral("14 unlimited puzzles completed"));
        caption.resize(caption.sizeHint());
        for (QWidget* w : {static_cast<QWidget*>(&title), static_cast<QWidget*>(&caption)}) {
            EXPECT_GE(worstEdgeContrast(w), 4.5) << w->metaObject()->className();
        }
    }
}

TEST_F(LegibilityTest, TheAchievementBannerKeepsItsContentOffItsEdges) {
    show(createHomeScreen(), QSize(420, 820));
    const Achievement& longest = *achievementById("no_hint_master");
    QWidget* banner = showAchievementBanner(&window(), longest);
    QApplication::processEvents();
    QList<QWidget*> parts;
    QWidget* badge = banner->findChild<AchievementBadge*>();
    ASSERT_NE(badge, nullptr);
    parts << badge << banner->findChild<CoinIcon*>();
    for (Label* label : banner->findChildren<Label*>()) {
        parts << label;
    }
    ASSERT_EQ(parts.size(), 5);  // badge, coin, caption, title, reward
    QWidget* box = badge->parentWidget();
    // The card is drawn 8 inside the box's sides, 4 below its top and 12 above its bottom.
    const QRect card = box->rect().adjusted(8, 4, -8, -12);
    for (QWidget* part : parts) {
        SCOPED_TRACE(part->metaObject()->className());
        EXPECT_TRUE(card.adjusted(12, 10, -12, -10).contains(part->geometry()));
        for (QWidget* other : parts) {
            if (other != part) {
                EXPECT_FALSE(part->geometry().intersects(other->geometry()));
            }
        }
    }
    delete banner;
}

TEST_F(LegibilityTest, PaidCoinsStandInOneColumnOnTheCompletionCard) {
    const auto& all = achievements();
    CompletionSummary s;
    s.reward = 50;
    s.noHintBonus = 5;
    s.streakBonus = 15;
    s.streak = 3;
    s.achievements = {&all[4]};  // +500
    auto* overlay =
        new CompletionOverlay(player().dailyTarget(), s, QStringLiteral("Done"), {}, {});
    show(overlay, QSize(420, 820));
    QApplication::processEvents();
    QList<int> lefts;
    for (CoinIcon* coin : overlay->findChildren<CoinIcon*>()) {
        if (coin->width() == 18) {
            lefts << coin->mapTo(overlay, QPoint(0, 0)).x();
        }
    }
    ASSERT_EQ(lefts.size(), 4);
    for (int left : lefts) {
        EXPECT_EQ(left, lefts.front());
    }
}

TEST_F(LegibilityTest, AchievementProgressBarsEndAtOneEdge) {
    SaveSnapshot s;
    Stats stats;
    stats.puzzlesCompleted = 148;
    s.kv["stats"] = stats.toJson().dump();
    restore(s);
    auto* screen =
        static_cast<AchievementsScreen*>(show(createAchievementsScreen(), QSize(420, 820)));
    QApplication::processEvents();
    QList<int> rights;
    for (AchievementTile* tile : screen->tiles()) {
        if (!tile->unlocked()) {
            rights << tile->bar()->mapTo(screen, QPoint(tile->bar()->width(), 0)).x();
        }
    }
    ASSERT_GE(rights.size(), 10);
    for (int right : rights) {
        EXPECT_EQ(right, rights.front());
    }
}

}  // namespace
}  // namespace lettora::test
