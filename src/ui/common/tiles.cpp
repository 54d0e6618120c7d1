#include "ui/common/tiles.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include "ui/common/accessibility.h"
#include "ui/common/buttons.h"
#include "ui/common/format.h"
#include "ui/common/painting.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

// Room around the coin chip's pill for its focus ring, which would otherwise be cut off.
constexpr int kChipRingRoom = 4;

// Draws a letter centred in `rect` in the tile letter style (weight 900, 0.62 of `tile`).
void drawTileLetter(QPainter& p, const QRectF& rect, const QString& letter, const QColor& color,
                    qreal tile) {
    const TextStyle style = tileLetterStyle(color, tile);
    p.setFont(style.font(1.0));
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, letter);
}

}  // namespace

void paintLetterTile(QPainter& p, const QRectF& r, const QString& letter, const Theme& t) {
    paintTileFace(p, r, t);
    paintTileLetter(p, r, letter, t.game);
}

void paintTileFace(QPainter& p, const QRectF& r, const Theme& t) {
    const GameColors& g = t.game;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal size = r.width();
    const qreal radius = 0.18 * size;
    drawShadow(p, r, radius, t.depth.tile, size);
    const qreal edge = t.line.tile;
    p.setPen(QPen(g.tileEdge, edge));
    p.setBrush(g.tileFace);
    p.drawRoundedRect(r.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), radius, radius);
    p.restore();
}

void paintTileLetter(QPainter& p, const QRectF& r, const QString& letter, const GameColors& g) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    drawTileLetter(p, r, letter.toUpper(), g.tileInk, r.width());
    p.restore();
}

// ---------------------------------------------------------------- CoinIcon

CoinIcon::CoinIcon(int size, QWidget* parent) : QWidget(parent), size_(size) {
    setFixedSize(size, size);
    hideFromAccessibility(this);
    followTheme(this);
}

void CoinIcon::setSize(int size) {
    size_ = size;
    setFixedSize(size, size);
    update();
}

void CoinIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const GameColors& g = gameColors();
    paintCoin(p, QRectF(0, 0, size_, size_), g.gold, g.goldDeep);
}

// ---------------------------------------------------------------- LetterTile

LetterTile::LetterTile(const QString& letter, int size, QWidget* parent)
    : QWidget(parent), letter_(letter), size_(size) {
    setFixedSize(size, size);
    setAccessibleName(letter.toUpper());
    followTheme(this);
}

void LetterTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintLetterTile(p, QRectF(0, 0, size_, size_), letter_, theme());
}

// ---------------------------------------------------------------- CoinChip

CoinChip::CoinChip(QWidget* parent) : KeyButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleRole(this, QAccessible::StaticText);
    animation_.setDuration(520);
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shown_ = v.toDouble();
        updateGeometry();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) {
            onTap_();
        }
    });
    followTheme(this);
    setAccessibleName(QStringLiteral("0 coins"));
}

void CoinChip::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    setFocusPolicy(onTap_ ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleRole(this, onTap_ ? QAccessible::Button : QAccessible::StaticText);
}

void CoinChip::setCoins(std::int64_t coins) {
    if (initialised_ && coins == target_) {
        return;
    }
    const double from = shown_;
    target_ = coins;
    setAccessibleName(QStringLiteral("%1 coins").arg(coins));
    if (!initialised_ || animationsDisabled()) {
        initialised_ = true;
        animation_.stop();
        shown_ = static_cast<double>(coins);
        updateGeometry();
        update();
        return;
    }
    animation_.stop();
    animation_.setStartValue(from);
    animation_.setEndValue(static_cast<double>(coins));
    animation_.start();
}

QString CoinChip::shownText() const {
    return formatNumber(static_cast<std::int64_t>(std::llround(shown_)));
}

QSize CoinChip::sizeHint() const {
    const QFontMetricsF fm(textTheme().title.font(1.0));
    // Room for the final balance so the chip does not jitter while counting.
    const qreal textW =
        qMax(fm.horizontalAdvance(shownText()), fm.horizontalAdvance(formatNumber(target_)));
    return QSize(qCeil(6 + 28 + 8 + textW + 14) + 2 * kChipRingRoom,
                 qMax(40, qCeil(fm.height() + 8)) + 2 * kChipRingRoom);
}

