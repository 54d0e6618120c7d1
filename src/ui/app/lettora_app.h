#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>

#include "game/achievements.h"
#include "game/player_state.h"
#include "ui/app/platform.h"
#include "ui/info/desktop.h"

namespace lettora {
class PlayerNotifier;
}

namespace lettora::ui {

class Announcer;
class Navigator;

// The theme and accessibility metrics for the player's settings and the desktop's wishes:
// the desktop's high contrast wins over the setting; the text scale is the product of both,
// at most 2.0; motion is reduced when either asks.
void applyThemeFor(const Settings& settings, const PlatformWishes& wishes);

// Lays the banner of one unlocked achievement over the top of the window that holds
// `anyWidgetInWindow`; it stays until it is deleted.
QWidget* showAchievementBanner(QWidget* anyWidgetInWindow, const Achievement& achievement);

// The running game's root: the page stack starting at the home screen, the themes chosen from
// the player's settings and the desktop's wishes, sound off while the window is in the
// background, and one achievement banner at a time. The pages reach outside the window (file
// dialogs, the browser) through `desktop`.
class LettoraApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBannerMs = 3200;

    explicit LettoraApp(PlatformSettings& platform, const Desktop& desktop = platformDesktop(),
                        QWidget* parent = nullptr);
    ~LettoraApp() override;

    Navigator* navigator() const { return navigator_; }
    int queuedBanners() const { return static_cast<int>(queue_.size()); }
    QWidget* currentBanner() const { return banner_; }
    // Says each unlocked achievement once, at once, unless a completion card lists it; a page
    // with a channel of its own (the play screen's) says it there.
    Announcer* announcer() const { return announcer_; }

    // Foreground or background: sound and music follow.
    void setForeground(bool foreground);

    // What the desktop's keys do on every page: back (Escape, Alt+Left; the pages take Escape
    // first when they have a use for it) and help (F1). Both wait while a dialog is open.
    void goBack();
    void openHelp();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme();
    void showNextBanner();
    void announceUnlocked(const Achievement& a);

    PlatformSettings& platform_;
    QPointer<PlayerNotifier> player_;
    Navigator* navigator_;
    Announcer* announcer_;
    std::deque<const Achievement*> queue_;
    QPointer<QWidget> banner_;
    QTimer bannerTimer_;
    bool shown_ = false;
};

}  // namespace lettora::ui
