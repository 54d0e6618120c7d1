#include "ui/common/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmapCache>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace lettora::ui {

namespace {

// Every icon is one filled outline in a 24x24 box. Lines become outlines with round caps and
// joins, and details are cut out of the shapes, so whatever lies behind an icon shows through.

constexpr qreal kDesign = 24.0;
constexpr qreal kLine = 2.0;  // the standard line weight
constexpr qreal kPi = 3.14159265358979323846;

// Qt flattens curves for stroking and for boolean operations with a fixed tolerance in path
// units. At the 24-unit design size that leaves visible facets on big icons, so that work is
// done on a copy scaled up by this factor.
constexpr qreal kFine = 16.0;

using Path = QPainterPath;

Path toFine(const Path& p) {
    return QTransform::fromScale(kFine, kFine).map(p);
}

Path fromFine(const Path& p) {
    return QTransform::fromScale(1 / kFine, 1 / kFine).map(p);
}

// The union of all parts.
Path add(std::initializer_list<Path> parts) {
    Path out;
    for (const Path& part : parts) {
        out = out.united(toFine(part));
    }
    return fromFine(out);
}

// `shape` with `hole` taken out of it.
Path cut(const Path& shape, const Path& hole) {
    return fromFine(toFine(shape).subtracted(toFine(hole)));
}

Path common(const Path& a, const Path& b) {
    return fromFine(toFine(a).intersected(toFine(b)));
}

QPointF polar(QPointF centre, qreal radius, qreal degrees) {
    const qreal a = degrees * kPi / 180.0;
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

Path polyline(std::initializer_list<QPointF> points) {
    Path p;
    for (const QPointF& pt : points) {
        p.elementCount() == 0 ? p.moveTo(pt) : p.lineTo(pt);
    }
    return p;
}

Path line(qreal x1, qreal y1, qreal x2, qreal y2) {
    return polyline({{x1, y1}, {x2, y2}});
}

Path circle(qreal cx, qreal cy, qreal r) {
    Path p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

Path rrect(qreal x, qreal y, qreal w, qreal h, qreal r) {
    Path p;
    p.addRoundedRect(QRectF(x, y, w, h), r, r);
    return p;
}

// A circular arc as a centre line; degrees counter-clockwise from 3 o'clock.
Path arc(qreal cx, qreal cy, qreal r, qreal startDeg, qreal sweepDeg) {
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    Path p;
    p.arcMoveTo(box, startDeg);
    p.arcTo(box, startDeg, sweepDeg);
    return p;
}

// The outline of a line of `width` drawn along `centre` with round joins.
Path stroked(const Path& centre, qreal width = kLine, Qt::PenCapStyle cap = Qt::RoundCap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width * kFine);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    Path outline = stroker.createStroke(toFine(centre));
    outline.setFillRule(Qt::WindingFill);
    return fromFine(outline.simplified());
}

// A closed polygon with its corners rounded by circular arcs; `radii` cycles over the corners.
// A corner whose edges are too short for its radius gets as much rounding as fits.
Path roundedPolygon(const std::vector<QPointF>& pts, const std::vector<qreal>& radii) {
    const std::size_t n = pts.size();
    Path p;
    for (std::size_t i = 0; i <= n; ++i) {
        const QPointF cur = pts[i % n];
        const QPointF toPrev = pts[(i + n - 1) % n] - cur;
        const QPointF toNext = pts[(i + 1) % n] - cur;
        const qreal lenPrev = std::hypot(toPrev.x(), toPrev.y());
        const qreal lenNext = std::hypot(toNext.x(), toNext.y());
        const qreal cosCorner =
            (toPrev.x() * toNext.x() + toPrev.y() * toNext.y()) / (lenPrev * lenNext);
        const qreal corner = std::acos(std::clamp(cosCorner, -1.0, 1.0));
        const qreal turn = kPi - corner;
        const qreal r = radii[(i % n) % radii.size()];
        if (r <= 0 || turn < 1e-3) {
            i == 0 ? p.moveTo(cur) : p.lineTo(cur);
            continue;
        }
        const qreal reach = std::min({r / std::tan(corner / 2), lenPrev * 0.48, lenNext * 0.48});
        const QPointF a = cur + toPrev * (reach / lenPrev);
        const QPointF b = cur + toNext * (reach / lenNext);
        if (i == 0) {
            p.moveTo(b);  // this corner's curve is drawn when the loop comes back round
            continue;
        }
        const qreal k = 4.0 / 3.0 * std::tan(turn / 4) / std::tan(turn / 2);
        p.lineTo(a);
        p.cubicTo(a + (cur - a) * k, b + (cur - b) * k, b);
    }
    p.closeSubpath();
    return p;
}

Path roundedPolygon(const std::vector<QPointF>& pts, qreal radius) {
    return roundedPolygon(pts, std::vector<qreal>{radius});
}

Path mirroredX(const Path& p) {
    return QTransform(-1, 0, 0, 1, kDesign, 0).map(p);
}

Path rotatedAbout(const Path& p, QPointF centre, qreal degrees) {
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t.map(p);
}

Path scaledAbout(const Path& p, QPointF centre, qreal factor) {
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(factor, factor);
    t.translate(-centre.x(), -centre.y());
    return t.map(p);
}

// ---- shared pieces -------------------------------------------------------------------------

Path tick(QPointF a, QPointF b, QPointF c, qreal width = kLine) {
    return stroked(polyline({a, b, c}), width);
}

Path cross(QPointF centre, qreal half, qreal width = kLine) {
    Path lines = line(centre.x() - half, centre.y() - half, centre.x() + half, centre.y() + half);
    lines.moveTo(centre.x() + half, centre.y() - half);
    lines.lineTo(centre.x() - half, centre.y() + half);
    return stroked(lines, width);
}

// "!" with its bar from `top` to `bottom` and its dot centred at `dotY`.
Path exclamation(qreal top, qreal bottom, qreal dotY, qreal width = 2.2) {
    return add({stroked(line(12, top, 12, bottom), width), circle(12, dotY, width * 0.62)});
}

Path questionMark(qreal width) {
    Path hook;
    hook.moveTo(8.4, 8.6);
    hook.cubicTo(8.4, 6.1, 10.0, 4.4, 12.2, 4.4);
    hook.cubicTo(14.4, 4.4, 15.9, 5.9, 15.9, 7.9);
    hook.cubicTo(15.9, 10.0, 14.4, 10.9, 13.3, 11.7);
    hook.cubicTo(12.4, 12.4, 12.0, 13.1, 12.0, 14.4);
    return add({stroked(hook, width), circle(12.0, 18.9, width * 0.63)});
}

Path star(QPointF centre, qreal outer, qreal inner, qreal tipRadius, qreal innerRadius) {
    std::vector<QPointF> pts;
    for (int i = 0; i < 10; ++i) {
        pts.push_back(polar(centre, i % 2 == 0 ? outer : inner, 90 + i * 36));
    }
    return roundedPolygon(pts, {tipRadius, innerRadius});
}

// A wall calendar: solid header, a 2-unit frame round the days, two binder rings on top.
Path calendarFrame() {
    const Path page = cut(rrect(3, 4, 18, 17.5, 2.5), rrect(5, 9.5, 14, 10, 0.8));
    return add({page, rrect(6.6, 1.8, 2.2, 4.8, 1.1), rrect(15.2, 1.8, 2.2, 4.8, 1.1)});
}

Path bulb(qreal highlightWidth) {
    const Path glass =
        cut(add({circle(12, 9.2, 6.8),
                 roundedPolygon({{7.2, 11}, {16.8, 11}, {15.2, 16.2}, {8.8, 16.2}}, 1.2)}),
            stroked(arc(12, 9.2, 4.0, 110, 60), highlightWidth));
    const Path screw = rrect(8.8, 17.4, 6.4, 2.0, 1.0);
    const Path tip = roundedPolygon({{9.8, 19.8}, {14.2, 19.8}, {13.2, 21.8}, {10.8, 21.8}}, 0.8);
    return add({glass, screw, tip});
}

// A speaker facing right, its cone's mouth at x = 12.
Path speaker() {
    return roundedPolygon({{3, 9}, {7, 9}, {12, 4.5}, {12, 19.5}, {7, 15}, {3, 15}}, 1.0);
}

// The open tray under the download and upload arrows.
Path tray() {
    Path p;
    p.moveTo(4, 15);
    p.lineTo(4, 17.3);
    p.cubicTo(4, 18.8, 5.2, 20, 6.7, 20);
    p.lineTo(17.3, 20);
    p.cubicTo(18.8, 20, 20, 18.8, 20, 17.3);
    p.lineTo(20, 15);
    return stroked(p);
}

// ---- the icons -----------------------------------------------------------------------------

Path backArrowPath() {
    Path p = line(19.5, 12, 5.5, 12);
    p.moveTo(11.5, 6);
    p.lineTo(5.5, 12);
    p.lineTo(11.5, 18);
    return stroked(p);
}

Path closePath() {
    return cross({12, 12}, 6.2, 2.2);
}

Path checkPath() {
    return tick({4.5, 12.5}, {9.5, 17.5}, {19.5, 7.0}, 2.2);
}

Path checkCirclePath() {
    return cut(circle(12, 12, 10), tick({7.2, 12.2}, {10.6, 15.6}, {16.8, 9.2}));
}

Path cancelCirclePath() {
    return cut(circle(12, 12, 10), cross({12, 12}, 3.6));
}

Path helpPath() {
    return questionMark(2.6);
}

Path helpCirclePath() {
    return cut(circle(12, 12, 10), scaledAbout(questionMark(3.2), {12, 11.7}, 0.62));
}

Path infoPath() {
    return cut(circle(12, 12, 10),
               add({circle(12, 7.6, 1.35), stroked(line(12, 11, 12, 16.8), 2.2)}));
}

Path settingsPath() {
    Path teeth;
    for (int i = 0; i < 8; ++i) {
        teeth.addPath(rotatedAbout(rrect(9.9, 1.6, 4.2, 6, 1.2), {12, 12}, i * 45.0));
    }
    teeth.setFillRule(Qt::WindingFill);
    return cut(add({circle(12, 12, 7.2), teeth}), circle(12, 12, 3.2));
}

// The triangle's balance point sits a little left of centre; that is where the eye puts it.
Path playPath() {
    return roundedPolygon({{6.6, 3.4}, {20.6, 12}, {6.6, 20.6}}, 2.0);
}

Path replayPath() {
    const Path ring = stroked(arc(12, 13, 7.5, 100, -290));
    const Path head = roundedPolygon({{6.8, 5.7}, {12.2, 2.2}, {12.2, 9.2}}, 0.8);
    const Path inner = roundedPolygon({{10.3, 10.3}, {15, 13}, {10.3, 15.7}}, 0.7);
    return add({ring, head, inner});
}

Path homePath() {
    const Path roof = roundedPolygon({{12, 2.6}, {21.6, 11.4}, {2.4, 11.4}}, 1.4);
    const Path body = rrect(5, 9, 14, 12, 2);
    return cut(add({roof, body}), rrect(10, 14.5, 4, 9, 1.2));
}

Path calendarDayPath() {
    return add({calendarFrame(), rrect(7, 12, 4.5, 4.5, 1)});
}

Path calendarCheckPath() {
    return add({calendarFrame(), tick({8.4, 14.6}, {11, 17.2}, {15.8, 12.4})});
}

Path infinityPath() {
    // A lemniscate, stretched a little taller so the loops look round.
    Path p;
    const int steps = 160;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = 2 * kPi * i / steps;
        const qreal s = std::sin(t);
        const qreal d = 1 + s * s;
        const QPointF pt(12 + 8.6 * std::cos(t) / d, 12 + 1.45 * 8.6 * s * std::cos(t) / d);
        i == 0 ? p.moveTo(pt) : p.lineTo(pt);
    }
    return stroked(p, 2.2);
}

Path gridPath() {
    Path g;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            g.addRoundedRect(QRectF(3 + c * 6.5, 3 + r * 6.5, 5, 5), 1.2, 1.2);
        }
    }
    return g;
}

