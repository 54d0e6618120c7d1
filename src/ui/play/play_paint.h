#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <vector>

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

// The glow under a line that is drawn a piece at a time (the trail of a drag across the wheel):
// the glow of the part that no longer changes is kept between frames, and each frame blurs only
// the moving end and where it meets the rest. Looks as paintBlurred does for the whole line:
// blurring is linear, so the end's share of the union is blurred alone and added on.
class TrailGlow {
public:
    // Paints the glow of `settled` and `moving` together, both stroked `stroke` wide with round
    // caps and joins, blurred by `sigma` and tinted with `color`, within `bounds`.
    void paint(QPainter& painter, const QPainterPath& settled, const QPainterPath& moving,
               qreal stroke, qreal sigma, const QColor& color, const QRectF& bounds);
    // The logical area the glow of `path` can reach.
    static QRect reach(const QPainterPath& path, qreal stroke, qreal sigma);
    // Forgets the kept glow.
    void clear();

private:
    // The work is done at half the device's resolution on a grid anchored at the logical
    // origin, so the kept part and each frame's end line up pixel for pixel.
    QPainterPath settled_;
    qreal stroke_ = 0;
    qreal sigma_ = 0;
    qreal ratio_ = 0;
    QRect boundsGrid_;
    QRect grid_;       // where the two images below sit, in grid pixels
    QImage coverage_;  // the settled line, unblurred (alpha)
    QImage blurred_;   // and blurred (alpha)
};

// The line of a drag across the wheel, stroked with a few pens in turn (a wide one and a light
// core), drawn a piece at a time as TrailGlow is: the strokes of the part through the letters
// already joined are kept as an image, and each frame strokes the whole line again only where
// its moving end reaches. Looks as stroking the whole line with each pen does.
class TrailLine {
public:
    // Paints `whole` (`settled`, then on through `moving`, the end from the last joined letter
    // to the pointer) stroked with each of `pens` in order.
    void paint(QPainter& painter, const QPainterPath& settled, const QPainterPath& moving,
               const QPainterPath& whole, const std::vector<QPen>& pens);
    // The logical area the strokes of `path` with pens as wide as `width` can reach.
    static QRect reach(const QPainterPath& path, qreal width);

private:
    QPainterPath settled_;
    std::vector<QPen> pens_;
    qreal ratio_ = 0;
    QRect area_;    // where the image below sits, logical
    QImage image_;  // the settled line's strokes
};

// The usual ease-out-back curve (overshoots by about 10 %) and ease-out-cubic, on 0..1.
qreal easeOutBack(qreal t);
qreal easeOutCubic(qreal t);

}  // namespace lettora::ui::play
