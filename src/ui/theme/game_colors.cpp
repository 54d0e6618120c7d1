#include "ui/theme/game_colors.h"

#include <QtGlobal>

namespace lettora::ui {

namespace {

QColor rgb(QRgb argb) {
    return QColor::fromRgba(argb);
}

}  // namespace

// Every field is named, in declaration order: a misspelt or misplaced name does not compile, and a
// colour left out is a -Wmissing-field-initializers warning (an error with LETTORA_WERROR).

const GameColors& GameColors::light() {
    static const GameColors p{
        .skyTop = rgb(0xFF3D97E0),
        .skyBottom = rgb(0xFFCDEBFB),
        .sun = rgb(0xFFFFE9A8),
        .rangeFar = rgb(0xFF9DBEE0),
        .rangeNear = rgb(0xFF6B95C4),
        .water = rgb(0xFF4AA3DE),
        .treesFar = rgb(0xFF3F8A52),
        .treesNear = rgb(0xFF2C6B3C),
        .meadow = rgb(0xFF7DB862),
        .tileFace = rgb(0xFFFBF3DF),
        .tileEdge = rgb(0xFFDCC896),
        .tileInk = rgb(0xFF16234F),
        .cellEmpty = rgb(0xD9FFFFFF),
        .cellEdge = rgb(0xFF8FA9C8),
        .wood = rgb(0xFFB66A32),
        .woodDark = rgb(0xFF7E4219),
        .woodLight = rgb(0xFFD9954F),
        .gold = rgb(0xFFFFC73A),
        .goldDeep = rgb(0xFFC98A0A),
        .onGold = rgb(0xFF3B2504),
        .panel = rgb(0xFFFFF8E7),
        .panelEdge = rgb(0xFFE6D5AA),
        .ink = rgb(0xFF16234F),
        .inkMuted = rgb(0xFF55608A),
        .titleOnScene = rgb(0xFFFFFFFF),
        .success = rgb(0xFF1F7A45),
        .danger = rgb(0xFFB3261E),
        .highContrast = false,
    };
    return p;
}

const GameColors& GameColors::dark() {
    static const GameColors p{
        .skyTop = rgb(0xFF0B1533),
        .skyBottom = rgb(0xFF3A4A80),
        .sun = rgb(0xFFE9E3C8),
        .rangeFar = rgb(0xFF34457A),
        .rangeNear = rgb(0xFF243560),
        .water = rgb(0xFF1E3B6E),
        .treesFar = rgb(0xFF173D2C),
        .treesNear = rgb(0xFF0F2A1E),
        .meadow = rgb(0xFF1C4630),
        .tileFace = rgb(0xFFF1E6C8),
        .tileEdge = rgb(0xFFB9A56F),
        .tileInk = rgb(0xFF16234F),
        .cellEmpty = rgb(0x802A3B6B),
        .cellEdge = rgb(0xFF8C9CCB),
        .wood = rgb(0xFF8F522A),
        .woodDark = rgb(0xFF55300F),
        .woodLight = rgb(0xFFB57A42),
        .gold = rgb(0xFFFFC73A),
        .goldDeep = rgb(0xFFB07A0A),
        .onGold = rgb(0xFF3B2504),
        .panel = rgb(0xFF1B2547),
        .panelEdge = rgb(0xFF3A4878),
        .ink = rgb(0xFFF6EED8),
        .inkMuted = rgb(0xFFB7C0E0),
        .titleOnScene = rgb(0xFFFFFFFF),
        .success = rgb(0xFF7BD9A0),
        .danger = rgb(0xFFFFB4AB),
        .highContrast = false,
    };
    return p;
}

const GameColors& GameColors::contrastLight() {
    static const GameColors p{
        .skyTop = rgb(0xFFE9F2FB),
        .skyBottom = rgb(0xFFE9F2FB),
        .sun = rgb(0xFFE9F2FB),
        .rangeFar = rgb(0xFFD0DDEC),
        .rangeNear = rgb(0xFFD0DDEC),
        .water = rgb(0xFFD0DDEC),
        .treesFar = rgb(0xFFD0DDEC),
        .treesNear = rgb(0xFFD0DDEC),
        .meadow = rgb(0xFFD0DDEC),
        .tileFace = rgb(0xFFFFFFFF),
        .tileEdge = rgb(0xFF000000),
        .tileInk = rgb(0xFF000000),
        .cellEmpty = rgb(0xFFC9D3E0),
        .cellEdge = rgb(0xFF000000),
        .wood = rgb(0xFF5A2E0C),
        .woodDark = rgb(0xFF000000),
        .woodLight = rgb(0xFF5A2E0C),
        .gold = rgb(0xFFFFD21F),
        .goldDeep = rgb(0xFF000000),
        .onGold = rgb(0xFF000000),
        .panel = rgb(0xFFFFFFFF),
        .panelEdge = rgb(0xFF000000),
        .ink = rgb(0xFF000000),
        .inkMuted = rgb(0xFF1F1F1F),
        .titleOnScene = rgb(0xFF000000),
        .success = rgb(0xFF00522A),
        .danger = rgb(0xFF8C0000),
        .highContrast = true,
    };
    return p;
}

const GameColors& GameColors::contrastDark() {
    static const GameColors p{
        .skyTop = rgb(0xFF000000),
        .skyBottom = rgb(0xFF000000),
        .sun = rgb(0xFF000000),
        .rangeFar = rgb(0xFF141414),
        .rangeNear = rgb(0xFF141414),
        .water = rgb(0xFF141414),
        .treesFar = rgb(0xFF141414),
        .treesNear = rgb(0xFF141414),
        .meadow = rgb(0xFF141414),
        .tileFace = rgb(0xFFFFFFFF),
        .tileEdge = rgb(0xFFFFD21F),
        .tileInk = rgb(0xFF000000),
        .cellEmpty = rgb(0xFF2B2B2B),
        .cellEdge = rgb(0xFFFFFFFF),
        .wood = rgb(0xFF2B2B2B),
        .woodDark = rgb(0xFFFFFFFF),
        .woodLight = rgb(0xFF2B2B2B),
        .gold = rgb(0xFFFFD21F),
        .goldDeep = rgb(0xFFFFFFFF),
        .onGold = rgb(0xFF000000),
        .panel = rgb(0xFF000000),
        .panelEdge = rgb(0xFFFFFFFF),
        .ink = rgb(0xFFFFFFFF),
        .inkMuted = rgb(0xFFE6E6E6),
        .titleOnScene = rgb(0xFFFFFFFF),
        .success = rgb(0xFF7CFFB0),
        .danger = rgb(0xFFFF9A8F),
        .highContrast = true,
    };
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
