#include "ui/home/home_screen.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "game/play_target.h"
#include "game/player.h"
#include "game/services.h"
#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/format.h"
#include "ui/common/label.h"
#include "ui/common/page.h"
#include "ui/common/painting.h"
#include "ui/common/tiles.h"
#include "ui/home/campaign_bands.h"
#include "ui/scene/scene_background.h"
#include "ui/screens.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

const QString kMakerName = QStringLiteral("Corvane");

enum TileIndex { kDaily, kUnlimited, kLevels, kAchievements, kStatistics, kCoins };

// The gold disc that carries a menu tile's icon.
class IconDisc : public QWidget {
public:
    IconDisc(Icon icon, QWidget* parent = nullptr) : QWidget(parent), icon_(icon) {
        setFixedSize(44, 44);
        hideFromAccessibility(this);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const GameColors& g = gameColors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(g.gold);
        p.drawEllipse(QRectF(rect()));
        paintIcon(p, icon_, QRectF(10, 10, 24, 24), g.onGold);
    }

private:
    Icon icon_;
};

// The maker's name at the foot of the narrow page, drawn straight on the scenery.
class MakerCaption : public QWidget {
public:
    explicit MakerCaption(QWidget* parent = nullptr) : QWidget(parent) {
        setAccessibleName(kMakerName);
        setAccessibleRole(this, QAccessible::StaticText);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        followTheme(this);
    }

    QSize sizeHint() const override {
        const QFontMetricsF fm(textTheme().labelSmall.font(textScale()));
        return QSize(qCeil(fm.horizontalAdvance(kMakerName)) + 16, qCeil(fm.height()) + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& t = theme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font = t.text.labelSmall.font(textScale());
        p.setFont(font);
        drawTextWithShadow(p, QRectF(rect()), Qt::AlignCenter, kMakerName, t.game.titleOnScene,
                           t.depth.maker);
    }
};

QWidget* centredColumn(int maxWidth, QVBoxLayout** column) {
    auto* holder = new QWidget;
    holder->setMaximumWidth(maxWidth);
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    *column = new QVBoxLayout(holder);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(16);
    return holder;
}

// A see-through scrolling area whose content is `column`, centred across its width.
QScrollArea* scrollingColumn(QWidget* column, QMargins margins) {
    auto* area = new QScrollArea;
    makeTransparentScrollArea(area);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(margins);
    row->addStretch(0);
    row->addWidget(column, 1);
    row->addStretch(0);
    area->setWidget(inner);
    return area;
}

}  // namespace

// ---------------------------------------------------------------- MenuTile

MenuTile::MenuTile(Icon icon, const QString& title, std::function<void()> onTap, QWidget* parent)
    : Panel(parent, QMargins(14, 12, 14, 12)), title_(title) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new IconDisc(icon), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleLabel = new Label(title, TextRole::titleSmall);
    titleLabel->setWordWrap(true);
    subtitleLabel_ = new Label(QString(), TextRole::bodySmall);
    subtitleLabel_->setWordWrap(true);
    subtitleLabel_->setMuted();
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel_);
    row->addLayout(texts, 1);
    trailingView_ = new IconView(Icon::checkCircle, 22, [] { return gameColors().success; });
    trailingView_->hide();
    row->addWidget(trailingView_, 0, Qt::AlignVCenter);
    body()->addLayout(row);
    setOnTap(std::move(onTap));
    setAccessibleName(title_);
}

void MenuTile::setSubtitle(const QString& subtitle) {
    if (subtitle == subtitle_) {
        return;
    }
    subtitle_ = subtitle;
    subtitleLabel_->setText(subtitle);
    setAccessibleName(title_ + QStringLiteral(". ") + subtitle_);
}

void MenuTile::setTrailing(std::optional<Icon> icon) {
    if (icon == trailing_) {
        return;
    }
    trailing_ = icon;
    if (icon) {
        trailingView_->setIcon(*icon);
    }
    trailingView_->setVisible(icon.has_value());
}

// ---------------------------------------------------------------- MenuTileGrid

MenuTileGrid::MenuTileGrid(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MenuTileGrid::addTile(QWidget* tile) {
    tile->setParent(this);
    tiles_.push_back(tile);
    updateGeometry();
}

void MenuTileGrid::setNarrowLayout(bool narrow) {
    if (narrow != narrow_) {
        narrow_ = narrow;
        updateGeometry();
        placeTiles();
    }
}

namespace {
// Tiles are panels whose shadow lies inside their edges; the 12 between tiles is measured
// between the cards themselves.
int cardMargin() {
    return static_cast<int>(shadowMargin(Panel::kElevation));
}
int rowGap() {
    return MenuTileGrid::kSpacing - cardMargin() - cardMargin() / 2;
}
}  // namespace

std::vector<int> MenuTileGrid::rowHeights(int width, int* tileWidth) const {
    const int cols = columnsFor(width);
    const int m = cardMargin();
    const int card = qMax(0, (width - 2 * m - (cols - 1) * kSpacing) / cols);
    *tileWidth = card + 2 * m;
    std::vector<int> rows;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const QWidget* t = tiles_[i];
        const int h =
            t->hasHeightForWidth() ? t->heightForWidth(*tileWidth) : t->sizeHint().height();
        if (i % static_cast<std::size_t>(cols) == 0) {
            rows.push_back(h);
        } else {
            rows.back() = qMax(rows.back(), h);
        }
    }
    return rows;
}

