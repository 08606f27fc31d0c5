// The level window: its layout, the tree or glow by the best result, and what back does to the map.
#include <gtest/gtest.h>

#include "AudioCues.h"
#include "MapSceneFixture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/TextureCache.h"

namespace {

using maptest::MapSceneTest;

// Examines level windows in two ways: built alone, to read their pictures, labels and positions,
// or opened by the map, to follow the map's fall and return. The helpers search only the direct
// children of the window's content.
class LevelWindowTest : public MapSceneTest {
protected:
    engine::Node* tree(MapLevelWindow* w) const { return w->getContent()->getChildByName("tree"); }
    /// The content's child showing a picture file, or null.
    engine::Sprite* picture(MapLevelWindow* w, const char* file) const {
        // Looks the picture up among the textures already loaded. If the file was never loaded the
        // result is null, and the check in the loop then keeps a sprite without a texture from
        // counting as a match.
        engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(file);
        for (const auto& child : w->getContent()->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get());
                s && texture && s->getTexture() == texture)
                return s;
        return nullptr;
    }
    /// What the back-key monitor raises when the back key is released.
    static void backKey() {
        // Raises the event directly, so these tests need no monitor layer and no key press.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            UIGo2ParentBase::EVENT_GO2PARENT);
    }
    engine::Label* labelWith(MapLevelWindow* w, const std::string& text) const {
        for (const auto& child : w->getContent()->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(child.get()); l && l->getString() == text) return l;
        return nullptr;
    }
};

TEST_F(LevelWindowTest, TheBestResultShowsAsTreeAndGlow) {
    ASSERT_TRUE(createMap());
    struct Case {
        int level, stars;
        const char* tree;  // null: the open-tree frame
        bool glow;
    };
    const Case cases[] = {
        {2, 0, nullptr, false},
        {3, 1, "res/ui/Settle_S_tree.png", false},
        {4, 2, "res/ui/Settle_M_tree.png", false},
        {5, 3, "res/ui/Settle_L_tree.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Level 2 has no stored result at all, which is how the case with 0 stars and the open
        // tree comes about.
        if (c.stars > 0)
            LevelManager::getInstance()->setLevelResult(LevelResult{c.level, 80, 100, c.stars, true});
        auto w = MapLevelWindow::create(static_cast<unsigned>(c.level));
        ASSERT_TRUE(w);
        // Creating the window is enough to tell the map which level was chosen; it has not been
        // added to a scene yet.
        EXPECT_EQ(map_->getClickLev(), static_cast<unsigned>(c.level));
        engine::Node* t = tree(w.get());
        ASSERT_TRUE(t);
        EXPECT_EQ(t->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
        if (c.tree) {
            // The sprite with the expected picture must be the very node named "tree", not another
            // one beside it.
            EXPECT_EQ(picture(w.get(), c.tree), t);
            EXPECT_EQ(t->getPosition(), engine::Vec2(480, 305));
        } else {
            EXPECT_EQ(t->getPosition(), engine::Vec2(480, 331));
        }
        engine::Sprite* glow = picture(w.get(), "res/ui/glow.png");
        EXPECT_EQ(glow != nullptr, c.glow);
        if (glow) {
            EXPECT_EQ(glow->getPosition(), engine::Vec2(480, 461.5f));
            // The glow turns only while the window is in a running scene. Half of its 3.5 second
            // turn is 1.75 seconds, so it should stand near -180 degrees; the tolerance of 2
            // allows for whole frames.
            scene()->addChild(w.get());
            advance(1.75f);
            EXPECT_NEAR(glow->getRotation(), -180, 2) << "a turn every 3.5 s";
            w->removeFromParent();
        }
    }
    // A stored result the window cannot show makes no window.
    LevelManager::getInstance()->setLevelResult(LevelResult{6, 80, 100, 4, true});
    // Shown results go from 0 to 3 stars. With 4 stored, create must return null, not a window
    // with a missing tree.
    EXPECT_FALSE(MapLevelWindow::create(6));
}

TEST_F(LevelWindowTest, TitleNumberAndRuleSitSideBySide) {
    ASSERT_TRUE(createMap());
    auto w = MapLevelWindow::create(12);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getContent()->getContentSize(), engine::Size(960, 665));
    EXPECT_FLOAT_EQ(w->getContent()->getScale(), 1) << "16:9 keeps the panel at its size";
    engine::Label* title = labelWith(w.get(), "Level");
    engine::Label* number = labelWith(w.get(), "12");
    engine::Label* rule = labelWith(w.get(), "DRAW 1");
    ASSERT_TRUE(title && number && rule);
    const float tw = title->getContentSize().width, nw = number->getContentSize().width;
    // Title, a gap of 10 and the number are centred together on the panel's width of 960. With
    // widths of 200 and 60 the title would start at (960 - 270) / 2 = 345, the number at 555 and
    // the rule at 615.
    EXPECT_FLOAT_EQ(title->getPositionX(), (960 - tw - nw - 10) / 2);
    EXPECT_FLOAT_EQ(number->getPositionX(), title->getPositionX() + tw + 10);
    EXPECT_FLOAT_EQ(title->getPositionY(), 641);
    EXPECT_FLOAT_EQ(rule->getPositionX(), number->getPositionX() + nw);
    // One title height below the title's line, so the rule moves with the font and has no fixed
    // position of its own.
    EXPECT_FLOAT_EQ(rule->getPositionY(), 641 - title->getContentSize().height);
    EXPECT_EQ(number->getTextColor(), engine::Color4B(87, 145, 36, 255));
    EXPECT_EQ(w->getStartButton()->getPosition(), engine::Vec2(480, 180));
    EXPECT_EQ(w->getBackButton()->getPosition(), engine::Vec2(480, 76));
    EXPECT_EQ(w->getStartButton()->getContentSize(), engine::Size(336, 80));
}

TEST_F(LevelWindowTest, OpeningLowersTheMapAndBackRaisesItWithItsMusic) {
    ASSERT_TRUE(createMap());
    map_->startMapWindow(7);
    MapLevelWindow* w = window();
    ASSERT_TRUE(w);
    EXPECT_FALSE(map_->getOpenMap());
    // Time for the map to finish falling. getOpenMap is already false when the window opens, while
    // getMapFall is checked only after this wait.
    advance(2.2f);
    EXPECT_TRUE(map_->getWorld(1)->getMapFall());
    // The back key answers through the window, not the map behind it.
    backKey();
    advance(0.5f);
    EXPECT_FALSE(window());
    EXPECT_TRUE(map_->getOpenMap());
    EXPECT_FALSE(map_->getWorld(1)->getMapFall());
    // The count of 1 is the base for the last check: with the window gone, another back key must
    // not run the return to the map a second time.
    EXPECT_EQ(hud_->count("showMapUI"), 1);
    const auto* music = AudioManager::getInstance()->getMusicTrack(AudioCues::MAP_MUSIC);
    ASSERT_TRUE(music);
    // Checks that the map music is asked for again, not that sound is heard.
    EXPECT_TRUE(music->wanted);
    backKey();
    EXPECT_EQ(hud_->count("showMapUI"), 1) << "a second back key on the map opens no second way back";
}

}  // namespace
