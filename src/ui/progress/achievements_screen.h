#pragma once

#include <vector>

#include "game/achievements.h"
#include "ui/common/label.h"
#include "ui/common/panel.h"
#include "ui/progress/progress_widgets.h"

namespace lettora::ui {

// The round picture of an achievement: its icon on gold once unlocked, a lock before.
class AchievementBadge : public QWidget {
    Q_OBJECT
public:
    AchievementBadge(Icon icon, int size, QWidget* parent = nullptr);
    void setUnlocked(bool unlocked);
    bool unlocked() const { return unlocked_; }
    QSize sizeHint() const override { return QSize(size_, size_); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon icon_;
    int size_;
    bool unlocked_ = false;
};

// One achievement with its progress and reward, read as one item.
class AchievementTile : public Panel {
    Q_OBJECT
public:
    explicit AchievementTile(const Achievement& achievement, QWidget* parent = nullptr);

    const Achievement& achievement() const { return achievement_; }
    void setProgress(bool unlocked, std::int64_t progress);
    bool unlocked() const { return unlocked_; }
    // What the tile shows under the description: "Unlocked" or "{p} / {goal}".
    QString statusText() const;
    GoldProgressBar* bar() const { return bar_; }

private:
    const Achievement& achievement_;
    bool unlocked_ = false;
    AchievementBadge* badge_;
    QWidget* unlockedRow_;
    QWidget* lockedRow_;
    GoldProgressBar* bar_;
    Label* count_;
};

// Every achievement, in table order, under a header that counts the unlocked ones.
class AchievementsScreen : public ProgressPage {
    Q_OBJECT
public:
    explicit AchievementsScreen(QWidget* parent = nullptr);

    Label* headerLabel() const { return header_; }
    GoldProgressBar* headerBar() const { return headerBar_; }
    const std::vector<AchievementTile*>& tiles() const { return tiles_; }
    AchievementTile* tile(const std::string& id) const;

protected:
    void refresh() override;

private:
    Label* header_;
    GoldProgressBar* headerBar_;
    std::vector<AchievementTile*> tiles_;
};

}  // namespace lettora::ui
