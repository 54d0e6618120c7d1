#include "ui/common/buttons.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include "ui/common/label.h"
#include "ui/common/painting.h"
#include "ui/theme/theme.h"

namespace lettora::ui {

namespace {

constexpr qreal kRoundElevation = 4;
constexpr qreal kGoldElevation = 5;
constexpr qreal kGoldRadius = 22;
constexpr int kGoldMinHeight = 60;
// Room around a filled button's shape for its focus ring.
constexpr int kFilledRingRoom = 4;

int roundMargin() {
    return static_cast<int>(shadowMargin(kRoundElevation));
}
int goldMargin() {
    return static_cast<int>(shadowMargin(kGoldElevation));
}

}  // namespace

void paintFocusRing(QPainter& p, const QRectF& rect, qreal radius) {
    const Rings& r = theme().ring;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(r.focusHaloColor, r.focusHalo));
    p.drawRoundedRect(rect, radius, radius);
    p.setPen(QPen(r.focusInk, r.focus));
    p.drawRoundedRect(rect, radius, radius);
    p.restore();
}

// ---------------------------------------------------------------- RoundButton

RoundButton::RoundButton(Icon icon, const QString& label, int size, QWidget* parent)
    : KeyButton(parent), icon_(icon), label_(label), size_(size) {
    setFocusPolicy(Qt::StrongFocus);
    setEnabled(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) {
            onTap_();
        }
    });
    followTheme(this);
    refreshName();
}

void RoundButton::setIcon(Icon icon) {
    icon_ = icon;
    update();
}

void RoundButton::setLabel(const QString& label) {
    label_ = label;
    refreshName();
}

void RoundButton::setBadge(const QString& badge) {
    if (badge != badge_) {
        badge_ = badge;
        refreshName();
        update();
    }
}

void RoundButton::setBadgeSpoken(bool spoken) {
    badgeSpoken_ = spoken;
    refreshName();
}

void RoundButton::setGold(bool gold) {
    gold_ = gold;
    update();
}

void RoundButton::setDiameter(int size) {
    if (size != size_) {
        size_ = size;
        updateGeometry();
        update();
    }
}

void RoundButton::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    setEnabled(static_cast<bool>(onTap_));
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void RoundButton::setBadgeDimmed(bool dimmed) {
    if (dimmed != badgeDimmed_) {
        badgeDimmed_ = dimmed;
        update();
    }
}

void RoundButton::setDescription(const QString& description) {
    if (description != accessibleDescription()) {
        setAccessibleDescription(description);
    }
}

void RoundButton::setKeyHint(const QString& key) {
    keyHint_ = key;
    refreshName();
}

void RoundButton::refreshName() {
    setToolTip(keyHint_.isEmpty() ? label_ : QStringLiteral("%1 (%2)").arg(label_, keyHint_));
    setAccessibleName(badge_.isEmpty() || !badgeSpoken_ ? label_
                                                        : label_ + QStringLiteral(", ") + badge_);
}

QSize RoundButton::sizeHint() const {
    const int m = roundMargin();
    return QSize(size_ + 2 * m, size_ + 2 * m);
}

QRectF RoundButton::disc() const {
    const QRectF r(rect());
    const qreal d = qMin<qreal>(size_, qMin(r.width(), r.height()));
    return QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
}

bool RoundButton::hitButton(const QPoint& pos) const {
    const QRectF d = disc();
    const QPointF v = QPointF(pos) - d.center();
    return v.x() * v.x() + v.y() * v.y() <= d.width() * d.width() / 4;
}

QColor RoundButton::ink(const Theme& t) const {
    return gold_ ? t.colors.onGoldButton : QColor(Qt::white);
}

