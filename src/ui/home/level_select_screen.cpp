#include "ui/home/level_select_screen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "game/player.h"
#include "game/services.h"
#include "ui/common/format.h"
#include "ui/common/label.h"
#include "ui/common/panel.h"
#include "ui/common/tiles.h"
#include "ui/home/campaign_bands.h"
#include "ui/home/level_grid.h"
#include "ui/home/tab_strip.h"
#include "ui/play/word_review.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

QWidget* emptyBandPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    auto* panel = new Panel(nullptr, QMargins(24, 20, 24, 20));
    auto* text = new Label(QStringLiteral("No levels here yet."), TextRole::bodyLarge);
    text->setAlignment(Qt::AlignCenter);
    panel->body()->addWidget(text);
    column->addStretch(1);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return page;
}

}  // namespace

// ---------------------------------------------------------------- BandPager

BandPager::BandPager(std::function<QWidget*(int)> make, QWidget* parent)
    : QWidget(parent), make_(std::move(make)) {
    animation_.setDuration(260);
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        slide_ = v.toReal();
        place();
    });
    connect(&animation_, &QVariantAnimation::finished, this, [this] {
        slide_ = 1;
        place();
    });
}

void BandPager::setPage(int index, bool animate) {
    if (index == shown_ || index < 0 || index >= kBandCount) {
        return;
    }
    QWidget*& page = pages_[static_cast<std::size_t>(index)];
    if (page == nullptr) {
        page = make_(index);
        page->setParent(this);
    }
    animation_.stop();
    leaving_ = shown_;
    shown_ = index;
    slide_ = animate && leaving_ >= 0 && !animationsDisabled() && isVisible() ? 0 : 1;
    page->setGeometry(rect());
    page->show();
    place();
    if (slide_ < 1) {
        animation_.start();
    }
}

void BandPager::place() {
    const int w = width();
    for (int i = 0; i < kBandCount; ++i) {
        QWidget* page = pages_[static_cast<std::size_t>(i)];
        if (page == nullptr) {
            continue;
        }
        const bool sliding = slide_ < 1 && leaving_ >= 0;
        if (i == shown_) {
            const int from = sliding ? (shown_ > leaving_ ? w : -w) : 0;
            page->setGeometry(qRound(from * (1 - slide_)), 0, w, height());
            page->show();
        } else if (sliding && i == leaving_) {
            const int to = shown_ > leaving_ ? -w : w;
            page->setGeometry(qRound(to * slide_), 0, w, height());
            page->show();
        } else {
            page->hide();
        }
    }
}

void BandPager::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// ---------------------------------------------------------------- LevelSelectScreen

LevelSelectScreen::LevelSelectScreen(QWidget* parent)
    : GameScaffold(QStringLiteral("Levels"), true, 0.35, parent) {
    PlayerNotifier& player = playerProvider();
    levelCount_ = player.levelCount();
    current_ = player.state().currentLevel(levelCount_);

    chip_ = new CoinChip;
    addAction(chip_);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);

    // A little room at the ends keeps scrolled tabs clear of the rounded border.
    auto* panel = new Panel(nullptr, QMargins(8, 0, 8, 0));
    // The card lines up with the grid's content: both are the page less 32, at most 900.
    panel->setMaximumWidth(BandGrid::kMaxContent + 10);
    tabs_ = new TabStrip;
    tabs_->setAccessibleName(QStringLiteral("Difficulty bands"));
    for (Band band : kAllBands) {
        tabs_->addTab(bandDisplayLabel(band));
    }
    panel->body()->addWidget(tabs_);
    auto* panelRow = new QHBoxLayout;
    panelRow->setContentsMargins(11, 0, 11, 0);
    panelRow->addStretch(0);
    panelRow->addWidget(panel, 1);
    panelRow->addStretch(0);
    // While a band is locked here, a player may still want its puzzles.
    unlimitedNote_ =
        new Label(QStringLiteral("Every band is already open in Unlimited."), TextRole::bodySmall);
    unlimitedNote_->setAlignment(Qt::AlignCenter);
    unlimitedNote_->setWordWrap(true);
    unlimitedNote_->setMuted();
    unlimitedNote_->setContentsMargins(0, 0, 0, 6);
    panel->body()->addWidget(unlimitedNote_);
    column->addLayout(panelRow);

    pager_ = new BandPager([this](int index) { return makePage(index); });
    column->addWidget(pager_, 1);
    setBody(body);

    refresh();
    const int first = bandIndex(campaignBandOf(current_));
    tabs_->setCurrentIndex(first);
    pager_->setPage(first, false);
    connect(tabs_, &TabStrip::currentChanged, this, [this](int index) {
        pager_->setPage(index, true);
        refreshNote();
    });
    refreshNote();

    connect(&player, &PlayerNotifier::stateChanged, this, [this] {
        if (isVisible()) {
            refresh();
        } else {
            stale_ = true;
        }
    });
}

