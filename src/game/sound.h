#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/outcome.h"
#include "game/player_state.h"

namespace lettora {

enum class Sfx { select, correct, wrong, bonus, hint, shuffle, complete, achievement };

// "select": the asset is "audio/{name}.wav".
std::string_view sfxName(Sfx sfx);

// What a player does when its sound reaches the end.
enum class ReleaseMode { stop, loop };

// One audio player of the platform. Any call may throw, and the operations with a callback
// may also report a failure later; the game ignores both.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Keeps the loaded sound after it ended (stop) or plays it again and again (loop).
    virtual void setReleaseMode(ReleaseMode mode) = 0;
    virtual void disablePositionUpdates() = 0;
    // Starts an asset ("audio/select.wav") from its beginning at a volume from 0 to 1; `done`
    // tells whether it started.
    virtual void play(const std::string& asset, double volume, Callback<void> done) = 0;
    virtual void setVolume(double volume, Callback<void> done) = 0;
    // Keeps the position, so a later play of the same asset resumes there.
    virtual void pause(Callback<void> done) = 0;
};

// The platform's audio service.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Asks for sound that mixes with other programs, plays when the device is set to silent
    // and does not keep it awake.
    virtual void configureSharedAudio() = 0;
    virtual std::unique_ptr<AudioPlayer> createPlayer() = 0;
};

// Sound effects on four rotating voices and the looping music, following the player's
// settings and whether the game is in the foreground. Sound never fails the game: every
// error of the backend is swallowed. Main thread only.
class AudioSound {
public:
    static constexpr int kVoices = 4;
    static constexpr double kMusicVolumeFactor = 0.6;
    static constexpr const char* kMusicAsset = "audio/music.wav";

    explicit AudioSound(std::unique_ptr<AudioBackend> backend);
    ~AudioSound();
    AudioSound(const AudioSound&) = delete;
    AudioSound& operator=(const AudioSound&) = delete;

    void play(Sfx sfx);
    void apply(const Settings& settings);
    void setActive(bool active);

    const Settings& settings() const { return settings_; }
    bool active() const { return active_; }

private:
    AudioPlayer* voice();
    std::unique_ptr<AudioPlayer> player();
    void syncMusic();
    bool musicWanted() const;

    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::unique_ptr<AudioPlayer>> voices_;
    int nextVoice_ = 0;
    std::unique_ptr<AudioPlayer> music_;
    Settings settings_;
    bool active_ = true;
    bool musicPlaying_ = false;
    // Late backend callbacks check it so that they never touch a destroyed instance.
    std::shared_ptr<AudioSound*> self_;
};

}  // namespace lettora
