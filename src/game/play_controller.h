#pragma once

#include <QChar>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/session.h"
#include "game/play_target.h"
#include "game/player.h"
#include "game/sound.h"
#include "game/wheel_gesture.h"

namespace lettora {

enum class FeedbackTone { good, bonus, neutral, bad };

struct PlayFeedback {
    FeedbackTone tone = FeedbackTone::neutral;
    std::string text;
    // Grows with every message, so a repeated text is still a new message.
    std::int64_t serial = 0;
    // What the message answers, for a player who hears the game rather than sees it: the word
    // submitted and how it was judged, or the hint asked for; the coins a bonus word paid.
    std::string word;
    std::optional<SubmitKind> submitted;
    std::optional<HintType> hint;
    int coins = 0;

    friend bool operator==(const PlayFeedback&, const PlayFeedback&) = default;
};

// The wheel letter a typed character stands for: a to z in either case, and i for the Turkish
// capital İ and small dotless ı (a Turkish keyboard's key for the I on the tiles gives ı, and its
// capital of i is İ, which case mapping would turn into two characters). None for the rest.
std::optional<char> wheelLetterOf(QChar typed);

// Play time of one visit: counts only while running, and adds up across stops and starts.
class Stopwatch {
public:
    // Monotonic milliseconds.
    using TimeSource = std::function<std::int64_t()>;
    static TimeSource steadyClock();

    explicit Stopwatch(TimeSource source = steadyClock());

    void start();
    void stop();
    bool isRunning() const { return running_; }
    std::int64_t elapsedMs() const;

private:
    TimeSource source_;
    bool running_ = false;
    std::int64_t startedAt_ = 0;
    std::int64_t accumulated_ = 0;
};

// Drives one puzzle while its play screen is open: turns taps, typed letters, submissions,
// shuffles and hints into session changes, coins and statistics (through the notifier),
// sounds and feedback; saves the puzzle in progress after every change, and completes it when
// the last cell fills. Emits changed() once at the end of every operation that changes what
// the screen shows. Main thread only.
class PlayController : public QObject {
    Q_OBJECT

public:
    PlayController(PlayTarget target, PlayerNotifier& notifier, AudioSound& sound,
                   Stopwatch::TimeSource time = Stopwatch::steadyClock(),
                   QObject* parent = nullptr);

    const PlayTarget& target() const { return target_; }
    const PuzzleSession& session() const { return session_; }
    // The wheel letters in display order, one per slot.
    const std::string& wheel() const { return wheel_; }
    const std::vector<int>& selection() const { return selection_; }
    int hints() const { return hints_; }
    // Grid words the player spelled, not filled by hints.
    std::int64_t wordsSpelled() const { return spelled_; }
    const std::optional<PlayFeedback>& feedback() const { return feedback_; }
    const std::vector<int>& lastFill() const { return lastFill_; }
    std::int64_t fillSerial() const { return fillSerial_; }
    const std::optional<SmartHint>& pendingHint() const { return pendingHint_; }
    const std::optional<std::string>& pendingHintWord() const { return pendingHintWord_; }
    const std::optional<CompletionSummary>& summary() const { return summary_; }
    std::int64_t elapsedMs() const;
    std::string currentWord() const;

    // Called once by the play screen after its first frame.
    void start();
    bool touch(int slot);
    // A pointer gesture on the wheel, in points of the wheel's square laid out as `wheel`;
    // see WheelGesture.
    void pressAt(const WheelGeometry& wheel, WheelPoint point);
    void dragTo(const WheelGeometry& wheel, WheelPoint point);
    // Ends the gesture. True when the drag spelled letters that should now be submitted; a tap
    // on the last letter has already taken it back.
    bool releaseGesture();
    bool gestureActive() const { return gesture_.active(); }
    // The letter as wheelLetterOf reads it, in its leftmost slot not chosen yet.
    bool typeLetter(QChar letter);
    void backspace();
    void clearSelection();
    std::optional<SubmitResult> submit();
    void shuffle();
    bool useHint(HintType type);
    // The app left / returned to the foreground.
    void pause();
    void resume();
    void reportPlaytime();
    void dispose();

signals:
    void changed();
    // The player placed a word: a new grid word or a new bonus word (not one a hint filled).
    void wordPlaced(const std::string& word);

private:
    void restore();
    void save();
    void say(FeedbackTone tone, std::string text);
    void afterChange();
    void finish();
    void notify();
    // Sound and notice for what a touch did; true when it added a letter.
    bool touched(WheelGesture::Change change);
    // How many letters the wheel offers to a gesture: none once the puzzle is finished.
    int lettersOnOffer() const;
    std::optional<std::string> wordAt(int cell, int length) const;
    void dropPendingHintIfFound();

    PlayTarget target_;
    PlayerNotifier& notifier_;
    AudioSound& sound_;
    PuzzleSession session_;
    std::string wheel_;
    std::vector<int> selection_;
    WheelGesture gesture_;
    int hints_ = 0;
    std::int64_t spelled_ = 0;
    std::optional<PlayFeedback> feedback_;
    std::vector<int> lastFill_;
    std::int64_t fillSerial_ = 0;
    std::optional<SmartHint> pendingHint_;
    std::optional<std::string> pendingHintWord_;
    std::optional<CompletionSummary> summary_;
    std::int64_t baseElapsedMs_ = 0;
    Stopwatch stopwatch_;
    std::int64_t reportedMs_ = 0;
    std::int64_t feedbackSerial_ = 0;
    bool disposed_ = false;
};

// "A 4-letter word starts with T".
std::string smartHintText(const SmartHint& hint);

}  // namespace lettora
