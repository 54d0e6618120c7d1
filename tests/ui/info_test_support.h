#pragma once

// Small helpers for the tests of the settings, help and about screens.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <stdexcept>
#include <vector>

#include "ui/common/overlays.h"
#include "ui/info/about_screen.h"
#include "ui/info/backup_actions.h"
#include "ui/info/desktop.h"

namespace lettora::test {

inline QAccessibleInterface* a11y(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w);
}

// The visible widget of type T that assistive technology knows by `name`.
template <typename T = QWidget>
T* findNamed(QWidget* root, const QString& name) {
    for (T* w : root->findChildren<T*>()) {
        if (w->isVisible() && w->accessibleName() == name) {
            return w;
        }
    }
    return nullptr;
}

// The message showing at the foot of the window, or an empty text.
inline QString toastText(QWidget& window) {
    for (QWidget* w : window.findChildren<QWidget*>(QStringLiteral("lettoraToast"))) {
        return w->accessibleName();
    }
    return {};
}

// The dialog on screen, or null.
inline ui::DialogOverlay* openDialog(QWidget& window) {
    for (ui::DialogOverlay* d : window.findChildren<ui::DialogOverlay*>()) {
        if (d->isVisible()) {
            return d;
        }
    }
    return nullptr;
}

// Presses the dialog's button with `label` ("Cancel", "Restore", ...); false when there is none.
inline bool pressDialogButton(QWidget& window, const QString& label) {
    ui::DialogOverlay* dialog = openDialog(window);
    if (dialog == nullptr) {
        return false;
    }
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->text() == label) {
            b->click();
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

// File dialogs that answer with fixed paths and remember what they were asked, for one test.
// The page under test gets dialogs() or desktop(); the fake outlives it.
class FakeFileDialogs {
public:
    FakeFileDialogs() = default;
    FakeFileDialogs(const FakeFileDialogs&) = delete;
    FakeFileDialogs& operator=(const FakeFileDialogs&) = delete;

    ui::FileDialogs dialogs() {
        return {[this](QWidget*, const QString& title, const QString& suggested) {
                    saveTitles.push_back(title);
                    suggestions.push_back(suggested);
                    return savePath;
                },
                [this](QWidget*, const QString& title) {
                    openTitles.push_back(title);
                    return openPath;
                }};
    }
    // These dialogs with the platform's link opener.
    ui::Desktop desktop() { return {dialogs(), ui::platformLinkOpener()}; }

    QString savePath;  // empty: the player cancels
    QString openPath;
    std::vector<QString> saveTitles;
    std::vector<QString> suggestions;
    std::vector<QString> openTitles;
};

// A link opener that answers as told and remembers the addresses, for one test. The page under
// test gets opener() or desktop(); the fake outlives it.
class FakeLinkOpener {
public:
    enum class Answer { opened, refused, throws };

    FakeLinkOpener() = default;
    FakeLinkOpener(const FakeLinkOpener&) = delete;
    FakeLinkOpener& operator=(const FakeLinkOpener&) = delete;

    ui::LinkOpener opener() {
        return [this](const QUrl& url) {
            urls.push_back(url);
            if (answer == Answer::throws) {
                throw std::runtime_error("no browser");
            }
            return answer == Answer::opened;
        };
    }
    // This opener with the platform's file dialogs.
    ui::Desktop desktop() { return {ui::platformFileDialogs(), opener()}; }

    Answer answer = Answer::opened;
    std::vector<QUrl> urls;
};

}  // namespace lettora::test
