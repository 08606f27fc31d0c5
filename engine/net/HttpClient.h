/// The engine's HTTP client: requests, responses, a queued send served by one worker strictly in order,
/// and an immediate send that bypasses the queue. Completions always run on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;
namespace detail {
struct TransferResult;
}

/// One request: method, address, header lines ("Name:value"), body and completion.
class HttpRequest : public Ref {
public:
    /// The methods the game uses.
    enum class Type { GET, POST };
    /// Called on the main thread with the client and the response (never null).
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    /// A new GET request with no address yet.
    static RefPtr<HttpRequest> create() { return RefPtr<HttpRequest>(new HttpRequest()); }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    /// Header lines sent as they are; a trailing line break is dropped and a line with a break inside
    /// is left out, so no value can smuggle in another header.
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    /// The body bytes (POST).
    void setRequestData(const char* data, size_t length) { body_.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return body_; }
    void setResponseCallback(Callback cb) { callback_ = std::move(cb); }
    const Callback& getResponseCallback() const { return callback_; }
    /// Largest response body accepted for this request (0: the client's default); a longer body fails
    /// the transfer.
    void setMaxResponseSize(size_t bytes) { maxResponseSize_ = bytes; }
    size_t getMaxResponseSize() const { return maxResponseSize_; }
    /// Free text for the caller's own use.
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

private:
    HttpRequest() = default;
    Type type_ = Type::GET;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    Callback callback_;
    std::string tag_;
    size_t maxResponseSize_ = 0;
};

/// What came back: the request, whether the transfer itself worked, status, raw header block, body, error.
class HttpResponse : public Ref {
public:
    /// The request this answers.
    HttpRequest* getHttpRequest() const { return request_.get(); }
    /// True when an HTTP answer arrived, whatever its status; false for connection, time-out and
    /// truncation failures, and for a body past the size cap.
    bool isSucceed() const { return succeed_; }
    /// The HTTP status code, 0 when no answer arrived.
    long getResponseCode() const { return code_; }
    /// Every response header line as received, line breaks included, status line first.
    const std::vector<char>& getResponseHeader() const { return header_; }
    /// The body bytes.
    const std::vector<char>& getResponseData() const { return data_; }
    /// Why the transfer failed; empty on success.
    const std::string& getErrorBuffer() const { return error_; }

private:
    friend class HttpClient;
    HttpResponse() = default;
    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long code_ = 0;
    std::vector<char> header_, data_;
    std::string error_;
};

/// Process-wide client. Call it from the main thread; transfers run on worker threads.
class HttpClient {
public:
    static HttpClient* getInstance();

    /// Queues the request; one worker sends queued requests one after another in order.
    void send(HttpRequest* request);
    /// Sends at once on its own worker, not waiting behind the queue.
    void sendImmediate(HttpRequest* request);

    /// Seconds allowed to connect (default 10); applies to requests sent afterwards.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    /// Seconds allowed for the whole transfer (default 60); applies to requests sent afterwards.
    void setTimeoutForRead(int seconds) { transferTimeout_ = seconds; }
    int getTimeoutForRead() const { return transferTimeout_; }

    /// Largest response body of a request that sets none (default 16 MB); a longer body fails the
    /// transfer ("response body larger than ... bytes") instead of filling memory.
    void setMaxResponseSize(size_t bytes) { maxResponseSize_ = bytes > 0 ? bytes : kDefaultMaxResponseSize; }
    size_t getMaxResponseSize() const { return maxResponseSize_; }
    /// The default of the above.
    static constexpr size_t kDefaultMaxResponseSize = 16u << 20;

    /// Transfers queued or running on a worker whose completion has not been handed to the main thread.
    int getInFlightCount() const { return inFlight_.load(); }
    /// Requests handed to send or sendImmediate whose completion has not run yet (main thread).
    size_t getPendingCount() const { return pending_.size(); }

private:
    HttpClient();
    ~HttpClient();
    struct Impl;
    void dispatch(HttpRequest* request, bool immediate);
    void complete(uint64_t id, detail::TransferResult& result);

    std::unique_ptr<Impl> impl_;
    std::map<uint64_t, RefPtr<HttpRequest>> pending_;
    uint64_t nextId_ = 1;
    std::atomic<int> inFlight_{0};
    int connectTimeout_ = 10;
    int transferTimeout_ = 60;
    size_t maxResponseSize_ = kDefaultMaxResponseSize;
};

}  // namespace engine
