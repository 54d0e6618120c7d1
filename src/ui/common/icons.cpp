#include "ui/common/icons.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QtDebug>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <mutex>

#include "ui/app/paths.h"

namespace lettora::ui {

namespace {

// Each icon is one SVG file of assets/icons/ (see its README for where they come from). They are
// black shapes on a square view box; painting tints them in the caller's colour.
struct IconFile {
    Icon icon;
    const char* name;     // stable lower_snake name for tests and tools
    const char* file;     // in assets/icons/
    bool turned = false;  // drawn upside down (a hanging lamp stood upright)
};

constexpr IconFile kIconFiles[] = {
    {Icon::backArrow, "back_arrow", "arrow_back.svg"},
    {Icon::close, "close", "close.svg"},
    {Icon::check, "check", "check.svg"},
    {Icon::checkCircle, "check_circle", "check_circle-fill.svg"},
    {Icon::cancelCircle, "cancel_circle", "cancel-fill.svg"},
    {Icon::help, "help", "question_mark.svg"},
    {Icon::helpCircle, "help_circle", "help-fill.svg"},
    {Icon::info, "info", "info-fill.svg"},
    {Icon::settings, "settings", "settings-fill.svg"},
    {Icon::play, "play", "play_arrow-fill.svg"},
    {Icon::replay, "replay", "replay.svg"},
    {Icon::home, "home", "home-fill.svg"},
    {Icon::calendarDay, "calendar_day", "today-fill.svg"},
    {Icon::calendarCheck, "calendar_check", "event_available-fill.svg"},
    {Icon::infinity, "infinity", "all_inclusive.svg"},
    {Icon::grid, "grid", "apps.svg"},
    {Icon::trophy, "trophy", "trophy-fill.svg"},
    {Icon::barChart, "bar_chart", "bar_chart.svg"},
    {Icon::lightBulb, "light_bulb", "lightbulb-fill.svg"},
    {Icon::lightBulbSparkles, "light_bulb_sparkles", "wb_incandescent-fill.svg", true},
    {Icon::spellCheck, "spell_check", "spellcheck.svg"},
    {Icon::shuffle, "shuffle", "shuffle.svg"},
    {Icon::star, "star", "star-fill.svg"},
    {Icon::flame, "flame", "mode_heat.svg"},
    {Icon::fire, "fire", "local_fire_department-fill.svg"},
    {Icon::medal, "medal", "military_tech-fill.svg"},
    {Icon::badgeOne, "badge_one", "looks_one-fill.svg"},
    {Icon::ribbon, "ribbon", "workspace_premium-fill.svg"},
    {Icon::diamond, "diamond", "diamond-fill.svg"},
    {Icon::openBook, "open_book", "menu_book-fill.svg"},
    {Icon::book, "book", "book-fill.svg"},
    {Icon::brain, "brain", "neurology-fill.svg"},
    {Icon::lightning, "lightning", "bolt-fill.svg"},
    {Icon::landscape, "landscape", "landscape-fill.svg"},
    {Icon::flag, "flag", "flag-fill.svg"},
    {Icon::puzzlePiece, "puzzle_piece", "extension-fill.svg"},
    {Icon::timer, "timer", "timer.svg"},
    {Icon::clock, "clock", "schedule-fill.svg"},
    {Icon::piggyBank, "piggy_bank", "savings-fill.svg"},
    {Icon::lock, "lock", "lock-fill.svg"},
    {Icon::warning, "warning", "warning-fill.svg"},
    {Icon::healing, "healing", "healing-fill.svg"},
    {Icon::error, "error", "error-fill.svg"},
    {Icon::globe, "globe", "language.svg"},
    {Icon::envelope, "envelope", "mail-fill.svg"},
    {Icon::document, "document", "description-fill.svg"},
    {Icon::download, "download", "download.svg"},
    {Icon::upload, "upload", "upload.svg"},
    {Icon::deleteBin, "delete_bin", "delete-fill.svg"},
    {Icon::chevronLeft, "chevron_left", "chevron_left.svg"},
    {Icon::chevronRight, "chevron_right", "chevron_right.svg"},
    {Icon::volumeDown, "volume_down", "volume_down-fill.svg"},
    {Icon::volumeUp, "volume_up", "volume_up-fill.svg"},
    {Icon::gesture, "gesture", "gesture.svg"},
    {Icon::newBadge, "new_badge", "fiber_new-fill.svg"},
    {Icon::sparkle, "sparkle", "star_shine-fill.svg"},
};

constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < std::size(kIconFiles); ++i) {
        if (static_cast<std::size_t>(kIconFiles[i].icon) != i) {
            return false;
        }
    }
    return std::size(kIconFiles) == kIconCount;
}
static_assert(inEnumOrder(), "kIconFiles needs one row per Icon, in the enum's order");

