#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "data/outcome.h"

namespace lettora {

// The threads puzzles are made on: two, owned by the application (a quit waits for them), and
// apart from Qt's global pool, which the raster engine uses for its own work while painting.
// Main thread only.
QThreadPool& backgroundPool();

// Runs `work` on backgroundPool() and hands its value, or the message of what it threw,
// to `done` on the calling (main) thread. When `context` is destroyed first, `done` is never
// called and the flag `work` is given turns true, so that it can stop early; whatever `work`
// uses must therefore be its own (copies, shared pointers), never the caller's. A quit waits
// for the pool, so the work should stop soon after its flag turns.
template <typename T>
void runInBackground(QObject* context, std::function<T(const std::atomic<bool>& abandoned)> work,
                     Callback<T> done) {
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(context, &QObject::destroyed, [abandoned] { abandoned->store(true); });
    // A child of the context: gone with it, and its signal with it.
    auto* watcher = new QFutureWatcher<Outcome<T>>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, done = std::move(done)] {
                         Outcome<T> outcome = watcher->result();
                         watcher->deleteLater();
                         done(std::move(outcome));
                     });
    watcher->setFuture(
        QtConcurrent::run(&backgroundPool(), [work = std::move(work), abandoned]() -> Outcome<T> {
            try {
                return Outcome<T>::success(work(*abandoned));
            } catch (const std::exception& e) {
                return Outcome<T>::failure(e.what());
            } catch (...) {
                return Outcome<T>::failure("unknown error");
            }
        }));
}

}  // namespace lettora
