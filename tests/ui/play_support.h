#pragma once

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include "ui/common/navigator.h"
#include "ui/play/play_screen.h"
#include "ui_fixture.h"

namespace lettora::test {

// Opens play screens over a real save. The how-to-play dialog of a first puzzle is marked as
// seen unless a test is about it, so that keys reach the play area.
class PlayTest : public UiTest {
protected:
    ui::PlayScreen* openLevel(std::int64_t level, QSize size = QSize(420, 820),
                              bool tutorialSeen = true) {
        return open(player().campaignTarget(level), size, tutorialSeen);
    }

    ui::PlayScreen* open(const PlayTarget& target, QSize size = QSize(420, 820),
                         bool tutorialSeen = true) {
        if (tutorialSeen && !player().state().tutorialSeen) {
            player().markTutorialSeen();
        }
        auto* screen = new ui::PlayScreen(target);
        show(screen, size);
        // The controller starts after the first frame.
        QApplication::processEvents();
        return screen;
    }

    // Grows or shrinks the window holding `screen` (and its page stack) by `change`.
    static void resizeWindow(ui::PlayScreen* screen, QSize change) {
        const QSize size = screen->window()->size() + change;
        screen->window()->resize(size);
        ui::Navigator::of(screen)->resize(size);
    }

    // Sends a key press straight to the play area and tells whether it was taken.
    static bool press(QWidget* area, int key, const QString& text = {},
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        static_cast<QObject*>(area)->event(&event);
        return event.isAccepted();
    }

    static void type(QWidget* area, const QString& letters) {
        for (const QChar c : letters) {
            press(area, Qt::Key_A + (c.toLower().unicode() - 'a'), QString(c));
        }
    }

    static QString nameOf(QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    }
};

}  // namespace lettora::test
