#include "data/definitions_file.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <utility>

namespace lettora {

namespace {

// What the worker hands back; QFuture wants a default-constructible result.
struct Parsed {
    DefinitionsPtr definitions;
    std::string error;
};

}  // namespace

void loadDefinitions(AssetReader& assets, QObject* context, Callback<DefinitionsPtr> done) {
    QPointer<QObject> guard(context);
    assets.readTextOnce(kDefinitionsAsset, [guard, done = std::move(done)](
                                               Outcome<std::string> read) mutable {
        if (!guard) {
            return;
        }
        if (!read.ok()) {
            done(Outcome<DefinitionsPtr>::failure(read.error()));
            return;
        }
        // The watcher belongs to the context: if the context goes first, the result is
        // dropped with it.
        auto* watcher = new QFutureWatcher<Parsed>(guard.data());
        QObject::connect(watcher, &QFutureWatcher<Parsed>::finished, guard.data(),
                         [watcher, done = std::move(done)] {
                             Parsed parsed = watcher->result();
                             watcher->deleteLater();
                             done(parsed.definitions
                                      ? Outcome<DefinitionsPtr>::success(parsed.definitions)
                                      : Outcome<DefinitionsPtr>::failure(parsed.error));
                         });
        watcher->setFuture(QtConcurrent::run([text = std::move(read).value()]() mutable -> Parsed {
            try {
                return {std::make_shared<const Definitions>(Definitions::parse(std::move(text))),
                        {}};
            } catch (const std::exception& e) {
                return {nullptr, e.what()};
            }
        }));
    });
}

}  // namespace lettora
