#pragma once

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include "ui/theme/game_colors.h"

class QPainter;

namespace lettora::ui {

QPainterPath roundedRectPath(const QRectF& rect, qreal radius);

// A soft drop shadow under `shape` (a rounded rectangle or an ellipse), the way a raised
// surface casts one: blurred by `blur`, moved by `offset`. Cached per size and colour.
void drawShadow(QPainter& painter, const QRectF& rect, qreal radius, qreal blur, QPointF offset,
                const QColor& color);
// Material-like shadow for an elevation (0 draws nothing).
void drawElevation(QPainter& painter, const QRectF& rect, qreal radius, qreal elevation,
                   const QColor& color);
// How far outside a widget's card its elevation shadow reaches.
qreal shadowMargin(qreal elevation);

// Gold coin with a star: `rect` is the disc's square.
void paintCoin(QPainter& painter, const QRectF& rect, const QColor& gold, const QColor& goldDeep);

// A raised gold disc filling `rect`: light-to-gold gradient (flat gold in high contrast) with a
// goldDeep edge. Gives the disc's inner rectangle for its content.
QRectF paintGoldDisc(QPainter& painter, const QRectF& rect, const GameColors& colors);
// The fill of gold things (discs, cards, done days): lighter at the top by `sheen`, flat gold in
// high contrast.
QBrush goldFill(const QRectF& rect, const GameColors& colors, qreal sheen = 0.35);

// Text drawn with an optional soft shadow (the scenery captions). With a shadow the letters also
// get a close dark halo, so that light text stays readable on the palest scenery.
void drawTextWithShadow(QPainter& painter, const QRectF& rect, int flags, const QString& text,
                        const QColor& color, const QColor& shadow, qreal blur);

}  // namespace lettora::ui