Path trophyPath() {
    Path cup;
    cup.moveTo(6.5, 3.2);
    cup.lineTo(17.5, 3.2);
    cup.lineTo(17.5, 8.6);
    cup.cubicTo(17.5, 11.8, 15.1, 14.2, 12, 14.2);
    cup.cubicTo(8.9, 14.2, 6.5, 11.8, 6.5, 8.6);
    cup.closeSubpath();
    Path handle;
    handle.moveTo(6.8, 5.6);
    handle.lineTo(4, 5.6);
    handle.lineTo(4, 7.2);
    handle.cubicTo(4, 9.4, 5.6, 11, 7.6, 11.2);
    const Path handles = stroked(handle, 1.8);
    const Path stem = rrect(10.9, 13, 2.2, 5.5, 0.4);
    const Path base = rrect(7.5, 18.2, 9, 2.8, 1.2);
    return add({cup, handles, mirroredX(handles), stem, base});
}

Path barChartPath() {
    return add({rrect(3.5, 12, 4.4, 8.5, 1.4), rrect(9.8, 4, 4.4, 16.5, 1.4),
                rrect(16.1, 8.5, 4.4, 12, 1.4)});
}

Path lightBulbPath() {
    return bulb(1.3);
}

Path lightBulbSparklesPath() {
    const Path small = scaledAbout(bulb(1.6), {12, 22}, 0.74);
    const QPointF c(12, 22 - 12.8 * 0.74);  // the middle of the glass
    Path rays;
    for (qreal a : {90.0, 40.0, 140.0, -5.0, 185.0}) {
        rays.moveTo(polar(c, 7.2, a));
        rays.lineTo(polar(c, 9.4, a));
    }
    return add({small, stroked(rays, 1.8)});
}

