#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "data/outcome.h"
#include "data/repository.h"
#include "data/save_snapshot.h"
#include "engine/session.h"
#include "game/achievements.h"
#include "game/archive.h"
#include "game/play_target.h"
#include "game/player_state.h"

namespace lettora {

struct Services;

// The row a first completion adds: a campaign level, a daily puzzle, an unlimited puzzle or a
// daily puzzle played late.
using PuzzleRecord = std::variant<LevelRecord, DailyRecord, UnlimitedRecord, DailyResult>;

// What the play controller knows of a finished puzzle.
struct CompletionFacts {
    std::int64_t bonusFound = 0;
    std::int64_t hintsUsed = 0;
    std::int64_t timeMs = 0;
    // Grid words the player spelled (not filled by hints); none when not known.
    std::optional<std::int64_t> wordsSpelled;
};

// What a completion paid; shown by the completion overlay.
struct CompletionSummary {
    std::int64_t timeMs = 0;
    std::int64_t hintsUsed = 0;
    std::int64_t bonusFound = 0;
    std::int64_t reward = 0;
    std::int64_t noHintBonus = 0;
    std::int64_t streakBonus = 0;
    std::int64_t streak = 0;  // 0 outside the daily challenge
    std::vector<const Achievement*> achievements;
    // Collected before: nothing was recorded or paid.
    bool alreadyCollected = false;

    std::int64_t totalCoins() const;
};

// A backup file read for restoring: the save it holds, the player's state built from it, and
// when the file says it was made (its "created" text, empty when it has none).
struct DecodedBackup {
    SaveSnapshot snapshot;
    PlayerState state;
    std::string created;
};

// Backup::decode of a backup file's text with the achievements this game defines, and the
// state it gives; BackupException for a file the game cannot use. Touches no shared state, so
// the work of a large file can run on a worker thread. `cancelled` as for Backup::decode.
DecodedBackup decodeBackup(std::string_view text, std::int64_t levelCount,
                           const std::atomic<bool>* cancelled = nullptr);

// The one owner of the player's progress. Every operation builds the new state at once
// (observers hear of it through stateChanged before the call returns) and queues the
// matching database writes, which run strictly one after another in the order queued, each
// with the values of the moment it was queued.
//
// A write the game has accepted is written, or the player is told: a write that fails for a
// reason of the moment (the save locked by another program, a full disk, a read-only file)
// turns saveFailed on and is tried again, with growing pauses, until it lands; the writes
// queued after it wait their turn. One that can never succeed (the save closed, a broken
// file) is dropped and saveFailed stays on for the rest of the run, unless a whole-save
// replacement (reset, restore) makes the save match the state again. Otherwise saveFailed
// turns off once nothing is left to write. Main thread only.
class PlayerNotifier : public QObject {
    Q_OBJECT

public:
    explicit PlayerNotifier(std::shared_ptr<const Services> services, QObject* parent = nullptr);
    ~PlayerNotifier() override;

    const PlayerState& state() const { return state_; }
    bool saveFailed() const { return saveFailed_; }
    std::int64_t levelCount() const;

    // Records a finished puzzle and pays for it once per reward id. A daily puzzle finished
    // on its day also keeps its result (for sharing later) when `wordsSpelled` is known; one
    // played late always does, and pays only its band's base (Archive::reward). A puzzle opened
    // from a code pays its band's base once and leaves the band's stage as it was.
    CompletionSummary completePuzzle(const PlayTarget& target, std::int64_t bonusFound,
                                     std::int64_t hintsUsed, std::int64_t timeMs,
                                     std::optional<std::int64_t> wordsSpelled = std::nullopt);
    // Counts a word the player entered; gives the coins paid (1 for a new bonus word).
    int wordFound(bool bonus);
    bool spend(std::int64_t amount);
    bool buyHint(HintType type);
    void refundHint(HintType type);
    void addPlaytime(std::int64_t ms);
    void updateSettings(const Settings& settings);
    void markTutorialSeen();

    // Saved puzzles in progress, by session key.
    std::optional<std::string> session(const std::string& key) const;
    void saveSession(const std::string& key, std::string text);
    void clearSession(const std::string& key);

