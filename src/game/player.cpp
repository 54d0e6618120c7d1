#include "game/player.h"

#include <fmt/format.h>

#include <QPointer>
#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "data/backup.h"
#include "data/sqlite.h"
#include "engine/campaign.h"
#include "engine/daily.h"
#include "engine/unlimited.h"
#include "game/archive.h"
#include "game/economy.h"
#include "game/services.h"

namespace lettora {

std::int64_t CompletionSummary::totalCoins() const {
    std::int64_t total = reward + noHintBonus + streakBonus;
    for (const Achievement* a : achievements) {
        total += a->reward;
    }
    return total;
}

PlayerNotifier::PlayerNotifier(std::shared_ptr<const Services> services, QObject* parent)
    : QObject(parent), svc_(std::move(services)) {
    monotonic_.start();
    sessions_ = svc_->snapshot.sessions;
    state_ = PlayerState::fromSnapshot(svc_->snapshot, levelCount());
    svc_->sound->apply(state_.settings);
    applySpeech();
    if (svc_->saveNotWritable) {
        // Said from the first screen on, not after a session that was never saved; the test
        // write is tried again until the save takes writes, and what the player does
        // meanwhile waits behind it.
        saveFailed_ = true;
        persistWrite(
            [](GameRepository& repo, Callback<void> done) { repo.checkWritable(std::move(done)); });
        jobs_.back().probe = true;
    }
}

PlayerNotifier::~PlayerNotifier() = default;

void PlayerNotifier::applySpeech() {
    if (svc_->speech) {
        svc_->speech->apply(state_.settings);
    }
}

std::int64_t PlayerNotifier::levelCount() const {
    return svc_->levelStore->levelCount();
}

std::int64_t PlayerNotifier::nowMs() const {
    return svc_->clock().toMSecsSinceEpoch();
}

void PlayerNotifier::setState(PlayerState next) {
    state_ = std::move(next);
    if (holdNotify_ > 0) {
        notifyHeld_ = true;
        return;
    }
    emit stateChanged(state_);
}

void PlayerNotifier::setSaveFailed(bool failed) {
    if (saveFailed_ != failed) {
        saveFailed_ = failed;
        emit saveFailedChanged(failed);
    }
}

void PlayerNotifier::adopt(const PlayerState& next, const SaveSnapshot::TextMap& sessions) {
    sessions_ = sessions;
    setState(next);
    svc_->sound->apply(state_.settings);
    applySpeech();
}

// ---- the write chain ----

PlayerNotifier::JobEnd PlayerNotifier::endOf(const Outcome<void>& outcome) {
    if (outcome.ok()) {
        return JobEnd::saved;
    }
    return sqlite::transientCode(outcome.code()) ? JobEnd::failed : JobEnd::lost;
}

void PlayerNotifier::persist(Job job, std::string key, bool wholeSave,
                             std::function<void()> giveUp) {
    jobs_.push_back({std::move(job), std::move(key), wholeSave, ++lastSerial_, std::move(giveUp),
                     monotonic_.elapsed()});
    if (!jobRunning_) {
        runNextJob();
    } else if (wholeSave) {
        giveUpWaitingWholeSaves();  // starts the clock when it waits behind a failing write
    }
}

void PlayerNotifier::persistWrite(std::function<void(GameRepository&, Callback<void>)> write,
                                  std::string key) {
    persist(
        [repo = svc_->repository, write = std::move(write)](std::function<void(JobEnd)> end) {
            write(*repo, [end = std::move(end)](const Outcome<void>& r) { end(endOf(r)); });
        },
        std::move(key));
}

std::size_t PlayerNotifier::skipSupersededWrites() {
    std::set<std::string> later;
    std::size_t skipped = 0;
    // A job under way is past skipping; one waiting to be tried again is not.
    const auto stop = jobInFlight_ && !jobs_.empty() ? std::prev(jobs_.rend()) : jobs_.rend();
    for (auto it = jobs_.rbegin(); it != stop; ++it) {
        if (it->wholeSave) {
            later.clear();  // what was written before it may be read or replaced by it
        } else if (!it->key.empty() && !later.insert(it->key).second) {
            // Still runs in its place; it just writes nothing.
            it->run = [](const std::function<void(JobEnd)>& end) { end(JobEnd::neutral); };
            it->key.clear();
            ++skipped;
        }
    }
    return skipped;
}

void PlayerNotifier::retryPromptly() {
    promptRetries_ = true;
    for (QueuedJob& job : jobs_) {
        if (job.probe) {
            job.run = [](const std::function<void(JobEnd)>& end) { end(JobEnd::neutral); };
        }
    }
    if (retryTimer_ != nullptr && retryTimer_->isActive()) {
        retryTimer_->stop();
        runNextJob();
    }
}

void PlayerNotifier::abandonWrites() {
    if (retryTimer_ != nullptr) {
        retryTimer_->stop();
    }
    if (wholeSaveTimer_ != nullptr) {
        wholeSaveTimer_->stop();
    }
    if (jobInFlight_ && !jobs_.empty()) {
        // The job under way answers later and leaves then; nothing is tried after it.
        jobs_.erase(std::next(jobs_.begin()), jobs_.end());
        jobs_.front().run = [](const std::function<void(JobEnd)>& end) { end(JobEnd::neutral); };
    } else {
        jobs_.clear();
        jobRunning_ = false;
    }
    wakeWaiters();
}

void PlayerNotifier::runNextJob() {
    if (jobs_.empty()) {
        jobRunning_ = false;
        // Everything accepted has been written (or dropped for good, which lostWrites_ keeps).
        setSaveFailed(lostWrites_);
        return;
    }
    jobRunning_ = true;
    // A copy: the job stays queued until it has ended for good, and may run again.
    Job job = jobs_.front().run;
    jobInFlight_ = true;
    job([self = QPointer<PlayerNotifier>(this), serial = jobs_.front().serial](JobEnd end) {
        if (self) {
            self->jobEnded(serial, end);
        }
    });
}

void PlayerNotifier::jobEnded(std::uint64_t serial, JobEnd end) {
    if (jobs_.empty() || jobs_.front().serial != serial) {
        return;  // the queue was emptied under it (the notifier is going)
    }
    jobInFlight_ = false;
    if (end == JobEnd::failed) {
        ++failedAttempts_;
        setSaveFailed(true);
        // While the save refuses writes the queue only grows; values that later writes
        // replace need not wait to land first.
        skipSupersededWrites();
        giveUpWaitingWholeSaves();
        scheduleRetry();
        return;
    }
    failedAttempts_ = 0;
    if (end == JobEnd::lost) {
        lostWrites_ = true;
        setSaveFailed(true);
    } else if (end == JobEnd::saved && jobs_.front().wholeSave) {
        // The whole save was replaced by one that matches the state.
        lostWrites_ = false;
    }
    jobs_.pop_front();
    wakeWaiters();
    runNextJob();
}

void PlayerNotifier::scheduleRetry() {
    if (retryTimer_ == nullptr) {
        retryTimer_ = new QTimer(this);
        retryTimer_->setSingleShot(true);
        connect(retryTimer_, &QTimer::timeout, this, [this] { runNextJob(); });
    }
    int delay = kPromptRetryMs;
    if (!promptRetries_) {
        delay = kFirstRetryMs;
        for (int i = 1; i < failedAttempts_ && delay < kLongestRetryMs; ++i) {
            delay *= 2;
        }
        delay = std::min(delay, kLongestRetryMs);
    }
    retryTimer_->start(delay);
}

void PlayerNotifier::giveUpWaitingWholeSaves() {
    if (jobs_.empty() || failedAttempts_ == 0) {
        return;  // nothing is failing: whole-save operations just wait their turn
    }
    const std::int64_t now = monotonic_.elapsed();
    std::int64_t nextDue = -1;
    for (auto it = std::next(jobs_.begin()); it != jobs_.end();) {
        if (!it->wholeSave || !it->giveUp) {
            ++it;
            continue;
        }
        const std::int64_t due = it->queuedAtMs + kWholeSaveWaitMs;
        if (due <= now) {
            std::function<void()> giveUp = std::move(it->giveUp);
            it = jobs_.erase(it);
            // From the event loop, like every other answer.
            QMetaObject::invokeMethod(this, std::move(giveUp), Qt::QueuedConnection);
        } else {
            nextDue = nextDue < 0 ? due : std::min(nextDue, due);
            ++it;
        }
    }
    wakeWaiters();
    if (nextDue >= 0) {
        if (wholeSaveTimer_ == nullptr) {
            wholeSaveTimer_ = new QTimer(this);
            wholeSaveTimer_->setSingleShot(true);
            connect(wholeSaveTimer_, &QTimer::timeout, this, [this] { giveUpWaitingWholeSaves(); });
        }
        wholeSaveTimer_->start(static_cast<int>(nextDue - now));
    }
}

void PlayerNotifier::wakeWaiters() {
    // Every job up to a waiter's serial has left the queue when the first one left is later.
    const std::uint64_t firstLeft = jobs_.empty() ? lastSerial_ + 1 : jobs_.front().serial;
    while (!waiters_.empty() && waiters_.front().first < firstLeft) {
        QMetaObject::invokeMethod(this, std::move(waiters_.front().second), Qt::QueuedConnection);
        waiters_.pop_front();
    }
}

void PlayerNotifier::saveStats() {
    std::string text = state_.stats.toJson().dump();
    persistWrite(
        [text = std::move(text)](GameRepository& repo, Callback<void> done) {
            repo.writeKv({{"stats", text}}, std::move(done));
        },
        "kv:stats");
}

// ---- coins ----

bool PlayerNotifier::award(std::int64_t amount, const std::string* rewardId) {
    if (amount < 1) {
        return false;
    }
    if (rewardId && state_.claimedRewards->contains(*rewardId)) {
        return false;
    }
    PlayerState next = state_;
    next.coins += amount;
    if (rewardId) {
        auto claimed = std::make_shared<PlayerState::TextSet>(*state_.claimedRewards);
        claimed->insert(*rewardId);
        next.claimedRewards = std::move(claimed);
    }
    next.stats.coinsEarned += amount;
    setState(std::move(next));

    std::optional<RewardRecord> record;
    if (rewardId) {
        record = RewardRecord{*rewardId, amount, nowMs()};
    }
    // Only a plain balance is replaced by a later one; a reward row must land.
    const bool plain = !record.has_value();
    persistWrite([coins = state_.coins, record = std::move(record)](
                     GameRepository& repo,
                     Callback<void> done) { repo.writeCoins(coins, record, std::move(done)); },
                 plain ? "kv:coins" : "");
    return true;
}

bool PlayerNotifier::spend(std::int64_t amount) {
    if (amount <= 0 || state_.coins < amount) {
        return false;
    }
    setState(state_.withCoins(state_.coins - amount));
    persistWrite(
        [coins = state_.coins](GameRepository& repo, Callback<void> done) {
            repo.writeCoins(coins, std::nullopt, std::move(done));
        },
        "kv:coins");
    return true;
}

bool PlayerNotifier::buyHint(HintType type) {
    if (!spend(Economy::hintPrice(type))) {
        return false;
    }
    Stats stats = state_.stats;
    ++stats.hintsUsed;
    setState(state_.withStats(stats));
    saveStats();
    return true;
}

void PlayerNotifier::refundHint(HintType type) {
    PlayerState next = state_;
    next.coins += Economy::hintPrice(type);
    next.stats.hintsUsed = std::max<std::int64_t>(next.stats.hintsUsed - 1, 0);
    setState(std::move(next));
    persistWrite(
        [coins = state_.coins](GameRepository& repo, Callback<void> done) {
            repo.writeCoins(coins, std::nullopt, std::move(done));
        },
        "kv:coins");
    saveStats();
}

// ---- play ----

namespace {

bool completedBefore(const PlayerState& state, const PlayTarget& target) {
    const Puzzle& p = *target.puzzle;
    switch (target.mode) {
        case PlayMode::unlimited:
        case PlayMode::code:
            return state.unlimitedPlayed->contains(p.signature());
        case PlayMode::daily:
            return state.daily->contains(target.day);
        case PlayMode::archive:
            return state.dailyFinished(target.day);
        case PlayMode::campaign:
            return state.levels->contains(p.id());
    }
    return false;
}

// Everything a first completion changes, worked out before any of it is applied: the next
// state (without the coins, which award() adds), the row to write and what is paid.
struct CompletionPlan {
    PlayerState next;
    PuzzleRecord record;
    std::string rewardId;
    std::int64_t base = 0;
    std::int64_t streak = 0;
    std::int64_t streakBonus = 0;
    // Puzzles played out of their turn (a past day, a code) pay their band's base only.
    bool noHintBonus = true;
    // The unlimited record comes with the band's new stage (not for a code).
    bool stage = true;
    // How a daily puzzle finished on its day went, when the player's words are known.
    std::optional<DailyResult> result{};
};

// The result of a daily puzzle, added to a copy of the state's results.
std::shared_ptr<const PlayerState::ResultMap> withResult(const PlayerState& state,
                                                         const DailyResult& result) {
    auto results = std::make_shared<PlayerState::ResultMap>(*state.dailyResults);
    (*results)[result.day] = result;
    return results;
}

Stats statsAfterCompletion(Stats stats, std::int64_t hintsUsed, std::int64_t timeMs) {
    ++stats.puzzlesCompleted;
    stats.totalSolveMs += timeMs;
    if (stats.fastestMs == 0 || timeMs < stats.fastestMs) {
        stats.fastestMs = timeMs;
    }
    if (hintsUsed == 0) {
        ++stats.noHintPuzzles;
    }
    return stats;
}

CompletionPlan planCompletion(const PlayerState& state, const PlayTarget& target,
                              const CompletionFacts& facts, std::int64_t now) {
    const std::int64_t hintsUsed = facts.hintsUsed;
    const std::int64_t timeMs = facts.timeMs;
    const Puzzle& p = *target.puzzle;
    CompletionPlan plan{state, LevelRecord{}, {}, Economy::puzzleBase(p.band())};
    plan.next.stats = statsAfterCompletion(state.stats, hintsUsed, timeMs);
    switch (target.mode) {
        case PlayMode::unlimited: {
            const int band = bandIndex(p.band());
            plan.record = UnlimitedRecord{p.signature(), p.seed(), band, p.step(), now};
            auto played = std::make_shared<PlayerState::TextSet>(*state.unlimitedPlayed);
            played->insert(p.signature());
            plan.next.unlimitedPlayed = std::move(played);
            plan.next.unlimitedSteps[band] =
                Unlimited::nextStep(state.unlimitedStep(band), static_cast<int>(hintsUsed));
            ++plan.next.stats.unlimitedCompleted;
            plan.rewardId = Economy::unlimitedRewardId(p.band(), p.step(), p.seed());
            break;
        }
        case PlayMode::code: {
            // The same puzzle pays once, whether it came as the band's puzzle or as a code;
            // the band's stage is the player's own and stays.
            plan.record =
                UnlimitedRecord{p.signature(), p.seed(), bandIndex(p.band()), p.step(), now};
            auto played = std::make_shared<PlayerState::TextSet>(*state.unlimitedPlayed);
            played->insert(p.signature());
            plan.next.unlimitedPlayed = std::move(played);
            ++plan.next.stats.unlimitedCompleted;
            plan.rewardId = Economy::unlimitedRewardId(p.band(), p.step(), p.seed());
            plan.noHintBonus = false;
            plan.stage = false;
            break;
        }
        case PlayMode::archive: {
            const DailyResult result{
                target.day,
                true,
                now,
                timeMs,
                hintsUsed,
                facts.wordsSpelled.value_or(static_cast<std::int64_t>(p.placements().size())),
                static_cast<std::int64_t>(p.placements().size()),
                facts.bonusFound};
            plan.record = result;
            plan.next.dailyResults = withResult(state, result);
            plan.rewardId = Economy::archiveRewardId(target.day);
            plan.base = Archive::reward(target.day);
            plan.noHintBonus = false;
            break;
        }
        case PlayMode::daily: {
            const DailyRecord record{target.day, now, timeMs};
            auto daily = std::make_shared<PlayerState::DailyMap>(*state.daily);
            (*daily)[target.day] = record;
            std::set<std::int64_t> days;
            for (const auto& [day, r] : *daily) {
                days.insert(day);
            }
            plan.streak = Daily::streak(days, target.day);
            plan.record = record;
            plan.next.daily = std::move(daily);
            ++plan.next.stats.dailyCompleted;
            plan.next.stats.bestDailyStreak =
                std::max(plan.next.stats.bestDailyStreak, plan.streak);
            plan.rewardId = Economy::dailyRewardId(target.day);
            plan.streakBonus = Economy::streakBonus(plan.streak);
            plan.base = Economy::kDailyBase;
            if (facts.wordsSpelled) {
                plan.result = DailyResult{target.day,
                                          false,
                                          now,
                                          timeMs,
                                          hintsUsed,
                                          *facts.wordsSpelled,
                                          static_cast<std::int64_t>(p.placements().size()),
                                          facts.bonusFound};
                plan.next.dailyResults = withResult(state, *plan.result);
            }
            break;
        }
        case PlayMode::campaign: {
            const LevelRecord record{p.id(), now, timeMs, hintsUsed};
            auto levels = std::make_shared<PlayerState::LevelMap>(*state.levels);
            (*levels)[p.id()] = record;
            plan.record = record;
            plan.next.levels = std::move(levels);
            ++plan.next.stats.campaignCompleted;
            plan.rewardId = Economy::levelRewardId(p.id());
            break;
        }
    }
    return plan;
}

}  // namespace

PlayerNotifier::NotifyOnce::~NotifyOnce() {
    if (--player_.holdNotify_ == 0 && player_.notifyHeld_) {
        player_.notifyHeld_ = false;
        emit player_.stateChanged(player_.state_);
    }
}

void PlayerNotifier::writeCompletionRecord(const PuzzleRecord& record, bool stage) {
    if (const auto* result = std::get_if<DailyResult>(&record)) {
        persistWrite([result = *result](GameRepository& repo, Callback<void> done) {
            repo.writeDailyResult(result, std::move(done));
        });
    } else if (const auto* alone = std::get_if<UnlimitedRecord>(&record); alone && !stage) {
        persistWrite([record = *alone](GameRepository& repo, Callback<void> done) {
            repo.writeUnlimited(record, std::move(done));
        });
    } else if (const auto* level = std::get_if<LevelRecord>(&record)) {
        persistWrite([record = *level](GameRepository& repo, Callback<void> done) {
            repo.writeLevel(record, std::move(done));
        });
    } else if (const auto* daily = std::get_if<DailyRecord>(&record)) {
        persistWrite([record = *daily](GameRepository& repo, Callback<void> done) {
            repo.writeDaily(record, std::move(done));
        });
    } else if (const auto* unlimited = std::get_if<UnlimitedRecord>(&record)) {
        persist([self = QPointer<PlayerNotifier>(this), record = *unlimited,
                 text = state_.unlimitedJson()](const std::function<void(JobEnd)>& end) {
            // Both writes run even when the first fails: the stage is worth keeping on its
            // own. The callbacks hold no repository: they may be dropped on the database's
            // own thread.
            self->svc_->repository->writeUnlimited(record, [self, text,
                                                            end](const Outcome<void>& first) {
                if (!self) {
                    return;
                }
                self->svc_->repository->writeKv(
                    {{"unlimited", text}}, [end, firstEnd = endOf(first)](const Outcome<void>& r) {
                        // Tried again as a pair while either may still land.
                        const JobEnd secondEnd = endOf(r);
                        if (firstEnd == JobEnd::lost || secondEnd == JobEnd::lost) {
                            end(JobEnd::lost);
                        } else if (firstEnd == JobEnd::failed || secondEnd == JobEnd::failed) {
                            end(JobEnd::failed);
                        } else {
                            end(JobEnd::saved);
                        }
                    });
            });
        });
    }
}

CompletionSummary PlayerNotifier::completePuzzle(const PlayTarget& target, std::int64_t bonusFound,
                                                 std::int64_t hintsUsed, std::int64_t timeMs,
                                                 std::optional<std::int64_t> wordsSpelled) {
    clearSession(target.sessionKey());

    CompletionSummary summary;
    summary.timeMs = timeMs;
    summary.hintsUsed = hintsUsed;
    summary.bonusFound = bonusFound;
    if (target.replay || completedBefore(state_, target)) {
        summary.alreadyCollected = true;
        return summary;
    }

    const NotifyOnce once(*this);
    CompletionPlan plan = planCompletion(
        state_, target, CompletionFacts{bonusFound, hintsUsed, timeMs, wordsSpelled}, nowMs());
    setState(std::move(plan.next));
    writeCompletionRecord(plan.record, plan.stage);
    if (plan.result) {
        writeCompletionRecord(*plan.result, plan.stage);
    }

    const std::int64_t noHint = hintsUsed == 0 && plan.noHintBonus ? Economy::kNoHintBonus : 0;
    const bool paid = award(plan.base + noHint + plan.streakBonus, &plan.rewardId);
    saveStats();
    summary.achievements = checkAchievements();
    if (paid) {
        summary.reward = plan.base;
        summary.noHintBonus = noHint;
        summary.streakBonus = plan.streakBonus;
    }
    summary.streak = plan.streak;
    return summary;
}

std::vector<const Achievement*> PlayerNotifier::checkAchievements() {
    std::vector<const Achievement*> earned = newlyEarned(state_, today());
    for (const Achievement* a : earned) {
        const std::int64_t at = nowMs();
        auto unlocked = std::make_shared<PlayerState::AchievementMap>(*state_.achievements);
        (*unlocked)[a->id] = at;
        setState(state_.withAchievements(std::move(unlocked)));
        persistWrite([id = a->id, at](GameRepository& repo, Callback<void> done) {
            repo.writeAchievement(id, at, std::move(done));
        });
        const std::string rewardId = Economy::achievementRewardId(a->id);
        award(a->reward, &rewardId);
        svc_->sound->play(Sfx::achievement);
        // Banners follow the change that earned them, never precede it.
        QMetaObject::invokeMethod(
            this, [this, a] { emit achievementUnlocked(*a); }, Qt::QueuedConnection);
    }
    if (!earned.empty()) {
        saveStats();
    }
    return earned;
}

int PlayerNotifier::wordFound(bool bonus) {
    Stats stats = state_.stats;
    ++stats.wordsFound;
    if (bonus) {
        ++stats.bonusWords;
    }
    setState(state_.withStats(stats));
    if (bonus) {
        award(Economy::kBonusWordCoins, nullptr);
    }
    saveStats();
    checkAchievements();
    return bonus ? static_cast<int>(Economy::kBonusWordCoins) : 0;
}

void PlayerNotifier::addPlaytime(std::int64_t ms) {
    if (ms <= 0) {
        return;
    }
    Stats stats = state_.stats;
    stats.playtimeMs += ms;
    setState(state_.withStats(stats));
    saveStats();
}

void PlayerNotifier::updateSettings(const Settings& settings) {
    setState(state_.withSettings(settings));
    svc_->sound->apply(settings);
    applySpeech();
    persistWrite(
        [text = settings.toJson().dump()](GameRepository& repo, Callback<void> done) {
            repo.writeKv({{"settings", text}}, std::move(done));
        },
        "kv:settings");
}

void PlayerNotifier::markTutorialSeen() {
    if (state_.tutorialSeen) {
        return;
    }
    setState(state_.withTutorialSeen(true));
    persistWrite(
        [text = state_.metaJson()](GameRepository& repo, Callback<void> done) {
            repo.writeKv({{"meta", text}}, std::move(done));
        },
        "kv:meta");
}

// ---- saved puzzles ----

std::optional<std::string> PlayerNotifier::session(const std::string& key) const {
    const auto it = sessions_.find(key);
    if (it == sessions_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void PlayerNotifier::saveSession(const std::string& key, std::string text) {
    sessions_[key] = text;
    persistWrite(
        [key, text = std::move(text)](GameRepository& repo, Callback<void> done) {
            repo.writeSession(key, text, std::move(done));
        },
        "session:" + key);
}

void PlayerNotifier::clearSession(const std::string& key) {
    if (sessions_.erase(key) == 0) {
        return;
    }
    persistWrite([key](GameRepository& repo,
                       Callback<void> done) { repo.deleteSession(key, std::move(done)); },
                 "session:" + key);
}

namespace {

// A puzzle to play in place of campaign level `level`, whose own line cannot be read: one of
// the fallback puzzles, of the level's band where there are any, the same one for the level
// every time, numbered as the level so that finishing it counts as finishing the level.
PuzzlePtr standInFor(std::int64_t level, const LevelStore& store) {
    std::vector<Puzzle> sameBand;
    std::vector<Puzzle> any;
    for (const std::string& line : store.fallbackLines()) {
        try {
            Puzzle puzzle = Puzzle::decode(line);
            (puzzle.band() == campaignBandOf(level) ? sameBand : any).push_back(std::move(puzzle));
        } catch (const FormatError&) {
            // A damaged spare is passed over like the level itself.
        }
    }
    const std::vector<Puzzle>& pool = sameBand.empty() ? any : sameBand;
    if (pool.empty()) {
        throw std::runtime_error(
            fmt::format("Level {} cannot be read, nor any spare puzzle", level));
    }
    const Puzzle& p = pool[static_cast<std::size_t>(level) % pool.size()];
    return std::make_shared<const Puzzle>(level, p.band(), p.step(), p.seed(), p.score(), p.wheel(),
                                          p.placements(), p.bonus());
}

}  // namespace

PlayTarget PlayerNotifier::campaignTarget(std::int64_t level) const {
    PlayTarget target{PlayMode::campaign, nullptr, 0, state_.levels->contains(level)};
    try {
        target.puzzle = svc_->levelStore->level(level);
    } catch (const FormatError&) {
        target.puzzle = standInFor(level, *svc_->levelStore);
        target.standIn = true;
    }
    return target;
}

// ---- the whole save ----

void PlayerNotifier::resetProgress(Callback<void> done) {
    SaveSnapshot snapshot;
    snapshot.kv["coins"] = std::to_string(Economy::kStartCoins);
    snapshot.kv["settings"] = state_.settings.toJson().dump();
    PlayerState next = PlayerState::fromSnapshot(snapshot, levelCount());
    replaceSave(std::move(snapshot), std::move(next), std::move(done));
}

namespace {

// The caller's callback of a whole-save operation, answered once: by the operation, or by the
// notifier when the operation waited too long behind a failing write.
template <typename T>
std::shared_ptr<Callback<T>> answerOnce(Callback<T> done) {
    return std::make_shared<Callback<T>>(std::move(done));
}

template <typename T>
void answer(const std::shared_ptr<Callback<T>>& once, Outcome<T> outcome) {
    if (Callback<T> done = std::exchange(*once, nullptr)) {
        done(std::move(outcome));
    }
}

constexpr const char* kSaveBusy = "Earlier progress is still waiting to be saved";

}  // namespace

void PlayerNotifier::replaceSave(SaveSnapshot snapshot, PlayerState next, Callback<void> done) {
    // The snapshot itself goes to the database; only what the state needs besides is kept. A
    // restored backup can be large, and every copy would be made on the main thread.
    auto sessions = std::make_shared<const SaveSnapshot::TextMap>(snapshot.sessions);
    auto state = std::make_shared<const PlayerState>(std::move(next));
    auto once = answerOnce(std::move(done));
    persist(
        [self = QPointer<PlayerNotifier>(this), repo = svc_->repository,
         snapshot = std::move(snapshot), sessions, state,
         once](std::function<void(JobEnd)> end) mutable {
            repo->replaceAll(std::move(snapshot),
                             [self, sessions, state, once, end = std::move(end)](Outcome<void> r) {
                                 if (r.ok() && self) {
                                     self->adopt(*state, *sessions);
                                 }
                                 // The whole save now matches the state again; a refused
                                 // replacement changed nothing, so the flag stays as it was.
                                 end(r.ok() ? JobEnd::saved : JobEnd::neutral);
                                 answer(once, std::move(r));
                             });
        },
        {}, /*wholeSave=*/true, [once] { answer(once, Outcome<void>::failure(kSaveBusy)); });
}

void PlayerNotifier::exportBackup(Callback<std::string> done) {
    auto once = answerOnce(std::move(done));
    persist(
        [self = QPointer<PlayerNotifier>(this), repo = svc_->repository, clock = svc_->clock,
         once](std::function<void(JobEnd)> end) mutable {
            repo->readAll([self, clock, once,
                           end = std::move(end)](Outcome<SaveSnapshot> r) mutable {
                end(JobEnd::neutral);
                if (!r.ok()) {
                    answer(once, Outcome<std::string>::failure(r.error(), r.code()));
                    return;
                }
                SaveSnapshot snapshot = std::move(r).value();
                // A save that never changed its balance has no coins row yet (the start balance
                // is not stored); a backup without one could never be restored.
                if (!snapshot.kv.contains("coins") && self) {
                    snapshot.kv["coins"] = std::to_string(self->state().coins);
                }
                try {
                    const std::int64_t micros = clock().toMSecsSinceEpoch() * 1000;
                    answer(once, Outcome<std::string>::success(Backup::encode(snapshot, micros)));
                } catch (const std::exception& e) {
                    answer(once, Outcome<std::string>::failure(e.what()));
                }
            });
        },
        {}, /*wholeSave=*/true, [once] { answer(once, Outcome<std::string>::failure(kSaveBusy)); });
}

DecodedBackup decodeBackup(std::string_view text, std::int64_t levelCount,
                           const std::atomic<bool>* cancelled) {
    DecodedBackup decoded;
    decoded.snapshot = Backup::decode(
        text, levelCount, [](std::string_view id) { return achievementById(id) != nullptr; },
        cancelled, &decoded.created);
    if (cancelled != nullptr && cancelled->load()) {
        throw BackupException(Backup::kCancelled);
    }
    decoded.state = PlayerState::fromSnapshot(decoded.snapshot, levelCount);
    return decoded;
}

void PlayerNotifier::importBackup(std::string_view text, Callback<void> done) {
    importBackup(decodeBackup(text, levelCount()), std::move(done));
}

void PlayerNotifier::importBackup(DecodedBackup decoded, Callback<void> done) {
    replaceSave(std::move(decoded.snapshot), std::move(decoded.state), std::move(done));
}

void PlayerNotifier::whenSaved(std::function<void()> done) {
    waiters_.emplace_back(lastSerial_, std::move(done));
    wakeWaiters();
}

}  // namespace lettora