// Three letter tiles, A B C, above a tick.
Path spellCheckPath() {
    const qreal size = 6.2;
    const qreal y = 2.4;
    const std::array<qreal, 3> xs{1.5, 8.9, 16.3};
    Path tiles;
    for (qreal x : xs) {
        tiles.addRoundedRect(QRectF(x, y, size, size), 1.4, 1.4);
    }
    const qreal w = 1.15;
    Path letters =
        polyline({{xs[0] + 1.6, y + 4.9}, {xs[0] + 3.1, y + 1.3}, {xs[0] + 4.6, y + 4.9}});
    letters.moveTo(xs[0] + 2.3, y + 3.7);
    letters.lineTo(xs[0] + 3.9, y + 3.7);
    const qreal bx = xs[1] + 1.9;
    letters.moveTo(bx, y + 3.0);
    letters.lineTo(bx + 1.4, y + 3.0);
    letters.cubicTo(bx + 2.4, y + 3.0, bx + 2.4, y + 1.3, bx + 1.4, y + 1.3);
    letters.lineTo(bx, y + 1.3);
    letters.lineTo(bx, y + 4.9);
    letters.lineTo(bx + 1.4, y + 4.9);
    letters.cubicTo(bx + 2.7, y + 4.9, bx + 2.7, y + 3.0, bx + 1.4, y + 3.0);
    letters.addPath(arc(xs[2] + 3.2, y + 3.1, 1.75, 50, 260));
    return add({cut(tiles, stroked(letters, w)), tick({5.5, 16.5}, {10, 20.8}, {18.5, 12.4}, 2.2)});
}

