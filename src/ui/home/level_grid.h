#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/player_state.h"
#include "ui/common/key_button.h"
#include "ui/home/campaign_bands.h"

class QVariantAnimation;

namespace lettora::ui {

struct GameColors;
struct Theme;

// What a level button shows about its level.
struct LevelState {
    bool completed = false;
    bool isNext = false;
    bool unlocked = false;

    friend bool operator==(const LevelState&, const LevelState&) = default;
};

// "completed", "next to play", "open" or "locked": the first that applies.
QString spokenLevelState(const LevelState& state);

// A numbered square for one campaign level: gold when it is next to play, a tile face when
// completed, plain when open, faded with a padlock when locked. Enabled only when unlocked;
// announced as "Level {n}, {state}". A grid reuses its buttons for other levels as it scrolls.
class LevelButton : public KeyButton {
    Q_OBJECT
public:
    explicit LevelButton(QWidget* parent = nullptr);

    // Shows another level at once (a reused button must not fade from its old level's look).
    void assign(std::int64_t level, const LevelState& state);
    // The same level in a new state; its colours change over 200 ms.
    void setState(const LevelState& state);

    std::int64_t level() const { return level_; }
    const LevelState& state() const { return state_; }
    // The number, the corner marks and the rounding grow with the grid's cells.
    void setScale(qreal scale);
    qreal scale() const { return scale_; }

    // Arrow keys ask the grid to move the focus by columns and rows.
    std::function<void(std::int64_t level, int dx, int dy)> onArrow;
    // A completed level's menu was asked for (a right click, the menu key or Shift+F10), to
    // be shown at `at` (global).
    std::function<void(std::int64_t level, QPoint at)> onMenu;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Look {
        QColor fill;
        QColor number;
        QColor border;
        qreal borderWidth = 1;
    };
    static Look lookFor(const LevelState& state, const Theme& theme);
    Look shownLook() const;
    QRectF face() const;
    void refreshName();

    std::int64_t level_ = 0;
    LevelState state_;
    Look from_;
    qreal progress_ = 1;  // from `from_` (0) to the state's look (1)
    qreal scale_ = 1;
    QVariantAnimation* fade_ = nullptr;
};

// The level buttons of one band in a scrolling grid of square cells of about 76, 3 to 12
// columns, at most 932 wide and centred. In a window larger than about 1280 by 720, cells and
// width grow with the window (shareScale), so that a desktop sees bigger buttons rather than a
// small island of them. Buttons exist only for the rows in view (and two
// rows either side); scrolling hands the others' buttons to the rows that come into view.
// The scroll position puts the current level's row second from the top when the grid is first
// laid out, and again at each new size until the player scrolls; after that it stays where the
// player leaves it.
class BandGrid : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kTargetCell = 76;
    static constexpr int kMaxContent = 900;
    static constexpr int kSide = 16;
    static constexpr int kTop = 0;
    static constexpr int kBottom = 24;

    BandGrid(const CampaignBand& band, std::int64_t levelCount, std::int64_t current,
             QWidget* parent = nullptr);

    // The player's progress: completed levels, the unlock-all setting and the next level.
    void setProgress(PlayerState::CampaignUnlocks progress);

    const CampaignBand& band() const { return band_; }
    std::int64_t count() const { return count_; }
    int columns() const { return columns_; }
    qreal cellSize() const { return cell_; }
    // shareScale of the window: what its cells, width and buttons grow by.
    qreal scale() const { return scale_; }
    // Content width plus the padding on both sides.
    int gridWidth() const { return qRound(content_) + 2 * kSide; }
    // The live button of a level, or null when its row is out of view.
    LevelButton* buttonFor(std::int64_t level) const;
    // Scrolls the level's row into view (its button exists afterwards).
    void reveal(std::int64_t level);
    int liveButtons() const { return static_cast<int>(live_.size()); }

    std::function<void(std::int64_t level)> onOpen;
    // A completed level's words. When set, a completed level's menu (a small dialog named
    // "Level {n}") offers "Play again" and "Review words".
    std::function<void(std::int64_t level)> onReview;
    // The menu of a completed level while it is open; null otherwise.
    QWidget* levelMenu() const { return menu_ && menu_->isVisible() ? menu_.data() : nullptr; }
    // -1: the player swiped towards the previous band, +1: towards the next.
    std::function<void(int direction)> onSwipe;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LevelState stateOf(std::int64_t level) const;
    QRect cellRect(std::int64_t index) const;
    void relayout();
    void fill();
    void moveFocus(std::int64_t level, int dx, int dy);
    void chooseTabStop();
    LevelButton* takeButton();
    void showLevelMenu(std::int64_t level, QPoint at);

    CampaignBand band_;
    std::int64_t count_;
    std::int64_t current_;
    PlayerState::CampaignUnlocks progress_;

    QWidget* canvas_;
    int columns_ = 3;
    qreal content_ = 0;
    qreal cell_ = kTargetCell;
    qreal scale_ = 1;
    qreal left_ = 0;
    bool anchored_ = true;  // until the player scrolls
    int anchor_ = 0;        // the opening scroll position for the current size
    bool relayingOut_ = false;

    std::vector<LevelButton*> slots_;  // by index in the band; null when not live
    std::vector<std::int64_t> live_;   // indices with a live button
    std::vector<LevelButton*> spare_;
    std::int64_t focusLevel_ = 0;
    QPointer<QWidget> menu_;

    QPoint pressAt_;
    bool pressed_ = false;
    bool swiping_ = false;
    qreal wheelSwipe_ = 0;
    QElapsedTimer lastSwipe_;
};

}  // namespace lettora::ui