int MenuTileGrid::heightForWidth(int width) const {
    int tileWidth = 0;
    const std::vector<int> rows = rowHeights(width, &tileWidth);
    int total = 0;
    for (int h : rows) {
        total += h;
    }
    return total + qMax(0, static_cast<int>(rows.size()) - 1) * rowGap();
}

QSize MenuTileGrid::sizeHint() const {
    const int w = 2 * 260 + kSpacing;
    return QSize(w, heightForWidth(w));
}

QSize MenuTileGrid::minimumSizeHint() const {
    return QSize(160, heightForWidth(160));
}

bool MenuTileGrid::event(QEvent* event) {
    // A tile whose subtitle or text size changed asks for a new layout: rows may grow.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeTiles();
    }
    return QWidget::event(event);
}

void MenuTileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTiles();
}

void MenuTileGrid::placeTiles() {
    int tileWidth = 0;
    const std::vector<int> rows = rowHeights(width(), &tileWidth);
    const int cols = columns();
    int y = 0;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int row = static_cast<int>(i) / cols;
        const int col = static_cast<int>(i) % cols;
        if (col == 0 && row > 0) {
            y += rows[static_cast<std::size_t>(row - 1)] + rowGap();
        }
        const int card = tileWidth - 2 * cardMargin();
        tiles_[i]->setGeometry(col * (card + kSpacing), y, tileWidth,
                               rows[static_cast<std::size_t>(row)]);
    }
}

// ---------------------------------------------------------------- HomeScreen

HomeScreen::HomeScreen(Desktop desktop, QWidget* parent)
    : QWidget(parent), desktop_(std::move(desktop)) {
    setAutoFillBackground(false);
    scene_ = new SceneBackground(0.1, this);
    hideFromAccessibility(scene_);
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);

    PlayerNotifier& player = playerProvider();

    chipRow_ = new QWidget(this);
    auto* chipLayout = new QHBoxLayout(chipRow_);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->addStretch(1);
    chip_ = new CoinChip;
    chip_->setOnTap([this] { push(this, createCoinsScreen()); });
    chipLayout->addWidget(chip_);

    notices_ = new QWidget(this);
    auto* noticeColumn = new QVBoxLayout(notices_);
    noticeColumn->setContentsMargins(0, 0, 0, 0);
    noticeColumn->setSpacing(MenuTileGrid::kSpacing - cardMargin() - cardMargin() / 2);
    saveFailedNotice_ = makeSaveFailedBanner();
    damagedNotice_ = new NoticeBanner(
        Icon::healing, QStringLiteral("Your saved game could not be read, so a new one was "
                                      "started. If you have a backup, restore it in Settings."));
    // Damaged shipped files are told once: the player puts the notice away for the run.
    QStringList damagedFiles;
    for (const std::string& file : servicesProvider()->damagedFiles) {
        damagedFiles << QString::fromStdString(file);
    }
    filesNotice_ = new NoticeBanner(
        Icon::warning,
        QStringLiteral("Some of the game's files are damaged (%1). A level that cannot be read "
                       "is replaced by a spare puzzle; reinstalling Lettora repairs the files.")
            .arg(damagedFiles.join(QStringLiteral(", "))),
        QStringLiteral("Hide"), [this] {
            filesNoticeHidden_ = true;
            refreshNotices();
            if (play_ != nullptr) {
                play_->setFocus();
            }
        });
    noticeColumn->addWidget(saveFailedNotice_);
    noticeColumn->addWidget(damagedNotice_);
    noticeColumn->addWidget(filesNotice_);

    play_ = new GoldButton(QString(), this);
    play_->setIcon(Icon::play);
    play_->setOnTap([this] { openPlay(); });

    grid_ = new MenuTileGrid(this);
    const auto open = [this](std::function<QWidget*()> make) {
        return [this, make = std::move(make)] { push(this, make()); };
    };
    const struct {
        Icon icon;
        const char* title;
        QWidget* (*make)();
    } entries[] = {
        {Icon::calendarDay, "Daily Challenge", &createDailyScreen},
        {Icon::infinity, "Unlimited", &createUnlimitedScreen},
        {Icon::grid, "Levels", &createLevelSelectScreen},
        {Icon::trophy, "Achievements", &createAchievementsScreen},
        {Icon::barChart, "Statistics", &createStatsScreen},
        {Icon::lightBulb, "Coins & Hints", &createCoinsScreen},
    };
    for (const auto& e : entries) {
        auto* tile = new MenuTile(e.icon, QString::fromUtf8(e.title), open(e.make));
        tiles_.push_back(tile);
        grid_->addTile(tile);
    }
    tiles_[kUnlimited]->setSubtitle(QStringLiteral("Endless new puzzles"));
    tiles_[kCoins]->setSubtitle(QStringLiteral("Prices and rewards"));

    roundRow_ = new QWidget(this);
    auto* round = new QHBoxLayout(roundRow_);
    round->setContentsMargins(0, 0, 0, 0);
    // 24 between the discs; each button's shadow (elevation 4) lies inside its own size.
    round->setSpacing(24 - 2 * static_cast<int>(shadowMargin(4)));
    round->addStretch(1);
    const struct {
        Icon icon;
        const char* label;
        std::function<QWidget*()> make;
    } buttons[] = {
        {Icon::settings, "Settings", [this] { return createSettingsScreen(desktop_); }},
        {Icon::help, "Help and tutorial", &createHelpScreen},
        {Icon::info, "About and credits", [this] { return createAboutScreen(desktop_); }},
    };
    for (const auto& b : buttons) {
        auto* button = new RoundButton(b.icon, QString::fromUtf8(b.label), 52);
        button->setOnTap(open(b.make));
        round->addWidget(button);
        roundButtons_.push_back(button);
    }
    round->addStretch(1);

    maker_ = new MakerCaption(this);

    // Under another page the counts wait for the page to show again (showEvent).
    connect(&player, &PlayerNotifier::stateChanged, this, [this] {
        if (isVisible()) {
            refresh();
        }
    });
    connect(&player, &PlayerNotifier::saveFailedChanged, this, [this] { refreshNotices(); });

    refresh();
    refreshNotices();
    arrange(false);
}

