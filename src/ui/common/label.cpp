#include "ui/common/label.h"

#include "ui/common/accessibility.h"

namespace lettora::ui {

const TextStyle& styleFor(const TextTheme& t, TextRole role) {
    switch (role) {
        case TextRole::display:
            return t.display;
        case TextRole::headline:
            return t.headline;
        case TextRole::heading:
            return t.heading;
        case TextRole::titleLarge:
            return t.titleLarge;
        case TextRole::title:
            return t.title;
        case TextRole::titleSmall:
            return t.titleSmall;
        case TextRole::bodyLarge:
            return t.bodyLarge;
        case TextRole::body:
            return t.body;
        case TextRole::bodySmall:
            return t.bodySmall;
        case TextRole::labelLarge:
            return t.labelLarge;
        case TextRole::label:
            return t.label;
        case TextRole::labelSmall:
            return t.labelSmall;
    }
    return t.body;
}

namespace {

constexpr char kGrowth[] = "lettoraGrowth";

}  // namespace

qreal growthOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant g = w->property(kGrowth);
        if (g.isValid()) {
            return g.toReal();
        }
    }
    return 1;
}

qreal textScaleFor(const QWidget* widget) {
    return textScale() * growthOf(widget);
}

void setGrowth(QWidget* root, qreal growth) {
    root->setProperty(kGrowth, growth);
    for (Label* label : root->findChildren<Label*>()) {
        label->restyle();
    }
    for (QWidget* w : root->findChildren<QWidget*>()) {
        w->updateGeometry();
        w->update();
    }
}

QColor mutedInk(const Theme& theme) {
    return theme.game.inkMuted;
}

Label::Label(const QString& text, TextRole role, QWidget* parent)
    : QLabel(text, parent), role_(role) {
    setTextFormat(Qt::PlainText);
    // Inside a button-based panel a label would otherwise inherit the button's text role.
    setForegroundRole(QPalette::WindowText);
    onThemeChange(this, [this] { refresh(); });
    refresh();
}

void Label::setRole(TextRole role) {
    role_ = role;
    refresh();
}

void Label::setColor(ColorFn color) {
    color_ = std::move(color);
    refresh();
}

void Label::setScalesWithText(bool scales) {
    scales_ = scales;
    refresh();
}

void Label::setHeading(bool heading) {
    if (heading) {
        setAccessibleRole(this, QAccessible::Heading);
    }
}

void Label::setSelectable(bool selectable) {
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::NoTextInteraction);
}

void reserveWidthFor(Label* label, const QStringList& texts) {
    const auto reserve = [label, texts] {
        int widest = 0;
        for (const QString& t : texts) {
            widest = qMax(widest, label->fontMetrics().horizontalAdvance(t));
        }
        label->setMinimumWidth(widest + 2);
    };
    reserve();
    // After the label's own refresh, which was connected first and sets the new font.
    onThemeChange(label, reserve);
}

void Label::refresh() {
    const ThemeContext& ctx = ThemeContext::instance();
    const TextStyle& style = styleFor(ctx.text(), role_);
    setFont(style.font((scales_ ? ctx.textScale() : 1.0) * growthOf(this)));
    QPalette pal = palette();
    const QColor c = color_ ? color_(ctx.theme()) : style.color;
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    setPalette(pal);
    updateGeometry();
}

}  // namespace lettora::ui
