#include "ui/play/play_paint.h"

#include <QPainter>
#include <QRegion>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace lettora::ui::play {

namespace {

// One box pass along the rows of `in` into `out` (w x h alpha values, zero outside), each value
// the mean of the 2 radius + 1 around it, rounded down (`mean` holds sum / span for every sum).
void boxRows(const std::uint8_t* in, std::uint8_t* out, int w, int h, int radius,
             const std::uint8_t* mean) {
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = in + static_cast<std::ptrdiff_t>(y) * w;
        std::uint8_t* to = out + static_cast<std::ptrdiff_t>(y) * w;
        int sum = 0;
        for (int x = 0; x <= radius && x < w; ++x) {
            sum += row[x];
        }
        for (int x = 0; x < w; ++x) {
            to[x] = mean[sum];
            const int add = x + radius + 1;
            const int drop = x - radius;
            sum += (add < w ? row[add] : 0) - (drop >= 0 ? row[drop] : 0);
        }
    }
}

// The same along the columns, a whole row at a time so that memory is read in order.
void boxColumns(const std::uint8_t* in, std::uint8_t* out, int w, int h, int radius,
                const std::uint8_t* mean, std::vector<int>& sums) {
    std::fill(sums.begin(), sums.begin() + w, 0);
    const auto row = [&](int y) { return in + static_cast<std::ptrdiff_t>(y) * w; };
    for (int y = 0; y <= radius && y < h; ++y) {
        const std::uint8_t* r = row(y);
        for (int x = 0; x < w; ++x) {
            sums[x] += r[x];
        }
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* to = out + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            to[x] = mean[sums[x]];
        }
        if (const int add = y + radius + 1; add < h) {
            const std::uint8_t* r = row(add);
            for (int x = 0; x < w; ++x) {
                sums[x] += r[x];
            }
        }
        if (const int drop = y - radius; drop >= 0) {
            const std::uint8_t* r = row(drop);
            for (int x = 0; x < w; ++x) {
                sums[x] -= r[x];
            }
        }
    }
}

// The segments of the polyline `path` whose strokes `width` wide can reach into `area`, each
// run of them one subpath. Within `area` their strokes are the whole line's: where a run is cut
// off, the letter it stops at and the segment beyond lie out of reach of `area`. Stroking them
// alone spares the rasterizer the rest of the line, which clipping does not.
QPainterPath segmentsNear(const QPainterPath& path, const QRect& area, qreal width) {
    QPainterPath near;
    bool open = false;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element to = path.elementAt(i);
        if (!to.isLineTo()) {
            open = false;
            continue;
        }
        const QPainterPath::Element from = path.elementAt(i - 1);
        const qreal pad = width / 2 + 1;
        const QRectF reach = QRectF(QPointF(from.x, from.y), QPointF(to.x, to.y))
                                 .normalized()
                                 .adjusted(-pad, -pad, pad, pad);
        if (!reach.intersects(QRectF(area))) {
            open = false;
            continue;
        }
        if (!open) {
            near.moveTo(from.x, from.y);
            open = true;
        }
        near.lineTo(to.x, to.y);
    }
    return near;
}

// Logical `area` on the grid of `ratio` pixels per logical pixel, grown to whole pixels.
QRect gridRect(const QRectF& area, qreal ratio) {
    return QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect();
}

