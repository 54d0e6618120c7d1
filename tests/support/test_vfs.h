#pragma once

#include <chrono>

// A layer between SQLite and the real file system, made SQLite's default for as long as it
// lives, that can slow the disk down or make it fail the way a full or failing disk does. The
// game's code opens its files as usual and meets these faults for real, on its own threads.
namespace lettora::test {

// Connections opened while it is installed keep using it: let them go before it does.
class TestVfs {
public:
    TestVfs();
    ~TestVfs();
    TestVfs(const TestVfs&) = delete;
    TestVfs& operator=(const TestVfs&) = delete;

    // Every write and every sync takes at least this long.
    void setDelay(std::chrono::milliseconds delay);
    // Writes (and syncs) fail with this SQLite result code, e.g. SQLITE_FULL; 0 lets them pass.
    void failWrites(int code);
    // Reads fail with this code, e.g. SQLITE_IOERR_READ; 0 lets them pass.
    void failReads(int code);
};

}  // namespace lettora::test
