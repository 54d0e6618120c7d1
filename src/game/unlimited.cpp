// Unlimited play as the player notifier offers it; the puzzle search itself is the engine's
// (Unlimited::next).
#include "game/unlimited.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <unordered_set>

#include "engine/unlimited.h"
#include "game/background_task.h"
#include "game/player.h"
#include "game/services.h"

namespace lettora {

// The band's saved puzzle in progress, when its saved session can be read and holds a sound
// puzzle of that band. A session comes from the save or from a backup file the player chose,
// so a line that decodes is not enough: anything the game would not have made itself is set
// aside and a new puzzle is handed out.
PuzzlePtr savedUnlimitedPuzzle(const std::optional<std::string>& text, Band band,
                               const PuzzleValidator& validator) {
    if (!text) {
        return nullptr;
    }
    const Json saved = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!saved.is_object()) {
        return nullptr;
    }
    const auto it = saved.find("puzzle");
    if (it == saved.end() || !it->is_string()) {
        return nullptr;
    }
    PuzzlePtr puzzle;
    try {
        puzzle = Puzzle::decodeShared(it->get_ref<const std::string&>());
    } catch (const FormatError&) {
        return nullptr;
    }
    if (puzzle->band() != band || !validator.validate(*puzzle).empty()) {
        return nullptr;
    }
    return puzzle;
}

namespace {

// The search for a band's next puzzle with its own copies of everything it reads, so that it
// can run on a worker. An abandoned search stops after the attempt under way; its result is
// dropped by whoever abandoned it.
std::function<PuzzlePtr(const std::atomic<bool>&)> unlimitedSearch(const Services& services,
                                                                   const PlayerState& state,
                                                                   Band band) {
    return [band, counter = state.unlimitedCounter, step = state.unlimitedStep(bandIndex(band)),
            played = state.unlimitedPlayed, generator = services.generator,
            levelStore = services.levelStore](const std::atomic<bool>& abandoned) -> PuzzlePtr {
        if (abandoned.load()) {
            return nullptr;
        }
        const std::unordered_set<std::string> playedSet(played->begin(), played->end());
        QElapsedTimer stopwatch;
        stopwatch.start();
        return Unlimited::next(band, counter, *generator, *levelStore, playedSet, step,
                               [&stopwatch, &abandoned] {
                                   // Abandoned, the search reads as out of time.
                                   const std::int64_t late =
                                       abandoned.load() ? std::int64_t{1} << 40 : 0;
                                   return stopwatch.nsecsElapsed() / 1000 + late;
                               })
            .puzzle;
    };
}

}  // namespace

int PlayerNotifier::unlimitedStep(Band band) const {
    return state_.unlimitedStep(bandIndex(band));
}

PuzzlePtr PlayerNotifier::resumableUnlimited(Band band) const {
    return savedUnlimitedPuzzle(session(PlayTarget::unlimitedKey(band)), band,
                                svc_->generator->validator());
}

PlayTarget PlayerNotifier::handOutUnlimited(PuzzlePtr puzzle) {
    setState(state_.withUnlimitedCounter(state_.unlimitedCounter + 1));
    persistWrite(
        [text = state_.unlimitedJson()](GameRepository& repo, Callback<void> done) {
            repo.writeKv({{"unlimited", text}}, std::move(done));
        },
        "kv:unlimited");
    return PlayTarget{PlayMode::unlimited, std::move(puzzle), 0, false};
}

PlayTarget PlayerNotifier::unlimitedTarget(Band band) {
    if (PuzzlePtr resumed = resumableUnlimited(band)) {
        return PlayTarget{PlayMode::unlimited, std::move(resumed), 0, false};
    }
    const std::atomic<bool> abandoned{false};
    return handOutUnlimited(unlimitedSearch(*svc_, state_, band)(abandoned));
}

void PlayerNotifier::prepareUnlimitedTarget(Band band, QObject* context,
                                            Callback<PlayTarget> done) {
    if (PuzzlePtr resumed = resumableUnlimited(band)) {
        QTimer::singleShot(0, context, [resumed = std::move(resumed), done = std::move(done)] {
            done(Outcome<PlayTarget>::success(PlayTarget{PlayMode::unlimited, resumed, 0, false}));
        });
        return;
    }
    runInBackground<PuzzlePtr>(
        context, unlimitedSearch(*svc_, state_, band),
        [self = QPointer<PlayerNotifier>(this), done = std::move(done)](Outcome<PuzzlePtr> made) {
            if (!self) {
                return;
            }
            if (!made.ok()) {
                return done(Outcome<PlayTarget>::failure(made.error()));
            }
            done(Outcome<PlayTarget>::success(self->handOutUnlimited(std::move(made).value())));
        });
}

}  // namespace lettora
