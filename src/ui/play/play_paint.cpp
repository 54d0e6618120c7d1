#include "ui/play/play_paint.h"

#include <QPainter>
#include <QVector>
#include <QtMath>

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
