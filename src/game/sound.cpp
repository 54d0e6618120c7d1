#include "game/sound.h"

#include <utility>

namespace lettora {

std::string_view sfxName(Sfx sfx) {
    switch (sfx) {
        case Sfx::select:
            return "select";
        case Sfx::correct:
            return "correct";
        case Sfx::wrong:
            return "wrong";
        case Sfx::bonus:
            return "bonus";
        case Sfx::hint:
            return "hint";
        case Sfx::shuffle:
            return "shuffle";
        case Sfx::complete:
            return "complete";
        case Sfx::achievement:
            return "achievement";
    }
    return {};
}

AudioSound::AudioSound(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), self_(std::make_shared<AudioSound*>(this)) {
    if (!backend_) {
        return;
    }
    try {
        backend_->configureSharedAudio();
    } catch (...) {
        // Without the shared setting the platform's default still plays.
    }
}

AudioSound::~AudioSound() = default;

void AudioSound::play(Sfx sfx) {
    if (!active_ || !settings_.soundOn || settings_.soundVolume <= 0 || !backend_) {
        return;
    }
    try {
        AudioPlayer* v = voice();
        v->play("audio/" + std::string(sfxName(sfx)) + ".wav", settings_.soundVolume,
                [](const Outcome<void>&) {});
    } catch (...) {
        // A missing or broken effect only silences that effect.
    }
}

void AudioSound::apply(const Settings& settings) {
    settings_ = settings;
    syncMusic();
}

void AudioSound::setActive(bool active) {
    active_ = active;
    syncMusic();
}

AudioPlayer* AudioSound::voice() {
    if (voices_.size() < kVoices) {
        auto p = player();
        p->setReleaseMode(ReleaseMode::stop);
        voices_.push_back(std::move(p));
        return voices_.back().get();
    }
    // The fifth effect cuts off the oldest of the four.
    AudioPlayer* v = voices_[static_cast<std::size_t>(nextVoice_ % kVoices)].get();
    nextVoice_ = (nextVoice_ + 1) % kVoices;
    return v;
}

std::unique_ptr<AudioPlayer> AudioSound::player() {
    auto p = backend_->createPlayer();
    p->disablePositionUpdates();
    return p;
}

bool AudioSound::musicWanted() const {
    return active_ && settings_.musicOn && settings_.musicVolume > 0;
}

void AudioSound::syncMusic() {
    if (!backend_) {
        return;
    }
    const std::weak_ptr<AudioSound*> weak = self_;
    // Every failure leaves the music marked as not playing, so the next call starts it again.
    const auto clearOnFailure = [weak](const Outcome<void>& result) {
        if (const auto self = weak.lock(); self && !result.ok()) {
            (*self)->musicPlaying_ = false;
        }
    };
    try {
        if (musicWanted()) {
            if (!music_) {
                auto p = player();
                p->setReleaseMode(ReleaseMode::loop);
                music_ = std::move(p);
            }
            const auto startIfStillWanted = [weak, clearOnFailure](const Outcome<void>& r) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                AudioSound& s = **self;
                if (!r.ok()) {
                    s.musicPlaying_ = false;
                    return;
                }
                // Settings may have changed while the volume was being set (a slider
                // dragged to 0, music switched off): start only what is still wanted.
                if (s.musicPlaying_ || !s.musicWanted()) {
                    return;
                }
                s.musicPlaying_ = true;
                try {
                    s.music_->play(kMusicAsset, s.settings_.musicVolume * kMusicVolumeFactor,
                                   clearOnFailure);
                } catch (...) {
                    s.musicPlaying_ = false;
                }
            };
            music_->setVolume(settings_.musicVolume * kMusicVolumeFactor, startIfStillWanted);
        } else if (musicPlaying_) {
            musicPlaying_ = false;
            if (music_) {
                music_->pause(clearOnFailure);
            }
        }
    } catch (...) {
        musicPlaying_ = false;
    }
}

}  // namespace lettora
