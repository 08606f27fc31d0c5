// The gold purchase from the shop to the payment service: every branch of the flow against the
// devserver and the desktop host's simulated store.
#include "BuildSettings.h"
#include "NoConnectionWindow.h"
#include "PurchaseFixture.h"
#include "SimulatedStoreDialog.h"
#include "StoreReceipt.h"
#include "UIPurchaseResultBaseWindow.h"
#include "engine/io/FileUtils.h"

namespace purchasetest {
namespace {

using Outcome = HostInterface::Outcome;

// Follows a gold purchase from the tapped pack through the order request, the store's answer and
// the gold grant to the receipt at the payment service. Most tests buy through the shop window,
// while others hand a store answer straight to the purchase handler to play late, repeated or
// mismatched ones. Results are read from the player's gold, the open windows and the messages the
// server logged, so requests must settle before the log is read. A changed host option takes
// effect only after restart, which builds a new host.
std::string signedReceipt(const std::string& orderId, const std::string& productId) {
    return store_receipt::makeReceipt(build_settings::kStoreReceiptKey, orderId, productId);
}

// The product comes first here but the order comes first in signedReceipt. Both are strings, so
// swapped arguments would compile. The receipt is made from the same two ids as the answer, so the
// two agree with each other even when they fit no pending order.
HostInterface::PurchaseAnswer success(const std::string& productId, const std::string& orderId) {
    return {Outcome::SUCCEEDED, productId, orderId, signedReceipt(orderId, productId)};
}

TEST_F(PurchaseTest, ASuccessGrantsTheGoldShowsItAndForwardsTheReceiptAfterTheGoldReport) {
    auto* ok = buy<UIPurchaseGoldOkWindow>(PRODUCT_ITEM_TYPE_GOLD_110);
    ASSERT_NE(ok, nullptr);
    // The fixture starts each test with 5 gold, so the 110 pack makes 115.
    EXPECT_EQ(gold(), 115);
    EXPECT_FALSE(masked());
    EXPECT_EQ(ok->getAmountLabel()->getString(), "+110");
    EXPECT_NE(ok->getContentLabel()->getString().find("115"), std::string::npos);
    // The order carries the single-precision cents, the analytics event the rounded text.
    EXPECT_EQ(server().count("ACNewOrder"), 1u);
    auto order = server().messages("ACNewOrder");
    // As a float, 4.99 is slightly less than 4.99, and a hundred times that cuts down to 498
    // cents. The analytics text rounds to 499, so the two differ on purpose.
    EXPECT_EQ(order["messages"][0]["fields"]["Items"][0]["Price"].GetUint(), 498u);
    EXPECT_STREQ(order["messages"][0]["fields"]["Items"][0]["ProductId"].GetString(), "com.qel.gold_4.99");
    const std::string analytics =
        engine::FileUtils::getInstance()->getStringFromFile(host_->getAnalyticsPath());
    EXPECT_NE(analytics.find(R"("event":"ACNewOrder","params":{)"), std::string::npos);
    EXPECT_NE(analytics.find(R"("Price":"499")"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find(R"("event":"purchase","price":4.99)"), std::string::npos) << analytics;
    EXPECT_EQ(logged("BLUpdGold", "Balance"), std::vector<std::string>{"115"});
    EXPECT_EQ(logged("ACPaid", "Verdict"), std::vector<std::string>{"accepted"});
    ASSERT_EQ(arrivals("ACPaid").size(), 1u);
    // The sequence numbers are the server's own, so this checks the order of arrival and not just
    // the order of sending.
    EXPECT_LT(arrivals("BLUpdGold")[0], arrivals("ACPaid")[0]);
    EXPECT_EQ(logged("BIPay", "Step"), (std::vector<std::string>{"3", "9"}));
    EXPECT_TRUE(shop()->getPendingOrders().empty());
    // The order has left the pending list but stays known as credited, which is what lets a
    // repeated success be recognised.
    EXPECT_TRUE(shop()->isOrderCredited(logged("ACPaid", "OrderId")[0]));

    // Continue ends the purchase: the shop closes with it and the map bar gets its lives back.
    advance(kWindowReadySeconds);
    tapCentre(ok->getContinueButton());
    advance(0.3f);
    EXPECT_EQ(findOpenWindow<InAppPurchaseWindow>(), nullptr);
    // The list is never cleared, so it covers the whole test: the first entry comes from before
    // Continue, the other two from the closing.
    EXPECT_EQ(posted_,
              (std::vector<std::string>{"event_mapuihudup_showseed=false", "event_purchase_gold_finish=true",
                                        "event_mapuihudup_showseed=true"}));
}

TEST_F(PurchaseTest, AFailedOrCancelledStoreGrantsNothingAndSaysSo) {
    for (Outcome outcome : {Outcome::FAILED, Outcome::CANCELLED}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        hostOptions_.storeAnswer = outcome;
        restart();
        // Starts the round with an empty server log, after the restart has finished the previous
        // round's requests.
        server().reset();
        auto* cancel = buy<UIPurchaseGoldCancelWindow>(PRODUCT_ITEM_TYPE_GOLD_20);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->getAmountLabel()->getString(), "+0");
        EXPECT_FALSE(cancel->getParas().success);
        // Both outcomes lead to the same window, and the gold keeps its starting value.
        EXPECT_EQ(gold(), 5);
        EXPECT_FALSE(masked());
        EXPECT_EQ(server().count("ACPaid"), 0u);
        EXPECT_EQ(countWindows<UIPurchaseGoldOkWindow>(), 0u);
    }
}

TEST_F(PurchaseTest, WithoutNetworkNoOrderIsRequested) {
    hostOptions_.networkStatus = "0";
    restart();
    ASSERT_TRUE(openShop());
    // The shop itself opens without a network. The refusal comes with the tap on a pack, before
    // any order is sent.
    ASSERT_TRUE(tapPack(PRODUCT_ITEM_TYPE_GOLD_445));
    EXPECT_NE(findOpenWindow<NoConnectionWindow>(), nullptr);
    // The mask must not stay behind, or it would cover the notice whose back button is pressed
    // below.
    EXPECT_FALSE(masked());
    settle();
    EXPECT_EQ(server().count("ACNewOrder"), 0u);
    // Its back button tells the shop, which closes too.
    auto* notice = findOpenWindow<NoConnectionWindow>();
    advance(kWindowReadySeconds);
    tapCentre(notice->getBackButton());
    advance(0.3f);
    EXPECT_EQ(findOpenWindow<InAppPurchaseWindow>(), nullptr);
}

TEST_F(PurchaseTest, AFailingOrderRequestEndsWithTheCancelWindowAndNoStore) {
    // The fault answers a single order request with status 500, then wears off.
    ASSERT_TRUE(server().addFault(R"({"service":"pay","name":"ACNewOrder","status":500,"times":1})"));
    auto* cancel = buy<UIPurchaseGoldCancelWindow>(PRODUCT_ITEM_TYPE_GOLD_1150);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(masked());
    EXPECT_TRUE(shop()->getPendingOrders().empty());
    EXPECT_EQ(server().count("BIPay"), 0u) << "the store was never asked";
    EXPECT_EQ(gold(), 5);
}

TEST_F(PurchaseTest, SuccessesForOrdersThatAreNotPendingGrantNothing) {
    // A real order of the 0.99 pack is pending; the store then reports other things.
    hostOptions_.storeAnswer = Outcome::FAILED;
    // A failed store leaves the order pending, which gives the cases below a real order id to
    // misuse.
    restart();
    ASSERT_NE(buy<UIPurchaseGoldCancelWindow>(PRODUCT_ITEM_TYPE_GOLD_20), nullptr);
    // A copy, compared with the list again after all cases.
    const auto pending = shop()->getPendingOrders();
    ASSERT_EQ(pending.size(), 1u);
    const std::string orderId = pending.begin()->first;
    const struct {
        const char* name;
        HostInterface::PurchaseAnswer answer;
        const char* verdict;
    } cases[] = {
        {"unknown product", success("com.qel.gold_1000", orderId), "forged"},
        {"another product than the order's", success("com.qel.gold_99.99", orderId), "forged"},
        {"an order never made", success("com.qel.gold_0.99", "987654321"), "unknown_order"},
    };
    // The server log grows from case to case, so the expected verdicts are collected too: after
    // the second case both hold "forged" twice.
    std::vector<std::string> verdicts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes straight to the purchase handler, as a store would report without any shop window
        // asking.
        HostInterface::deliverPurchase(c.answer);
        settle();
        EXPECT_EQ(gold(), 5);
        EXPECT_EQ(countWindows<UIPurchaseGoldOkWindow>(), 0u);
        verdicts.push_back(c.verdict);
        // The receipt still goes to the payment service, which refuses it.
        EXPECT_EQ(logged("ACPaid", "Verdict"), verdicts);
    }
    EXPECT_EQ(shop()->getPendingOrders(), pending) << "the pending order is untouched";
}

TEST_F(PurchaseTest, ADuplicatedSuccessGrantsOnce) {
    ASSERT_NE(buy<UIPurchaseGoldOkWindow>(PRODUCT_ITEM_TYPE_GOLD_20), nullptr);
    // The id is taken from the server's log because a credited order is no longer pending.
    const std::string orderId = logged("ACPaid", "OrderId").at(0);
    HostInterface::deliverPurchase(success("com.qel.gold_0.99", orderId));
    settle();
    EXPECT_EQ(gold(), 25);
    EXPECT_EQ(countWindows<UIPurchaseGoldOkWindow>(), 1u);
    // The repeat stops at the client: no second receipt, no second gold report and no second
    // window.
    EXPECT_EQ(server().count("ACPaid"), 1u);
    EXPECT_EQ(logged("BLUpdGold", "Balance"), std::vector<std::string>{"25"});
}

TEST_F(PurchaseTest, ASuccessAfterARestartIsCreditedExactlyOnce) {
    // The store asks in its dialog; the process ends before anyone answers.
    hostOptions_.storeAnswer.reset();
    // With no preset answer the host shows its dialog and waits, so the purchase is still open
    // when the process ends.
    restart();
    ASSERT_TRUE(openShop());
    ASSERT_TRUE(tapPack(PRODUCT_ITEM_TYPE_GOLD_2380));
    // The order needs the server's answer and the dialog comes after it, so both are awaited
    // before the id is read.
    ASSERT_TRUE(runUntil([] { return !InAppPurchaseManager::getInstance()->getPendingOrders().empty(); }));
    ASSERT_TRUE(
        runUntil([this] { return scene()->getChildByName(desktop::SimulatedStoreDialog::NAME) != nullptr; }));
    const std::string orderId = shop()->getPendingOrders().begin()->first;
    restart();
    ASSERT_EQ(shop()->getPendingOrders().count(orderId), 1u) << "the order outlives the process";

    // The store completes it after the start; and says so once more.
    for (int i = 0; i < 2; ++i) {
        HostInterface::deliverPurchase(success("com.qel.gold_99.99", orderId));
        settle();
    }
    // Two deliveries still add one pack: 5 + 2380 = 2385.
    EXPECT_EQ(gold(), 5 + 2380);
    EXPECT_EQ(countWindows<UIPurchaseGoldOkWindow>(), 1u);
    EXPECT_EQ(logged("ACPaid", "Verdict"), std::vector<std::string>{"accepted"});
    // This restart drops everything in memory, so the refusal that follows must rest on the record
    // kept on disk.
    restart();
    HostInterface::deliverPurchase(success("com.qel.gold_99.99", orderId));
    settle();
    EXPECT_EQ(gold(), 5 + 2380) << "not even after another restart";
}

TEST_F(PurchaseTest, TheReceiptReachesThePaymentServiceOnceAcrossAKillBeforeItsAnswer) {
    // The service takes the receipt, but its answer is cut off: to the client the post failed.
    ASSERT_TRUE(server().addFault(
        R"({"service":"pay","name":"ACPaid","body_hex":"00000000","truncate":1,"times":1})"));
    // The success window and the gold do not wait for the payment service, so the cut answer is
    // not seen here.
    ASSERT_NE(buy<UIPurchaseGoldOkWindow>(PRODUCT_ITEM_TYPE_GOLD_445), nullptr);
    EXPECT_EQ(logged("ACPaid", "Verdict"), std::vector<std::string>{"accepted"});
    restart();
    // The next start's resend is acknowledged as a repeat: the order is paid once, the queue empties.
    nm()->postMsgScheduler(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(logged("ACPaid", "Verdict"), (std::vector<std::string>{"accepted", "repeated"}));
    // An empty object means no message is left to resend. Until the service acknowledges the
    // receipt, it has to stay in this store to survive a restart.
    EXPECT_EQ(SecureMapStorageUtils::getInstance()->getItem("key_msg_saved_info"), "{}");
    // The repeated receipt adds nothing: 5 + 445 = 450.
    EXPECT_EQ(gold(), 450);
}

}  // namespace
}  // namespace purchasetest
