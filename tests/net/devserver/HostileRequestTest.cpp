// The devserver against hostile and careless clients: binary bodies of any declared type up to its cap,
// bodies and record counts over the caps, deeply nested admin documents and fault rules whose numbers
// would wrap into valid ones. Every case leaves the server answering.
#include <gtest/gtest.h>

#include "../NetTestSupport.h"
#include "RidazoredIvu.h"
#include "engine/util/Base64.h"

namespace {

using namespace RidazoredIvu;
using nettest::httpRequest;

class HostileRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server().reset();
        const std::string token = nettest::signOnDirectly(server(), "hostile-test-device");
        ASSERT_FALSE(token.empty());
        auth_ = "Authorization: Basic " + engine::base64Encode(token);
    }
    void TearDown() override { server().clearFaults(); }
    static nettest::DevServer& server() { return nettest::sharedServer(); }

    /// A play report of `moves` moves, as a whole message.
    static std::string report(size_t moves) {
        PlayReport r;
        r.Level = 4;
        r.Passed = 1;
        r.Operation.assign(moves, PlayOperation{1200, getPackedCard(312), 9});
        ByteVector bytes;
        EXPECT_TRUE(writeMessage<BIRptPlay>(31, r, bytes));
        return std::string(bytes.begin(), bytes.end());
    }

    /// The server still answers a plain report.
    void expectAlive() {
        ByteVector sleep;
        writeMessage<BIAppSleep>(32, TimeStamp{1}, sleep);
        EXPECT_EQ(
            httpRequest("POST", server().gameUrl(), std::string(sleep.begin(), sleep.end()), {auth_}).status,
            200);
    }

    std::string auth_;
};

TEST_F(HostileRequestTest, MessageBodiesAreTakenWhateverTheirTypeUpToTheCap) {
    const std::string octet = "Content-Type: application/octet-stream";
    const std::string form = "Content-Type: application/x-www-form-urlencoded";
    const std::string large = report(2800);  // about 8.4 kB, as a long game's report
    ASSERT_GT(large.size(), 8192u);
    struct Case {
        const char* what;
        std::string body;
        std::string type;
        long status;
    };
    const Case cases[] = {
        {"a long game's report as binary", large, octet, 200},
        {"the same report announced as a form post", large, form, 200},
        {"the most moves one message may carry", report(65535), octet, 200},
        {"one move more than that", report(65536), octet, 413},
        {"a body over the 1 MiB cap", report(360000), octet, 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(httpRequest("POST", server().gameUrl(), c.body, {auth_, c.type}).status, c.status);
    }
    auto reports = server().messages("BIRptPlay");
    ASSERT_EQ(reports["messages"].Size(), std::size(cases));
    EXPECT_EQ(reports["messages"][0]["fields"]["Operation"].Size(), 2800u);
    expectAlive();
}

TEST_F(HostileRequestTest, CountsTheBytesCannotHoldAreRefusedAtOnce) {
    // An order claiming four billion items in a few bytes, and a report claiming a move per byte left.
    ByteVector order;
    writeMessage(33, "ACNewOrder", TimeStamp{1}, order);  // header only, then a hand-made body
    order.resize(order.size() - 1);
    const ByteVector body = {0x01, 0x03, 'U', 'S', 'D', 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00};
    order.insert(order.end(), body.begin(), body.end());
    std::string claimed = report(0);
    claimed.pop_back();                         // the zero count
    claimed += std::string("\x80\x80\x40", 3);  // 2^20 moves, in 300 kB
    claimed += std::string(300000, '\0');
    const struct {
        const char* what;
        std::string url, body;
    } cases[] = {
        {"order items", server().payUrl(), std::string(order.begin(), order.end())},
        {"report moves", server().gameUrl(), claimed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(httpRequest("POST", c.url, c.body, {auth_}).status, 400);
    }
    expectAlive();
}

TEST_F(HostileRequestTest, FaultRulesAreRefusedUnlessEveryValueIsInItsRange) {
    const std::string faults = server().adminUrl() + "/__faults";
    const struct {
        const char* rule;
        long status;
    } cases[] = {
        {R"({"delay_ms":4294967297})", 400},  // would wrap to 1 ms
        {R"({"delay_ms":600001})", 400},
        {R"({"delay_ms":-1})", 400},
        {R"({"status":4294967496})", 400},  // would wrap to 200
        {R"({"status":99})", 400},
        {R"({"status":1000})", 400},
        {R"({"status":"500"})", 400},
        {R"({"status":500.5})", 400},
        {R"({"times":0})", 400},
        {R"({"truncate":-2})", 400},
        {R"({"drop":1})", 400},
        {R"({"rules":[{"status":500},{"status":99}]})", 400},  // all or nothing
        {R"({"service":"game","name":"BIAppSleep","status":503,"delay_ms":600000,"times":-1})", 200},
        {R"({"rules":[{"status":200},{"status":599,"truncate":-1,"drop":false}]})", 200},
    };
    size_t accepted = 0;
    for (const auto& c : cases) {
        const nettest::HttpResult result = httpRequest("POST", faults, c.rule);
        EXPECT_EQ(result.status, c.status) << c.rule;
        if (c.status == 400) {
            EXPECT_NE(result.body.find("\"error\""), std::string::npos) << c.rule;
        }
        if (result.status == 200) accepted += std::string(c.rule).find("rules") != std::string::npos ? 2 : 1;
    }
    rapidjson::Document rules = server().getJson("/__faults");
    ASSERT_TRUE(rules.IsObject() && rules.HasMember("rules"));
    EXPECT_EQ(rules["rules"].Size(), accepted);
    EXPECT_EQ(accepted, 3u);
    server().clearFaults();

    // Nesting deep enough to exhaust a recursive parser's stack.
    const std::string deep = "{\"rules\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    const nettest::HttpResult nested = httpRequest("POST", faults, deep);
    EXPECT_EQ(nested.status, 400);
    EXPECT_NE(nested.body.find("nested deeper"), std::string::npos) << nested.body;
    expectAlive();
}

}  // namespace