QWidget* LevelSelectScreen::makePage(int index) {
    const CampaignBand band = campaignBand(kAllBands[index]);
    if (band.loadedCount(levelCount_) <= 0) {
        return emptyBandPage();
    }
    auto* grid = new BandGrid(band, levelCount_, current_);
    const PlayerState& state = playerProvider().state();
    grid->setProgress(state.campaignUnlocks(levelCount_));
    grid->onOpen = [this](std::int64_t level) {
        if (QWidget* page = createLevelPlayScreen(this, level)) {
            push(this, page);
        }
    };
    grid->onReview = [grid](std::int64_t level) {
        // Which bonus words were found in a finished level is not kept: the level's words and
        // all its bonus words are listed.
        const PlayTarget target = playerProvider().campaignTarget(level);
        QPointer<QWidget> back = grid->buttonFor(level);
        showWordReview(grid, QStringLiteral("Words of level %1").arg(level),
                       reviewOf(*target.puzzle, std::nullopt), [back] {
                           if (back) {
                               back->setFocus(Qt::OtherFocusReason);
                           }
                       });
    };
    grid->onSwipe = [this](int direction) { swipe(direction); };
    return grid;
}

BandGrid* LevelSelectScreen::grid(Band band) const {
    return qobject_cast<BandGrid*>(pager_->page(bandIndex(band)));
}

void LevelSelectScreen::swipe(int direction) {
    tabs_->setCurrentIndex(tabs_->currentIndex() + direction);
}

void LevelSelectScreen::refreshNote() {
    const int shown = qBound(0, tabs_->currentIndex(), kBandCount - 1);
    const std::int64_t after = opensAfter_[static_cast<std::size_t>(shown)];
    const bool anyLocked =
        std::any_of(opensAfter_.begin(), opensAfter_.end(), [](std::int64_t n) { return n > 0; });
    QString text = QStringLiteral("Every band is already open in Unlimited.");
    if (after > 0) {
        text = QStringLiteral("Opens after level %1. %2").arg(formatNumber(after), text);
    }
    unlimitedNote_->setText(text);
    unlimitedNote_->setVisible(anyLocked);
}

void LevelSelectScreen::refresh() {
    stale_ = false;
    const PlayerState& state = playerProvider().state();
    chip_->setCoins(state.coins);
    std::array<std::int64_t, kBandCount> done{};
    for (const auto& [level, record] : *state.levels) {
        done[static_cast<std::size_t>(bandIndex(campaignBandOf(level)))] += 1;
    }
    const PlayerState::CampaignUnlocks progress = state.campaignUnlocks(levelCount_);
    for (int i = 0; i < kBandCount; ++i) {
        const CampaignBand band = campaignBand(kAllBands[i]);
        const std::int64_t d = done[static_cast<std::size_t>(i)];
        if (!progress.isUnlocked(band.first)) {
            // A locked band says what opens it: finishing the level before its first. Its
            // tab keeps the short count, to keep five tabs across a narrow window; its name
            // and the note under the tabs say it.
            const QString after = formatNumber(band.first - 1);
            tabs_->setCaption(
                i, QStringLiteral("%1/%2").arg(formatNumber(d), formatNumber(band.size())),
                QStringLiteral("locked, opens after level %1").arg(after));
            opensAfter_[static_cast<std::size_t>(i)] = band.first - 1;
            continue;
        }
        opensAfter_[static_cast<std::size_t>(i)] = 0;
        tabs_->setCaption(
            i, QStringLiteral("%1/%2").arg(formatNumber(d), formatNumber(band.size())),
            QStringLiteral("%1 of %2 done").arg(formatNumber(d), formatNumber(band.size())));
    }
    refreshNote();
    for (Band band : kAllBands) {
        if (BandGrid* g = grid(band)) {
            g->setProgress(progress);
        }
    }
}

void LevelSelectScreen::showEvent(QShowEvent* event) {
    GameScaffold::showEvent(event);
    if (stale_) {
        refresh();
    }
}

QWidget* createLevelSelectScreen() {
    return new LevelSelectScreen;
}

}  // namespace lettora::ui
