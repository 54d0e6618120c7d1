#pragma once

#include <QVariantAnimation>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "ui/common/key_button.h"
#include "ui/common/painting.h"
#include "ui/theme/game_colors.h"

namespace lettora::ui {

struct Theme;

// Paints a letter tile (face, edge and the theme's tile shadow) into `rect`.
void paintLetterTile(QPainter& painter, const QRectF& rect, const QString& letter,
                     const Theme& theme);
// The two halves of paintLetterTile: the tile without its letter, and the letter alone.
void paintTileFace(QPainter& painter, const QRectF& rect, const Theme& theme);
void paintTileLetter(QPainter& painter, const QRectF& rect, const QString& letter,
                     const GameColors& colors);

// A gold coin of a fixed diameter.
class CoinIcon : public QWidget {
    Q_OBJECT
public:
    explicit CoinIcon(int size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(size_, size_); }
    void setSize(int size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
};

// One letter on a tile; the letter keeps its size whatever the text scale.
class LetterTile : public QWidget {
    Q_OBJECT
public:
    LetterTile(const QString& letter, int size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(size_, size_); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString letter_;
    int size_;
};

// The coin balance in a pill. It counts from the value shown to a new balance over 520 ms
// (at once under reduced motion). Announced as "{coins} coins"; a button when it has an action.
class CoinChip : public KeyButton {
    Q_OBJECT
public:
    explicit CoinChip(QWidget* parent = nullptr);

    // The balance to show; the first call shows it at once.
    void setCoins(std::int64_t coins);
    std::int64_t coins() const { return target_; }
    void setOnTap(std::function<void()> onTap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownText() const;
    std::int64_t target_ = 0;
    double shown_ = 0;
    bool initialised_ = false;
    QVariantAnimation animation_;
    std::function<void()> onTap_;
    CachedLayer<PaletteRectKey> pill_;
};

// LETT on tiles over a wooden plaque with ORA; announced as one heading "Lettora".
class Logo : public QWidget {
    Q_OBJECT
public:
    explicit Logo(int maxTile, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal tileFor(int width) const;
    int maxTile_;
};

}  // namespace lettora::ui
