#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace lettora::ui {

// The game's icons: rounded Material Symbols drawn from the SVG files in assets/icons/ (one
// file per icon, see icons.cpp), tinted in the colour asked for.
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

// Paints the icon in `color` in the largest square centred in `rect`.
void paintIcon(QPainter& painter, Icon icon, const QRectF& rect, const QColor& color);

// The icon as a pixmap of logical size `size` x `size` at device pixel ratio `dpr`. Cached.
QPixmap iconPixmap(Icon icon, int size, const QColor& color, qreal dpr = 1.0);

// Stable lower_snake name ("back_arrow"), for tests and tools.
const char* iconName(Icon icon);

// The icon's file name in assets/icons/ ("arrow_back.svg").
const char* iconFile(Icon icon);

}  // namespace lettora::ui
