/// Worker threads for slow work off the main thread (parsing, decoding); completions run on the main thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

/// A small pool of workers. Work never touches nodes; its completion does, on the main thread.
class AsyncTaskPool {
public:
    static AsyncTaskPool* getInstance();
    explicit AsyncTaskPool(unsigned workers = 2);
    ~AsyncTaskPool();

    /// Runs work on a worker, then done on the main thread (through Director::runOnMainThread).
    void enqueue(std::function<void()> work, std::function<void()> done = {});
    /// Typed form: the worker's result is handed to done on the main thread.
    template <class R>
    void enqueueWithResult(std::function<R()> work, std::function<void(R&)> done) {
        auto result = std::make_shared<R>();
        enqueue([work = std::move(work), result] { *result = work(); },
                [done = std::move(done), result] {
                    if (done) done(*result);
                });
    }
    /// Blocks until every queued task has run on a worker (tests).
    void waitIdle();

private:
    void run();
    std::mutex mutex_;
    std::condition_variable cv_, idle_;
    std::queue<std::pair<std::function<void()>, std::function<void()>>> tasks_;
    std::vector<std::thread> workers_;
    unsigned busy_ = 0;
    bool stop_ = false;
};

}  // namespace engine
