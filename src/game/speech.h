#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/definitions.h"
#include "game/player_state.h"

namespace lettora {

// What a speech engine tells the game, always on the thread that started it.
struct SpeechEvents {
    // The engine is up and can speak.
    std::function<void()> ready;
    // The engine could not start, or broke later (no sound device, a daemon gone).
    std::function<void()> failed;
    // It started (true) or stopped (false) saying something.
    std::function<void(bool speaking)> speaking;
};

// The platform's text to speech. Looking for an engine is cheap; starting one may take a while
// and is done on the first word to say, never at start-up.
class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;
    // Whether any engine is installed. Starts nothing.
    virtual bool hasEngine() = 0;
    // Starts the engine; `events.ready` or `events.failed` follows later. Called once.
    virtual void start(SpeechEvents events) = 0;
    // Says `text` at `rate` (-1 slowest, 0 normal, 1 fastest), cutting off what it was saying.
    // Only after ready.
    virtual void say(const std::string& text, double rate) = 0;
    virtual void stop() = 0;
};

// Words read aloud: on request ("Hear it") and, when the player asked for it, each word placed.
// It is offered only while an engine is installed and none has failed; once one fails it stays
// silent for the rest of the run and says so once through availableChanged. Speech is an aid
// for reading, not a sound effect: muting effects and music leaves it alone. Main thread only.
class Speech : public QObject {
    Q_OBJECT
public:
    // Rates behind the "Speech rate" choices, slowest first; the middle one is the default.
    static constexpr double kRates[] = {-0.5, 0.0, 0.5};

    // None gives a speech that is never available.
    explicit Speech(std::unique_ptr<SpeechBackend> backend, QObject* parent = nullptr);
    ~Speech() override;

    // Whether speech controls show. The first call asks the backend whether it has an engine.
    bool available();
    bool speaking() const { return speaking_; }

    // The player's read-aloud choice and speech rate.
    void apply(const Settings& settings);
    // Says a word; the first request starts the engine and is said once it is up (a later
    // request meanwhile replaces it).
    void speakWord(const std::string& word);
    // Says a sentence (a meaning) as it is written.
    void speakText(const std::string& text);
    // A word the player placed in the grid or as a bonus: said when read-aloud is on.
    void wordPlaced(const std::string& word);
    void stop();

signals:
    void availableChanged(bool available);
    void speakingChanged(bool speaking);

private:
    void say(std::string text);
    void fail();

    std::unique_ptr<SpeechBackend> backend_;
    std::optional<bool> hasEngine_;
    bool failed_ = false;
    bool started_ = false;
    bool ready_ = false;
    bool speaking_ = false;
    std::optional<std::string> pending_;
    bool readAloud_ = false;
    double rate_ = 0.0;
    // Late engine events check it, so none reaches a destroyed instance.
    std::shared_ptr<Speech*> self_;
};

// What "Hear it" says for a word's meaning: its first meaning shown on the card, or that
// there is none.
std::string spokenMeaning(const std::optional<Definition>& definition);

}  // namespace lettora
