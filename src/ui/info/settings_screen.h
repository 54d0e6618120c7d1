#pragma once

#include "game/player_state.h"
#include "ui/common/scaffold.h"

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
    explicit SettingsScreen(QWidget* parent = nullptr);

private:
    void showSettings(const Settings& settings);
    void store(const Settings& settings);

    SegmentedControl* theme_;
    SegmentedControl* textSize_;
    SwitchRow* highContrast_;
    SwitchRow* extraCues_;
    SwitchRow* reducedMotion_;
    SwitchRow* soundOn_;
    VolumeRow* soundVolume_;
    SwitchRow* musicOn_;
    VolumeRow* musicVolume_;
};

}  // namespace lettora::ui
