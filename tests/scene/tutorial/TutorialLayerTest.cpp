// The tutorial layer on its own: holes and touches, a missing mask, tap-anywhere steps, the kind-5
// popup for the left hand, the end of a script; and the rules page's back key.
#include <gtest/gtest.h>

#include "AudioCues.h"
#include "GameConfigManager.h"
#include "How2PlayWindow.h"
#include "TutorialLayer.h"
#include "TutorialManager.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/CardTableHarness.h"

namespace {

using engine::Vec2;

/// Counts the touches that reach it (it lies below the tutorial).
class TouchTarget : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(TouchTarget)
    bool init() override {
        if (!Layer::init()) return false;
        listener_ = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so a tap that gets this far adds exactly one to the
        // count.
        listener_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches;
            return true;
        };
        // Registering against this node ties the listener's turn to the scene graph. A tutorial
        // layer added to the scene later is asked first, and the count rises only for what that
        // layer lets through.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
        return true;
    }
    // The callback captures this, so the listener has to leave the dispatcher before the object
    // goes; a later touch would otherwise call into a destroyed layer.
    ~TouchTarget() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
    int touches = 0;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};

// Puts a touch counter at the bottom of the scene, empties the shared script and drives a tutorial
// layer on top. Tests either write their own steps for start() or have the manager load a script
// and call startLoaded().
class TutorialLayerTest : public zvtest::CardTableHarness {
protected:
    void SetUp() override {
        CardTableHarness::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before the scene is used.
        if (HasFatalFailure()) return;
        below_ = TouchTarget::create();
        scene()->addChild(below_.get());
        // The manager is a singleton that keeps its script from one test to the next, so each test
        // begins with a fresh one.
        manager()->getTutorialConfig() = TutorialConfig();
        // Hole positions in a step are offsets from this point: a hole at y 200 ends up at y 300
        // on the screen.
        manager()->setBasePos(Vec2(0, 100));
    }
    void TearDown() override {
        // Dropped before the harness tears down. Held any longer, the target would be destroyed
        // with the fixture, when its destructor still needs the Director's dispatcher.
        below_ = nullptr;
        CardTableHarness::TearDown();
    }
    static TutorialManager* manager() { return TutorialManager::getInstance(); }
    static TutorialStep step(const char* text) {
        TutorialStep s;
        s.text = text;
        s.height = 200;
        s.position = Vec2(360, 800);
        return s;
    }
    /// Loads the steps and starts a layer with them over the touch target.
    TutorialLayer* start(std::vector<TutorialStep> steps, int actionId = 1) {
        // The manager takes its steps from the back of the vector. Steps written as {aim, step}
        // are stored as {step, aim}, and aim is shown first.
        std::reverse(steps.begin(), steps.end());
        manager()->getTutorialConfig().steps = steps;
        return startLoaded(actionId);
    }
    /// Starts a layer with the script the manager holds.
    TutorialLayer* startLoaded(int actionId = 1) {
        auto layer = TutorialLayer::create();
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        scene()->addChild(layer.get());
        layer->setActionID(actionId);
        // Showing the first step is the caller's job; the action ID is set before it so that the
        // step starts under the right action.
        layer->nextStepHandler();
        advance(0.1f);
        // The local reference ends here, leaving the layer to the scene. A test that looks at the
        // layer after it has closed must take its own RefPtr first.
        return layer.get();
    }
    void step() { advance(1.f / 60); }
    // Reads the node's parent, so the node must still be alive even if it has already left the
    // scene.
    bool inScene(const engine::Node* node) const { return node->getParent() == scene(); }

    engine::RefPtr<TouchTarget> below_;
};

TEST_F(TutorialLayerTest, ATouchableHolePassesTheTapBelowAndAdvancesOthersAreSwallowed) {
    TutorialStep first = step("tutorial_aim");
    OpenArea hole;
    hole.type = OPEN_AREA_TYPE_RECT;
    // With the base point at (0, 100) this hole covers x 100 to 180 and y 300 to 360 on the
    // screen. The tap at (140, 330) hits its centre and the one at (400, 400) misses it.
    hole.position = Vec2(100, 200);
    hole.size = engine::Size(80, 60);
    hole.touchable = true;
    first.openAreas.push_back(hole);
    TutorialLayer* layer = start({first, step("tutorial_step")});
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->getTouchableArea().size(), 1u);
    EXPECT_EQ(layer->getTouchableArea()[0].origin, Vec2(100, 300)) << "relative to the base point";
    ASSERT_EQ(layer->getHoles()->getChildren().size(), 1u);

    tap(Vec2(400, 400));
    EXPECT_EQ(below_->touches, 0) << "outside the hole the touch stops at the overlay";
    EXPECT_EQ(layer->getCurrentStep().text, "tutorial_aim");
    tap(Vec2(140, 330));
    EXPECT_EQ(below_->touches, 1) << "inside, it reaches what lies below";
    // The tap only starts the change of step; the next step is looked for after half a second.
    advance(0.5f);
    EXPECT_EQ(layer->getCurrentStep().text, "tutorial_step");
    // The counter reads 3 while the second of two steps is showing, so it must not be taken for
    // the number of the step on screen.
    EXPECT_EQ(layer->getCurTutorialStep(), 3);
}

