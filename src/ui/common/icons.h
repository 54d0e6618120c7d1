#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace lettora::ui {

// The game's own icons, drawn in code on a 24x24 grid: filled, rounded shapes with 2 px
// strokes where lines are needed, so they read at 16-24 px and stay crisp when large.
enum class Icon {
    backArrow,
    close,
    check,
    checkCircle,
    cancelCircle,
    help,
    helpCircle,
    info,
    settings,
    play,
    replay,
    home,
    calendarDay,
    calendarCheck,
    infinity,
    grid,
    trophy,
    barChart,
    lightBulb,
    lightBulbSparkles,
    spellCheck,
    shuffle,
    star,
    flame,
    fire,
    medal,
    badgeOne,
    ribbon,
    diamond,
    openBook,
    book,
    brain,
    lightning,
    landscape,
    flag,
    puzzlePiece,
    timer,
    clock,
    piggyBank,
    lock,
    warning,
    healing,
    error,
    globe,
    envelope,
    document,
    download,
    upload,
    deleteBin,
    chevronLeft,
    chevronRight,
    volumeDown,
    volumeUp,
    gesture,
    newBadge,
    sparkle,
};

inline constexpr int kIconCount = static_cast<int>(Icon::sparkle) + 1;

// Paints the icon centred in `rect`, scaled uniformly from its 24x24 design box, in `color`.
void paintIcon(QPainter& painter, Icon icon, const QRectF& rect, const QColor& color);

// The icon as a pixmap of logical size `size` x `size` at device pixel ratio `dpr`. Cached.
QPixmap iconPixmap(Icon icon, int size, const QColor& color, qreal dpr = 1.0);

// The icon's outline in design units (the 24x24 box), for callers that compose their own shapes.
const QPainterPath& iconPath(Icon icon);

// Stable lower_snake name ("back_arrow"), for tests and tools.
const char* iconName(Icon icon);

}  // namespace lettora::ui
