#pragma once

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/panel.h"

class QVBoxLayout;

namespace lettora::ui {

// How much the grid, the wheel, the buttons and the texts of the play area grow in a window
// larger than a phone's: 1 while the area is at most 900 by 500, then with the smaller of the
// two ratios, up to 2 (cells of 116 px, a wheel of 720 px), beyond which letters get no
// easier to read.
qreal playScale(QSizeF area);
// The same rule for what takes only a share of the window (the completion card, the level
// grid): playScale of the window seen at 0.7 of its size. Such a part keeps its look up to a
// window of about 1280 by 720, then keeps its share of the window as the board does.
qreal shareScale(QSizeF window);

// A slim scroll bar drawn over the page: a rounded handle in the theme's wood or gold, no track.
class ThinScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ThinScrollBar(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Makes a scroll area see-through (the scenery shows behind it) with a slim scroll bar.
void makeTransparentScrollArea(QScrollArea* area);

// A see-through scroll area that asks for the whole height of its content at the width it is
// given, so that a dialog holding it grows to show everything, and scrolls only when the
// window cannot give it that height.
class FittingScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FittingScrollArea(QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// A heading in the title style with 8 of space below it.
class SectionTitle : public Label {
    Q_OBJECT
public:
    explicit SectionTitle(const QString& text, QWidget* parent = nullptr);
};

// An empty square `size` on a side: one spacer for rows and columns alike.
class Gap : public QWidget {
    Q_OBJECT
public:
    explicit Gap(int size, QWidget* parent = nullptr);
};

// The usual body of a menu page: a vertically scrolling, horizontally centred column at most
// `maxWidth` wide whose children fill its width.
class PageBody : public QScrollArea {
    Q_OBJECT
public:
    explicit PageBody(int maxWidth, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }
    void addWidget(QWidget* widget);
    void addSpacing(int size);
    void addStretch();

private:
    QVBoxLayout* column_;
};

// A notice row on a panel: an icon in the primary colour, the text and an optional action word.
class NoticeBanner : public Panel {
    Q_OBJECT
public:
    NoticeBanner(Icon icon, const QString& text, const QString& actionLabel = {},
                 std::function<void()> onTap = {}, QWidget* parent = nullptr);
};

// The warning shown while the player's progress is not on disk (home and play screens).
NoticeBanner* makeSaveFailedBanner(QWidget* parent = nullptr);

// A square icon view that follows the theme; `color` picks its colour.
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(Icon icon, int size, std::function<QColor()> color, QWidget* parent = nullptr);
    void setIcon(Icon icon);
    void setColor(std::function<QColor()> color);
    void setSize(int size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon icon_;
    int size_;
    std::function<QColor()> color_;
};

}  // namespace lettora::ui
