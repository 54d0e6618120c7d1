#pragma once

#include <QPointer>

#include "game/player_state.h"
#include "ui/common/scaffold.h"
#include "ui/info/desktop.h"

namespace lettora::ui {

class SegmentedControl;
class SwitchRow;
class VolumeRow;

// The settings: appearance, sound, the player's data and the about pages. It keeps no state
// of its own: every control shows the player's current settings and hands each change to the
// player notifier at once.
class SettingsScreen : public GameScaffold {
    Q_OBJECT
public:
    // The backup rows ask for files with `desktop`'s dialogs; the about page opens with it.
    explicit SettingsScreen(Desktop desktop, QWidget* parent = nullptr);
    ~SettingsScreen() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSettings(const Settings& settings);
    void store(const Settings& settings);

    SegmentedControl* theme_;
    SegmentedControl* textSize_;
    SwitchRow* highContrast_;
    SwitchRow* extraCues_;
    SwitchRow* reducedMotion_;
    SwitchRow* fullScreen_;
    SwitchRow* soundOn_;
    VolumeRow* soundVolume_;
    SwitchRow* musicOn_;
    VolumeRow* musicVolume_;
    QWidget* speechRows_;
    SwitchRow* readAloud_;
    SegmentedControl* speechRate_;
    Desktop desktop_;
    QPointer<QWidget> watchedWindow_;
};

}  // namespace lettora::ui
