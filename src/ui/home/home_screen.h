#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ui/common/icons.h"
#include "ui/common/panel.h"
#include "ui/info/desktop.h"

class QVBoxLayout;

namespace lettora::ui {

class CoinChip;
class GoldButton;
class IconView;
class Label;
class NoticeBanner;
class SceneBackground;

// One entry of the home menu: a gold disc with an icon, the title over a live subtitle and an
// optional trailing mark. Announced as one button "{title}. {subtitle}".
class MenuTile : public Panel {
    Q_OBJECT
public:
    MenuTile(Icon icon, const QString& title, std::function<void()> onTap,
             QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void setTrailing(std::optional<Icon> icon);

    const QString& title() const { return title_; }
    const QString& subtitle() const { return subtitle_; }
    std::optional<Icon> trailing() const { return trailing_; }

private:
    QString title_;
    QString subtitle_;
    std::optional<Icon> trailing_;
    Label* subtitleLabel_;
    IconView* trailingView_;
};

// The menu tiles in rows of two, 12 apart, every tile the same width. In the narrow page a
// grid less than 420 wide stacks them in one column.
class MenuTileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 12;
    static constexpr int kTwoColumnsFrom = 420;

    explicit MenuTileGrid(QWidget* parent = nullptr);

    void addTile(QWidget* tile);
    void setNarrowLayout(bool narrow);
    int columns() const { return columnsFor(width()); }
    int columnsFor(int width) const { return narrow_ && width < kTwoColumnsFrom ? 1 : 2; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Row heights for a width, with the tile width.
    std::vector<int> rowHeights(int width, int* tileWidth) const;
    void placeTiles();

    std::vector<QWidget*> tiles_;
    bool narrow_ = true;
};

// The first page: logo, coins, the campaign's play button, the six menu tiles, settings, help
// and about, and notices about the save. Everything it shows follows the player state.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    // At this width and above the page splits into two columns.
    static constexpr int kWideFrom = 840;
    // Narrow windows at least this tall keep the roomier gaps and the larger logo.
    static constexpr int kRoomyFrom = 900;

    // The settings and about pages it opens reach outside the window through `desktop`.
    explicit HomeScreen(Desktop desktop, QWidget* parent = nullptr);

    bool isWide() const { return wide_; }
    GoldButton* playButton() const { return play_; }
    const std::vector<MenuTile*>& tiles() const { return tiles_; }
    MenuTileGrid* tileGrid() const { return grid_; }
    NoticeBanner* saveFailedNotice() const { return saveFailedNotice_; }
    NoticeBanner* damagedSaveNotice() const { return damagedNotice_; }
    NoticeBanner* damagedFilesNotice() const { return filesNotice_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The keyboard given to the page (at start, on coming back to it) goes to the play button.
    void focusInEvent(QFocusEvent* event) override;

private:
    void refresh();
    void refreshNotices();
    void arrange(bool wide);
    void orderFocus();
    void openPlay();

    SceneBackground* scene_;
    QVBoxLayout* root_;
    QPointer<QWidget> content_;
    CoinChip* chip_;
    QWidget* chipRow_;
    QWidget* notices_;
    NoticeBanner* saveFailedNotice_;
    NoticeBanner* damagedNotice_;
    NoticeBanner* filesNotice_;
    bool filesNoticeHidden_ = false;
    GoldButton* play_;
    MenuTileGrid* grid_;
    std::vector<MenuTile*> tiles_;
    QWidget* roundRow_;
    std::vector<QWidget*> roundButtons_;
    QWidget* maker_;
    bool wide_ = false;
    bool compact_ = false;
    bool arranged_ = false;
    bool allDone_ = false;
    Desktop desktop_;
};

}  // namespace lettora::ui