Path shufflePath() {
    Path rising;
    rising.moveTo(3.5, 17);
    rising.lineTo(6.5, 17);
    rising.cubicTo(11.5, 17, 12.5, 7, 17.5, 7);
    rising.lineTo(19.5, 7);
    Path falling;
    falling.moveTo(3.5, 7);
    falling.lineTo(6.5, 7);
    falling.cubicTo(11.5, 7, 12.5, 17, 17.5, 17);
    falling.lineTo(19.5, 17);
    Path heads = polyline({{17, 3.8}, {20.2, 7}, {17, 10.2}});
    heads.moveTo(17, 13.8);
    heads.lineTo(20.2, 17);
    heads.lineTo(17, 20.2);
    // The falling line passes under the rising one with a clear gap either side.
    const Path under = cut(stroked(falling), stroked(rising, kLine + 3.0, Qt::FlatCap));
    return add({stroked(rising), under, stroked(heads)});
}

Path starPath() {
    return star({12, 12.8}, 11.4, 5.2, 1.7, 0.6);
}

// A single flame leaning a little to the right, with a hollow heart.
Path flamePath() {
    Path f;
    f.moveTo(14.2, 1.8);
    f.cubicTo(15.4, 6.2, 19.0, 9.0, 19.0, 14.4);
    f.cubicTo(19.0, 18.6, 15.9, 21.8, 12.0, 21.8);
    f.cubicTo(8.1, 21.8, 5.0, 18.6, 5.0, 14.6);
    f.cubicTo(5.0, 10.8, 7.4, 8.6, 9.8, 6.6);
    f.cubicTo(11.8, 4.9, 13.6, 3.8, 14.2, 1.8);
    f.closeSubpath();
    Path core;
    core.moveTo(11.0, 11.0);
    core.cubicTo(12.2, 13.2, 15.4, 14.4, 15.4, 17.2);
    core.cubicTo(15.4, 19.0, 13.9, 20.2, 12.0, 20.2);
    core.cubicTo(10.1, 20.2, 8.6, 19.0, 8.6, 17.2);
    core.cubicTo(8.6, 14.8, 10.6, 13.6, 11.0, 11.0);
    core.closeSubpath();
    return cut(f, core);
}

// A blaze: a tall tongue and a shorter one beside it over a broad base.
Path firePath() {
    Path f;
    f.moveTo(13.8, 1.4);
    f.cubicTo(14.8, 5.8, 21.0, 8.4, 21.0, 14.6);
    f.cubicTo(21.0, 19.0, 17.0, 22.2, 12.0, 22.2);
    f.cubicTo(7.0, 22.2, 3.0, 19.0, 3.0, 14.6);
    f.cubicTo(3.0, 10.8, 4.6, 7.6, 6.4, 5.2);
    f.cubicTo(6.8, 7.8, 7.6, 9.4, 9.2, 10.4);
    f.cubicTo(9.0, 6.6, 11.0, 3.6, 13.8, 1.4);
    f.closeSubpath();
    Path core;
    core.moveTo(12.6, 11.2);
    core.cubicTo(13.2, 13.8, 16.6, 15.0, 16.6, 17.8);
    core.cubicTo(16.6, 19.6, 14.6, 20.6, 12, 20.6);
    core.cubicTo(9.4, 20.6, 7.4, 19.6, 7.4, 17.8);
    core.cubicTo(7.4, 16.2, 8.4, 15.0, 9.4, 14.2);
    core.cubicTo(9.6, 15.4, 10.3, 16.2, 11.2, 16.4);
    core.cubicTo(11.0, 14.4, 11.4, 12.6, 12.6, 11.2);
    core.closeSubpath();
    return cut(f, core);
}

Path medalPath() {
    const Path disc = cut(circle(12, 15, 6.2), star({12, 15.3}, 3.4, 1.55, 0.4, 0.2));
    const Path clearance = circle(12, 15, 7.6);
    const Path back = roundedPolygon({{5.5, 2.2}, {10.2, 2.2}, {13.6, 9.6}, {10.6, 11}}, 0.8);
    const Path front = roundedPolygon({{13.8, 2.2}, {18.5, 2.2}, {13.4, 11}, {10.6, 9.8}}, 0.8);
    // The strap behind stops short of the one in front, leaving a thin gap.
    const Path behind =
        cut(back, add({front, stroked(line(13.8, 2.2, 10.6, 9.8), 2.8, Qt::FlatCap)}));
    return add({disc, cut(behind, clearance), cut(front, clearance)});
}

Path badgeOnePath() {
    return cut(rrect(3, 3, 18, 18, 4.5),
               stroked(polyline({{9.4, 8.6}, {12.6, 6.6}, {12.6, 17.4}}), 2.4));
}

Path ribbonPath() {
    const QPointF c(12, 9.2);
    Path scallops;
    for (int i = 0; i < 12; ++i) {
        const QPointF p = polar(c, 6.0, 90 + i * 30);
        scallops.addEllipse(p, 1.65, 1.65);
    }
    scallops.setFillRule(Qt::WindingFill);
    const Path rosette =
        cut(add({circle(c.x(), c.y(), 6.2), scallops}), stroked(circle(c.x(), c.y(), 4.0), 1.2));
    const Path tail =
        roundedPolygon({{7.6, 12.6}, {11.6, 14.4}, {9.4, 21.9}, {7.8, 20.2}, {5.4, 20.9}}, 0.5);
    const Path tails = cut(add({tail, mirroredX(tail)}), circle(c.x(), c.y(), 7.7));
    return add({rosette, tails});
}

