#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace lettora::ui {

// Whether the page holding `screen` is still one of the window's pages (it may be covered by
// another page); false once it has been closed or destroyed.
bool isScreenOpen(const QPointer<QWidget>& screen);

// Shows `message` at the foot of the window, but only while `screen` is open: the outcome of
// work the player has walked away from is not announced over another screen.
void toastIfOpen(const QPointer<QWidget>& screen, const QString& message);

}  // namespace lettora::ui
