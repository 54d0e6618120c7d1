#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/outcome.h"

namespace lettora::test {

// Starts an asynchronous operation and runs the event loop until its callback fires. Fails the
// test when the callback runs inside the starting call (results must arrive later) or not at
// all within the timeout; a late callback after a timeout is harmless.
template <typename T>
Outcome<T> await(const std::function<void(Callback<T>)>& start, int timeoutMs = 10000) {
    struct State {
        std::optional<Outcome<T>> result;
        bool starting = true;
        bool calledWhileStarting = false;
        QEventLoop* loop = nullptr;
    };
    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    start([state](Outcome<T> outcome) {
        if (state->result) {
            ADD_FAILURE() << "callback called twice";
            return;
        }
        state->calledWhileStarting = state->starting;
        state->result.emplace(std::move(outcome));
        if (state->loop != nullptr) {
            state->loop->quit();
        }
    });
    state->starting = false;
    EXPECT_FALSE(state->calledWhileStarting) << "callback ran inside the call that started it";
    if (!state->result) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    state->loop = nullptr;
    if (!state->result) {
        ADD_FAILURE() << "no result within " << timeoutMs << " ms";
        return Outcome<T>::failure("timed out");
    }
    return std::move(*state->result);
}

// Runs queued events for a while, so that anything wrongly delivered would show up.
inline void drainEvents(int ms = 50) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace lettora::test