Path diamondPath() {
    const Path gem = roundedPolygon({{7, 3.5}, {17, 3.5}, {21.6, 9.2}, {12, 21}, {2.4, 9.2}},
                                    {0.9, 0.9, 0.9, 1.2, 0.9});
    Path facets = line(1, 9.2, 23, 9.2);
    facets.moveTo(10.2, 3);
    facets.lineTo(8.6, 9.2);
    facets.lineTo(12, 20);
    facets.lineTo(15.4, 9.2);
    facets.lineTo(13.8, 3);
    return cut(gem, stroked(facets, 1.3, Qt::FlatCap));
}

Path openBookPath() {
    Path left;
    left.moveTo(11, 6.4);
    left.cubicTo(9, 4.8, 5.8, 4.3, 3.3, 4.6);
    left.quadTo(2, 4.8, 2, 6.1);
    left.lineTo(2, 17.3);
    left.quadTo(2, 18.6, 3.3, 18.4);
    left.cubicTo(5.8, 18.1, 9, 18.6, 11, 20.4);
    left.closeSubpath();
    return add({left, mirroredX(left)});
}

Path bookPath() {
    const Path bookmark =
        roundedPolygon({{13, 1}, {16.6, 1}, {16.6, 9.6}, {14.8, 8.2}, {13, 9.6}}, 0.3);
    const Path cover = cut(rrect(4.5, 2.2, 15, 15.6, 2), bookmark);
    Path pages;
    pages.moveTo(19.5, 20.6);
    pages.lineTo(7.4, 20.6);
    pages.cubicTo(5.8, 20.6, 4.5, 19.6, 4.5, 18.2);
    pages.lineTo(4.5, 16);
    return add({cover, stroked(pages)});
}

// A head in profile facing right, with the brain showing through.
Path brainPath() {
    Path head;
    head.moveTo(7.6, 21.8);
    head.lineTo(7.6, 17.4);
    head.cubicTo(5.0, 15.8, 3.4, 13.2, 3.4, 10.2);
    head.cubicTo(3.4, 5.6, 7.2, 2.2, 12, 2.2);
    head.cubicTo(16.4, 2.2, 19.4, 5.2, 19.8, 9.0);
    head.lineTo(21.4, 12.6);
    head.cubicTo(21.6, 13.1, 21.3, 13.6, 20.8, 13.6);
    head.lineTo(19.8, 13.6);
    head.lineTo(19.8, 16.2);
    head.cubicTo(19.8, 17.3, 18.9, 18.2, 17.8, 18.2);
    head.lineTo(15.8, 18.2);
    head.lineTo(15.8, 21.8);
    head.closeSubpath();
    const Path brain = add({circle(9.0, 10.0, 2.4), circle(11.0, 7.4, 2.6), circle(14.0, 7.6, 2.4),
                            circle(15.0, 10.4, 2.1), circle(12.0, 11.0, 2.6)});
    Path fold;
    fold.moveTo(12.6, 4.6);
    fold.cubicTo(10.6, 6.8, 13.8, 9.2, 11.6, 13.8);
    fold = stroked(fold, 1.1);
    return cut(head, cut(brain, fold));
}

Path lightningPath() {
    return roundedPolygon(
        {{14.6, 1.0}, {4.0, 14.0}, {11.2, 14.0}, {9.6, 23.0}, {20.0, 10.0}, {12.8, 10.0}},
        {1.0, 1.0, 0.6, 1.0, 1.0, 0.6});
}

Path landscapePath() {
    const Path back = roundedPolygon({{15.2, 6.2}, {22.6, 19.6}, {7.8, 19.6}}, {1.4, 1.0, 1.0});
    const Path front = roundedPolygon({{8.2, 10.4}, {14.4, 19.6}, {1.4, 19.6}}, {1.4, 1.0, 1.0});
    // The far peak stops short of the near one's slope.
    const Path gap = stroked(line(8.2, 10.4, 14.4, 19.6), 3.8, Qt::FlatCap);
    return add({cut(back, add({gap, front})), front, circle(5.4, 5.6, 2.5)});
}

Path flagPath() {
    Path cloth;
    cloth.moveTo(5.5, 3.6);
    cloth.cubicTo(9.0, 1.8, 12.6, 6.2, 19.6, 3.6);
    cloth.lineTo(19.6, 13.2);
    cloth.cubicTo(12.6, 15.8, 9.0, 11.4, 5.5, 13.2);
    cloth.closeSubpath();
    return add({stroked(line(5.5, 3, 5.5, 21.5)), cloth});
}

Path puzzlePiecePath() {
    const Path piece =
        add({rrect(3.5, 7, 13.5, 13.5, 2), circle(10.25, 5.2, 2.7), rrect(8.5, 5.5, 3.5, 3, 0.5),
             circle(18.8, 13.75, 2.7), rrect(15.5, 12, 3, 3.5, 0.5)});
    return cut(piece, add({circle(3.3, 13.75, 2.3), circle(10.25, 20.7, 2.3)}));
}

