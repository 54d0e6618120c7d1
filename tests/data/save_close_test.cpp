// The end of the program: the save finishes what it was asked, within a time limit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "../support/test_vfs.h"
#include "data/db_worker.h"
#include "save_fixture.h"

namespace lettora::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(DbWorkerTest, FinishRunsEverythingPostedAndGivesUpOnlyAtTheDeadline) {
    {
        DbWorker worker;
        std::vector<int> ran;
        for (int i = 0; i < 5; ++i) {
            worker.post([&ran, i] {
                std::this_thread::sleep_for(2ms);
                ran.push_back(i);
            });
        }
        EXPECT_TRUE(worker.finish(Clock::now() + 5s));
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
        worker.post([&ran] { ran.push_back(99); });  // too late: dropped, never run
        EXPECT_TRUE(worker.finish(Clock::now()));
        EXPECT_EQ(ran.size(), 5u);
    }

    // A job stuck on a dead disk: finish returns at the deadline and lets the thread go.
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    std::atomic<bool> after{false};
    {
        DbWorker worker;
        worker.post([&] {
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return release; });
        });
        worker.post([&] { after = true; });
        const auto start = Clock::now();
        EXPECT_FALSE(worker.finish(start + 100ms));
        EXPECT_LT(Clock::now() - start, 2s);
    }  // destroying the worker does not wait for the thread that was let go
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    // The thread still runs what was posted before the finish, then ends on its own.
    const auto until = Clock::now() + 5s;
    while (!after && Clock::now() < until) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(after);
}

class SaveCloseTest : public SaveTest {};

TEST_F(SaveCloseTest, CloseFinishesEveryRequestMadeThenRefusesNewOnes) {
    TestVfs disk;
    {
        repo();
        disk.setDelay(5ms);  // a slow disk: the requests are still queued at close
        int answered = 0;
        for (int level = 1; level <= 10; ++level) {
            repository_->writeLevel({level, 1, 2, 0}, [&](Outcome<void> r) {
                EXPECT_TRUE(r.ok()) << r.error();
                ++answered;
            });
        }
        EXPECT_TRUE(repository_->close(Clock::now() + 10s));
        EXPECT_EQ(query("SELECT count(*) FROM levels"), "10");

        const Outcome<void> late = write([](SqliteGameRepository& r, Callback<void> done) {
            r.writeKv({{"coins", "1"}}, std::move(done));
        });
        ASSERT_FALSE(late.ok());
        EXPECT_EQ(late.error(), "The save is closed");
        EXPECT_EQ(query("SELECT count(*) FROM kv"), "0");
        drainEvents();
        EXPECT_EQ(answered, 10) << "results of finished requests still arrive";
        EXPECT_TRUE(repository_->close(Clock::now())) << "closing twice is harmless";
        repository_.reset();
    }
}

}  // namespace
}  // namespace lettora::test
