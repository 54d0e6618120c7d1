#pragma once

#include <QColor>

namespace lettora::ui {

// The game's palette: 27 colours and whether it is a high-contrast palette.
struct GameColors {
    QColor skyTop;
    QColor skyBottom;
    QColor sun;
    QColor rangeFar;
    QColor rangeNear;
    QColor water;
    QColor treesFar;
    QColor treesNear;
    QColor meadow;
    QColor tileFace;
    QColor tileEdge;
    QColor tileInk;
    QColor cellEmpty;
    QColor cellEdge;
    QColor wood;
    QColor woodDark;
    QColor woodLight;
    QColor gold;
    QColor goldDeep;
    QColor onGold;
    QColor panel;
    QColor panelEdge;
    QColor ink;
    QColor inkMuted;
    QColor titleOnScene;
    QColor success;
    QColor danger;
    bool highContrast = false;

    static const GameColors& light();
    static const GameColors& dark();
    static const GameColors& contrastLight();
    static const GameColors& contrastDark();

    friend bool operator==(const GameColors&, const GameColors&) = default;
};

// The toolkit's shades of black used for shadows and scrims.
inline const QColor kBlack38 = QColor::fromRgba(0x61000000);
inline const QColor kBlack45 = QColor::fromRgba(0x73000000);
inline const QColor kBlack54 = QColor::fromRgba(0x8A000000);

// `color` with its alpha multiplied by `opacity`.
QColor withOpacity(const QColor& color, qreal opacity);
// Each channel moved `t` of the way from `from` to `to`.
QColor mixColors(const QColor& from, const QColor& to, qreal t);

}  // namespace lettora::ui