// The stroke of `path` as coverage in the alpha channel, over the grid pixels `area`.
QImage strokeCoverage(const QPainterPath& path, qreal stroke, qreal ratio, const QRect& area) {
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::Antialiasing);
    lp.translate(-area.topLeft());
    lp.scale(ratio, ratio);
    lp.strokePath(path, QPen(Qt::black, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return layer;
}

QRgb* rowAt(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

const QRgb* rowAt(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

}  // namespace

void blurAlpha(QImage& image, qreal sigma) {
    // Three box passes of width sqrt(4 sigma^2 + 1) have the variance of the Gaussian.
    const int radius = qRound((qSqrt(4 * sigma * sigma + 1) - 1) / 2);
    if (radius < 1 || image.isNull()) {
        return;
    }
    // Worked on a plane of alpha bytes, which the passes read in order and the compiler can
    // run several at a time; a division table stands in for sum / span.
    const int w = image.width();
    const int h = image.height();
    const int span = 2 * radius + 1;
    std::vector<std::uint8_t> mean(static_cast<std::size_t>(255 * span + 1));
    for (std::size_t sum = 0; sum < mean.size(); ++sum) {
        mean[sum] = static_cast<std::uint8_t>(sum / static_cast<std::size_t>(span));
    }
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint8_t> a(count);
    std::vector<std::uint8_t> b(count);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = rowAt(std::as_const(image), y);
        std::uint8_t* to = a.data() + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            to[x] = static_cast<std::uint8_t>(qAlpha(row[x]));
        }
    }
    std::vector<int> sums(static_cast<std::size_t>(w));
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(a.data(), b.data(), w, h, radius, mean.data());
        boxColumns(b.data(), a.data(), w, h, radius, mean.data(), sums);
    }
    for (int y = 0; y < h; ++y) {
        QRgb* row = rowAt(image, y);
        const std::uint8_t* from = a.data() + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            row[x] = static_cast<QRgb>(from[x]) << 24;
        }
    }
}

