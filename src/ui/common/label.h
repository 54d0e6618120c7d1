#pragma once

#include <QLabel>
#include <functional>

#include "ui/theme/theme.h"

namespace lettora::ui {

enum class TextRole {
    display,
    headline,
    heading,
    titleLarge,
    title,
    titleSmall,
    bodyLarge,
    body,
    bodySmall,
    labelLarge,
    label,
    labelSmall,
};

const TextStyle& styleFor(const TextTheme& text, TextRole role);

using ColorFn = std::function<QColor(const Theme&)>;

// A part of a window that grows in a large window (the completion card) sets its growth on
// its root with setGrowth; the labels and buttons inside it set their text that much larger,
// on top of the player's text scale. 1 everywhere else.
qreal growthOf(const QWidget* widget);
// The text scale for text inside `widget`: the player's text scale times its growth.
qreal textScaleFor(const QWidget* widget);
// Sets the growth of the part under `root` and restyles what is inside it.
void setGrowth(QWidget* root, qreal growth);

// The muted text style: subtitles, notes and captions that stand behind the main text.
QColor mutedInk(const Theme& theme);

// Text in one of the theme's styles. It follows theme changes and the text scale by itself.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& text = {}, TextRole role = TextRole::body,
                   QWidget* parent = nullptr);

    TextRole role() const { return role_; }
    void setRole(TextRole role);
    // The colour for a theme; the palette's ink when not set.
    void setColor(ColorFn color);
    // In the muted text style.
    void setMuted() { setColor(&mutedInk); }
    // Tile letters and a few counters keep their size whatever the text scale.
    void setScalesWithText(bool scales);
    // Sets the font again, for a new growth of the part it is in (see setGrowth).
    void restyle() { refresh(); }
    // Announced as a heading.
    void setHeading(bool heading);
    // Text the player may select and copy.
    void setSelectable(bool selectable);

private:
    void refresh();
    TextRole role_;
    ColorFn color_;
    bool scales_ = true;
};

// Keeps `label` at least as wide as the widest of `texts` in its own style, also after the text
// size changes: right-aligned labels given the same texts end up in one column.
void reserveWidthFor(Label* label, const QStringList& texts);

}  // namespace lettora::ui
