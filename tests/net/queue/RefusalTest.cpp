// What the queue puts on the wire besides the body (the binary content type, next to the usual header
// lines), a long game's report reaching the server, and messages the server refuses for good: kept,
// logged once, and offered again only after a restart.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "QueueFixture.h"
#include "engine/core/Log.h"

namespace queuetest {
namespace {

using namespace RidazoredIvu;

/// Accepts one connection on loopback, keeps the request as received and answers 200 with no body.
class RequestCatcher {
public:
    bool start() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(fd_, 1) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return false;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serveOne(); });
        return true;
    }
    ~RequestCatcher() {
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/tovik/"; }
    /// The request's header block and body, once it has been answered.
    std::string request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }

private:
    void serveOne() {
        int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char chunk[4096];
        size_t needed = std::string::npos;
        while (request_.size() < needed) {
            ssize_t n = read(client, chunk, sizeof chunk);
            if (n <= 0) break;
            request_.append(chunk, static_cast<size_t>(n));
            size_t end = request_.find("\r\n\r\n");
            if (end != std::string::npos && needed == std::string::npos) {
                std::string lower = request_.substr(0, end);
                std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                size_t at = lower.find("content-length:");
                needed = end + 4 + (at == std::string::npos ? 0 : std::stoul(lower.substr(at + 15)));
            }
        }
        const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        (void)!write(client, answer, sizeof answer - 1);
        close(client);
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string request_;
};

/// The header lines of a request block, without the request line.
std::vector<std::string> headerLines(const std::string& request) {
    std::vector<std::string> lines;
    size_t start = request.find("\r\n");
    const size_t end = request.find("\r\n\r\n");
    while (start != std::string::npos && start < end) {
        size_t next = request.find("\r\n", start + 2);
        lines.push_back(request.substr(start + 2, next - start - 2));
        start = next;
    }
    return lines;
}

/// A report of a long game, `moves` moves.
PlayReport longReport(size_t moves) {
    PlayReport report;
    report.Level = 12;
    report.Passed = 0;
    report.Operation.assign(moves, PlayOperation{2100, getPackedCard(207), 5});
    return report;
}

TEST_F(QueueTest, PostedMessageIsSentAsBinaryWithTheUsualHeaderLines) {
    RequestCatcher catcher;
    ASSERT_TRUE(catcher.start());
    nm()->setServiceBaseUrl(SERVICE::GAME, catcher.url());
    nm()->setMsgID(40);
    postSleep();
    ASSERT_TRUE(settle());
    const std::string request = catcher.request();
    ASSERT_EQ(request.rfind("POST /tovik/ ", 0), 0u) << request;

    std::vector<std::string> types;
    bool agent = false, authorization = false;
    for (const std::string& line : headerLines(request)) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        if (lower.rfind("content-type:", 0) == 0) types.push_back(line);
        agent = agent || line == nm()->getHttpHeaders().at(0);
        authorization = authorization || line.rfind("Authorization:Basic ", 0) == 0;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"Content-Type:application/octet-stream"}));
    EXPECT_TRUE(agent);
    EXPECT_TRUE(authorization);
    EXPECT_EQ(nm()->getHttpHeaders().size(), 2u);  // the kept header list itself is unchanged
    ByteVector sent;
    ASSERT_TRUE(writeMessage<BIAppSleep>(41, TimeStamp{1450000000000}, sent));
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), std::string(sent.begin(), sent.end()));
}

TEST_F(QueueTest, LongGamesReportIsAcknowledgedAtTheFirstSend) {
    nm()->setMsgID(60);
    nm()->postMessage<BIRptPlay>(longReport(2100), NetworkManager::PRIORITY_NORMAL);
    ASSERT_GT(item("key_msg_saved_61").size(), 8192u);
    ASSERT_TRUE(settle());
    EXPECT_EQ(acknowledgedIds("BIRptPlay"), (std::vector<uint64_t>{61}));
    EXPECT_EQ(index(), (std::map<std::string, std::string>{}));
}

TEST_F(QueueTest, PermanentlyRefusedMessageIsKeptLoggedOnceAndOfferedAgainOnlyAtTheNextStart) {
    std::vector<std::string> logs;
    engine::setLogSink([&logs](const std::string& line) { logs.push_back(line); });
    auto refusals = [&logs](int id) {
        const std::string needle = "refused message " + std::to_string(id) + " ";
        return std::count_if(logs.begin(), logs.end(),
                             [&](const std::string& l) { return l.find(needle) != std::string::npos; });
    };
    struct Case {
        const char* name;
        const char* fault;  // empty: the server's own limits refuse it
        int status;
    };
    const Case cases[] = {
        {"BIRptPlay", "", 413},  // more moves than one message may carry
        {"BIAppSleep", R"({"service":"game","name":"BIAppSleep","status":400,"times":-1})", 400},
    };
    int base = 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.fault) {
            ASSERT_TRUE(server().addFault(c.fault));
        }
        nm()->setMsgID(base);
        const int id = base + 1;
        if (std::string(c.name) == "BIRptPlay")
            nm()->postMessage<BIRptPlay>(longReport(70000), NetworkManager::PRIORITY_NORMAL);
        else
            postSleep();
        ASSERT_TRUE(settle());
        EXPECT_EQ(server().count(c.name, c.status), 1u);
        EXPECT_TRUE(nm()->isRefused(id));
        EXPECT_EQ(index().count(std::to_string(id)), 1u);
        EXPECT_EQ(refusals(id), 1);

        for (float step : {60.5f, 300.5f, 300.5f}) {
            advance(step);
            ASSERT_TRUE(settle());
        }
        EXPECT_EQ(server().count(c.name), 1u) << "not resent by the timer";
        EXPECT_EQ(refusals(id), 1);
        EXPECT_EQ(index().count(std::to_string(id)), 1u);

        // A restart offers it once more.
        nm()->reset();
        pointAt(server());
        ASSERT_TRUE(nm()->initialize());
        advance(60.5f);
        ASSERT_TRUE(settle());
        EXPECT_EQ(server().count(c.name, c.status), 2u);
        EXPECT_EQ(index().count(std::to_string(id)), 1u);
        EXPECT_EQ(refusals(id), 2);

        nm()->removeMsg(id);
        server().clearFaults();
        base += 100;
    }
    engine::setLogSink({});
}

}  // namespace
}  // namespace queuetest
