// The devserver's payment service: orders for the caller's account, receipts of the simulated store
// checked and accepted once per order, and only from the order's own account. Every judged receipt is
// acknowledged; the verdict in the message log tells which one was paid.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "../NetTestSupport.h"
#include "BuildSettings.h"
#include "RidazoredIvu.h"
#include "StoreReceipt.h"
#include "engine/util/Base64.h"

namespace {

using namespace RidazoredIvu;
using nettest::httpRequest;

class PaymentServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server().reset();
        alice_ =
            "Authorization: Basic " + engine::base64Encode(nettest::signOnDirectly(server(), "pay-alice"));
        bob_ = "Authorization: Basic " + engine::base64Encode(nettest::signOnDirectly(server(), "pay-bob"));
    }
    static nettest::DevServer& server() { return nettest::sharedServer(); }

    template <class M>
    nettest::HttpResult send(const typename M::RequestType& request, const std::string& auth) {
        ByteVector bytes;
        EXPECT_TRUE(writeMessage<M>(++msgId_, request, bytes));
        return httpRequest("POST", server().payUrl(), std::string(bytes.begin(), bytes.end()), {auth});
    }
    /// A new order of one product; its id, 0 when refused.
    uint64_t order(const std::string& productId, const std::string& auth) {
        Order o;
        o.Items.push_back({productId, 499, 1});
        o.Time = 1700000000000;
        nettest::HttpResult r = send<ACNewOrder>(o, auth);
        OrderInfo info;
        if (r.status != 200 || !readRecord(ByteVector(r.body.begin(), r.body.end()), info)) return 0;
        return info.OrderId;
    }
    int paid(uint64_t orderId, const std::string& receipt, const std::string& auth) {
        PaidReceipt p;
        p.OrderId = orderId;
        p.Receipt = receipt;
        p.Time = 1700000000001;
        return static_cast<int>(send<ACPaid>(p, auth).status);
    }
    static std::string receiptFor(uint64_t orderId, const std::string& productId,
                                  const std::string& key = build_settings::kStoreReceiptKey) {
        return store_receipt::makeReceipt(key, std::to_string(orderId), productId);
    }
    /// The verdicts of the logged "ACPaid" messages, in order.
    static std::vector<std::string> verdicts() {
        std::vector<std::string> out;
        auto doc = server().messages("ACPaid");
        for (const auto& m : doc["messages"].GetArray())
            out.push_back(m["fields"].HasMember("Verdict") ? m["fields"]["Verdict"].GetString() : "?");
        return out;
    }

    std::string alice_, bob_;
    unsigned long long msgId_ = 100;
};

TEST_F(PaymentServiceTest, AReceiptOfTheOrdersOwnAccountIsAcceptedOnceAndARepeatCreditsNothing) {
    const uint64_t id = order("com.qel.gold_4.99", alice_);
    ASSERT_NE(id, 0u);
    EXPECT_NE(order("com.qel.gold_4.99", alice_), id) << "every order has its own number";
    const std::string receipt = receiptFor(id, "com.qel.gold_4.99");
    EXPECT_EQ(paid(id, receipt, alice_), 200);
    // The client resends a receipt whose answer it lost: acknowledged, so it stops, but not paid again.
    EXPECT_EQ(paid(id, receipt, alice_), 200);
    EXPECT_EQ(verdicts(), (std::vector<std::string>{"accepted", "repeated"}));
}

TEST_F(PaymentServiceTest, RefusesForgedForeignAndUnknownReceipts) {
    const uint64_t id = order("com.qel.gold_19.99", alice_);
    ASSERT_NE(id, 0u);
    const struct {
        const char* name;
        uint64_t orderId;
        std::string receipt;
        std::string* auth;
        const char* verdict;
    } cases[] = {
        {"signed with another key", id,
         receiptFor(id, "com.qel.gold_19.99", "00000000000000000000000000000000"), &alice_, "forged"},
        {"signed for a dearer pack", id, receiptFor(id, "com.qel.gold_99.99"), &alice_, "forged"},
        {"signed for another order", id, receiptFor(id + 1, "com.qel.gold_19.99"), &alice_, "forged"},
        {"not a receipt", id, "desktop-receipt", &alice_, "forged"},
        {"another account's order", id, receiptFor(id, "com.qel.gold_19.99"), &bob_, "foreign_order"},
        {"no such order", id + 1000, receiptFor(id + 1000, "com.qel.gold_19.99"), &alice_, "unknown_order"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Acknowledged, so the client stops resending it, but refused.
        EXPECT_EQ(paid(c.orderId, c.receipt, *c.auth), 200);
        expected.push_back(c.verdict);
    }
    // None of them used the order up: its own account's true receipt still goes through.
    EXPECT_EQ(paid(id, receiptFor(id, "com.qel.gold_19.99"), alice_), 200);
    expected.push_back("accepted");
    EXPECT_EQ(verdicts(), expected);
}

TEST_F(PaymentServiceTest, AnOrderNeedsExactlyOneProductAndAToken) {
    Order empty;
    EXPECT_EQ(send<ACNewOrder>(empty, alice_).status, 400);
    Order two;
    two.Items = {{"com.qel.gold_0.99", 99, 1}, {"com.qel.gold_4.99", 498, 1}};
    EXPECT_EQ(send<ACNewOrder>(two, alice_).status, 400);
    Order one;
    one.Items = {{"com.qel.gold_0.99", 99, 1}};
    EXPECT_EQ(send<ACNewOrder>(one, "Authorization: Basic bm9wZQ==").status, 401);
}

}  // namespace
