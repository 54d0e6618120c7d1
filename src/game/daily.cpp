// The daily challenge as the player notifier offers it; the puzzle choice itself is the
// engine's (Daily::puzzleFor).
#include "game/daily.h"

#include <QPointer>

#include "engine/daily.h"
#include "game/background_task.h"
#include "game/player.h"
#include "game/services.h"

namespace lettora {

std::int64_t dayKeyOf(const QDate& date) {
    return Daily::dayKey(CivilDate{date.year(), date.month(), date.day()});
}

std::set<std::int64_t> completedDays(const PlayerState& state) {
    std::set<std::int64_t> days;
    for (const auto& [day, record] : *state.daily) {
        days.insert(day);
    }
    return days;
}

std::int64_t PlayerNotifier::today() const {
    const QDate date = svc_->clock().date();
    // A clock set back never reopens days before the latest one completed.
    return Daily::today(CivilDate{date.year(), date.month(), date.day()}, completedDays(state_));
}

int PlayerNotifier::dailyStreak() const {
    return Daily::streak(completedDays(state_), today());
}

void PlayerNotifier::prepareDailyTarget(QObject* context, Callback<PlayTarget> done) {
    const std::int64_t day = today();
    runInBackground<PuzzlePtr>(
        context,
        [day, generator = svc_->generator,
         levelStore = svc_->levelStore](const std::atomic<bool>&) -> PuzzlePtr {
            // At most 20 seeds: short enough to finish even when nobody waits any more.
            return Daily::puzzleFor(day, *generator, *levelStore);
        },
        [self = QPointer<PlayerNotifier>(this), day,
         done = std::move(done)](Outcome<PuzzlePtr> made) {
            if (!self) {
                return;
            }
            if (!made.ok()) {
                return done(Outcome<PlayTarget>::failure(made.error()));
            }
            done(Outcome<PlayTarget>::success(PlayTarget{PlayMode::daily, std::move(made).value(),
                                                         day, self->state_.daily->contains(day)}));
        });
}

PlayTarget PlayerNotifier::dailyTarget() const {
    const std::int64_t day = today();
    return PlayTarget{PlayMode::daily, Daily::puzzleFor(day, *svc_->generator, *svc_->levelStore),
                      day, state_.daily->contains(day)};
}

}  // namespace lettora