Path timerPath() {
    const QPointF c(12, 13.6);
    const Path ring = stroked(circle(c.x(), c.y(), 7.6));
    const Path crown = add({rrect(9.2, 1.6, 5.6, 2.4, 1.2), rrect(11, 3, 2, 3.2, 0.3)});
    const Path button = rotatedAbout(rrect(11, 3.4, 2, 3.2, 0.8), c, 45);
    const Path hand = add({stroked(line(c.x(), c.y(), c.x(), 9.4)), circle(c.x(), c.y(), 1.5)});
    return add({ring, crown, button, hand});
}

Path clockPath() {
    return cut(circle(12, 12, 10), stroked(polyline({{12, 6.4}, {12, 12}, {15.8, 14.6}})));
}

Path piggyBankPath() {
    Path body;
    body.addEllipse(QPointF(11.2, 12.8), 7.8, 6.6);
    const Path snout = rrect(17.2, 10.6, 4.2, 4.6, 1.4);
    const Path ear = roundedPolygon({{7.4, 4.2}, {11.4, 7.0}, {7.0, 8.6}}, 0.8);
    const Path legs = add({rrect(6.2, 16, 3, 5.4, 1.3), rrect(12.8, 16, 3, 5.4, 1.3)});
    Path tail;
    tail.moveTo(3.8, 11.4);
    tail.cubicTo(2.2, 11.4, 1.6, 9.6, 2.6, 8.6);
    const Path pig = add({body, snout, ear, legs, stroked(tail, 1.5)});
    return cut(pig, add({stroked(line(9.6, 8.4, 13.4, 8.4), 1.4), circle(15.6, 11, 0.95)}));
}

Path lockPath() {
    Path shackle;
    shackle.moveTo(8, 11);
    shackle.lineTo(8, 7.4);
    shackle.arcTo(QRectF(8, 3.4, 8, 8), 180, -180);
    shackle.lineTo(16, 11);
    const Path body = rrect(4.5, 9.6, 15, 12, 2.4);
    const Path keyhole = add({circle(12, 14.6, 1.7), rrect(11.15, 15, 1.7, 3.4, 0.85)});
    return cut(add({stroked(shackle, 2.2, Qt::FlatCap), body}), keyhole);
}

Path warningPath() {
    const Path sign = roundedPolygon({{12, 1.8}, {23.1, 21.2}, {0.9, 21.2}}, 2.2);
    return cut(sign, exclamation(9.2, 14.0, 17.6));
}

// A plaster across the box: two pads either side of the dotted middle.
Path healingPath() {
    const Path strip = rrect(-10.6, -4.4, 21.2, 8.8, 4.4);
    Path seams = line(-3.9, -5, -3.9, 5);
    seams.moveTo(3.9, -5);
    seams.lineTo(3.9, 5);
    Path dots;
    for (qreal x : {-1.35, 1.35}) {
        for (qreal y : {-1.35, 1.35}) {
            dots.addEllipse(QPointF(x, y), 0.7, 0.7);
        }
    }
    QTransform t;
    t.translate(12, 12);
    t.rotate(-45);
    return t.map(cut(strip, add({stroked(seams, 1.1, Qt::FlatCap), dots})));
}

Path errorPath() {
    return cut(circle(12, 12, 10), exclamation(6.8, 12.8, 16.6));
}

Path globePath() {
    Path lines;
    lines.addEllipse(QPointF(12, 12), 4.2, 9);
    lines.moveTo(3, 12);
    lines.lineTo(21, 12);
    lines.moveTo(4.4, 7.6);
    lines.lineTo(19.6, 7.6);
    lines.moveTo(4.4, 16.4);
    lines.lineTo(19.6, 16.4);
    const Path inside = common(stroked(lines, 1.5, Qt::FlatCap), circle(12, 12, 9.2));
    return add({stroked(circle(12, 12, 9)), inside});
}

Path envelopePath() {
    const Path flap = stroked(polyline({{2.0, 6.4}, {12, 13.0}, {22.0, 6.4}}), 1.6);
    return cut(rrect(2.2, 4.6, 19.6, 14.8, 2.4), flap);
}

// A page with its top corner folded over and three lines of text.
Path documentPath() {
    const Path page = roundedPolygon({{4.5, 2}, {13.4, 2}, {19.5, 8.1}, {19.5, 22}, {4.5, 22}},
                                     {2.0, 0.4, 0.4, 2.0, 2.0});
    const Path corner = roundedPolygon({{13.4, 1.0}, {21, 1.0}, {21, 8.1}}, 0.0);
    const Path foldGap = stroked(polyline({{12.9, 1}, {12.9, 8.6}, {20.5, 8.6}}), 1.2, Qt::FlatCap);
    Path text = line(8, 12.4, 16, 12.4);
    text.moveTo(8, 15.6);
    text.lineTo(16, 15.6);
    text.moveTo(8, 18.8);
    text.lineTo(13, 18.8);
    const Path sheet = cut(page, add({corner, foldGap, stroked(text, 1.6)}));
    const Path fold = roundedPolygon({{13.9, 2.3}, {19.2, 7.6}, {13.9, 7.6}}, {0.3, 0.3, 0.9});
    return add({sheet, fold});
}

Path downloadPath() {
    const Path stem = stroked(line(12, 3.2, 12, 10), 2.4);
    const Path head = roundedPolygon({{6.4, 9.4}, {17.6, 9.4}, {12, 15.8}}, 1.0);
    return add({stem, head, tray()});
}

