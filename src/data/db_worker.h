#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lettora {

// One background thread that runs posted jobs strictly in the order they were posted.
// Destruction runs every job already posted, then joins the thread, so no queued write is
// lost when the owner goes away.
class DbWorker {
public:
    using Job = std::function<void()>;
    using Deadline = std::chrono::steady_clock::time_point;

    DbWorker();
    DbWorker(const DbWorker&) = delete;
    DbWorker& operator=(const DbWorker&) = delete;
    ~DbWorker();

    // Jobs posted after finish() are dropped unrun.
    void post(Job job);

    // Runs every job already posted, then ends the thread, waiting no later than `deadline`.
    // True once the thread has ended. False when the deadline came first: a job is stuck (a
    // dead disk, say), and the thread is let go to finish on its own; whatever that job uses
    // must then stay alive until the process ends.
    bool finish(Deadline deadline);

private:
    // Shared with the thread, so a thread that was let go never outlives what it reads.
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable ended;
        std::deque<Job> jobs;
        bool stopping = false;
        bool done = false;
    };
    static void run(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> queue_;
    std::thread thread_;  // last: starts once the queue exists
};

}  // namespace lettora