void RoundButton::paintEvent(QPaintEvent*) {
    const Theme& t = theme();
    const GameColors& g = t.game;
    const QRectF d = disc();
    const qreal s = d.width();
    const FaceKey key{g, d, isEnabled() ? 1.0 : 0.45, gold_, isDown(), icon_, !badge_.isEmpty()};
    const QColor ink = this->ink(t);
    // Everything but the badge's text is kept: the buttons sit beside the wheel, under the
    // repaints of a drag.
    const qreal is = (key.badge ? 0.4 : 0.5) * s;
    const qreal badgeH = 0.22 * s;  // line height 1.0
    const qreal iconTop = key.badge ? d.center().y() - (is + badgeH) / 2 : d.center().y() - is / 2;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    face_.draw(p, size(), devicePixelRatioF(), key, [&](QPainter& fp) {
        fp.setRenderHint(QPainter::Antialiasing);
        fp.setOpacity(key.opacity);
        drawElevation(fp, d, s / 2, t.depth.round);
        const QColor top = gold_ ? g.gold : g.woodLight;
        const QColor bottom = gold_ ? g.goldDeep : g.wood;
        fp.setBrush(verticalFill(d, top, bottom, t));
        const qreal ring = t.line.control;
        fp.setPen(QPen(g.woodDark, ring));
        fp.drawEllipse(d.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        if (key.down) {
            fp.setPen(Qt::NoPen);
            fp.setBrush(withOpacity(Qt::black, 0.12));
            fp.drawEllipse(d.adjusted(ring, ring, -ring, -ring));
        }
        paintIcon(fp, icon_, QRectF(d.center().x() - is / 2, iconTop, is, is), ink);
    });
    if (key.badge) {
        TextStyle badgeStyle = textTheme().labelSmall;
        badgeStyle.size = 0.22 * s;
        // A price the player cannot pay is shown faint.
        p.setOpacity(key.opacity * (badgeDimmed_ ? 0.4 : 1.0));
        p.setFont(badgeStyle.font(1.0));
        p.setPen(ink);
        p.drawText(QRectF(d.left(), iconTop + is - 1, s, badgeH + 2),
                   Qt::AlignHCenter | Qt::AlignTop, badge_);
    }
    if (hasFocus()) {
        p.setOpacity(1);
        paintFocusRing(p, d.adjusted(-3, -3, 3, 3), s / 2 + 3);
    }
}

// ---------------------------------------------------------------- GoldButton

struct GoldButton::Metrics {
    QRectF labelRect;
    QRectF subtitleRect;
    QRectF iconRect;
    int height;
};

GoldButton::GoldButton(const QString& label, QWidget* parent) : KeyButton(parent), label_(label) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) {
            onTap_();
        }
    });
    followTheme(this);
    refreshName();
}

void GoldButton::setLabel(const QString& label) {
    label_ = label;
    refreshName();
    updateGeometry();
    update();
}

void GoldButton::setSubtitle(const QString& subtitle) {
    subtitle_ = subtitle;
    refreshName();
    updateGeometry();
    update();
}

void GoldButton::setIcon(std::optional<Icon> icon) {
    icon_ = icon;
    updateGeometry();
    update();
}

void GoldButton::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
}

void GoldButton::refreshName() {
    setAccessibleName(subtitle_.isEmpty() ? label_ : label_ + QStringLiteral(", ") + subtitle_);
}

GoldButton::Metrics GoldButton::measure(int width) const {
    const int m = goldMargin();
    const qreal inner = qMax(40, width - 2 * m - 32);  // 16 padding each side
    const qreal scale = textScaleFor(this);
    const QFontMetricsF fl(textTheme().titleLarge.font(scale));
    const QFontMetricsF fs(textTheme().bodySmall.font(scale));
    const qreal iconW = icon_ ? 30 + 10 : 0;
    const qreal textW = qMax<qreal>(20, inner - iconW);
    const QRectF lb =
        fl.boundingRect(QRectF(0, 0, textW, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, label_);
    QRectF sb;
    if (!subtitle_.isEmpty()) {
        sb = fs.boundingRect(QRectF(0, 0, textW, 1e6), Qt::AlignHCenter | Qt::TextWordWrap,
                             subtitle_);
    }
    const qreal textH = lb.height() + (subtitle_.isEmpty() ? 0 : sb.height() + 2);
    const qreal contentH = qMax<qreal>(icon_ ? 30 : 0, textH);
    const int h = qMax(qRound(kGoldMinHeight * growthOf(this)), qCeil(contentH + 20));
    Metrics mt;
    mt.height = h + 2 * m;
    const qreal usedW = iconW + qMax(lb.width(), sb.width());
    const qreal left = m + (width - 2 * m - usedW) / 2;
    const qreal top = m + (h - textH) / 2;
    if (icon_) {
        mt.iconRect = QRectF(left, m + (h - 30) / 2.0, 30, 30);
    }
    const qreal textLeft = left + iconW;
    // Drawn in the width they were measured in, about the centre of the text column: a rect as
    // narrow as the wrapped text can wrap it once more and lose its last line.
    const qreal centre = textLeft + qMax(lb.width(), sb.width()) / 2;
    mt.labelRect = QRectF(centre - textW / 2, top, textW, lb.height());
    mt.subtitleRect = QRectF(centre - textW / 2, top + lb.height() + 2, textW, sb.height());
    return mt;
}

int GoldButton::heightForWidth(int width) const {
    return measure(width).height;
}

QSize GoldButton::sizeHint() const {
    const int w = 320;
    return QSize(w, heightForWidth(w));
}

QSize GoldButton::minimumSizeHint() const {
    return QSize(160, heightForWidth(160));
}

void GoldButton::paintEvent(QPaintEvent*) {
    const Theme& t = theme();
    const GameColors& g = t.game;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int m = goldMargin();
    const QRectF card = QRectF(rect()).adjusted(m, m, -m, -m);
    drawElevation(p, card, kGoldRadius, t.depth.gold);
    const qreal border = t.line.control;
    p.setBrush(goldFill(card, t));
    p.setPen(QPen(g.goldDeep, border));
    const QRectF shape = card.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.drawRoundedRect(shape, kGoldRadius, kGoldRadius);
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(g.onGold, isDown() ? 0.12 : 0.05));
        p.drawRoundedRect(shape, kGoldRadius, kGoldRadius);
    }
    const Metrics mt = measure(width());
    if (icon_) {
        paintIcon(p, *icon_, mt.iconRect, g.onGold);
    }
    const qreal scale = textScaleFor(this);
    p.setPen(g.onGold);
    p.setFont(textTheme().titleLarge.font(scale));
    p.drawText(mt.labelRect, Qt::AlignHCenter | Qt::TextWordWrap, label_);
    if (!subtitle_.isEmpty()) {
        p.setFont(textTheme().bodySmall.font(scale));
        p.drawText(mt.subtitleRect, Qt::AlignHCenter | Qt::TextWordWrap, subtitle_);
    }
    if (hasFocus()) {
        paintFocusRing(p, card.adjusted(-2, -2, 2, 2), kGoldRadius + 2);
    }
}

