// The window after a desert's last missing level: each way out greens the desert once; the back button
// after "next" goes on to the next desert's first level when that desert is open.
#include <gtest/gtest.h>

#include "DesertChangeOasisWindow.h"
#include "LocaleManager.h"
#include "MapLevelWindow.h"
#include "PromptPopupWindow.h"
#include "SettleFixture.h"
#include "engine/app/Director.h"
#include "engine/core/Value.h"
#include "engine/event/EventDispatcher.h"

namespace settletest {
namespace {

class OasisWindowTest : public SettleTest {
protected:
    /// Desert 1 won with 2 trees a level (50 of 40: desert 2 opens), the play scene up and the window in.
    DesertChangeOasisWindow* openOasis(bool goOn) {
        freshStart();
        for (int level = 1; level <= 24; ++level) storeWin(level, 2);
        buildPlayScene();
        storeWin(25, 2);  // just won: the map has not greened it yet
        world_ = map_->getWorld(1);
        EXPECT_FALSE(world_->getGreenswardState(1));
        auto* w = InGameWindows::addToRunningScene(DesertChangeOasisWindow::create(25, goOn));
        advance(kWindowReady);
        return w;
    }
    std::vector<unsigned> levelWindows() const {
        std::vector<unsigned> levels;
        for (auto* w : childrenOf<MapLevelWindow>()) levels.push_back(w->getLevel());
        return levels;
    }
    static void shareAnswer(engine::ValueMap* data) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            DesertChangeOasisWindow::EVENT_SHARE_RESULT, data);
    }
    BaseWorld* world_ = nullptr;
};

TEST_F(OasisWindowTest, BackAfterNextGreensAndOpensTheNextDesertsFirstLevel) {
    auto* w = openOasis(true);
    ASSERT_TRUE(w && world_);
    EXPECT_EQ(w->getTextLabel()->getString(), LocaleManager::getInstance()->getText("label_congratulation"));
    tapCentre(w->getButton(DesertChangeOasisWindow::BACK));
    advance(1.0f);
    EXPECT_TRUE(world_->getGreenswardState(1));
    EXPECT_TRUE(levelWindows().empty()) << "the level window waits for the greening and the page turn";
    advance(6.0f);
    EXPECT_EQ(levelWindows(), std::vector<unsigned>{26});
    EXPECT_EQ(map_->getCurPage(), 2u);
    EXPECT_FALSE(inScene(w));
    EXPECT_TRUE(childrenOf<PromptPopupWindow>().empty());
}

TEST_F(OasisWindowTest, TheBackKeyAndAFinishedShareGreenAndCloseButOtherAnswersDoNot) {
    struct Case {
        const char* name;
        bool byKey;
        bool hasType;
        int type;
        bool closes;
    } cases[] = {{"back key", true, false, 0, true},
                 {"share without type", false, false, 0, false},
                 {"share not finished", false, true, 2, false},
                 {"share finished", false, true, DesertChangeOasisWindow::SHARE_DONE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = openOasis(false);
        ASSERT_TRUE(w && world_);
        if (c.byKey) {
            key(6);
        } else {
            engine::ValueMap data;
            if (c.hasType) data["type"] = engine::Value(c.type);
            shareAnswer(&data);
        }
        advance(2.0f);
        EXPECT_EQ(world_->getGreenswardState(1), c.closes);
        EXPECT_EQ(inScene(w), !c.closes);
        EXPECT_TRUE(levelWindows().empty());
    }
}

}  // namespace
}  // namespace settletest
