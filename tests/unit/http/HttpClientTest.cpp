// The HTTP client without a server: completions on the main thread, queue order, the immediate send
// bypassing a stuck queue, time-outs, transport failures and header-line hygiene.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Director.h"
#include "engine/net/CurlTransfer.h"
#include "engine/net/HttpClient.h"
#include "support/HeadlessApp.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

/// A loopback socket that listens (so connections complete in the kernel) but never answers.
class SilentListener {
public:
    // The port is left at 0, so the kernel picks a free one, and `getsockname` reads it back for
    // `url()`. Nothing calls `accept`: a client connects, sends its request and then waits for a
    // reply until its own time-out.
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 16);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentListener() { close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

/// A loopback port with nothing listening: bound once to learn a free number, then closed.
std::string refusedUrl() {
    // The socket is bound but never listens, and it is closed before the address is returned, so a
    // connection to this port is refused at once instead of hanging.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

// What a callback saw, copied out so that it can be checked after the response is gone. The
// defaults (success, code -1) differ from what a failed transfer reports, so a field left unset
// would show up in the checks.
struct Outcome {
    std::string tag;
    bool succeed = true;
    long code = -1;
    std::string error;
    std::thread::id thread;
};

// Requests built here report into `outcomes_`, in the order their callbacks run. Callbacks run
// only while the main thread's queue is drained, so a test must wait through `waitFor` or
// `waitIdle`; a plain sleep would see nothing arrive.
class HttpClientTest : public zvtest::HeadlessTest {
protected:
    void TearDown() override {
        // Comes first because the callbacks capture this fixture: one that ran after the test had
        // ended would write into a destroyed object. The time-outs are put back because the client
        // is a singleton shared with later tests.
        waitIdle(20);
        HttpClient::getInstance()->setTimeoutForRead(60);
        HttpClient::getInstance()->setTimeoutForConnect(10);
        zvtest::HeadlessTest::TearDown();
    }

    engine::RefPtr<HttpRequest> makeRequest(const std::string& url, const std::string& tag) {
        auto r = HttpRequest::create();
        r->setUrl(url);
        r->setTag(tag);
        r->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            outcomes_.push_back({response->getHttpRequest()->getTag(), response->isSucceed(),
                                 response->getResponseCode(), response->getErrorBuffer(),
                                 std::this_thread::get_id()});
        });
        return r;
    }

    // Drains the queue on the calling thread about every 2 ms and returns as soon as `count`
    // outcomes are in, or false at the deadline. The steady clock keeps the limit right if the
    // system time is changed.
    bool waitFor(size_t count, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (outcomes_.size() < count && std::chrono::steady_clock::now() < deadline) {
            engine::Director::getInstance()->drainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcomes_.size() >= count;
    }

    void waitIdle(double seconds) {
        auto* http = HttpClient::getInstance();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Both counters must reach zero. The loop keeps draining so that finished transfers can
        // deliver their callbacks, and it gives up silently at the deadline.
        while ((http->getInFlightCount() > 0 || http->getPendingCount() > 0) &&
               std::chrono::steady_clock::now() < deadline) {
            engine::Director::getInstance()->drainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::vector<Outcome> outcomes_;
};

TEST_F(HttpClientTest, RefusedConnectionFailsOnTheMainThreadOnlyWhenTheQueueIsDrained) {
    auto* http = HttpClient::getInstance();
    http->send(makeRequest(refusedUrl(), "a").get());
    // The transfer ends on the worker, but nothing runs until the main thread drains its queue.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Sleeps without draining on purpose; `waitFor` here would run the callback and defeat the
    // next check.
    while (http->getInFlightCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(outcomes_.empty());
    ASSERT_TRUE(waitFor(1, 5));
    EXPECT_FALSE(outcomes_[0].succeed);
    // No HTTP answer came, so there is no status code.
    EXPECT_EQ(outcomes_[0].code, 0);
    EXPECT_FALSE(outcomes_[0].error.empty());
    EXPECT_EQ(outcomes_[0].thread, std::this_thread::get_id());
    EXPECT_EQ(http->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, QueuedRequestsCompleteInTheOrderTheyWereSent) {
    auto* http = HttpClient::getInstance();
    std::string url = refusedUrl();
    // The requests all fail alike and fast, so only the queue decides the order of the outcomes.
    for (const char* tag : {"1", "2", "3", "4", "5"}) http->send(makeRequest(url, tag).get());
    ASSERT_TRUE(waitFor(5, 10));
    std::vector<std::string> order;
    for (const auto& o : outcomes_) order.push_back(o.tag);
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(HttpClientTest, ImmediateSendDoesNotWaitBehindAStuckQueueAndTheStuckOneTimesOut) {
    SilentListener silent;
    auto* http = HttpClient::getInstance();
    // The kernel completes the connection to the silent listener, so it is the read time-out that
    // ends this request. Two seconds keeps the whole test well inside the 15 allowed below.
    http->setTimeoutForRead(2);
    http->send(makeRequest(silent.url(), "stuck").get());
    http->send(makeRequest(refusedUrl(), "behind").get());
    http->sendImmediate(makeRequest(refusedUrl(), "immediate").get());
    ASSERT_TRUE(waitFor(3, 15));
    // "immediate" overtakes both queued requests. "behind" would be refused at once, yet it comes
    // last because it starts only when "stuck" has timed out.
    EXPECT_EQ(outcomes_[0].tag, "immediate");
    EXPECT_EQ(outcomes_[1].tag, "stuck");
    EXPECT_EQ(outcomes_[2].tag, "behind");
    EXPECT_FALSE(outcomes_[1].succeed);
    // Leaves out the first letter so that "Timed out" and "timed out" both match.
    EXPECT_NE(outcomes_[1].error.find("imed out"), std::string::npos) << outcomes_[1].error;
}

TEST_F(HttpClientTest, UnsupportedSchemeIsATransportFailure) {
    // libcurl can read file URLs when built with that support, so this checks that the client does
    // not hand back a local file as a successful response.
    HttpClient::getInstance()->send(makeRequest("file:///etc/hostname", "file").get());
    ASSERT_TRUE(waitFor(1, 5));
    EXPECT_FALSE(outcomes_[0].succeed);
    EXPECT_FALSE(outcomes_[0].error.empty());
}

TEST(HttpHeaderLine, BreaksAreDroppedAtTheEndAndRefusedInside) {
    struct Case {
        std::string in, out;
    };
    // A break at the end is trimmed, but one inside would start a second header, so the whole line
    // is refused and comes back empty. The NUL case passes its length, 7, because a plain literal
    // would end at the NUL. "X-Empty;" is curl's way to write a header without a value, so it must
    // pass although it has no colon.
    const Case cases[] = {
        {"User-Agent:ANDROID V1.0.7 C1, m, stock, 14", "User-Agent:ANDROID V1.0.7 C1, m, stock, 14"},
        {"If-Modified-Since: Wed, 21 Oct 2015 07:28:00 GMT\r",
         "If-Modified-Since: Wed, 21 Oct 2015 07:28:00 GMT"},
        {"X-A:b\r\n", "X-A:b"},
        {"X-A:b\r\nX-Injected:1", ""},
        {"X-A:b\nX-Injected:1", ""},
        {std::string("X-A:b\0c", 7), ""},
        {"   ", ""},
        {"no colon here", ""},
        {"X-Empty;", "X-Empty;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::detail::CurlSession::sanitizeHeaderLine(c.in), c.out) << c.in;
}

}  // namespace
