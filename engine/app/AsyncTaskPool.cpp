/*
 * Runs queued work on worker threads and hands each completion to the Director's main-thread
 * queue. mutex_ guards the queue, the busy count and the stop flag, but is released while work
 * runs, so tasks can run side by side.
 */
#include "engine/app/AsyncTaskPool.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/app/Director.h"

namespace engine {

AsyncTaskPool* AsyncTaskPool::getInstance() {
    static AsyncTaskPool* pool = new AsyncTaskPool(2);
    return pool;
}

AsyncTaskPool::AsyncTaskPool(unsigned workers) {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { run(); });
}

// Tasks still queued are run before the workers exit, so joining may take a while.
AsyncTaskPool::~AsyncTaskPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : workers_) t.join();
}

void AsyncTaskPool::enqueue(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.emplace(std::move(work), std::move(done));
    }
    cv_.notify_one();
}

void AsyncTaskPool::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Covers the work only: completions may still be waiting for the main thread to drain its
    // queue.
    idle_.wait(lock, [this] { return tasks_.empty() && busy_ == 0; });
}

void AsyncTaskPool::run() {
#if defined(__linux__)
    // Background work yields to the main thread: a frame must not wait for a core while a picture
    // decodes (the same as a phone's background thread priority).
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    for (;;) {
        std::pair<std::function<void()>, std::function<void()>> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
            if (stop_ && tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop();
            // Counted under the same lock as the pop, or waitIdle could see an empty queue and no
            // busy worker while a task is in hand.
            ++busy_;
        }
        if (task.first) task.first();
        if (task.second) Director::getInstance()->runOnMainThread(std::move(task.second));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        idle_.notify_all();
    }
}

}  // namespace engine
