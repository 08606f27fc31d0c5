// The game-centre entrance unfolds and folds; its fold event folds it, and opening does nothing else.
#include <gtest/gtest.h>

#include "LocaleManager.h"
#include "UIGameCenterEntrance.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "support/HeadlessApp.h"
#include "support/StubHost.h"

namespace {

// The test opens the entrance with a tap and closes it with a custom event sent through the
// engine's dispatcher, giving the movement a second of game time each way before it reads the
// state.
class GameCenterEntranceTest : public zvtest::HeadlessTest {};

TEST_F(GameCenterEntranceTest, TheFoldEventFoldsAnOpenEntrance) {
    LocaleManager::getInstance()->initialize();
    // Records what the game asks of its host, so an empty list after the tap shows that nothing
    // was requested.
    zvtest::StubHost host;
    auto entrance = UIGameCenterEntrance::create();
    ASSERT_TRUE(entrance);
    entrance->setPosition(engine::Vec2(360, 640));
    scene()->addChild(entrance.get());
    ASSERT_TRUE(entrance->getTextLabel());
    EXPECT_EQ(entrance->getTextLabel()->getString(), "Games");
    tapCentre(entrance.get());
    advance(1.0f);
    ASSERT_TRUE(entrance->isOpen());
    EXPECT_TRUE(host.calls.empty()) << "there is no game-centre service to open";
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        UIGameCenterEntrance::EVENT_CLOSE);
    advance(1.0f);
    EXPECT_FALSE(entrance->isOpen());
    // The scene must let go of the entrance while the local host still exists.
    entrance->removeFromParent();
}

}  // namespace
