#include "ui/play/play_paint.h"

#include <QPainter>
#include <QVector>
#include <QtMath>
#include <algorithm>
#include <cstring>
#include <utility>

namespace lettora::ui::play {

namespace {

void boxPass(QImage& img, int radius, QVector<int>& line) {
    const int w = img.width();
    const int h = img.height();
    const int span = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            line[x] = qAlpha(row[x]);
        }
        int sum = 0;
        for (int x = -radius; x <= radius; ++x) {
            sum += (x >= 0 && x < w) ? line[x] : 0;
        }
        for (int x = 0; x < w; ++x) {
            row[x] = qRgba(0, 0, 0, sum / span);
            const int in = x + radius + 1;
            const int out = x - radius;
            sum += (in < w ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            line[y] = qAlpha(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]);
        }
        int sum = 0;
        for (int y = -radius; y <= radius; ++y) {
            sum += (y >= 0 && y < h) ? line[y] : 0;
        }
        for (int y = 0; y < h; ++y) {
            reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgba(0, 0, 0, sum / span);
            const int in = y + radius + 1;
            const int out = y - radius;
            sum += (in < h ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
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
    QVector<int> line(qMax(image.width(), image.height()));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, radius, line);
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