void paintBlurred(QPainter& painter, const QPainterPath& shape, qreal stroke, qreal sigma,
                  const QColor& color, const QRectF& bounds) {
    if (shape.isEmpty() || color.alpha() == 0) {
        return;
    }
    // The blur hides detail, so the layer is worked at half resolution: a quarter of the pixels.
    const qreal ratio = 0.5 * (painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    const qreal pad = 3 * sigma + stroke;
    QRectF area = (stroke > 0 ? shape.controlPointRect() : shape.boundingRect())
                      .adjusted(-pad, -pad, pad, pad);
    area = area.intersected(bounds);
    if (area.isEmpty()) {
        return;
    }
    const QRect target = area.toAlignedRect();
    QImage layer(target.size() * ratio + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.scale(ratio, ratio);
        lp.translate(-target.topLeft());
        if (stroke > 0) {
            lp.strokePath(shape,
                          QPen(Qt::black, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            lp.fillPath(shape, Qt::black);
        }
    }
    blurAlpha(layer, sigma * ratio);
    {
        QPainter tp(&layer);
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(layer.rect(), color);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target.topLeft(), QSizeF(layer.size()) / ratio), layer);
    painter.restore();
}

QRect TrailGlow::reach(const QPainterPath& path, qreal stroke, qreal sigma) {
    if (path.isEmpty()) {
        return {};
    }
    const qreal pad = 3 * sigma + stroke;
    return path.controlPointRect().adjusted(-pad, -pad, pad, pad).toAlignedRect();
}

void TrailGlow::clear() {
    settled_ = QPainterPath();
    ratio_ = 0;
    grid_ = QRect();
    coverage_ = QImage();
    blurred_ = QImage();
}

void TrailGlow::paint(QPainter& painter, const QPainterPath& settled, const QPainterPath& moving,
                      qreal stroke, qreal sigma, const QColor& color, const QRectF& bounds) {
    const qreal ratio = 0.5 * (painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    // One pixel more to the right and below, as paintBlurred's layer has.
    const QRect boundsGrid = gridRect(bounds, ratio).adjusted(0, 0, 1, 1);
    if (ratio != ratio_ || stroke != stroke_ || sigma != sigma_ || boundsGrid != boundsGrid_ ||
        settled != settled_) {
        settled_ = settled;
        ratio_ = ratio;
        stroke_ = stroke;
        sigma_ = sigma;
        boundsGrid_ = boundsGrid;
        grid_ = settled.isEmpty() ? QRect()
                                  : gridRect(reach(settled, stroke, sigma), ratio) & boundsGrid;
        coverage_ = QImage();
        blurred_ = QImage();
        if (!grid_.isEmpty()) {
            coverage_ = strokeCoverage(settled, stroke, ratio, grid_);
            blurred_ = coverage_.copy();
            blurAlpha(blurred_, sigma * ratio);
        }
    }
    const QRect end =
        moving.isEmpty() ? QRect() : gridRect(reach(moving, stroke, sigma), ratio) & boundsGrid;
    const QRect whole = grid_ | end;
    if (whole.isEmpty() || color.alpha() == 0) {
        return;
    }
    QImage frame(whole.size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    for (int y = 0; y < grid_.height(); ++y) {
        std::memcpy(rowAt(frame, grid_.y() - whole.y() + y) + (grid_.x() - whole.x()),
                    rowAt(std::as_const(blurred_), y),
                    sizeof(QRgb) * static_cast<std::size_t>(grid_.width()));
    }
    if (!end.isEmpty()) {
        // What the end adds to the settled line (their union less the settled part), blurred
        // on its own and added to the kept glow.
        QImage extra = strokeCoverage(moving, stroke, ratio, end);
        const QRect shared = end & grid_;
        for (int y = shared.top(); y <= shared.bottom() && !shared.isEmpty(); ++y) {
            QRgb* out = rowAt(extra, y - end.y());
            const QRgb* kept = rowAt(std::as_const(coverage_), y - grid_.y());
            for (int x = shared.left(); x <= shared.right(); ++x) {
                QRgb& px = out[x - end.x()];
                px = qRgba(0, 0, 0, std::max(0, qAlpha(px) - qAlpha(kept[x - grid_.x()])));
            }
        }
        blurAlpha(extra, sigma * ratio);
        for (int y = 0; y < end.height(); ++y) {
            const QRgb* in = rowAt(std::as_const(extra), y);
            QRgb* out = rowAt(frame, end.y() - whole.y() + y) + (end.x() - whole.x());
            for (int x = 0; x < end.width(); ++x) {
                if (const int add = qAlpha(in[x]); add != 0) {
                    out[x] = qRgba(0, 0, 0, std::min(255, qAlpha(out[x]) + add));
                }
            }
        }
    }
    {
        QPainter tp(&frame);
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(frame.rect(), color);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(whole.topLeft()) / ratio, QSizeF(whole.size()) / ratio),
                      frame);
    painter.restore();
}

QRect TrailLine::reach(const QPainterPath& path, qreal width) {
    if (path.isEmpty()) {
        return {};
    }
    // A pixel more for the antialiased edge.
    const qreal pad = width / 2 + 1;
    return path.controlPointRect().adjusted(-pad, -pad, pad, pad).toAlignedRect();
}

void TrailLine::paint(QPainter& painter, const QPainterPath& settled, const QPainterPath& moving,
                      const QPainterPath& whole, const std::vector<QPen>& pens) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The kept part and the fresh end meet at a clip edge; only on whole device pixels do the
    // two sides of it fall on the same pixels.
    if (settled.isEmpty() || ratio != std::round(ratio)) {
        for (const QPen& pen : pens) {
            painter.strokePath(whole, pen);
        }
        return;
    }
    qreal widest = 0;
    for (const QPen& pen : pens) {
        widest = std::max(widest, pen.widthF());
    }
    if (settled != settled_ || pens != pens_ || ratio != ratio_) {
        settled_ = settled;
        pens_ = pens;
        ratio_ = ratio;
        area_ = reach(settled, widest);
        image_ = QImage(area_.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        image_.fill(Qt::transparent);
        QPainter ip(&image_);
        ip.setRenderHints(painter.renderHints());
        ip.translate(-area_.topLeft());
        for (const QPen& pen : pens) {
            ip.strokePath(settled, pen);
        }
    }
    // Away from the end the whole line's strokes are the settled part's: its last letter, where
    // the two differ (a cap there, a join in the whole line), lies within the end's reach.
    const QRect end = reach(moving, widest);
    painter.save();
    if (!end.isEmpty()) {
        painter.setClipRegion(QRegion(area_).subtracted(QRegion(end)), Qt::IntersectClip);
    }
    painter.drawImage(area_.topLeft(), image_);
    painter.restore();
    if (!end.isEmpty()) {
        painter.save();
        painter.setClipRect(end, Qt::IntersectClip);
        const QPainterPath near = segmentsNear(whole, end, widest);
        for (const QPen& pen : pens) {
            painter.strokePath(near, pen);
        }
        painter.restore();
    }
}

qreal easeOutBack(qreal t) {
    constexpr qreal c1 = 1.70158;
    constexpr qreal c3 = c1 + 1;
    const qreal u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

qreal easeOutCubic(qreal t) {
    const qreal u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace lettora::ui::play