TEST_F(TutorialLayerTest, AMissingMaskCutsNoHoleIsReportedAndATapAnywhereStillAdvances) {
    // Must exist before the layer starts, because the mask is looked up while the step is being
    // shown.
    engine::AssertionCapture capture;
    TutorialStep only = step("tutorial_aim");
    OpenArea hole;
    hole.type = OPEN_AREA_TYPE_MASK;
    hole.mask = "res/tutorial/no_such_mask.png";
    hole.touchable = true;
    only.openAreas.push_back(hole);
    TutorialLayer* layer = start({only});
    ASSERT_TRUE(layer);
    // The text looked for, operator(), is the name a lambda's body goes by.
    EXPECT_TRUE(capture.has("operator()"));
    EXPECT_TRUE(layer->getHoles()->getChildren().empty());
    // The hole is marked touchable, yet without its picture it leaves no touchable area either.
    // Otherwise the step would wait for a tap on a hole that nobody can see, and the tap below
    // could not end it.
    EXPECT_TRUE(layer->getTouchableArea().empty());
    // The scene gives up its reference when the last step ends; this one keeps the pointer valid
    // for inScene().
    engine::RefPtr<TutorialLayer> keep(layer);
    tap(Vec2(360, 640));
    advance(0.5f);
    EXPECT_FALSE(inScene(layer)) << "the last step ran out and the layer went";
}

TEST_F(TutorialLayerTest, AClosedTutorialGivesItsPicturesBackAndTheNextOneReadsThemAgain) {
    constexpr const char* kMask = "res/tutorial/level_mask.png";
    auto* cache = engine::TextureCache::getInstance();
    // A picture of the folder that something else still shows stays in the cache.
    auto elsewhere = engine::Sprite::create("res/tutorial/hand.png");
    ASSERT_TRUE(elsewhere);
    TutorialStep only = step("tutorial_aim");
    OpenArea hole;
    hole.type = OPEN_AREA_TYPE_MASK;
    hole.mask = kMask;
    only.openAreas.push_back(hole);
    engine::Image full;
    // Reads the file directly, past the texture cache, to get the full pixel size that the halved
    // texture is compared with.
    ASSERT_TRUE(full.initWithImageFile(engine::FileUtils::getInstance()->fullPathForFilename(kMask)));
    // The second round finds the mask gone from the cache after the first, so its hole can only
    // appear if the picture is loaded again.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing == 0 ? "first showing" : "second showing");
        TutorialLayer* layer = start({only});
        ASSERT_TRUE(layer);
        engine::RefPtr<TutorialLayer> keep(layer);  // outlives its removal, for the checks below
        ASSERT_EQ(layer->getHoles()->getChildren().size(), 1u);
        auto* mask = dynamic_cast<engine::Sprite*>(layer->getHoles()->getChildren()[0].get());
        ASSERT_TRUE(mask && mask->getTexture());
        EXPECT_EQ(cache->getTextureForKey(kMask), mask->getTexture()) << "the hole shows the cached mask";
        // The mask is kept at half its pixels yet covers the design size of its file.
        EXPECT_TRUE(mask->getTexture()->isHalvedFromFile());
        // Content size is half the file's pixels on each side: a file 400 pixels wide gives a
        // sprite 200 units wide.
        EXPECT_EQ(mask->getContentSize(), engine::Size(full.getWidth() / 2.f, full.getHeight() / 2.f));
        layer->onSkipBtnPressed();
        step();
        EXPECT_FALSE(inScene(layer));
        // While the layer lives, so do its mask sprite and the texture that sprite shows. The last
        // reference has to go before the cache is asked.
        keep = nullptr;
        EXPECT_EQ(cache->getTextureForKey(kMask), nullptr) << "the mask left with its tutorial";
        EXPECT_NE(cache->getTextureForKey("res/tutorial/hand.png"), nullptr);
    }
}

