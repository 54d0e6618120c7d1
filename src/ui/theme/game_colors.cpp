#include "ui/theme/game_colors.h"

#include <QtGlobal>

namespace lettora::ui {

namespace {

GameColors palette(std::initializer_list<QRgb> argb, bool highContrast) {
    const QRgb* v = argb.begin();
    auto c = [&v]() { return QColor::fromRgba(*v++); };
    GameColors g;
    g.skyTop = c();
    g.skyBottom = c();
    g.sun = c();
    g.rangeFar = c();
    g.rangeNear = c();
    g.water = c();
    g.treesFar = c();
    g.treesNear = c();
    g.meadow = c();
    g.tileFace = c();
    g.tileEdge = c();
    g.tileInk = c();
    g.cellEmpty = c();
    g.cellEdge = c();
    g.wood = c();
    g.woodDark = c();
    g.woodLight = c();
    g.gold = c();
    g.goldDeep = c();
    g.onGold = c();
    g.panel = c();
    g.panelEdge = c();
    g.ink = c();
    g.inkMuted = c();
    g.titleOnScene = c();
    g.success = c();
    g.danger = c();
    g.highContrast = highContrast;
    Q_ASSERT(v == argb.end());
    return g;
}

}  // namespace

const GameColors& GameColors::light() {
    static const GameColors p =
        palette({0xFF3D97E0, 0xFFCDEBFB, 0xFFFFE9A8, 0xFF9DBEE0, 0xFF6B95C4, 0xFF4AA3DE, 0xFF3F8A52,
                 0xFF2C6B3C, 0xFF7DB862, 0xFFFBF3DF, 0xFFDCC896, 0xFF16234F, 0xD9FFFFFF, 0xFF8FA9C8,
                 0xFFB66A32, 0xFF7E4219, 0xFFD9954F, 0xFFFFC73A, 0xFFC98A0A, 0xFF3B2504, 0xFFFFF8E7,
                 0xFFE6D5AA, 0xFF16234F, 0xFF55608A, 0xFFFFFFFF, 0xFF1F7A45, 0xFFB3261E},
                false);
    return p;
}

const GameColors& GameColors::dark() {
    static const GameColors p =
        palette({0xFF0B1533, 0xFF3A4A80, 0xFFE9E3C8, 0xFF34457A, 0xFF243560, 0xFF1E3B6E, 0xFF173D2C,
                 0xFF0F2A1E, 0xFF1C4630, 0xFFF1E6C8, 0xFFB9A56F, 0xFF16234F, 0x802A3B6B, 0xFF8C9CCB,
                 0xFF8F522A, 0xFF55300F, 0xFFB57A42, 0xFFFFC73A, 0xFFB07A0A, 0xFF3B2504, 0xFF1B2547,
                 0xFF3A4878, 0xFFF6EED8, 0xFFB7C0E0, 0xFFFFFFFF, 0xFF7BD9A0, 0xFFFFB4AB},
                false);
    return p;
}

const GameColors& GameColors::contrastLight() {
    static const GameColors p =
        palette({0xFFE9F2FB, 0xFFE9F2FB, 0xFFE9F2FB, 0xFFD0DDEC, 0xFFD0DDEC, 0xFFD0DDEC, 0xFFD0DDEC,
                 0xFFD0DDEC, 0xFFD0DDEC, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFC9D3E0, 0xFF000000,
                 0xFF5A2E0C, 0xFF000000, 0xFF5A2E0C, 0xFFFFD21F, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
                 0xFF000000, 0xFF000000, 0xFF1F1F1F, 0xFF000000, 0xFF00522A, 0xFF8C0000},
                true);
    return p;
}

const GameColors& GameColors::contrastDark() {
    static const GameColors p =
        palette({0xFF000000, 0xFF000000, 0xFF000000, 0xFF141414, 0xFF141414, 0xFF141414, 0xFF141414,
                 0xFF141414, 0xFF141414, 0xFFFFFFFF, 0xFFFFD21F, 0xFF000000, 0xFF2B2B2B, 0xFFFFFFFF,
                 0xFF2B2B2B, 0xFFFFFFFF, 0xFF2B2B2B, 0xFFFFD21F, 0xFFFFFFFF, 0xFF000000, 0xFF000000,
                 0xFFFFFFFF, 0xFFFFFFFF, 0xFFE6E6E6, 0xFFFFFFFF, 0xFF7CFFB0, 0xFFFF9A8F},
                true);
    return p;
}

QColor withOpacity(const QColor& color, qreal opacity) {
    QColor c = color;
    c.setAlphaF(qBound(0.0, color.alphaF() * opacity, 1.0));
    return c;
}

QColor mixColors(const QColor& from, const QColor& to, qreal t) {
    auto lerp = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(lerp(from.red(), to.red()), lerp(from.green(), to.green()),
                  lerp(from.blue(), to.blue()), lerp(from.alpha(), to.alpha()));
}

}  // namespace lettora::ui
