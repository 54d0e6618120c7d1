#include "data/db_worker.h"

#include <utility>

namespace lettora {

DbWorker::DbWorker()
    : queue_(std::make_shared<Queue>()), thread_([queue = queue_] { run(queue); }) {}

DbWorker::~DbWorker() {
    if (!thread_.joinable()) {
        return;  // finished, or let go
    }
    {
        std::lock_guard lock(queue_->mutex);
        queue_->stopping = true;
    }
    queue_->wake.notify_one();
    thread_.join();
}

void DbWorker::post(Job job) {
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->stopping) {
            return;
        }
        queue_->jobs.push_back(std::move(job));
    }
    queue_->wake.notify_one();
}

bool DbWorker::finish(Deadline deadline) {
    if (!thread_.joinable()) {
        return true;
    }
    std::unique_lock lock(queue_->mutex);
    queue_->stopping = true;
    queue_->wake.notify_one();
    if (!queue_->ended.wait_until(lock, deadline, [this] { return queue_->done; })) {
        lock.unlock();
        thread_.detach();
        return false;
    }
    lock.unlock();
    thread_.join();
    return true;
}

void DbWorker::run(const std::shared_ptr<Queue>& queue) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(queue->mutex);
            queue->wake.wait(lock, [&] { return queue->stopping || !queue->jobs.empty(); });
            if (queue->jobs.empty()) {
                // Stopping, and everything posted has run.
                queue->done = true;
                queue->ended.notify_all();
                return;
            }
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        job();
    }
}

}  // namespace lettora
