// The gold shop as the player meets it: opened from the map bar's gold button, its rows from the largest
// pack down, their prices, and the desktop host's own store dialog answering a purchase.
#include "MapUIHUDUp.h"
#include "MonitorKeyBackLayer.h"
#include "PurchaseFixture.h"
#include "SimulatedStoreDialog.h"
#include "UIPurchaseResultBaseWindow.h"

namespace purchasetest {
namespace {

// Both tests work the shop through simulated taps and read back what it shows. The first enters by
// a map bar and checks the window, its rows and the events posted on opening and closing. The
// second turns the host's preset answer off, then answers the store dialog in four ways and checks
// the balance and the result window after each. The balance starts at 5 gold and carries over from
// one answer to the next, so the order of those cases matters.
TEST_F(PurchaseTest, TheMapBarsGoldButtonOpensTheShopWithTheLargestPackOnTop) {
    auto bar = MapUIHUDUp::create(true);
    ASSERT_TRUE(bar);
    bar->setPosition(360, 1200);
    scene()->addChild(bar.get());
    advance(0.5f);
    tapCentre(bar->getGoldButton());
    auto* window = findOpenWindow<InAppPurchaseWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isFromMapHud());
    EXPECT_EQ(posted_, std::vector<std::string>{"event_mapuihudup_showseed=false"});

    const struct {
        PRODUCT_ITEM_TYPE type;
        const char* gold;
        const char* price;
    } rows[] = {{PRODUCT_ITEM_TYPE_GOLD_2380, "2380", "$ 99.99"},
                {PRODUCT_ITEM_TYPE_GOLD_1150, "1150", "$ 49.99"},
                {PRODUCT_ITEM_TYPE_GOLD_445, "445", "$ 19.99"},
                {PRODUCT_ITEM_TYPE_GOLD_110, "110", "$ 4.99"},
                {PRODUCT_ITEM_TYPE_GOLD_20, "20", "$ 0.99"}};
    // Asserted rather than expected, because the loop below indexes five items and would read past
    // the end of a shorter list.
    ASSERT_EQ(window->getItems().size(), 5u);
    // Higher than any screen, so the first row passes; from then on each row must lie below the
    // one before it. This checks the order the player sees, not just the order in the list.
    float above = 1e9f;
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].gold);
        const auto& item = window->getItems()[i];
        EXPECT_EQ(item->getProductType(), rows[i].type);
        EXPECT_EQ(item->getGoldLabel()->getString(), rows[i].gold);
        EXPECT_EQ(item->getPriceButton()->getTextLabel()->getString(), rows[i].price);
        const float y = item->convertToWorldSpace(engine::Vec2(0, 0)).y;
        EXPECT_LT(y, above);
        above = y;
    }
    // Its own gold bar shows the balance and takes no tap; the back button closes the shop.
    ASSERT_NE(window->getGoldBar(), nullptr);
    EXPECT_FALSE(window->getGoldBar()->isInteractive());
    EXPECT_EQ(window->getGoldBar()->getGoldButton()->getContentLabel()->getString(), "5");
    // The wait comes first because the button's place on the screen, and so the tap on it, depends
    // on the window having finished opening.
    advance(kWindowReadySeconds);
    EXPECT_GT(window->getBackButton()->convertToWorldSpace(engine::Vec2(0, 0)).y, 0.f) << "on the screen";
    tapCentre(window->getBackButton());
    EXPECT_TRUE(window->isClosing());
    EXPECT_EQ(posted_, (std::vector<std::string>{"event_mapuihudup_showseed=false",
                                                 "event_mapuihudup_showseed=true"}));
}

TEST_F(PurchaseTest, TheDesktopStoresDialogAsksAndItsAnswerGoesThrough) {
    // With no preset answer the host has to ask through its dialog. The option is changed before
    // restart() so that the restarted game runs with it.
    hostOptions_.storeAnswer.reset();
    restart();
    scene()->addChild(MonitorKeyBackLayer::create().get());
    const struct {
        const char* name;
        const char* button;  // null: the back key
        bool granted;
    } cases[] = {
        {"buy", "_succeed", true},
        {"fail", "_fail", false},
        {"cancel", "_cancel", false},
        {"back key", nullptr, false},
    };
    // The running balance: 5 at the start, 25 after "buy", and still 25 after the three refusals.
    int expectedGold = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openShop());
        ASSERT_TRUE(tapPack(PRODUCT_ITEM_TYPE_GOLD_20));
        engine::Node* dialog = nullptr;
        // The dialog need not be there right after the tap, so the game runs until it is found;
        // the assignment inside the condition keeps the node for the answer below.
        ASSERT_TRUE(runUntil(
            [&] { return (dialog = scene()->getChildByName(desktop::SimulatedStoreDialog::NAME)); }));
        EXPECT_TRUE(masked()) << "the game waits under the host's dialog";
        if (c.button)
            tapCentre(dialog->getChildByName(std::string(desktop::SimulatedStoreDialog::NAME) + c.button));
        else
            key(6);
        // One step must be enough for the dialog and its mask to go; settle() then gives the
        // answer time to reach the balance and the result window.
        step();
        EXPECT_EQ(scene()->getChildByName(desktop::SimulatedStoreDialog::NAME), nullptr);
        EXPECT_FALSE(masked());
        settle();
        if (c.granted) expectedGold += 20;
        EXPECT_EQ(gold(), expectedGold);
        // Together these two lines demand exactly one result window: the ok window for a grant,
        // the cancel window for everything else.
        EXPECT_EQ(findOpenWindow<UIPurchaseGoldOkWindow>() != nullptr, c.granted);
        EXPECT_EQ(findOpenWindow<UIPurchaseGoldCancelWindow>() != nullptr, !c.granted);
        // Clears away the shop and the result window, so the next case cannot find an old one. The
        // back-key layer goes with them and has to be added again.
        scene()->removeAllChildren();
        scene()->addChild(MonitorKeyBackLayer::create().get());
    }
    // The dialog's receipt is one the payment service accepts.
    EXPECT_EQ(logged("ACPaid", "Verdict"), std::vector<std::string>{"accepted"});
}

}  // namespace
}  // namespace purchasetest