    // Level `level` (1 to levelCount()). A level whose line in the level file is damaged gets
    // a stand-in: a sound puzzle of the shipped spares, numbered as the level, marked standIn.
    // Throws only when not even a stand-in can be found.
    PlayTarget campaignTarget(std::int64_t level) const;

    // Today's day key by the device's local clock, never before the latest completed day.
    std::int64_t today() const;
    int dailyStreak() const;
    PlayTarget dailyTarget() const;

    // Where a day stands in the calendar: to come, before the days that can be played late,
    // open (in progress or not), finished on the day or played late.
    Archive::DayStatus dayStatus(std::int64_t day) const;
    // The day's puzzle for a day from Archive::kFirstDay to yesterday, played late; today's
    // daily target for today. Fails with the message to show for any other day. Progress left
    // in the day's own session when the day ended goes on in the late one.
    void prepareArchiveTarget(std::int64_t day, QObject* context, Callback<PlayTarget> done);
    // What a code typed by the player opens: a daily code as prepareArchiveTarget, an
    // unlimited one as a puzzle of its own (PlayMode::code) beside the band's. Fails with the
    // message to show: a typo (Codes::kTypo), a code that names nothing, a day not open.
    void prepareCodeTarget(std::string_view text, QObject* context, Callback<PlayTarget> done);
    // The code of a target's puzzle as the player sees it ("7KQ2M", "K7M2Q-9XW4C"); none for
    // a campaign level.
    std::optional<std::string> codeOf(const PlayTarget& target) const;

    int unlimitedStep(Band band) const;
    // The band's saved puzzle, or a newly generated one (which advances the counter).
    PlayTarget unlimitedTarget(Band band);

    // The same two targets with the puzzle made on a worker, so that the window keeps drawing
    // (an unlimited search may take its full 400 ms). `done` gets the target later, on the
    // main thread, unless `context` is destroyed first: then nothing changes (the counter
    // stays) and the search stops early. A saved unlimited puzzle is resumed without a worker.
    void prepareDailyTarget(QObject* context, Callback<PlayTarget> done);
    void prepareUnlimitedTarget(Band band, QObject* context, Callback<PlayTarget> done);

    // The three whole-save operations wait until every write queued before them has finished.
    // On failure the save and the state are left as they were and the error goes to `done`.
    // Progress back to a new player's, keeping the settings.
    void resetProgress(Callback<void> done);
    // The backup file text of the whole save as stored.
    void exportBackup(Callback<std::string> done);
    // Throws BackupException, before anything is queued, for a file the game cannot use.
    void importBackup(std::string_view text, Callback<void> done);
    // The same with a file already decoded by decodeBackup (on a worker thread, say).
    void importBackup(DecodedBackup decoded, Callback<void> done);

    // Calls `done` from the event loop once every write queued before this call has finished,
    // whether it succeeded or failed.
    void whenSaved(std::function<void()> done);
    // For the end of the program: queued writes whose value a later queued write replaces
    // (the settings toggled twenty times, the statistics after every word) are skipped, so
    // that a long queue reaches the disk in time. Their final values all land. Gives how many
    // were skipped.
    std::size_t skipSupersededWrites();
    // Writes queued and not yet finished (the one under way, or waiting to be tried again,
    // included).
    std::size_t pendingWrites() const { return jobs_.size(); }
    // For the end of the program: a write waiting to be tried again is tried now, and from
    // then on again after short pauses only. The test write of a save that took none at
    // start-up is dropped: it stores nothing of the player's.
    void retryPromptly();
    // For the end of the program, when time is up: the writes still waiting are given up
    // and nothing is tried again.
    void abandonWrites();