void HomeScreen::refresh() {
    PlayerNotifier& player = playerProvider();
    const PlayerState& state = player.state();
    const std::int64_t levelCount = player.levelCount();
    const std::int64_t done = static_cast<std::int64_t>(state.levels->size());
    allDone_ = state.allDone(levelCount);

    chip_->setCoins(state.coins);

    if (allDone_) {
        play_->setLabel(QStringLiteral("All levels complete!"));
        play_->setSubtitle(QStringLiteral("Replay any level, or try Unlimited"));
    } else {
        const std::int64_t current = state.currentLevel(levelCount);
        play_->setLabel(QStringLiteral("Play Level %1").arg(current));
        play_->setSubtitle(bandDisplayLabel(campaignBandOf(current)));
    }

    const bool doneToday = state.daily->contains(player.today());
    const int streak = player.dailyStreak();
    MenuTile* daily = tiles_[kDaily];
    const bool dailyStarted =
        !doneToday && player.session(PlayTarget::dailyKey(player.today())).has_value();
    if (doneToday) {
        daily->setSubtitle(
            QStringLiteral("Done today \u00B7 %1-day streak").arg(formatNumber(streak)));
    } else if (dailyStarted) {
        daily->setSubtitle(QStringLiteral("Puzzle in progress"));
    } else if (streak < 1) {
        daily->setSubtitle(QStringLiteral("New puzzle today"));
    } else {
        daily->setSubtitle(QStringLiteral("Keep your %1-day streak").arg(formatNumber(streak)));
    }
    daily->setTrailing(doneToday ? Icon::checkCircle : Icon::newBadge);

    tiles_[kLevels]->setSubtitle(
        QStringLiteral("%1 of %2 done").arg(formatNumber(done), formatNumber(levelCount)));
    tiles_[kAchievements]->setSubtitle(
        QStringLiteral("%1 unlocked")
            .arg(formatNumber(static_cast<std::int64_t>(state.achievements->size()))));
    tiles_[kStatistics]->setSubtitle(formatCount(
        state.stats.wordsFound, QStringLiteral("word found"), QStringLiteral("words found")));
}

void HomeScreen::refreshNotices() {
    const bool failed = playerProvider().saveFailed();
    const bool damaged = servicesProvider()->damagedPath.has_value();
    const bool files = !servicesProvider()->damagedFiles.empty() && !filesNoticeHidden_;
    const bool appeared = failed && saveFailedNotice_->isHidden();
    saveFailedNotice_->setVisible(failed);
    damagedNotice_->setVisible(damaged);
    filesNotice_->setVisible(files);
    notices_->setVisible(failed || damaged || files);
    if (appeared) {
        // The warning comes up while the player looks at the page: say it out loud.
        announceNameChange(saveFailedNotice_);
    }
}

