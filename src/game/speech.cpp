#include "game/speech.h"

#include <QString>
#include <utility>

namespace lettora {

Speech::Speech(std::unique_ptr<SpeechBackend> backend, QObject* parent)
    : QObject(parent), backend_(std::move(backend)), self_(std::make_shared<Speech*>(this)) {}

Speech::~Speech() {
    *self_ = nullptr;
    if (backend_ && ready_) {
        backend_->stop();
    }
}

bool Speech::available() {
    if (!backend_ || failed_) {
        return false;
    }
    if (!hasEngine_) {
        hasEngine_ = backend_->hasEngine();
    }
    return *hasEngine_;
}

void Speech::apply(const Settings& settings) {
    readAloud_ = settings.readAloud;
    rate_ = settings.speechRate;
}

void Speech::speakWord(const std::string& word) {
    // Lower case, so that no engine takes a short word in capitals for letters to spell.
    say(QString::fromStdString(word).toLower().toStdString());
}

void Speech::speakText(const std::string& text) {
    say(text);
}

void Speech::wordPlaced(const std::string& word) {
    if (readAloud_) {
        speakWord(word);
    }
}

void Speech::stop() {
    pending_.reset();
    if (ready_) {
        backend_->stop();
    }
}

void Speech::say(std::string text) {
    if (text.empty() || !available()) {
        return;
    }
    if (ready_) {
        backend_->say(text, rate_);
        return;
    }
    pending_ = std::move(text);
    if (started_) {
        return;
    }
    started_ = true;
    const std::weak_ptr<Speech*> weak = self_;
    const auto alive = [weak]() -> Speech* {
        const auto self = weak.lock();
        return self ? *self : nullptr;
    };
    SpeechEvents events;
    events.ready = [alive] {
        if (Speech* s = alive(); s != nullptr && !s->failed_) {
            s->ready_ = true;
            if (s->pending_) {
                const std::string waiting = std::move(*s->pending_);
                s->pending_.reset();
                s->backend_->say(waiting, s->rate_);
            }
        }
    };
    events.failed = [alive] {
        if (Speech* s = alive()) {
            s->fail();
        }
    };
    events.speaking = [alive](bool speaking) {
        if (Speech* s = alive(); s != nullptr && s->speaking_ != speaking) {
            s->speaking_ = speaking;
            emit s->speakingChanged(speaking);
        }
    };
    backend_->start(std::move(events));
}

void Speech::fail() {
    if (failed_) {
        return;
    }
    failed_ = true;
    ready_ = false;
    pending_.reset();
    if (speaking_) {
        speaking_ = false;
        emit speakingChanged(false);
    }
    emit availableChanged(false);
}

std::string spokenMeaning(const std::optional<Definition>& definition) {
    if (!definition) {
        return kNoDefinitionText;
    }
    const std::vector<Sense> senses = definition->shownSenses();
    if (!senses.empty()) {
        // A full stop after the part of speech: engines pause there, not at a colon.
        return std::string(partOfSpeechName(senses.front().partOfSpeech)) + ". " +
               senses.front().gloss;
    }
    if (!definition->forms.empty()) {
        return formLine(definition->word, definition->forms.front());
    }
    return kNoDefinitionText;
}

}  // namespace lettora