TEST_F(TutorialLayerTest, TapAnywhereWaitsItsDelayAndLetsTheTapThroughOnlyForHowToPlay) {
    // Of the two actions only 9 lets the closing tap through to the layer below; 2 stands for the
    // ones that swallow it.
    for (int actionId : {2, 9}) {
        SCOPED_TRACE(actionId);
        // Both rounds share one touch target, so its count starts again for each.
        below_->touches = 0;
        TutorialStep only = step("tutorial_step");
        only.tapAnywhereDelay = 0.8f;
        TutorialLayer* layer = start({only}, actionId);
        ASSERT_TRUE(layer);
        engine::RefPtr<TutorialLayer> keep(layer);
        // start() has already run 0.1 s, so the first tap comes at about 0.6 s, inside the 0.8 s
        // delay. The second comes after at least 1.1 s and closes the layer.
        advance(0.5f);
        tap(Vec2(360, 640));
        advance(0.1f);
        EXPECT_TRUE(inScene(layer)) << "too early";
        EXPECT_EQ(below_->touches, 0);
        advance(0.4f);
        tap(Vec2(360, 640));
        advance(0.5f);
        EXPECT_FALSE(inScene(layer));
        EXPECT_EQ(below_->touches, actionId == 9 ? 1 : 0);
    }
}

TEST_F(TutorialLayerTest, TheHowToPlayPopupHangsFromItsLowerRightForTheLeftHand) {
    for (const char* habit : {"right", "left"}) {
        SCOPED_TRACE(habit);
        // Set before the script is loaded and the popup is built, so that both can follow the
        // chosen hand.
        GameConfigManager::getInstance()->setItem("game_config_hand_habit", habit);
        manager()->setBasePos(Vec2(100, 100));
        manager()->loadHowToPlayConfig(1.0f);
        auto layer = TutorialLayer::create();
        scene()->addChild(layer.get());
        layer->nextStepHandler();
        advance(0.6f);
        TutorialPopupWindow* popup = layer->getPopupWindow();
        ASSERT_TRUE(popup->isVisible());
        // The anchor is the corner the popup hangs from: lower right for the left hand, lower left
        // for the right.
        EXPECT_EQ(popup->getAnchorPoint(), std::string(habit) == "left" ? Vec2(1, 0) : Vec2(0, 0));
        const float x = std::string(habit) == "left" ? -110.f : 80.f;
        // From the base point (100, 100) the right hand gives x 100 + 80 = 180 and the left 100 -
        // 110 = -10. Both share y 100 + 380 - 36 = 444.
        EXPECT_EQ(popup->getPosition(), Vec2(100 + x, 100 + 380 - 36));
        EXPECT_FALSE(popup->getMascot()->isVisible()) << "kind 5 has no mascot";
        // The text fits the popup's box.
        EXPECT_LE(popup->getLabel()->getContentSize().height, 72 * 0.6f + 0.5f);
        // Closes the layer so that the next hand starts with no other tutorial in the scene.
        layer->onSkipBtnPressed();
        step();
    }
}