void CoinChip::paintEvent(QPaintEvent*) {
    const Theme& t = theme();
    const GameColors& g = t.game;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal inset = kChipRingRoom + 1;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    constexpr qreal coin = 28;
    // The pill and its coin are kept; the count changes on its own.
    pill_.draw(p, size(), devicePixelRatioF(), {g, r}, [&t, &g, &r](QPainter& pp) {
        pp.setRenderHint(QPainter::Antialiasing);
        pp.setPen(QPen(g.gold, t.ring.gold));
        pp.setBrush(t.colors.chip);
        pp.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        paintCoin(pp, QRectF(r.left() + 5, r.center().y() - coin / 2, coin, coin), g.gold,
                  g.goldDeep);
    });
    p.setFont(textTheme().title.font(1.0));
    p.setPen(t.colors.onWood);
    p.drawText(QRectF(r.left() + 5 + coin + 8, r.top(), r.width() - coin - 26, r.height()),
               Qt::AlignVCenter | Qt::AlignLeft, shownText());
    if (onTap_ && hasFocus()) {
        const QRectF ring = r.adjusted(-1.5, -1.5, 1.5, 1.5);
        paintFocusRing(p, ring, ring.height() / 2);
    }
}

// ---------------------------------------------------------------- Logo

Logo::Logo(int maxTile, QWidget* parent) : QWidget(parent), maxTile_(maxTile) {
    setAccessibleName(QStringLiteral("Lettora"));
    setAccessibleLeaf(this, QAccessible::Heading);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    followTheme(this);
}

qreal Logo::tileFor(int width) const {
    return qBound<qreal>(24, width / 8.2, maxTile_);
}

int Logo::heightForWidth(int width) const {
    const qreal t = tileFor(width);
    const qreal tiles = 1.08 * t;
    const qreal plaque = 0.08 * t + 2 * 0.12 * t + 1.25 * 0.62 * t * 1.2 + 4;
    return qCeil(tiles + plaque + 2);
}

QSize Logo::sizeHint() const {
    const int w = qRound(maxTile_ * 8.2);
    return QSize(w, heightForWidth(w));
}

void Logo::paintEvent(QPaintEvent*) {
    const Theme& th = theme();
    const GameColors& g = th.game;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = tileFor(width());
    const qreal cell = 1.08 * t;
    const qreal rowW = 4 * cell;
    qreal x = (width() - rowW) / 2;
    const QString first = QStringLiteral("LETT");
    for (const QChar c : first) {
        paintLetterTile(p, QRectF(x + 0.04 * t, 0.04 * t, t, t), QString(c), th);
        x += cell;
    }
    // The plaque under the tiles.
    const TextStyle oraStyle = tileLetterStyle(g.gold, 1.25 * t);
    QFont oraFont = oraStyle.font(1.0);
    oraFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.06 * t);
    const QFontMetricsF fm(oraFont);
    const QString second = QStringLiteral("ORA");
    const qreal textW = fm.horizontalAdvance(second);
    const qreal textH = oraStyle.size * 1.2;
    const QRectF plaque((width() - (textW + 0.6 * t)) / 2, cell + 0.08 * t, textW + 0.6 * t,
                        textH + 0.24 * t);
    p.setBrush(verticalFill(plaque, g.woodLight, g.wood, th));
    p.setPen(QPen(g.woodDark, 2));
    p.drawRoundedRect(plaque.adjusted(1, 1, -1, -1), 0.3 * t, 0.3 * t);
    p.setFont(oraFont);
    const QRectF textRect = plaque.adjusted(0.3 * t, 0.12 * t, -0.3 * t, -0.12 * t);
    p.setPen(kBlack45);
    p.drawText(textRect.translated(0, 2), Qt::AlignCenter, second);
    p.setPen(g.gold);
    p.drawText(textRect, Qt::AlignCenter, second);
}

}  // namespace lettora::ui