const IconFile* entry(Icon icon) {
    const auto index = static_cast<std::size_t>(icon);
    return index < std::size(kIconFiles) ? &kIconFiles[index] : nullptr;
}

// The SVG text of each icon, read on first use; empty when the file cannot be read.
const QByteArray& svgData(const IconFile& f) {
    static std::array<QByteArray, kIconCount> data;
    static std::array<std::once_flag, kIconCount> read;
    static const QString folder = appPaths().assets + QStringLiteral("/icons/");
    const auto slot = static_cast<std::size_t>(f.icon);
    std::call_once(read[slot], [&] {
        QFile file(folder + QLatin1String(f.file));
        if (file.open(QIODevice::ReadOnly)) {
            data[slot] = file.readAll();
        }
        if (data[slot].isEmpty()) {
            qWarning("Icon %s: cannot read %s", f.name, qPrintable(file.fileName()));
        }
    });
    return data[slot];
}

// The icon filling `device` x `device` pixels in `color`; transparent when its file is missing.
QImage render(const IconFile& f, int device, const QColor& color) {
    QImage image(device, device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(svgData(f));
    if (!svg.isValid()) {
        return image;
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (f.turned) {
        p.translate(device, device);
        p.rotate(180);
    }
    svg.render(&p, QRectF(0, 0, device, device));
    p.resetTransform();
    // Keep the shape's coverage, take the colour (and its alpha) from `color`.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    return image;
}

QPixmap cachedPixmap(const IconFile& f, int device, const QColor& color) {
    const QString key = QStringLiteral("lettora-icon:%1:%2:%3")
                            .arg(static_cast<int>(f.icon))
                            .arg(device)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap pix;
    if (!QPixmapCache::find(key, &pix)) {
        pix = QPixmap::fromImage(render(f, device, color));
        QPixmapCache::insert(key, pix);
    }
    return pix;
}

}  // namespace

void paintIcon(QPainter& painter, Icon icon, const QRectF& rect, const QColor& color) {
    const IconFile* f = entry(icon);
    const qreal side = std::min(rect.width(), rect.height());
    if (f == nullptr || side <= 0) {
        return;
    }
    // Rendered at the number of device pixels the square covers, so that it stays sharp on
    // high-density screens and under a scaling painter.
    const qreal dpr = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal scale = std::sqrt(std::abs(painter.worldTransform().determinant())) * dpr;
    const int device = std::max(1, static_cast<int>(std::lround(side * scale)));
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(square, cachedPixmap(*f, device, color), QRectF(0, 0, device, device));
    painter.restore();
}

QPixmap iconPixmap(Icon icon, int size, const QColor& color, qreal dpr) {
    const IconFile* f = entry(icon);
    if (f == nullptr || size <= 0 || dpr <= 0) {
        return {};
    }
    QPixmap pix = cachedPixmap(*f, static_cast<int>(std::lround(size * dpr)), color);
    pix.setDevicePixelRatio(dpr);
    return pix;
}

const char* iconName(Icon icon) {
    const IconFile* f = entry(icon);
    return f != nullptr ? f->name : "";
}

const char* iconFile(Icon icon) {
    const IconFile* f = entry(icon);
    return f != nullptr ? f->file : "";
}

}  // namespace lettora::ui
