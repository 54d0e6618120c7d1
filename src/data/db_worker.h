#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lettora {

// One background thread that runs posted jobs strictly in the order they were posted.
// Destruction runs every job already posted, then joins the thread, so no queued write is
// lost when the owner goes away.
class DbWorker {
public:
    using Job = std::function<void()>;

    DbWorker();
    DbWorker(const DbWorker&) = delete;
    DbWorker& operator=(const DbWorker&) = delete;
    ~DbWorker();

    void post(Job job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the queue and flags exist
};

}  // namespace lettora
