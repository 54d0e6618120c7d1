#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace lettora {

class GameRepository;
class PlayerNotifier;

// What became of the player's changes at the end of the program.
struct SaveShutdown {
    // Every change queued before the end reached the database (a write that failed there
    // counts: it was not left waiting).
    bool saved = true;
    // The database worker has ended. When it has not, it is stuck in a request and the
    // process must end without waiting for it.
    bool closed = true;
    // Changes still waiting when time ran out.
    std::size_t unfinished = 0;
};

// The end of the program for the save: waits until the writes the notifier has queued have
// run, then closes the repository, all before `deadline`. `notifier` may be null (the game
// never got past its splash screen). `done` is called once, from the event loop.
//
// When the deadline comes first (a dead disk, say), the repository is closed with the time
// already up, which lets its stuck worker go; the caller should end the process soon after.
void finishSaving(PlayerNotifier* notifier, std::shared_ptr<GameRepository> repository,
                  std::chrono::steady_clock::time_point deadline,
                  std::function<void(SaveShutdown)> done);

}  // namespace lettora
