#include "game/definitions.h"

#include <QMetaObject>
#include <algorithm>
#include <utility>

#include "data/definitions_file.h"

namespace lettora {

DefinitionLibrary::DefinitionLibrary(Loader loader) : loader_(std::move(loader)) {}

std::shared_ptr<DefinitionLibrary> DefinitionLibrary::fromAssets(
    std::shared_ptr<AssetReader> assets) {
    return std::make_shared<DefinitionLibrary>(
        [assets = std::move(assets)](QObject* context, Callback<DefinitionsPtr> done) {
            loadDefinitions(*assets, context, std::move(done));
        });
}

void DefinitionLibrary::request(QObject* context, Answer answer) {
    if (status_ == Status::loaded) {
        QPointer<QObject> guard(context);
        const bool guarded = context != nullptr;
        QMetaObject::invokeMethod(
            this,
            [this, guard, guarded, answer = std::move(answer)] {
                if (!guarded || guard) {
                    answer(Outcome<DefinitionsPtr>::success(definitions_));
                }
            },
            Qt::QueuedConnection);
        return;
    }
    waiting_.push_back(Waiter{QPointer<QObject>(context), context != nullptr, std::move(answer)});
    if (status_ == Status::loading) {
        return;
    }
    status_ = Status::loading;
    loadContext_ = std::make_unique<QObject>();
    if (!loader_) {
        QMetaObject::invokeMethod(
            loadContext_.get(),
            [this] { finish(Outcome<DefinitionsPtr>::failure("No definitions were supplied")); },
            Qt::QueuedConnection);
        return;
    }
    loader_(loadContext_.get(),
            [this](const Outcome<DefinitionsPtr>& outcome) { finish(outcome); });
}

void DefinitionLibrary::finish(const Outcome<DefinitionsPtr>& outcome) {
    if (outcome.ok() && outcome.value()) {
        definitions_ = outcome.value();
        status_ = Status::loaded;
    } else {
        status_ = Status::notLoaded;
    }
    // The loader is done with its context; it goes once this call has returned to it.
    if (loadContext_) {
        loadContext_.release()->deleteLater();
    }
    std::vector<Waiter> waiting = std::move(waiting_);
    waiting_.clear();
    for (Waiter& w : waiting) {
        if (!w.hasContext || w.context) {
            w.answer(outcome.ok() && outcome.value()
                         ? outcome
                         : Outcome<DefinitionsPtr>::failure(
                               outcome.ok() ? std::string("No definitions") : outcome.error()));
        }
    }
}

std::vector<std::string> wordsStillToFind(const Puzzle& puzzle, const PuzzleSession& session) {
    std::vector<std::string> out;
    for (const Placement& p : puzzle.placements()) {
        if (!session.found().count(p.word)) {
            out.push_back(p.word);
        }
    }
    for (const std::string& word : puzzle.bonus()) {
        if (!session.bonus().count(word)) {
            out.push_back(word);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::optional<Definition> defineInPuzzle(const Definitions& definitions, const std::string& word,
                                         const std::vector<std::string>& stillToFind) {
    std::optional<Definition> d = definitions.lookup(word);
    if (!d) {
        return std::nullopt;
    }
    return withoutWords(std::move(*d), stillToFind);
}

}  // namespace lettora