void HomeScreen::openPlay() {
    PlayerNotifier& player = playerProvider();
    if (allDone_) {
        push(this, createLevelSelectScreen());
        return;
    }
    if (QWidget* page =
            createLevelPlayScreen(this, player.state().currentLevel(player.levelCount()))) {
        push(this, page);
    }
}

void HomeScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Counts may have moved while another page was on top, and the day may have turned.
    refresh();
}

void HomeScreen::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    play_->setFocus(event->reason());
}

void HomeScreen::resizeEvent(QResizeEvent* event) {
    scene_->setGeometry(rect());
    scene_->lower();
    const int width = event->size().width();
    const bool wide = width >= kWideFrom;
    const bool compact = !wide && event->size().height() < kRoomyFrom;
    if (!arranged_ || wide != wide_ || compact != compact_) {
        compact_ = compact;
        arrange(wide);
    }
    grid_->setNarrowLayout(!wide);
    QWidget::resizeEvent(event);
}

void HomeScreen::arrange(bool wide) {
    wide_ = wide;
    arranged_ = true;
    auto* content = new QWidget;
    // A short narrow window (a phone's) has a smaller logo and tighter gaps, so that the way to
    // Settings, Help and About is in sight without a scroll.
    auto* logo = new Logo(wide ? 58 : compact_ ? 32 : 46);
    if (wide) {
        auto* page = new QVBoxLayout(content);
        page->setContentsMargins(24, 12, 24, 12);
        page->setSpacing(4);
        page->addWidget(chipRow_);
        auto* columns = new QHBoxLayout;
        columns->setSpacing(24);

        QVBoxLayout* left = nullptr;
        QWidget* leftColumn = centredColumn(420, &left);
        left->addStretch(1);
        left->addWidget(logo);
        left->addWidget(play_);
        left->addWidget(roundRow_);
        left->addStretch(1);

        QVBoxLayout* right = nullptr;
        QWidget* rightColumn = centredColumn(560, &right);
        right->setSpacing(rowGap());
        right->addStretch(1);
        right->addWidget(notices_);
        right->addWidget(grid_);
        right->addStretch(1);

        auto* leftArea = scrollingColumn(leftColumn, QMargins(0, 8, 0, 16));
        auto* rightArea = scrollingColumn(rightColumn, QMargins(0, 8, 0, 16));
        leftArea->setMaximumWidth(420);
        rightArea->setMaximumWidth(560);
        // Centred pair: the stretches share what the two capped columns leave.
        columns->addStretch(1);
        columns->addWidget(leftArea, 420);
        columns->addWidget(rightArea, 560);
        columns->addStretch(1);
        page->addLayout(columns, 1);
        maker_->setParent(this);
        maker_->hide();
    } else {
        auto* page = new QVBoxLayout(content);
        page->setContentsMargins(0, 0, 0, 0);
        QVBoxLayout* column = nullptr;
        QWidget* holder = centredColumn(520, &column);
        column->addWidget(chipRow_);
        column->addWidget(logo);
        column->addWidget(notices_);
        column->addWidget(play_);
        column->addWidget(grid_);
        column->addWidget(roundRow_);
        column->addWidget(maker_);
        column->addStretch(1);
        column->setSpacing(compact_ ? 6 : 14);
        page->addWidget(
            scrollingColumn(holder, compact_ ? QMargins(16, 6, 16, 6) : QMargins(16, 10, 16, 16)));
        maker_->show();
    }
    root_->addWidget(content);
    content->show();
    for (QWidget* w : std::initializer_list<QWidget*>{chipRow_, play_, grid_, roundRow_}) {
        w->show();
    }
    notices_->setVisible(!saveFailedNotice_->isHidden() || !damagedNotice_->isHidden() ||
                         !filesNotice_->isHidden());
    if (content_) {
        delete content_.data();
    }
    content_ = content;
    scene_->lower();
    orderFocus();
}

// The keyboard visits the page in reading order: coins, play, then the tiles and the round
// buttons in the order the layout shows them.
void HomeScreen::orderFocus() {
    std::vector<QWidget*> order{chip_, play_};
    std::vector<QWidget*> tiles(tiles_.begin(), tiles_.end());
    if (wide_) {
        order.insert(order.end(), roundButtons_.begin(), roundButtons_.end());
        order.insert(order.end(), tiles.begin(), tiles.end());
    } else {
        order.insert(order.end(), tiles.begin(), tiles.end());
        order.insert(order.end(), roundButtons_.begin(), roundButtons_.end());
    }
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

QWidget* createHomeScreen(const Desktop& desktop) {
    return new HomeScreen(desktop);
}

}  // namespace lettora::ui
