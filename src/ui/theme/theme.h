#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

#include "ui/theme/game_colors.h"

namespace lettora::ui {

enum class Brightness { light, dark };

// One role of the text theme. Sizes are logical pixels before the text scale.
struct TextStyle {
    int weight = 600;
    qreal size = 15;
    qreal lineHeight = 1.3;
    qreal letterSpacing = 0;
    QColor color;

    // The font for this style at a text scale (1.0 for text that never scales).
    QFont font(qreal textScale = 1.0) const;
    // Height of one line of text in this style, at the scale.
    qreal lineHeightPx(qreal textScale = 1.0) const { return size * textScale * lineHeight; }
    TextStyle withColor(const QColor& c) const {
        TextStyle s = *this;
        s.color = c;
        return s;
    }
    TextStyle withSize(qreal pixels) const {
        TextStyle s = *this;
        s.size = pixels;
        return s;
    }
};

struct TextTheme {
    TextStyle display;
    TextStyle headline;
    TextStyle heading;
    TextStyle titleLarge;
    TextStyle title;
    TextStyle titleSmall;
    TextStyle bodyLarge;
    TextStyle body;
    TextStyle bodySmall;
    TextStyle labelLarge;
    TextStyle label;
    TextStyle labelSmall;
};

struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor surfaceContainerHighest;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
};

// A complete theme: brightness, palette, colour scheme and text styles in the palette's ink.
struct Theme {
    Brightness brightness = Brightness::light;
    GameColors game;
    ColorScheme scheme;
    TextTheme text;
    QColor pageBackground;

    bool dark() const { return brightness == Brightness::dark; }
};

inline constexpr const char* kFontFamily = "Nunito";

Theme buildTheme(Brightness brightness, bool highContrast);

// Letters on tiles, the wheel and the logo: weight 900 at 0.62 of the tile size; they never
// follow the text scale.
TextStyle tileLetterStyle(const QColor& color, qreal tileSize);

// What every view reads to draw itself: the active theme and the accessibility metrics. One
// instance per application; views repaint when `changed` fires.
class ThemeContext : public QObject {
    Q_OBJECT
public:
    static ThemeContext& instance();

    const Theme& theme() const { return theme_; }
    const GameColors& game() const { return theme_.game; }
    const ColorScheme& scheme() const { return theme_.scheme; }
    const TextTheme& text() const { return theme_.text; }
    // Linear factor for all text except tile letters (player setting × platform, at most 2).
    qreal textScale() const { return textScale_; }
    // Reduced motion: animations jump to their end.
    bool animationsDisabled() const { return animationsDisabled_; }

    void setTheme(const Theme& theme);
    void setAccessibility(qreal textScale, bool animationsDisabled);

signals:
    void changed();

private:
    ThemeContext();
    Theme theme_;
    qreal textScale_ = 1.0;
    bool animationsDisabled_ = false;
};

// Shorthands for views.
inline const Theme& theme() {
    return ThemeContext::instance().theme();
}
inline const GameColors& gameColors() {
    return ThemeContext::instance().game();
}
inline const TextTheme& textTheme() {
    return ThemeContext::instance().text();
}
inline qreal textScale() {
    return ThemeContext::instance().textScale();
}
inline bool animationsDisabled() {
    return ThemeContext::instance().animationsDisabled();
}

}  // namespace lettora::ui
