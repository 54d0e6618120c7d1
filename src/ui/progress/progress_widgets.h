#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/common/scaffold.h"
#include "ui/common/tiles.h"

namespace lettora::ui {

// The frame shared by the progress pages: a scaffold that redraws its content from the
// player's state whenever that state changes and whenever the page comes back into view
// (returning from a puzzle may change what the state alone does not show, such as a saved
// puzzle in progress). Keyboard focus returns to the control that opened the page above.
class ProgressPage : public GameScaffold {
    Q_OBJECT
public:
    ProgressPage(const QString& title, bool withCoinChip, QWidget* parent = nullptr);

    CoinChip* coinChip() const { return coinChip_; }

protected:
    // Brings every view of the page up to date with the player's current state.
    virtual void refresh() = 0;
    // Call once the content is built.
    void startFollowingPlayer();

    void showEvent(QShowEvent* event) override;

private:
    CoinChip* coinChip_ = nullptr;
    QPointer<QWidget> lastFocus_;
    bool following_ = false;
    bool shownBefore_ = false;
    bool navigatorWatched_ = false;
};

// Tiles in rows of equal columns; how many columns a width gets is the owner's rule. The
// tiles of a row share the row's height.
class ProgressTileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 12;
    using ColumnRule = std::function<int(int width)>;

    explicit ProgressTileGrid(QWidget* parent = nullptr);
    void addTile(QWidget* tile);
    void setColumnRule(ColumnRule rule);
    const std::vector<QWidget*>& tiles() const { return tiles_; }
    int columnsFor(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Lays the tiles out for `width`; returns the height used.
    int arrange(int width, bool apply) const;
    std::vector<QWidget*> tiles_;
    ColumnRule rule_;
};

// A fully rounded progress bar: gold on a faint track. Decorative; the text beside it says
// the same for assistive technology.
class GoldProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit GoldProgressBar(int height, QWidget* parent = nullptr);
    // Clamped to 0..1.
    void setFraction(qreal fraction);
    qreal fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal fraction_ = 0;
};

// A line of text standing on the scenery: the scene-title colour with a soft dark shadow
// (none in high contrast), centred.
class SceneCaption : public QWidget {
    Q_OBJECT
public:
    explicit SceneCaption(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace lettora::ui
