// The reward window: the picture and the amount of lives or gold, what the player holds now, its
// title, and continue or the back key closing it with "event_game_reward_click_continue".
#include "EnergySystemManager.h"
#include "MonitorKeyBackLayer.h"
#include "RewardWindow.h"
#include "SettleFixture.h"
#include "UserInfoManager.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Texture2D.h"

namespace settletest {
namespace {

using engine::Vec2;

// No play scene is built here, so SetUp puts the back key layer into the bare scene itself and
// counts each continue event in continues_.
class RewardWindowTest : public SettleTest {
protected:
    void SetUp() override {
        SettleTest::SetUp();
        scene()->addChild(MonitorKeyBackLayer::create().get());
        listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            RewardWindow::EVENT_CONTINUE, [this](engine::EventCustom*) { ++continues_; });
    }
    // The listener's lambda captures this fixture, so it has to leave the dispatcher before the
    // fixture goes, and it does so while the base set-up still stands.
    void TearDown() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        SettleTest::TearDown();
    }
    // The local reference ends with the call and a raw pointer is returned, so afterwards the
    // scene is what holds the window. A caller that closes the window and still needs the object
    // must take its own RefPtr, as the continue test does.
    RewardWindow* open(int kind, uint16_t amount, const std::string& title = "") {
        auto w = RewardWindow::createWithReward(RewardData{kind, amount}, title);
        EXPECT_TRUE(w);
        if (!w) return nullptr;
        scene()->addChild(w.get());
        advance(kWindowReady);
        return w.get();
    }
    engine::EventListenerCustom* listener_ = nullptr;
    int continues_ = 0;
};

TEST_F(RewardWindowTest, ShowsThePictureTheAmountAndWhatThePlayerHoldsNow) {
    UserInfoManager::getInstance()->addUserGold(35);
    // Gold and lives are read once, before any window exists, and each case expects these same
    // numbers. Creating a window for 20 gold must therefore not credit the 20: the content line
    // states the present holding, not the sum.
    const int gold = UserInfoManager::getInstance()->getUserGold();
    const int lives = UserInfoManager::getInstance()->getCurrEnergyCount();
    struct Case {
        int kind;
        uint16_t amount;
        const char* picture;
        std::string content;
    } cases[] = {
        {RewardData::REWARD_KIND_GOLD, 20, "res/ui/fb_share/fb_share_btn_gold_num2.png",
         "You now have " + std::to_string(gold) + " gold!"},
        {RewardData::REWARD_KIND_LIVES, 3, "res/ui/seed.png",
         "You now have " + std::to_string(lives) + " lives!"},
        {RewardData::REWARD_KIND_GOLD, 65535, "res/ui/fb_share/fb_share_btn_gold_num2.png",
         "You now have " + std::to_string(gold) + " gold!"},
    };
    // The windows are never added to the scene, so the labels and the picture have to be complete
    // as soon as createWithReward returns. The amount 65535 is the largest uint16_t and must read
    // "+65535", without wrapping or a minus sign.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        auto w = RewardWindow::createWithReward(RewardData{c.kind, c.amount}, "");
        ASSERT_TRUE(w);
        EXPECT_EQ(w->getAmountLabel()->getString(), "+" + std::to_string(c.amount));
        ASSERT_TRUE(w->getPicture() && w->getPicture()->getTexture());
        // The case names only a part of the path, so a resource root in front of it does not
        // matter.
        const std::string& path = w->getPicture()->getTexture()->getPath();
        EXPECT_NE(path.find(c.picture), std::string::npos) << path;
        EXPECT_EQ(w->getPicture()->getPosition(), Vec2(360, 475));
        EXPECT_EQ(w->getContentLabel()->getString(), c.content);
        EXPECT_EQ(w->getTitleLabel()->getString(), "Success!") << "an empty title reads as the success tip";
        EXPECT_EQ(w->getContent()->getContentSize(), engine::Size(720, 653));
    }
}

TEST_F(RewardWindowTest, TheGivenTitleIsShown) {
    auto w =
        RewardWindow::createWithReward(RewardData{RewardData::REWARD_KIND_LIVES, 1}, "Thanks for sharing");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getTitleLabel()->getString(), "Thanks for sharing");
}

TEST_F(RewardWindowTest, ContinueAndTheBackKeyCloseItAndRaiseTheContinueEventOnce) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "continue");
        // SetUp runs once for both passes, so the count has to start again here or the second pass
        // would read 2.
        continues_ = 0;
        RewardWindow* w = open(RewardData::REWARD_KIND_GOLD, 20);
        ASSERT_TRUE(w);
        // Closing takes the window out of the scene; this reference keeps the object alive for the
        // inScene check at the end.
        engine::RefPtr<RewardWindow> keep(w);
        if (byKey)
            key(6);
        else
            tapCentre(w->getContinueButton());
        key(6);  // a second back key finds the window closing
        advance(0.5f);
        EXPECT_EQ(continues_, 1);
        EXPECT_FALSE(inScene(w));
    }
}

TEST_F(RewardWindowTest, AnUnknownKindIsReportedAndYieldsNoWindow) {
    // The capture must exist before the call, since it collects the report made while the window
    // is being initialised.
    engine::AssertionCapture capture;
    EXPECT_FALSE(RewardWindow::createWithReward(RewardData{3, 5}, ""));
    EXPECT_TRUE(capture.has("initWithReward"));
}

}  // namespace
}  // namespace settletest
