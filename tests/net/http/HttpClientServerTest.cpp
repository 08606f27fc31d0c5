// The HTTP client against the devserver: status, raw header block and body of real answers, binary
// POST bodies, and the transport failures the devserver injects (dropped connection, cut body).
#include <gtest/gtest.h>

#include <fstream>

#include "../NetTestSupport.h"
#include "RidazoredIvu.h"
#include "engine/util/Base64.h"
#include "support/HeadlessApp.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// What the completion callback saw, copied out so that a test can check it after the wait. The
// defaults read as a failure, so an exchange that never completes cannot pass for a success.
struct Answer {
    bool done = false;
    bool succeed = false;
    long code = 0;
    std::string header, body, error;
};

// Runs the client inside a headless app against a devserver shared with other suites. Each test
// starts from a reset server and takes its fault rules away again, or they would hit whichever
// test comes next.
class HttpServerTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        server().reset();
    }
    void TearDown() override {
        server().clearFaults();
        // Lets outstanding requests finish while the app still exists; the base class takes it
        // down on the next line.
        nettest::pumpUntilIdle(20);
        zvtest::HeadlessTest::TearDown();
    }
    nettest::DevServer& server() { return nettest::sharedServer(); }

    /// Sends and waits for the completion.
    Answer exchange(HttpRequest::Type type, const std::string& url, const std::string& body = {},
                    std::vector<std::string> headers = {}) {
        // The callback fills this local through a reference, so exchange has to stay in its wait
        // below until the callback has run.
        Answer answer;
        auto request = HttpRequest::create();
        request->setRequestType(type);
        request->setUrl(url);
        request->setHeaders(headers);
        // The explicit length keeps zero bytes inside binary messages. A GET passes an empty body
        // with length 0.
        request->setRequestData(body.data(), body.size());
        request->setResponseCallback([&answer](HttpClient*, HttpResponse* r) {
            answer.done = true;
            answer.succeed = r->isSucceed();
            answer.code = r->getResponseCode();
            answer.header.assign(r->getResponseHeader().begin(), r->getResponseHeader().end());
            answer.body.assign(r->getResponseData().begin(), r->getResponseData().end());
            answer.error = r->getErrorBuffer();
        });
        HttpClient::getInstance()->send(request.get());
        // The completion arrives while the test pumps, so waiting without pumping would not see
        // it. EXPECT is used because gtest's fatal assertions cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(nettest::pumpUntil([&] { return answer.done; }, 15));
        return answer;
    }

    // Goes to sharedServer() directly because server() is not const and cannot be called from
    // here.
    std::string catalogueUrl() const {
        return nettest::sharedServer().contentUrl() + "/tovik/md5CDN/f_gp_odd/json/json";
    }
};