    // The pause before the first new attempt at a failed write, doubling up to the longest.
    static constexpr int kFirstRetryMs = 250;
    static constexpr int kLongestRetryMs = 8000;
    static constexpr int kPromptRetryMs = 100;
    // A whole-save operation (backup, restore, reset) waits this long behind a write that
    // keeps failing, then fails itself rather than leave the player waiting with no answer;
    // the failing write goes on being tried.
    static constexpr int kWholeSaveWaitMs = 5000;

signals:
    // After every assignment of a new state.
    void stateChanged(const lettora::PlayerState& state);
    void saveFailedChanged(bool failed);
    // Each newly unlocked achievement once, in unlock order, after the operation that
    // unlocked it has returned.
    void achievementUnlocked(const lettora::Achievement& achievement);

private:
    // Hands the settings to the speech, where the game has one.
    void applySpeech();
    // How a job ended: stored; failed for a reason of the moment (tried again); failed for
    // good (dropped); or neither (whole-save reads and refused replacements).
    enum class JobEnd { saved, failed, lost, neutral };
    using Job = std::function<void(std::function<void(JobEnd)>)>;
    // A queued job with what it overwrites: a job that only stores the latest value under a
    // key (a kv row, the balance without a reward, one saved session) is superseded by a
    // later job of the same key, unless a whole-save job lies between them. A job may run
    // more than once, so it keeps what it writes and sends it again each time.
    struct QueuedJob {
        Job run;
        std::string key;  // empty: never superseded
        bool wholeSave = false;
        std::uint64_t serial = 0;
        // For whole-save jobs: tells the caller it failed, when it waited too long.
        std::function<void()> giveUp;
        std::int64_t queuedAtMs = 0;  // on the monotonic timer, for giveUp
        bool probe = false;           // the test write: stores nothing
    };
    static JobEnd endOf(const Outcome<void>& outcome);

    // Replaces the state and tells observers, at once or, inside a NotifyOnce, when it ends.
    void setState(PlayerState next);
    // Holds back stateChanged while several changes make one step (a completion): observers
    // are told once, of the finished state, never of a half-applied one.
    class NotifyOnce {
    public:
        explicit NotifyOnce(PlayerNotifier& player) : player_(player) { ++player_.holdNotify_; }
        ~NotifyOnce();
        NotifyOnce(const NotifyOnce&) = delete;
        NotifyOnce& operator=(const NotifyOnce&) = delete;

    private:
        PlayerNotifier& player_;
    };
    // Queues the record a completion writes for its mode (level, daily, unlimited or daily
    // result row); an unlimited row with the band's stage unless `stage` is false.
    void writeCompletionRecord(const PuzzleRecord& record, bool stage);
    void setSaveFailed(bool failed);
    void adopt(const PlayerState& next, const SaveSnapshot::TextMap& sessions);
    // Waits for the queued writes, replaces the whole save by `snapshot` and adopts `next`,
    // the state built from it (reset and import).
    void replaceSave(SaveSnapshot snapshot, PlayerState next, Callback<void> done);
    void persist(Job job, std::string key = {}, bool wholeSave = false,
                 std::function<void()> giveUp = {});
    void persistWrite(std::function<void(GameRepository&, Callback<void>)> write,
                      std::string key = {});
    void runNextJob();
    void jobEnded(std::uint64_t serial, JobEnd end);
    void scheduleRetry();
    void giveUpWaitingWholeSaves();
    void wakeWaiters();
    void saveStats();
    bool award(std::int64_t amount, const std::string* rewardId);
    std::vector<const Achievement*> checkAchievements();
    std::int64_t nowMs() const;
    // Moves progress saved under a day's own session key to its late one.
    void adoptDaySession(const PlayTarget& late);
    // The band's saved unlimited puzzle, when it can be resumed.
    PuzzlePtr resumableUnlimited(Band band) const;
    // Gives out a newly made unlimited puzzle: the counter advances.
    PlayTarget handOutUnlimited(PuzzlePtr puzzle);

    std::shared_ptr<const Services> svc_;
    PlayerState state_;
    SaveSnapshot::TextMap sessions_;
    // The job under way, or waiting to be tried again, is the first; it leaves the queue when
    // it has ended for good.
    std::deque<QueuedJob> jobs_;
    bool jobRunning_ = false;
    bool jobInFlight_ = false;  // the first job has been started and has not answered yet
    // Serial numbers of queued jobs; whenSaved waits until every job up to one has left.
    std::uint64_t lastSerial_ = 0;
    std::deque<std::pair<std::uint64_t, std::function<void()>>> waiters_;
    QTimer* retryTimer_ = nullptr;
    QTimer* wholeSaveTimer_ = nullptr;
    int failedAttempts_ = 0;  // of the first job, in a row
    bool promptRetries_ = false;
    QElapsedTimer monotonic_;
    // A write was dropped for good since the whole save last matched the state.
    bool lostWrites_ = false;
    bool saveFailed_ = false;
    int holdNotify_ = 0;
    bool notifyHeld_ = false;
};

}  // namespace lettora
