#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/assets.h"
#include "data/outcome.h"
#include "engine/definitions.h"
#include "engine/models.h"
#include "engine/session.h"

namespace lettora {

// The meanings of words, loaded the first time something asks for them (never at start-up),
// read and parsed off the main thread. Lives on the main thread; answers come back there.
class DefinitionLibrary : public QObject {
    Q_OBJECT
public:
    // Starts one load; the result must reach `done` later, on this thread, and not at all
    // once `context` is gone.
    using Loader = std::function<void(QObject* context, Callback<DefinitionsPtr> done)>;
    using Answer = std::function<void(const Outcome<DefinitionsPtr>&)>;

    explicit DefinitionLibrary(Loader loader);
    // The game's: the definitions file of the shipped assets (the reader is kept).
    static std::shared_ptr<DefinitionLibrary> fromAssets(std::shared_ptr<AssetReader> assets);

    enum class Status { notLoaded, loading, loaded };
    Status status() const { return status_; }
    // The definitions once loaded; none before.
    const DefinitionsPtr& loaded() const { return definitions_; }

    // Asks for the definitions, starting the load if none is under way. `answer` is called
    // later, on this thread, with them or with the error, unless `context` is gone by then. A
    // failed load is tried again at the next request.
    void request(QObject* context, Answer answer);

private:
    void finish(const Outcome<DefinitionsPtr>& outcome);

    Loader loader_;
    Status status_ = Status::notLoaded;
    DefinitionsPtr definitions_;
    struct Waiter {
        QPointer<QObject> context;
        bool hasContext;
        Answer answer;
    };
    std::vector<Waiter> waiting_;
    // Owns what a load in flight reports to, so that nothing arrives after the library goes.
    std::unique_ptr<QObject> loadContext_;
};

// The words of a puzzle the player has not found yet: grid words not found and bonus words
// not found, which a definition must not give away.
std::vector<std::string> wordsStillToFind(const Puzzle& puzzle, const PuzzleSession& session);

// What the definition card shows for a word of a puzzle: its definition with the words still
// to find kept secret, or none when the word has no entry.
std::optional<Definition> defineInPuzzle(const Definitions& definitions, const std::string& word,
                                         const std::vector<std::string>& stillToFind);

}  // namespace lettora
