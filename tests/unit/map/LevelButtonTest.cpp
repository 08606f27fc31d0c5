// Level buttons: the number board and its digits by the size of the level, the belt and poplar of a
// won level, and the refresh after a win.
#include <gtest/gtest.h>

#include "MapLevelButton.h"
#include "MapTestSupport.h"

namespace {

using maptest::MapTestBase;

// Creates level buttons and inspects the parts they show: the number board with its digits, the
// belt and the poplar. What a button shows follows from the results stored in LevelManager, so a
// test stores a result before create, or before updateTree when the button already exists.
// Pictures are recognised by comparing a sprite with a named frame in the shared cache, which the
// base set-up fills.
class LevelButtonTest : public MapTestBase {
protected:
    void SetUp() override {
        MapTestBase::SetUp();
        // Runs after the base set-up because the catalogue is built from a shipped file. At 100
        // levels a world, level 1007 lies in the eleventh, so fewer worlds would not reach the
        // largest level used here.
        setWorlds(std::vector<maptest::Water>(11, maptest::Water{20, 20, 20, 20}));
    }
    // A null sprite counts as not showing the frame, so callers need no check of their own.
    static bool shows(engine::Sprite* sprite, const std::string& frame) {
        return sprite &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    /// The digit frames of a digit sprite made by numberChangeToImage, first digit first.
    static std::string digitsOf(engine::Node* first) {
        std::string out;
        // Finds a digit by trying the ten number frames in turn. A sprite that matches none gives
        // '?', which makes the comparison fail with a readable string.
        auto name = [](engine::Node* n) {
            for (char c = '0'; c <= '9'; ++c)
                if (shows(static_cast<engine::Sprite*>(n), std::string("number_") + c + ".png")) return c;
            return '?';
        };
        // The first digit is the parent and the others are its children, so the parent is read
        // before them.
        out += name(first);
        for (const auto& child : first->getChildren()) out += name(child.get());
        return out;
    }
};

TEST_F(LevelButtonTest, BoardsAndDigitsBySizeOfTheLevel) {
    struct Case {
        int level;
        const char* board;
        const char* hundreds;  // empty: none
        engine::Vec2 hundredsAt;
        const char* lastTwo;
        engine::Vec2 lastTwoAt;
    };
    // From 100 up the number is split before its last two digits: 125 gives "1" and "25", 1007
    // gives "10" and "07". The zero in "05" of 305 is kept, while a level below 100 is written as
    // it is, so 7 stays "7".
    const Case cases[] = {
        {7, "2number.png", "", {}, "7", {22, 21}},
        {10, "2number.png", "", {}, "10", {18, 21}},
        {125, "3number.png", "1", {12, 16}, "25", {30, 22}},
        {305, "3number.png", "3", {12, 16}, "05", {30, 22}},
        {1007, "4number.png", "10", {11, 16}, "07", {35, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto button = MapLevelButton::create(c.level);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getLevel(), c.level);
        EXPECT_EQ(button->getContentSize(), engine::Size(90, 90));
        EXPECT_EQ(button->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
        engine::Sprite* board = button->getNumberBoard();
        EXPECT_TRUE(shows(board, c.board));
        EXPECT_EQ(board->getOpacity(), 255);
        EXPECT_FALSE(button->getBelt()->isVisible());
        EXPECT_FALSE(button->getPoplar()->isVisible());
        const auto& parts = board->getChildren();
        const bool hasHundreds = *c.hundreds != 0;
        // Fatal, because back() on an empty list would be undefined.
        ASSERT_EQ(parts.size(), hasHundreds ? 2u : 1u);
        // The last two digits are the board's last child. With a single part, front() would return
        // this same node, so the hundreds are read only when there are two.
        engine::Node* lastTwo = parts.back().get();
        EXPECT_EQ(digitsOf(lastTwo), c.lastTwo);
        EXPECT_EQ(lastTwo->getPosition(), c.lastTwoAt);
        EXPECT_FLOAT_EQ(lastTwo->getScale(), 0.5f);
        EXPECT_EQ(lastTwo->getColor(), engine::Color3B(109, 114, 0));
        if (hasHundreds) {
            engine::Node* hundreds = parts.front().get();
            EXPECT_EQ(digitsOf(hundreds), c.hundreds);
            EXPECT_EQ(hundreds->getPosition(), c.hundredsAt);
            EXPECT_FLOAT_EQ(hundreds->getScale(), 0.3f);
            EXPECT_EQ(hundreds->getColor(), engine::Color3B(138, 96, 15));
        }
    }
}

TEST_F(LevelButtonTest, DigitsAreLaidOutFromTheFirstOne) {
    auto digits = MapLevelButton::numberChangeToImage("405", engine::Color3B(1, 2, 3));
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size size = digits->getContentSize();
    // "405" has two children and not three, since the returned node is itself the 4.
    ASSERT_EQ(digits->getChildrenCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        engine::Node* d = digits->getChildren()[i].get();
        // The first digit's width sets the step for all of them. If it were 20 wide, the next two
        // would stand at x = 28 and 56, and the middle-left anchor makes those their left edges.
        EXPECT_EQ(d->getPosition(),
                  engine::Vec2((size.width + 8) * static_cast<float>(i + 1), size.height / 2));
        EXPECT_EQ(d->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_LEFT);
        EXPECT_EQ(d->getColor(), engine::Color3B(1, 2, 3));
    }
    // One character without a frame makes the whole result null instead of a number with a gap.
    EXPECT_FALSE(MapLevelButton::numberChangeToImage("4a", engine::Color3B::WHITE))
        << "no frame for a letter";
}

TEST_F(LevelButtonTest, WonLevelsShowTheirBeltAndPoplar) {
    const std::pair<int, const char*> won[] = {
        {1, "tile_poplar_s.png"}, {2, "tile_poplar_m.png"}, {3, "tile_poplar_l.png"}};
    for (const auto& [stars, frame] : won) {
        // The star count doubles as the level number, so levels 1 to 3 are won with 1 to 3 stars.
        // The result has to be stored before create, which reads it.
        LevelManager::getInstance()->setLevelResult(LevelResult{stars, 90, 100, stars, true});
        auto button = MapLevelButton::create(stars);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isWon());
        EXPECT_TRUE(button->getBelt()->isVisible());
        EXPECT_TRUE(button->getPoplar()->isVisible());
        EXPECT_TRUE(shows(button->getPoplar(), frame)) << stars;
        // The board is dimmed from 255 to 168 once the level is won.
        EXPECT_EQ(button->getNumberBoard()->getOpacity(), 168);
    }
    // A win stored without stars: the belt only.
    LevelManager::getInstance()->setLevelResult(LevelResult{4, 90, 100, 0, true});
    auto bare = MapLevelButton::create(4);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->getBelt()->isVisible());
    EXPECT_FALSE(bare->getPoplar()->isVisible());
}

TEST_F(LevelButtonTest, RefreshAfterAWinGrowsThePoplar) {
    auto button = MapLevelButton::create(9);
    ASSERT_TRUE(button);
    // The button joins the scene so that advance can run its animation.
    scene()->addChild(button.get());
    // Refreshing without a stored result must leave the button looking unwon.
    button->updateTree();
    EXPECT_FALSE(button->getBelt()->isVisible()) << "nothing stored yet";
    LevelManager::getInstance()->setLevelResult(LevelResult{9, 90, 100, 2, true});
    button->updateTree();
    EXPECT_TRUE(button->isWon());
    EXPECT_TRUE(shows(button->getPoplar(), "tile_poplar_m.png"));
    // Directly after the refresh the animation stands at its start: the poplar is flat and the
    // belt fully transparent. Half a second is enough for both to finish, with the board as dim as
    // on a button created after the win.
    EXPECT_FLOAT_EQ(button->getPoplar()->getScaleY(), 0);
    EXPECT_EQ(button->getBelt()->getOpacity(), 0);
    advance(0.5f);
    EXPECT_FLOAT_EQ(button->getPoplar()->getScaleY(), 1);
    EXPECT_EQ(button->getBelt()->getOpacity(), 255);
    EXPECT_EQ(button->getNumberBoard()->getOpacity(), 168);
}

}  // namespace
