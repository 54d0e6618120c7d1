#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace lettora::ui {

// Installs the factory that gives widgets marked below their accessible role. Call once at
// start, after the application object exists.
void installAccessibilityFactory();

// Announces `widget` with `role` (for example QAccessible::Heading for a title label)
// instead of the role its class would give.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// Announces `widget` as one item with `role` and its accessible name; its children are not
// announced separately (a stat tile read as "Hints used, 12").
void setAccessibleLeaf(QWidget* widget, QAccessible::Role role);

// Hides a widget and its children from assistive technology, for decorations whose meaning
// a parent already announces.
void hideFromAccessibility(QWidget* widget);

// Tells assistive technology that a live region's text changed (its name is the message).
void announceNameChange(QWidget* widget);

// Says a sentence to a screen reader at once, whatever has the keyboard: a widget with the
// notification role, out of sight, shown again with each new text. (A changed name or
// description reaches a screen reader without its text, and is spoken, if at all, only for the
// widget with the keyboard.) Each text is said once, then taken away again after a second, so
// that a screen reader's review of the window does not read it as a line of the page.
class Announcer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownMs = 1000;

    explicit Announcer(QWidget* parent);
    // Nothing for an empty text. The text is said when the event loop next runs; texts
    // given before then are said together, as one.
    void announce(const QString& text);
    // The latest text said, for as long as it is shown; empty once it is gone.
    QString current() const { return isHidden() ? QString() : accessibleName(); }

signals:
    void announced(const QString& text);

private:
    QTimer hide_;
    QString pending_;
};

// A widget with actions of its own for assistive technology ("Define cat"), offered beside
// those of its role. Only widgets given a role above offer them.
class AccessibleActions {
public:
    virtual ~AccessibleActions() = default;
    virtual QStringList accessibleActionNames() const = 0;
    virtual void doAccessibleAction(const QString& name) = 0;
};

}  // namespace lettora::ui
