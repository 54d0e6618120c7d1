#include "ui/info/screen_messages.h"

#include "ui/common/navigator.h"
#include "ui/common/overlays.h"

namespace lettora::ui {

bool isScreenOpen(const QPointer<QWidget>& screen) {
    if (!screen) {
        return false;
    }
    const Navigator* nav = Navigator::of(screen);
    if (nav == nullptr) {
        // Not in a page stack (a window of its own): open while it exists.
        return true;
    }
    for (int i = 0; i < nav->depth(); ++i) {
        const QWidget* page = nav->pageAt(i);
        if (page != nullptr && (page == screen || page->isAncestorOf(screen))) {
            return true;
        }
    }
    return false;
}

void toastIfOpen(const QPointer<QWidget>& screen, const QString& message) {
    if (isScreenOpen(screen)) {
        toast(screen, message);
    }
}

}  // namespace lettora::ui