Path uploadPath() {
    const Path stem = stroked(line(12, 14.8, 12, 8), 2.4);
    const Path head = roundedPolygon({{6.4, 8.6}, {17.6, 8.6}, {12, 2.2}}, 1.0);
    return add({stem, head, tray()});
}

Path deleteBinPath() {
    const Path can =
        roundedPolygon({{5.6, 7.4}, {18.4, 7.4}, {17.3, 21.2}, {6.7, 21.2}}, {0.4, 0.4, 1.8, 1.8});
    Path grooves = line(10, 10.6, 10, 17.8);
    grooves.moveTo(14, 10.6);
    grooves.lineTo(14, 17.8);
    const Path lid = rrect(3.6, 4.6, 16.8, 2.2, 1.1);
    const Path handle = rrect(9.2, 2.4, 5.6, 3.2, 1.0);
    return add({cut(can, stroked(grooves, 1.6)), lid, handle});
}

Path chevronLeftPath() {
    return stroked(polyline({{15.4, 4.8}, {8.6, 12}, {15.4, 19.2}}), 2.4);
}

Path chevronRightPath() {
    return mirroredX(chevronLeftPath());
}

// The speaker icons are each centred on their own width, so one wave or two both sit mid-box.
Path volumeDownPath() {
    const Path wave = stroked(arc(12.4, 12, 4.4, -55, 110));
    return add({speaker(), wave}).translated(1.4, 0);
}

Path volumeUpPath() {
    const Path near = stroked(arc(12.6, 12, 3.6, -48, 96));
    const Path far = stroked(arc(12.6, 12, 7.6, -52, 104));
    return add({speaker(), near, far}).translated(-0.2, 0);
}

Path gesturePath() {
    Path trace;
    trace.moveTo(3.2, 16.4);
    trace.cubicTo(5.4, 11.2, 8.2, 5.4, 10.6, 6.2);
    trace.cubicTo(13.2, 7.2, 7.2, 15.0, 9.0, 18.0);
    trace.cubicTo(10.6, 20.6, 14.0, 14.2, 16.2, 12.4);
    trace.cubicTo(18.0, 11.0, 18.8, 13.2, 18.2, 15.6);
    trace.cubicTo(17.8, 17.4, 18.8, 18.6, 20.8, 17.6);
    return stroked(trace);
}

// A round seal with a scalloped rim and an N for "new".
Path newBadgePath() {
    std::vector<QPointF> pts;
    const int points = 12;
    for (int i = 0; i < points * 2; ++i) {
        pts.push_back(polar({12, 12}, i % 2 == 0 ? 10.6 : 8.4, 90 + i * 180.0 / points));
    }
    const Path seal = roundedPolygon(pts, {0.9, 0.5});
    return cut(seal, stroked(polyline({{8.8, 15.6}, {8.8, 8.4}, {15.2, 15.6}, {15.2, 8.4}}), 2.0));
}

Path sparklePath() {
    Path s;
    s.moveTo(12, 1.6);
    s.cubicTo(12.6, 7.6, 16.4, 11.4, 22.4, 12);
    s.cubicTo(16.4, 12.6, 12.6, 16.4, 12, 22.4);
    s.cubicTo(11.4, 16.4, 7.6, 12.6, 1.6, 12);
    s.cubicTo(7.6, 11.4, 11.4, 7.6, 12, 1.6);
    s.closeSubpath();
    return s;
}

Path buildPath(Icon icon) {
    switch (icon) {
        case Icon::backArrow:
            return backArrowPath();
        case Icon::close:
            return closePath();
        case Icon::check:
            return checkPath();
        case Icon::checkCircle:
            return checkCirclePath();
        case Icon::cancelCircle:
            return cancelCirclePath();
        case Icon::help:
            return helpPath();
        case Icon::helpCircle:
            return helpCirclePath();
        case Icon::info:
            return infoPath();
        case Icon::settings:
            return settingsPath();
        case Icon::play:
            return playPath();
        case Icon::replay:
            return replayPath();
        case Icon::home:
            return homePath();
        case Icon::calendarDay:
            return calendarDayPath();
        case Icon::calendarCheck:
            return calendarCheckPath();
        case Icon::infinity:
            return infinityPath();
        case Icon::grid:
            return gridPath();
        case Icon::trophy:
            return trophyPath();
        case Icon::barChart:
            return barChartPath();
        case Icon::lightBulb:
            return lightBulbPath();
        case Icon::lightBulbSparkles:
            return lightBulbSparklesPath();
        case Icon::spellCheck:
            return spellCheckPath();
        case Icon::shuffle:
            return shufflePath();
        case Icon::star:
            return starPath();
        case Icon::flame:
            return flamePath();
        case Icon::fire:
            return firePath();
        case Icon::medal:
            return medalPath();
        case Icon::badgeOne:
            return badgeOnePath();
        case Icon::ribbon:
            return ribbonPath();
        case Icon::diamond:
            return diamondPath();
        case Icon::openBook:
            return openBookPath();
        case Icon::book:
            return bookPath();
        case Icon::brain:
            return brainPath();
        case Icon::lightning:
            return lightningPath();
        case Icon::landscape:
            return landscapePath();
        case Icon::flag:
            return flagPath();
        case Icon::puzzlePiece:
            return puzzlePiecePath();
        case Icon::timer:
            return timerPath();
        case Icon::clock:
            return clockPath();
        case Icon::piggyBank:
            return piggyBankPath();
        case Icon::lock:
            return lockPath();
        case Icon::warning:
            return warningPath();
        case Icon::healing:
            return healingPath();
        case Icon::error:
            return errorPath();
        case Icon::globe:
            return globePath();
        case Icon::envelope:
            return envelopePath();
        case Icon::document:
            return documentPath();
        case Icon::download:
            return downloadPath();
        case Icon::upload:
            return uploadPath();
        case Icon::deleteBin:
            return deleteBinPath();
        case Icon::chevronLeft:
            return chevronLeftPath();
        case Icon::chevronRight:
            return chevronRightPath();
        case Icon::volumeDown:
            return volumeDownPath();
        case Icon::volumeUp:
            return volumeUpPath();
        case Icon::gesture:
            return gesturePath();
        case Icon::newBadge:
            return newBadgePath();
        case Icon::sparkle:
            return sparklePath();
    }
    return {};
}

}  // namespace

