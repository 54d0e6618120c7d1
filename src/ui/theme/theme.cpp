#include "ui/theme/theme.h"

#include <QtMath>

namespace lettora::ui {

namespace {

TextStyle style(int weight, qreal size, qreal lineHeight, qreal letterSpacing = 0) {
    TextStyle s;
    s.weight = weight;
    s.size = size;
    s.lineHeight = lineHeight;
    s.letterSpacing = letterSpacing;
    return s;
}

TextTheme textThemeIn(const QColor& ink) {
    TextTheme t;
    t.display = style(900, 34, 1.1);
    t.headline = style(900, 26, 1.15);
    t.heading = style(800, 22, 1.2);
    t.titleLarge = style(800, 20, 1.3);
    t.title = style(800, 17, 1.3);
    t.titleSmall = style(800, 15, 1.3);
    t.bodyLarge = style(600, 17, 1.45);
    t.body = style(600, 15, 1.45);
    t.bodySmall = style(600, 13, 1.4);
    t.labelLarge = style(800, 16, 1.3);
    t.label = style(800, 14, 1.3);
    t.labelSmall = style(800, 12, 1.3, 0.3);
    for (TextStyle* s :
         {&t.display, &t.headline, &t.heading, &t.titleLarge, &t.title, &t.titleSmall, &t.bodyLarge,
          &t.body, &t.bodySmall, &t.labelLarge, &t.label, &t.labelSmall}) {
        s->color = ink;
    }
    return t;
}

}  // namespace

QFont TextStyle::font(qreal scale) const {
    QFont f(kFontFamily);
    f.setPixelSize(qMax(1, qRound(size * scale)));
    // The nearest weight by hundreds, 100 to 900.
    const int nominal = qBound(1, qRound(weight / 100.0), 9) * 100;
    f.setWeight(static_cast<QFont::Weight>(nominal));
    if (letterSpacing != 0) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    }
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

Theme buildTheme(Brightness brightness, bool highContrast) {
    const bool light = brightness == Brightness::light;
    Theme t;
    t.brightness = brightness;
    t.game = highContrast ? (light ? GameColors::contrastLight() : GameColors::contrastDark())
                          : (light ? GameColors::light() : GameColors::dark());
    const GameColors& g = t.game;
    ColorScheme& s = t.scheme;
    s.primary = light ? g.woodDark : g.gold;
    s.onPrimary = light ? QColor(Qt::white) : g.onGold;
    s.secondary = g.gold;
    s.onSecondary = g.onGold;
    s.error = g.danger;
    s.onError = light ? QColor(Qt::white) : QColor(Qt::black);
    s.surface = g.panel;
    s.onSurface = g.ink;
    // ink at 8 % laid over the panel colour
    s.surfaceContainerHighest =
        mixColors(g.panel, QColor(g.ink.red(), g.ink.green(), g.ink.blue()), 0.08);
    s.onSurfaceVariant = g.inkMuted;
    s.outline = g.panelEdge;
    s.outlineVariant = g.panelEdge;
    t.text = textThemeIn(g.ink);
    t.pageBackground = g.skyBottom;
    return t;
}

TextStyle tileLetterStyle(const QColor& color, qreal tileSize) {
    TextStyle s = style(900, 0.62 * tileSize, 1.0);
    s.color = color;
    return s;
}

ThemeContext::ThemeContext() : theme_(buildTheme(Brightness::light, false)) {}

ThemeContext& ThemeContext::instance() {
    static ThemeContext* context = new ThemeContext();  // lives as long as the process
    return *context;
}

void ThemeContext::setTheme(const Theme& t) {
    if (t.brightness == theme_.brightness && t.game == theme_.game) {
        return;
    }
    theme_ = t;
    emit changed();
}

void ThemeContext::setAccessibility(qreal scale, bool disabled) {
    if (qFuzzyCompare(scale, textScale_) && disabled == animationsDisabled_) {
        return;
    }
    textScale_ = scale;
    animationsDisabled_ = disabled;
    emit changed();
}

}  // namespace lettora::ui
