#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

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

// A widget with actions of its own for assistive technology ("Define cat"), offered beside
// those of its role. Only widgets given a role above offer them.
class AccessibleActions {
public:
    virtual ~AccessibleActions() = default;
    virtual QStringList accessibleActionNames() const = 0;
    virtual void doAccessibleAction(const QString& name) = 0;
};

}  // namespace lettora::ui