const QPainterPath& iconPath(Icon icon) {
    // Built on first use, one icon at a time: the boolean operations are not free.
    static std::array<QPainterPath, kIconCount> paths;
    static std::array<std::once_flag, kIconCount> built;
    static const QPainterPath empty;
    const int index = static_cast<int>(icon);
    if (index < 0 || index >= kIconCount) {
        return empty;
    }
    const auto slot = static_cast<std::size_t>(index);
    std::call_once(built[slot], [&] { paths[slot] = buildPath(icon); });
    return paths[slot];
}

void paintIcon(QPainter& painter, Icon icon, const QRectF& rect, const QColor& color) {
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / kDesign, side / kDesign);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(iconPath(icon));
    painter.restore();
}

QPixmap iconPixmap(Icon icon, int size, const QColor& color, qreal dpr) {
    if (size <= 0 || dpr <= 0) {
        return {};
    }
    const QString key = QStringLiteral("lettora-icon:%1:%2:%3:%4")
                            .arg(static_cast<int>(icon))
                            .arg(size)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(dpr);
    QPixmap pix;
    if (QPixmapCache::find(key, &pix)) {
        return pix;
    }
    const int device = static_cast<int>(std::lround(size * dpr));
    pix = QPixmap(device, device);
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    {
        QPainter p(&pix);
        paintIcon(p, icon, QRectF(0, 0, size, size), color);
    }
    QPixmapCache::insert(key, pix);
    return pix;
}

const char* iconName(Icon icon) {
    switch (icon) {
        case Icon::backArrow:
            return "back_arrow";
        case Icon::close:
            return "close";
        case Icon::check:
            return "check";
        case Icon::checkCircle:
            return "check_circle";
        case Icon::cancelCircle:
            return "cancel_circle";
        case Icon::help:
            return "help";
        case Icon::helpCircle:
            return "help_circle";
        case Icon::info:
            return "info";
        case Icon::settings:
            return "settings";
        case Icon::play:
            return "play";
        case Icon::replay:
            return "replay";
        case Icon::home:
            return "home";
        case Icon::calendarDay:
            return "calendar_day";
        case Icon::calendarCheck:
            return "calendar_check";
        case Icon::infinity:
            return "infinity";
        case Icon::grid:
            return "grid";
        case Icon::trophy:
            return "trophy";
        case Icon::barChart:
            return "bar_chart";
        case Icon::lightBulb:
            return "light_bulb";
        case Icon::lightBulbSparkles:
            return "light_bulb_sparkles";
        case Icon::spellCheck:
            return "spell_check";
        case Icon::shuffle:
            return "shuffle";
        case Icon::star:
            return "star";
        case Icon::flame:
            return "flame";
        case Icon::fire:
            return "fire";
        case Icon::medal:
            return "medal";
        case Icon::badgeOne:
            return "badge_one";
        case Icon::ribbon:
            return "ribbon";
        case Icon::diamond:
            return "diamond";
        case Icon::openBook:
            return "open_book";
        case Icon::book:
            return "book";
        case Icon::brain:
            return "brain";
        case Icon::lightning:
            return "lightning";
        case Icon::landscape:
            return "landscape";
        case Icon::flag:
            return "flag";
        case Icon::puzzlePiece:
            return "puzzle_piece";
        case Icon::timer:
            return "timer";
        case Icon::clock:
            return "clock";
        case Icon::piggyBank:
            return "piggy_bank";
        case Icon::lock:
            return "lock";
        case Icon::warning:
            return "warning";
        case Icon::healing:
            return "healing";
        case Icon::error:
            return "error";
        case Icon::globe:
            return "globe";
        case Icon::envelope:
            return "envelope";
        case Icon::document:
            return "document";
        case Icon::download:
            return "download";
        case Icon::upload:
            return "upload";
        case Icon::deleteBin:
            return "delete_bin";
        case Icon::chevronLeft:
            return "chevron_left";
        case Icon::chevronRight:
            return "chevron_right";
        case Icon::volumeDown:
            return "volume_down";
        case Icon::volumeUp:
            return "volume_up";
        case Icon::gesture:
            return "gesture";
        case Icon::newBadge:
            return "new_badge";
        case Icon::sparkle:
            return "sparkle";
    }
    return "";
}

}  // namespace lettora::ui
