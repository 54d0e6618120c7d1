#pragma once

#include <functional>
#include <string>

#include "ui/common/buttons.h"

namespace lettora {
class Speech;
}

namespace lettora::ui {

// The game's speech, where it has one that works; none otherwise.
Speech* availableSpeech();

// "Hear it": the first press says the word, the next its meaning, then the word again, and
// so on. It shows only while the game can speak, and goes away for good when the speech
// engine fails.
class HearItButton : public RoundButton {
    Q_OBJECT
public:
    static constexpr const char* kName = "Hear it";

    // `meaning` gives what to say for the meaning at the moment of the press.
    HearItButton(std::string word, std::function<std::string()> meaning, int size = 40,
                 QWidget* parent = nullptr);

    // Whether the next press says the meaning.
    bool meaningNext() const { return meaningNext_; }

    void setVisible(bool visible) override;

private:
    void press();

    std::string word_;
    std::function<std::string()> meaning_;
    bool meaningNext_ = false;
};

}  // namespace lettora::ui
