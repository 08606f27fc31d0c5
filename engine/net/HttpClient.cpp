/*
 * Carries requests from the main thread to worker threads and brings their answers back. Dispatch
 * keeps the request in pending_ under a fresh id and gives a worker a Job of copied fields;
 * handBack posts the result to the main thread, where complete finds the request by that id and
 * runs its callback. Both sides touch the mutex-guarded queue and the atomic in-flight count,
 * while pending_ has no lock and must stay on the main thread.
 */
#include "engine/net/HttpClient.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/net/CurlTransfer.h"

namespace engine {

using detail::CurlSession;
using detail::TransferResult;
using detail::TransferSpec;

namespace {

struct Job {
    uint64_t id;
    TransferSpec spec;
};

}  // namespace

/// The queue and its single worker, which keeps one session (and its connections) for every queued job.
struct HttpClient::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::thread worker;

    /// Hands a finished transfer to the main thread, then stops counting it as in flight.
    static void handBack(uint64_t id, TransferResult&& result, std::atomic<int>& inFlight) {
        // Posted before the count drops, so a count of zero means every finished transfer has
        // already been handed over.
        Director::getInstance()->runOnMainThread(
            [id, result = std::move(result)]() mutable { HttpClient::getInstance()->complete(id, result); });
        --inFlight;
    }

    void run(std::atomic<int>& inFlight) {
        CurlSession session;
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The predicate covers spurious wake-ups and a job pushed before this wait began.
                // The lock ends with the block, so senders never wait for a running transfer.
                wake.wait(lock, [this] { return !queue.empty(); });
                job = std::move(queue.front());
                queue.pop_front();
            }
            handBack(job.id, session.perform(job.spec), inFlight);
        }
    }
};

HttpClient* HttpClient::getInstance() {
    // Never destroyed: workers may still be finishing a transfer when the process ends.
    static HttpClient* instance = new HttpClient();
    return instance;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    // Must come before the thread below starts, so the first getInstance call belongs on the main
    // thread.
    CurlSession::initGlobal();
    impl_->worker = std::thread([this] { impl_->run(inFlight_); });
    impl_->worker.detach();
}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest* request) { dispatch(request, false); }

void HttpClient::sendImmediate(HttpRequest* request) { dispatch(request, true); }

void HttpClient::dispatch(HttpRequest* request, bool immediate) {
    if (!ENGINE_CHECK(request, "HttpClient::send")) return;
    if (!ENGINE_CHECK(!request->getUrl().empty(), "HttpClient::send")) return;
    // Sending the same request twice gives two ids, hence two transfers and two callbacks.
    uint64_t id = nextId_++;
    // The request stays here, on the main thread; workers only see plain copies of its fields.
    pending_.emplace(id, RefPtr<HttpRequest>(request));
    Job job{id, TransferSpec{
                    request->getRequestType() == HttpRequest::Type::POST, request->getUrl(),
                    request->getHeaders(), request->getRequestData(), connectTimeout_, transferTimeout_,
                    request->getMaxResponseSize() > 0 ? request->getMaxResponseSize() : maxResponseSize_}};
    // Counted before a worker can see the job, so its decrement cannot come first.
    ++inFlight_;
    if (immediate) {
        std::thread([this, job = std::move(job)] {
            CurlSession session;
            Impl::handBack(job.id, session.perform(job.spec), inFlight_);
        }).detach();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->queue.push_back(std::move(job));
    }
    impl_->wake.notify_one();
}

void HttpClient::complete(uint64_t id, TransferResult& result) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // Taking the reference and erasing the entry first keeps the request alive through the
    // callback, which may send again and no longer sees this one as pending.
    RefPtr<HttpRequest> request = std::move(it->second);
    pending_.erase(it);
    RefPtr<HttpResponse> response(new HttpResponse());
    response->request_ = request;
    response->succeed_ = result.succeed;
    response->code_ = result.code;
    response->header_ = std::move(result.header);
    response->data_ = std::move(result.data);
    response->error_ = std::move(result.error);
    if (request->getResponseCallback()) request->getResponseCallback()(this, response.get());
}

}  // namespace engine
