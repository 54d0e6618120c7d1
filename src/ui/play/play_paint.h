#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

class QPainter;

// Small painting helpers shared by the views of the play screen.
namespace lettora::ui::play {

// Blurs the alpha channel of a premultiplied image in place, approximating a Gaussian of
// `sigma` image pixels with three box passes. Colour channels are dropped: tint afterwards.
void blurAlpha(QImage& image, qreal sigma);

// Paints `shape` (logical coordinates) into `painter` as a soft glow: filled (`stroke` = 0) or
// stroked `stroke` wide with round caps and joins, blurred by `sigma` logical pixels and
// tinted with `color`. `bounds` limits the work to the area that can change.
void paintBlurred(QPainter& painter, const QPainterPath& shape, qreal stroke, qreal sigma,
                  const QColor& color, const QRectF& bounds);

// The usual ease-out-back curve (overshoots by about 10 %) and ease-out-cubic, on 0..1.
qreal easeOutBack(qreal t);
qreal easeOutCubic(qreal t);

}  // namespace lettora::ui::play