// Splits the block at line feeds only, so the returned line still ends in its carriage return. The
// name must match in case and stand at the start of a line; without such a line the result is
// empty.
std::string lastModifiedLine(const std::string& headerBlock) {
    size_t start = 0;
    while (start < headerBlock.size()) {
        size_t nl = headerBlock.find('\n', start);
        std::string line =
            headerBlock.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (line.rfind("Last-Modified:", 0) == 0) return line;
        // The last line may have no line feed. Going on from npos would wrap start round to 0 and
        // scan the block forever.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return {};
}

TEST_F(HttpServerTest, GetDeliversStatusRawHeaderBlockAndBody) {
    Answer a = exchange(HttpRequest::Type::GET, catalogueUrl());
    EXPECT_TRUE(a.succeed) << a.error;
    EXPECT_EQ(a.code, 200);
    // rfind with position 0 is a starts-with test: the block has to open with the status line.
    EXPECT_EQ(a.header.rfind("HTTP/1.1 200", 0), 0u) << a.header;
    std::string line = lastModifiedLine(a.header);
    ASSERT_FALSE(line.empty()) << a.header;
    EXPECT_EQ(line.back(), '\r');  // the block is raw: every line keeps its carriage return
    EXPECT_EQ(a.body.front(), '{');
}

TEST_F(HttpServerTest, StoredLastModifiedSentBackWithItsCarriageReturnGetsA304) {
    Answer first = exchange(HttpRequest::Type::GET, catalogueUrl());
    std::string line = lastModifiedLine(first.header);
    ASSERT_FALSE(line.empty());
    // What the content check stores: everything after the colon, leading space and CR included.
    std::string stored = line.substr(std::string("Last-Modified:").size());
    // No space after the colon, since the stored value brings its own: "Last-Modified: Sun, ..."
    // is cut after 14 characters and leaves " Sun, ..." with the carriage return at the end.
    Answer second = exchange(HttpRequest::Type::GET, catalogueUrl(), {}, {"If-Modified-Since:" + stored});
    EXPECT_TRUE(second.succeed) << second.error;
    EXPECT_EQ(second.code, 304);
    EXPECT_TRUE(second.body.empty());
}

// isSucceed() only says that an answer came back whole. Callers must look at the response code to
// learn whether the server agreed.
TEST_F(HttpServerTest, ErrorStatusesStillCountAsTransportSuccess) {
    struct Case {
        std::string url;
        HttpRequest::Type type;
        std::string body;
        long code;
    };
    RidazoredIvu::ByteVector wake;
    RidazoredIvu::writeMessage<RidazoredIvu::BIAppWake>(7, RidazoredIvu::TimeStamp{1450000000000}, wake);
    // The same wake message is good at the game service and unknown to the sign-on service. The
    // second body stops right after the message name, with no record. Its literal is split because
    // B is a hex digit and would be drawn into the \x09 escape; the length 12 is three bytes plus
    // nine letters.
    const Case cases[] = {
        {server().gameUrl(), HttpRequest::Type::POST, std::string(wake.begin(), wake.end()), 200},
        {server().gameUrl(), HttpRequest::Type::POST,
         std::string("\x05\x07\x09"
                     "BIAppWake",
                     12),
         400},
        {server().signOnUrl(), HttpRequest::Type::POST, std::string(wake.begin(), wake.end()), 404},
        {server().contentUrl() + "/tovik/md5CDN/f_gp_odd/level/level1.json/00.level1.json",
         HttpRequest::Type::GET, "", 404},
    };
    // Game messages need a signed-on device's token.
    const std::string token = nettest::signOnDirectly(server(), "http-test-device");
    ASSERT_FALSE(token.empty());
    const std::vector<std::string> headers = {"Authorization:Basic " + engine::base64Encode(token)};
    for (const Case& c : cases) {
        Answer a = exchange(c.type, c.url, c.body, headers);
        EXPECT_TRUE(a.succeed) << c.url << " " << a.error;
        EXPECT_EQ(a.code, c.code) << c.url;
    }
    auto recorded = server().messages("BIAppWake");
    ASSERT_TRUE(recorded.HasMember("messages"));
    // Fatal, because the next line reads the first entry.
    ASSERT_GE(recorded["messages"].Size(), 1u);
    // The time does not fit in 32 bits, so this also shows that the whole value survived the trip.
    EXPECT_EQ(recorded["messages"][0]["fields"]["Time"].GetInt64(), 1450000000000);
}

TEST_F(HttpServerTest, DroppedConnectionsAndCutBodiesAreTransportFailures) {
    struct Case {
        const char* fault;
    };
    const Case cases[] = {
        // Twice: curl itself retries once when a reused keep-alive connection dies before answering.
        {R"({"service":"content","drop":true,"times":2})"},
        {R"({"service":"content","truncate":1})"},
    };
    for (const Case& c : cases) {
        // Fatal, since without its rule the exchange would succeed and the checks below would mean
        // nothing.
        ASSERT_TRUE(server().addFault(c.fault));
        Answer a = exchange(HttpRequest::Type::GET, catalogueUrl());
        EXPECT_FALSE(a.succeed) << c.fault;
        EXPECT_FALSE(a.error.empty()) << c.fault;
        // Cleared inside the loop so that what is left of one rule cannot affect the next case or
        // the final plain request.
        server().clearFaults();
    }
    // Without rules the next answer is whole again.
    EXPECT_TRUE(exchange(HttpRequest::Type::GET, catalogueUrl()).succeed);
}

}  // namespace
