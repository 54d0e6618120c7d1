#pragma once

#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace lettora::test {

// Runs the event loop until `condition` holds or `ms` pass; false on timeout.
inline bool waitUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

}  // namespace lettora::test
