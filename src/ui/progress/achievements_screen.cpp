/*
 * Shows the achievements page: one tile per achievement in table order, under a header with a
 * count of unlocked ones and a progress bar. AchievementBadge paints the achievement's icon on a
 * gold disc once it is unlocked, and a lock on a plain disc before that. AchievementTile combines
 * a badge, the title and description, a reward, and either an "Unlocked" line or a progress bar
 * with a count, and folds all of it into one accessible name. AchievementsScreen builds the tiles
 * once; refresh reads the player's state, passes each tile its unlocked flag and progress, then
 * updates the header.
 */
#include "ui/progress/achievements_screen.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "game/player.h"
#include "game/services.h"
#include "ui/common/accessibility.h"
#include "ui/common/format.h"
#include "ui/common/game_icons.h"
#include "ui/common/page.h"
#include "ui/common/painting.h"

namespace lettora::ui {

// ---------------------------------------------------------------- AchievementBadge

AchievementBadge::AchievementBadge(Icon icon, int size, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size) {
    setFixedSize(size, size);
    // The badge is hidden from assistive technology because the tile's accessible name already
    // says whether it is locked.
    hideFromAccessibility(this);
    followTheme(this);
}

void AchievementBadge::setUnlocked(bool unlocked) {
    // It repaints only when the state actually changes.
    if (unlocked != unlocked_) {
        unlocked_ = unlocked;
        update();
    }
}

void AchievementBadge::paintEvent(QPaintEvent*) {
    const Theme& t = theme();
    const GameColors& g = t.game;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal edge = t.line.disc;
    // The disc is inset by half the stroke width so the outline is drawn fully inside the widget.
    QRectF disc = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
    if (unlocked_) {
        // paintGoldDisc returns the disc it drew, and the icon is centred on that.
        disc = paintGoldDisc(p, QRectF(rect()), t);
    } else {
        p.setBrush(t.scheme.surfaceContainerHighest);
        p.setPen(QPen(t.colors.badgeEdge, edge));
        p.drawEllipse(disc);
    }
    // The icon is 52 percent of the badge size; a 48 pixel badge gets a 24.96 pixel icon centred
    // on the disc.
    const qreal is = size_ * 0.52;
    const QRectF iconRect(disc.center().x() - is / 2, disc.center().y() - is / 2, is, is);
    paintIcon(p, unlocked_ ? icon_ : Icon::lock, iconRect, unlocked_ ? g.onGold : g.inkMuted);
}

// ---------------------------------------------------------------- AchievementTile

AchievementTile::AchievementTile(const Achievement& achievement, QWidget* parent)
    : Panel(parent, QMargins(14, 14, 16, 14)), achievement_(achievement) {
    // The whole tile is one static-text item, so its labels are not read one by one; setProgress
    // writes the name that is read.
    setAccessibleLeaf(this, QAccessible::StaticText);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    badge_ = new AchievementBadge(iconFor(achievement.icon), 48);
    row->addWidget(badge_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* title = new Label(QString::fromStdString(achievement.title), TextRole::titleSmall);
    title->setWordWrap(true);
    auto* description =
        new Label(QString::fromStdString(achievement.description), TextRole::bodySmall);
    description->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(description);

    unlockedRow_ = new QWidget;
    auto* unlockedLayout = new QHBoxLayout(unlockedRow_);
    unlockedLayout->setContentsMargins(0, 2, 0, 0);
    unlockedLayout->setSpacing(6);
    unlockedLayout->addWidget(
        new IconView(Icon::checkCircle, 16, [] { return gameColors().success; }));
    auto* unlockedText = new Label(QStringLiteral("Unlocked"), TextRole::labelSmall);
    unlockedText->setColor([](const Theme& t) { return t.game.success; });
    unlockedLayout->addWidget(unlockedText);
    unlockedLayout->addStretch();
    column->addWidget(unlockedRow_);

    lockedRow_ = new QWidget;
    auto* lockedLayout = new QHBoxLayout(lockedRow_);
    lockedLayout->setContentsMargins(0, 4, 0, 0);
    lockedLayout->setSpacing(10);
    // The locked row holds an 8 pixel bar that takes the spare width, followed by the count.
    bar_ = new GoldProgressBar(8);
    count_ = new Label(QString(), TextRole::labelSmall);
    count_->setMuted();
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lockedLayout->addWidget(bar_, 1, Qt::AlignVCenter);
    lockedLayout->addWidget(count_, 0, Qt::AlignVCenter);
    column->addWidget(lockedRow_);
    row->addLayout(column, 1);

    auto* reward = new QVBoxLayout;
    reward->setSpacing(2);
    reward->addStretch(1);
    reward->addWidget(new CoinIcon(22), 0, Qt::AlignHCenter);
    auto* amount = new Label(formatNumber(achievement.reward), TextRole::label);
    amount->setAlignment(Qt::AlignCenter);
    reward->addWidget(amount, 0, Qt::AlignHCenter);
    // Every tile's count and reward take the widths of the widest in the table, so that the
    // progress bars of all tiles end at one edge.
    QStringList counts;
    // Each count is measured at goal over goal, the widest it can be. For a goal of 50 that is "50
    // / 50".
    QStringList rewards;
    for (const Achievement& a : achievements()) {
        counts << formatNumber(a.goal) + QStringLiteral(" / ") + formatNumber(a.goal);
        rewards << formatNumber(a.reward);
    }
    reserveWidthFor(count_, counts);
    reserveWidthFor(amount, rewards);
    reward->addStretch(1);
    row->addLayout(reward);
    body()->addLayout(row);
    // Every tile starts locked at zero until the screen sets its progress.
    setProgress(false, 0);
}

void AchievementTile::setProgress(bool unlocked, std::int64_t progress) {
    unlocked_ = unlocked;
    badge_->setUnlocked(unlocked);
    unlockedRow_->setVisible(unlocked);
    lockedRow_->setVisible(!unlocked);
    const std::int64_t goal = achievement_.goal;
    // Progress past the goal (a locked entry restored from a backup) shows as a full bar.
    const std::int64_t p = std::clamp<std::int64_t>(progress, 0, goal);
    // A goal of 0 gives an empty bar instead of a division by zero. Progress 3 of 10 gives 0.3 and
    // the text "3 / 10".
    bar_->setFraction(goal > 0 ? static_cast<qreal>(p) / static_cast<qreal>(goal) : 0);
    count_->setText(formatNumber(p) + QStringLiteral(" / ") + formatNumber(goal));
    // A locked tile's name reads as the title, ". ", the description, then for example "Locked, 3
    // of 10. Reward 50 coins."
    QString name = QString::fromStdString(achievement_.title) + QStringLiteral(". ") +
                   QString::fromStdString(achievement_.description) + QLatin1Char(' ');
    if (unlocked) {
        name += QStringLiteral("Unlocked.");
    } else {
        name += QStringLiteral("Locked, %1 of %2.").arg(formatNumber(p), formatNumber(goal));
    }
    name += QStringLiteral(" Reward %1 coins.").arg(formatNumber(achievement_.reward));
    setAccessibleName(name);
}

QString AchievementTile::statusText() const {
    // An unlocked tile keeps its last count text, so the flag decides which text is reported.
    return unlocked_ ? QStringLiteral("Unlocked") : count_->text();
}

// ---------------------------------------------------------------- AchievementsScreen

AchievementsScreen::AchievementsScreen(QWidget* parent)
    : ProgressPage(QStringLiteral("Achievements"), true, parent) {
    auto* page = new PageBody(640);
    auto* headerPanel = new Panel(nullptr, QMargins(18, 16, 18, 18));
    headerPanel->body()->setSpacing(10);
    header_ = new Label(QString(), TextRole::title);
    header_->setWordWrap(true);
    headerBar_ = new GoldProgressBar(12);
    headerPanel->body()->addWidget(header_);
    headerPanel->body()->addWidget(headerBar_);
    page->addWidget(headerPanel);
    for (const Achievement& a : achievements()) {
        auto* tile = new AchievementTile(a);
        tiles_.push_back(tile);
        page->addWidget(tile);
    }
    page->addStretch();
    setBody(page);
    startFollowingPlayer();
}

AchievementTile* AchievementsScreen::tile(const std::string& id) const {
    // This is a linear search by id; it returns nullptr when no tile matches.
    for (AchievementTile* t : tiles_) {
        if (t->achievement().id == id) {
            return t;
        }
    }
    return nullptr;
}

void AchievementsScreen::refresh() {
    PlayerNotifier& player = playerProvider();
    const PlayerState& state = player.state();
    const std::int64_t today = player.today();
    int unlocked = 0;
    for (AchievementTile* t : tiles_) {
        const Achievement& a = t->achievement();
        // Unlocked comes from the player's set of achievements, not from progress reaching the
        // goal. A tile can therefore be full yet locked.
        const bool done = state.achievements->contains(a.id);
        unlocked += done ? 1 : 0;
        t->setProgress(done, a.progress(state, today));
    }
    const int total = static_cast<int>(tiles_.size());
    header_->setText(QStringLiteral("%1 of %2 unlocked").arg(unlocked).arg(total));
    // With no tiles the bar is empty; 3 of 12 unlocked gives 0.25.
    headerBar_->setFraction(total > 0 ? static_cast<qreal>(unlocked) / total : 0);
}

QWidget* createAchievementsScreen() {
    return new AchievementsScreen;
}

}  // namespace lettora::ui