// ---------------------------------------------------------------- TextButton

TextButton::TextButton(const QString& label, std::optional<Icon> icon, QWidget* parent)
    : KeyButton(parent), icon_(icon) {
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    followTheme(this);
}

void TextButton::setColor(std::function<QColor()> color) {
    color_ = std::move(color);
    update();
}

QSize TextButton::sizeHint() const {
    const QFontMetricsF fm(textTheme().labelLarge.font(textScaleFor(this)));
    const qreal w = fm.horizontalAdvance(text()) + (icon_ ? 26 : 0) + 24;
    return QSize(qMax(48, qCeil(w)), qMax(48, qCeil(fm.height() + 16)));
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = color_ ? color_() : theme().scheme.primary;
    const QRectF r(rect());
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(c, isDown() ? 0.14 : 0.07));
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 14, 14);
    }
    const QFont font = textTheme().labelLarge.font(textScaleFor(this));
    const QFontMetricsF fm(font);
    const qreal textW = fm.horizontalAdvance(text());
    const qreal total = textW + (icon_ ? 26 : 0);
    qreal x = r.center().x() - total / 2;
    if (icon_) {
        paintIcon(p, *icon_, QRectF(x, r.center().y() - 10, 20, 20), c);
        x += 26;
    }
    p.setFont(font);
    p.setPen(c);
    p.drawText(QRectF(x, r.top(), textW + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        paintFocusRing(p, r.adjusted(3.5, 3.5, -3.5, -3.5), 11);
    }
}

// ---------------------------------------------------------------- FilledButton

FilledButton::FilledButton(const QString& label, Style style, std::optional<Icon> icon,
                           QWidget* parent)
    : KeyButton(parent), style_(style), icon_(icon) {
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    followTheme(this);
}

QSize FilledButton::sizeHint() const {
    const QFontMetricsF fm(textTheme().labelLarge.font(textScaleFor(this)));
    const qreal w = fm.horizontalAdvance(text()) + (icon_ ? 28 : 0) + 48;
    return QSize(qMax(48, qCeil(w)) + 2 * kFilledRingRoom,
                 qMax(qRound(52 * growthOf(this)), qCeil(fm.height() + 20)) + 2 * kFilledRingRoom);
}

QSize FilledButton::minimumSizeHint() const {
    return QSize(48 + 2 * kFilledRingRoom, sizeHint().height());
}

void FilledButton::paintEvent(QPaintEvent*) {
    const Theme& t = theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        p.setOpacity(0.45);
    }
    const qreal inset = kFilledRingRoom + 1.5;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QColor fg;
    if (style_ == Style::outlined) {
        fg = t.scheme.primary;
        p.setPen(QPen(t.scheme.primary, t.line.outline));
        p.setBrush(isDown() ? withOpacity(fg, 0.12)
                            : (underMouse() ? withOpacity(fg, 0.06) : QColor(Qt::transparent)));
    } else {
        const QColor bg = style_ == Style::danger ? t.scheme.error : t.scheme.primary;
        fg = style_ == Style::danger ? t.scheme.onError : t.scheme.onPrimary;
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? mixColors(bg, fg, 0.15)
                            : (underMouse() ? mixColors(bg, fg, 0.07) : bg));
    }
    p.drawRoundedRect(r, 14, 14);
    const QFont font = t.text.labelLarge.font(textScaleFor(this));
    const QFontMetricsF fm(font);
    const qreal textW = fm.horizontalAdvance(text());
    const qreal total = textW + (icon_ ? 28 : 0);
    qreal x = r.center().x() - total / 2;
    if (icon_) {
        paintIcon(p, *icon_, QRectF(x, r.center().y() - 10, 20, 20), fg);
        x += 28;
    }
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(x, r.top(), textW + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        p.setOpacity(1);
        paintFocusRing(p,
                       r.adjusted(-kFilledRingRoom + 2.5, -kFilledRingRoom + 2.5,
                                  kFilledRingRoom - 2.5, kFilledRingRoom - 2.5),
                       14 + kFilledRingRoom - 2.5);
    }
}

}  // namespace lettora::ui
