#pragma once

#include <QPixmap>
#include <QWidget>

#include "ui/theme/game_colors.h"

namespace lettora::ui {

// Paints the landscape for a palette and brightness at a size. Deterministic: the same
// inputs always give the same picture.
void paintScene(QPainter& painter, const QSizeF& size, const GameColors& colors, bool dark,
                qreal dim);

// The painted landscape behind every page. The picture is cached in a pixmap and only
// redrawn when the size, palette, brightness or veil changes.
class SceneBackground : public QWidget {
    Q_OBJECT
public:
    explicit SceneBackground(qreal dim = 0, QWidget* parent = nullptr);

    qreal dim() const { return dim_; }
    void setDim(qreal dim);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal dim_;
    QPixmap cache_;
    QSize cacheSize_;
    qreal cacheRatio_ = 0;
    GameColors cacheColors_;
    bool cacheDark_ = false;
    qreal cacheDim_ = -1;
};

}  // namespace lettora::ui
