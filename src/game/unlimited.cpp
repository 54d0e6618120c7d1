// Unlimited play as the player notifier offers it; the puzzle search itself is the engine's
// (Unlimited::next).
#include "game/unlimited.h"

#include <QElapsedTimer>
#include <unordered_set>

#include "engine/unlimited.h"
#include "game/player.h"
#include "game/services.h"

namespace lettora {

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

int PlayerNotifier::unlimitedStep(Band band) const {
    return state_.unlimitedStep(bandIndex(band));
}

PlayTarget PlayerNotifier::unlimitedTarget(Band band) {
    if (PuzzlePtr resumed = savedUnlimitedPuzzle(session(PlayTarget::unlimitedKey(band)), band,
                                                 svc_->generator->validator())) {
        return PlayTarget{PlayMode::unlimited, std::move(resumed), 0, false};
    }

    const std::unordered_set<std::string> played(state_.unlimitedPlayed->begin(),
                                                 state_.unlimitedPlayed->end());
    QElapsedTimer stopwatch;
    stopwatch.start();
    const Unlimited::UnlimitedPuzzle next = Unlimited::next(
        band, state_.unlimitedCounter, *svc_->generator, *svc_->levelStore, played,
        unlimitedStep(band), [&stopwatch] { return stopwatch.nsecsElapsed() / 1000; });

    setState(state_.withUnlimitedCounter(state_.unlimitedCounter + 1));
    persistWrite(
        [text = state_.unlimitedJson()](GameRepository& repo, Callback<void> done) {
            repo.writeKv({{"unlimited", text}}, std::move(done));
        },
        "kv:unlimited");
    return PlayTarget{PlayMode::unlimited, next.puzzle, 0, false};
}

}  // namespace lettora
