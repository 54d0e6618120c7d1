#include "ui/common/hear_it.h"

#include "game/services.h"
#include "game/speech.h"

namespace lettora::ui {

Speech* availableSpeech() {
    Speech* speech = servicesProvider()->speech.get();
    return speech != nullptr && speech->available() ? speech : nullptr;
}

HearItButton::HearItButton(std::string word, std::function<std::string()> meaning, int size,
                           QWidget* parent)
    : RoundButton(Icon::volumeUp, QString::fromLatin1(kName), size, parent),
      word_(std::move(word)),
      meaning_(std::move(meaning)) {
    setDescription(
        QStringLiteral("Says %1; press again for its meaning").arg(QString::fromStdString(word_)));
    setToolTip(QStringLiteral("Hear it: the word, then its meaning"));
    setOnTap([this] { press(); });
    if (Speech* speech = servicesProvider()->speech.get()) {
        connect(speech, &Speech::availableChanged, this, [this](bool available) {
            if (!available) {
                setVisible(false);
            }
        });
    }
    if (availableSpeech() == nullptr) {
        setVisible(false);
    }
}

void HearItButton::setVisible(bool visible) {
    // Never shown without a speech that works, whatever its layout asks for.
    RoundButton::setVisible(visible && availableSpeech() != nullptr);
}

void HearItButton::press() {
    Speech* speech = availableSpeech();
    if (speech == nullptr) {
        return;
    }
    if (meaningNext_ && meaning_) {
        speech->speakText(meaning_());
    } else {
        speech->speakWord(word_);
    }
    meaningNext_ = !meaningNext_;
}

}  // namespace lettora::ui