TEST_F(TutorialLayerTest, TheLostGameArrowsPointAtWhatTheirStepsTalkAbout) {
    // The arrow picture points to its lower-left corner; a flip moves its tip to the other side.
    auto tipOf = [](const engine::Sprite* arrow) {
        // The bounding box is in the popup's coordinates. Both corners are converted to world
        // space, so the popup's own position and scale are counted in.
        const engine::Rect box = arrow->getBoundingBox();
        const engine::Node* popup = arrow->getParent();
        const Vec2 low = popup->convertToWorldSpace(box.origin);
        const Vec2 high = popup->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
        return Vec2(arrow->isFlippedX() ? high.x : low.x, arrow->isFlippedY() ? high.y : low.y);
    };
    struct Case {
        const char* text;
        bool lifeDeduction;  // else the try-next script
        int skip;            // steps to pass first
        bool targetIsHole;   // the lives picture's hole, else the touchable button
    } cases[] = {
        {"tutorial_energy_deduction", true, 0, true},
        {"tutorial_energy_resume", true, 1, false},
        {"tutorial_try_next", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        manager()->getTutorialConfig() = TutorialConfig();
        // The lives picture stands at the middle of the window, as on the confirm-exit window.
        manager()->setBasePos(Vec2(360, 800));
        c.lifeDeduction ? manager()->loadLoseGameConfig() : manager()->loadTryNextLevConfig();
        // Popping takes steps off the front of the script, so the layer opens on the step under
        // test. For tutorial_energy_resume one step is dropped; a script that is too short fails
        // here.
        for (int i = 0; i < c.skip; ++i) {
            TutorialStep passed;
            ASSERT_TRUE(manager()->popTutorialStep(passed));
        }
        engine::RefPtr<TutorialLayer> layer(startLoaded());
        ASSERT_TRUE(layer);
        advance(1.0f);
        ASSERT_EQ(layer->getCurrentStep().text, c.text);
        engine::Rect target;
        if (c.targetIsHole) {
            ASSERT_EQ(layer->getHoles()->getChildren().size(), 1u);
            // This box is in the coordinates of the holes' parent node while the tip is in world
            // space. The two compare directly only as long as that node is not moved or scaled.
            target = layer->getHoles()->getChildren()[0]->getBoundingBox();
        } else {
            ASSERT_EQ(layer->getTouchableArea().size(), 1u);
            target = layer->getTouchableArea()[0];
        }
        const Vec2 tip = tipOf(layer->getPopupWindow()->getArrow());
        // The tip may lie this far outside the target on any side: a target from x 300 to 400
        // accepts a tip between 260 and 440.
        constexpr float kNear = 40;
        EXPECT_TRUE(tip.x > target.getMinX() - kNear && tip.x < target.getMaxX() + kNear &&
                    tip.y > target.getMinY() - kNear && tip.y < target.getMaxY() + kNear)
            << "tip (" << tip.x << ", " << tip.y << "), target x " << target.getMinX() << ".."
            << target.getMaxX() << " y " << target.getMinY() << ".." << target.getMaxY();
        layer->onSkipBtnPressed();
        advance(0.1f);
    }
}

TEST_F(TutorialLayerTest, TheLastButtonEndsTheScriptAndTheLevelOrderStartsTheMapMusic) {
    TutorialStep only = step("tutorial_lev_order");
    only.buttonShown = true;
    only.buttonPosition = Vec2(160, 32);
    TutorialLayer* layer = start({only}, TutorialManager::ACTION_LEV_ORDER);
    ASSERT_TRUE(layer);
    engine::RefPtr<TutorialLayer> keep(layer);
    layer->setPlayMapAudio(true);
    // Forgets what was played during the start, so the count at the end covers only what the
    // button sets off.
    clearSounds();
    UIComponentButton* button = layer->getPopupWindow()->getButton();
    tapCentre(button);
    EXPECT_TRUE(inScene(layer)) << "the button answers only once it has faded in";
    // Long enough for the popup to finish and the button's listener to be switched on, which the
    // next check confirms before tapping again.
    advance(6.0f);
    ASSERT_TRUE(button->getTouchListener()->isEnabled());
    tapCentre(button);
    advance(0.5f);
    EXPECT_FALSE(inScene(layer));
    EXPECT_EQ(playsOf(AudioCues::MAP_MUSIC), 1u);
}

TEST_F(TutorialLayerTest, TheNextLevelButtonRaisesItsEventAndEnds) {
    int raised = 0;
    // The callback writes to a local variable and the dispatcher outlives the test, so the
    // returned handle is kept to unregister it at the end.
    auto listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        TutorialLayer::EVENT_NEXT_LEVEL, [&](engine::EventCustom*) { ++raised; });
    TutorialStep only = step("tutorial_big_tree");
    only.buttonShown = true;
    only.buttonAction = POPUP_BUTTON_ACTION_NEXT_LEVEL;
    TutorialLayer* layer = start({only}, TutorialManager::ACTION_MAGIC_TREE);
    ASSERT_TRUE(layer);
    engine::RefPtr<TutorialLayer> keep(layer);
    advance(6.0f);
    tapCentre(layer->getPopupWindow()->getButton());
    EXPECT_EQ(raised, 1);
    // The layer hides at once but leaves the scene only on the next frame, so visibility is
    // checked before stepping and the parent after it.
    EXPECT_FALSE(layer->isVisible()) << "no overlay stays behind";
    step();
    EXPECT_FALSE(inScene(layer));
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(TutorialLayerTest, TheRulesPageScrollsAndTheBackKeyFadesItOut) {
    auto page = How2PlayWindow::create();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->getPicture()) << How2PlayWindow::PICTURE_FILE;
    scene()->addChild(page.get());
    advance(0.3f);
    EXPECT_EQ(page->getOpacity(), 255);
    EXPECT_FLOAT_EQ(page->getScrollOffset(), 0) << "it opens at the top";
    // The finger moves up 500 units. The check asks for more than 400, which leaves room for the
    // part of the drag spent before scrolling begins.
    drag(Vec2(360, 400), Vec2(360, 900), 0.3f);
    EXPECT_GT(page->getScrollOffset(), 400);
    // Far beyond any page length, so the offset must be clamped to exactly the maximum.
    page->scrollBy(1e6f);
    EXPECT_FLOAT_EQ(page->getScrollOffset(), page->getMaxScroll()) << "no bounce past the end";
    // The back key as the play scene's monitor raises it.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        UIGo2ParentBase::EVENT_GO2PARENT);
    // Closing is flagged as soon as the event arrives, while the page stays in the scene until its
    // fade has run.
    EXPECT_TRUE(page->isClosing());
    advance(0.25f);
    EXPECT_FALSE(inScene(page.get()));
}

}  // namespace
