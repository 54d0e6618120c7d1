#pragma once

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdint>
#include <initializer_list>

#include "data/backup.h"
#include "data/save_snapshot.h"
#include "ui/common/scaffold.h"
#include "ui_fixture.h"

namespace lettora::test {

// Fixture for the home and level select screens: puts a whole save in place the way a
// restored backup does, so every screen hears of it through the player notifier.
class HomeUiTest : public UiTest {
protected:
    void restore(SaveSnapshot snapshot) {
        // A backup always carries the balance; a new player's is 200.
        if (!snapshot.kv.contains("coins")) {
            snapshot.kv["coins"] = "200";
        }
        bool done = false;
        bool ok = false;
        player().importBackup(Backup::encode(snapshot, 1'700'000'000'000'000),
                              [&](Outcome<void> r) {
                                  ok = r.ok();
                                  done = true;
                              });
        ASSERT_TRUE(waitFor([&] { return done; }, 20000));
        ASSERT_TRUE(ok);
        QApplication::processEvents();
    }

    // Levels first..last completed (none when last < first).
    static void addLevels(SaveSnapshot& s, std::int64_t first, std::int64_t last) {
        for (std::int64_t n = first; n <= last; ++n) {
            s.levels.push_back(LevelRecord{n, 1'700'000'000'000 + n, 30'000, 0});
        }
    }

    static SaveSnapshot levelsDone(std::int64_t first, std::int64_t last) {
        SaveSnapshot s;
        addLevels(s, first, last);
        return s;
    }

    static SaveSnapshot levelsDone(std::initializer_list<std::int64_t> levels) {
        SaveSnapshot s;
        for (std::int64_t n : levels) {
            addLevels(s, n, n);
        }
        return s;
    }

    // Clicks the middle of a widget.
    static void tap(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

    static QString nameOf(QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    }

    // The title of the page on top of the navigator ("" when it has none).
    QString topTitle() {
        QWidget* page = navigator().current();
        if (page == nullptr) {
            return {};
        }
        auto* title = page->findChild<ui::SceneTitle*>();
        return title != nullptr ? title->accessibleName() : QString();
    }

    // The window as it is on screen.
    QImage screen() { return window().grab().toImage(); }
};

// Close enough to be the same colour once painted and blended.
inline bool nearColour(QColor a, QColor b, int tolerance = 6) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace lettora::test
