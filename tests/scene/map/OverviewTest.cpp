// The desert overview over a running map: the rows and their order, the saved-deserts text, the
// panel sliding in by its tab, a tapped row moving the map, and the search box with what it refuses.
#include <gtest/gtest.h>

#include "MapSceneFixture.h"
#include "OverviewLayer.h"
#include "PopupMessage.h"
#include "engine/event/EventDispatcher.h"

namespace maptest {
namespace {

// Runs the desert overview over a real map and checks what the player would see and touch. A test
// first writes level results and the highest played level into the LevelManager singleton, then
// calls createOverview, which builds the map, lays the overview on it and keeps the raw pointer
// the helpers read. Rows and the saved text come from those results, so later changes are followed
// by updateCellData. Touches on rows or the search box need openPanel first, because the panel
// starts docked.
class OverviewTest : public MapSceneTest {
protected:
    /// The map and the overview over it, the panel docked.
    OverviewLayer* createOverview() {
        // The map comes first, since the overview is laid over it. A null return is how a failed
        // setup reaches the test, which wraps the call in ASSERT_TRUE.
        if (!createMap()) return nullptr;
        auto overview = OverviewLayer::create();
        EXPECT_TRUE(overview);
        if (!overview) return nullptr;
        scene()->addChild(overview.get(), 5);
        // The scene keeps the layer alive after the local reference goes, so this raw pointer
        // holds only while the layer stays a child of the scene.
        overview_ = overview.get();
        step();
        return overview_;
    }
    // Progress is stored apart from the level results. The tests set it to the last level won
    // before they build the overview.
    static void played(int level) { LevelManager::getInstance()->setPlayedMaxLevel(level); }
    // Reduces the rows to their desert numbers, top to bottom, so that one comparison checks both
    // which deserts are listed and their order.
    std::vector<int> rowDeserts() const {
        std::vector<int> deserts;
        for (const auto& row : overview_->getTable()->getRows()) deserts.push_back(row.desert);
        return deserts;
    }
    /// Texts of the toasts now on screen.
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        // Only direct children of the scene are searched, so a toast nested deeper would not be
        // found.
        for (const auto& child : scene()->getChildren())
            if (auto* p = dynamic_cast<PopupMessage*>(child.get()))
                texts.push_back(p->getContentLabel()->getString());
        return texts;
    }
    void openPanel() {
        tapCentre(overview_->getTab());
        advance(0.5f);
        // A failed ASSERT leaves only this helper. The calling test runs on with the panel still
        // docked.
        ASSERT_EQ(overview_->getPanelState(), OverviewLayer::PANEL_OPEN);
    }
    // Goes through the dispatcher as a keyboard would, so the text reaches the field only while
    // the field is attached.
    static void type(const std::string& text) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTextInput(text);
    }
    OverviewLayer* overview_ = nullptr;
};

TEST_F(OverviewTest, RowsPutUnfinishedDesertsFirstAndCountTheirLevels) {
    // Deserts 1 and 3 saved, desert 2 half played, desert 4 open by desert 3's water.
    winDesert(1, 3);
    // The stars follow level % 3 + 1: 26 gives 3, 27 gives 1, 28 gives 2. Ten levels make four,
    // three and three, and leave 25 - 10 = 15 unplayed.
    for (int level = 26; level <= 35; ++level)
        LevelManager::getInstance()->setLevelResult(LevelResult{level, 90, 100, level % 3 + 1, true});
    winDesert(3, 1);
    played(75);
    ASSERT_TRUE(createOverview());
    // Unfinished deserts come first, highest number on top, then the saved ones in ascending
    // order.
    EXPECT_EQ(rowDeserts(), (std::vector<int>{4, 2, 1, 3}));
    const auto& desert2 = overview_->getTable()->getRows()[1];
    EXPECT_EQ(desert2.title, "26-50");
    EXPECT_EQ(desert2.unplayed, 15);
    EXPECT_EQ(desert2.threeStars + desert2.twoStars + desert2.oneStar, 10);
    EXPECT_EQ(desert2.threeStars, 4);  // 26, 29, 32, 35
    EXPECT_EQ(desert2.oneStar, 3);     // 27, 30, 33
    EXPECT_EQ(overview_->getTable()->getGreenLandNum(), 2);

    // "Oases saved: 2/4": the saved number green, the reached number red.
    engine::Label* label = overview_->getSavedLabel();
    EXPECT_EQ(label->getString(),
              LocaleManager::getInstance()->getTextWithArgs("have_saved_desert_num", 2, 4));
    // Letters count from 0, so 13 is the "2", 14 the slash and 15 the "4". Letter 12 is the space
    // before them and keeps the label's own colour. The indexes hold only for this wording of the
    // text.
    ASSERT_TRUE(label->getLetter(15));
    EXPECT_EQ(label->getLetter(13)->getColor(), engine::Color3B(87, 145, 36));
    EXPECT_EQ(label->getLetter(15)->getColor(), engine::Color3B(214, 89, 76));
    EXPECT_FALSE(label->getLetter(12)->hasOwnColor());

    // The cells in view show their rows; a saved row wears the saved board without the unplayed count.
    auto* table = overview_->getTable()->getTableView();
    // Cells are indexed like the rows: 2 is desert 1, which is saved, and 1 is desert 2, which is
    // still open.
    auto* saved = dynamic_cast<WithoutGreenCell*>(table->cellAtIndex(2));
    auto* open = dynamic_cast<WithoutGreenCell*>(table->cellAtIndex(1));
    ASSERT_TRUE(saved && open);
    EXPECT_EQ(saved->getTitleLabel()->getString(), "1-25");
    EXPECT_FALSE(saved->getUnplayedLabel()->isVisible());
    EXPECT_EQ(saved->getThreeStarsLabel()->getString(), "25");
    EXPECT_EQ(open->getUnplayedLabel()->getString(), "15");
    EXPECT_TRUE(open->getUnplayedLabel()->isVisible());
    EXPECT_NE(saved->getBoard()->getTexture(), open->getBoard()->getTexture());
}

TEST_F(OverviewTest, ADesertJustSavedMovesToTheEndAndANewOneComesFirst) {
    // Deserts need 40 trees: desert 1 (50) opens desert 2, whose 24 won levels (24) keep desert 3 shut.
    setWorlds({{40, 40, 40, 40}, {40, 40, 40, 40}});
    winDesert(1, 2);
    for (int level = 26; level <= 49; ++level)
        LevelManager::getInstance()->setLevelResult(LevelResult{level, 90, 100, 1, true});
    played(49);
    ASSERT_TRUE(createOverview());
    EXPECT_EQ(rowDeserts(), (std::vector<int>{2, 1}));
    // A count of one has its own text key, for the singular.
    EXPECT_EQ(overview_->getSavedLabel()->getString(),
              LocaleManager::getInstance()->getTextWithArgs("have_saved_desert_num_1", 1, 2));

    // Three more trees bring desert 2 to 24 + 3 = 27. It is now saved, but 27 is under 40, so
    // desert 3 stays shut and only the order changes.
    LevelManager::getInstance()->setLevelResult(LevelResult{50, 90, 100, 3, true});
    played(50);
    overview_->updateCellData(2);
    EXPECT_EQ(rowDeserts(), (std::vector<int>{1, 2}));
    EXPECT_EQ(overview_->getTable()->getGreenLandNum(), 2);
    EXPECT_EQ(overview_->getSavedLabel()->getString(),
              LocaleManager::getInstance()->getTextWithArgs("have_saved_desert_num", 2, 2));

    // Better results fill desert 2's pool (41 trees): desert 3 comes in first.
    for (int level = 26; level <= 32; ++level)
        LevelManager::getInstance()->setLevelResult(LevelResult{level, 90, 100, 3, true});
    // Seven levels at 3 stars, seventeen at 1 and level 50 at 3 make 21 + 17 + 3 = 41, just over
    // the 40 needed. The argument is the desert that has opened.
    overview_->updateCellData(3);
    EXPECT_EQ(rowDeserts(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(overview_->getTable()->getRows()[0].unplayed, 25);
    overview_->updateCellData(7);  // beyond the deserts reached: nothing
    EXPECT_EQ(rowDeserts(), (std::vector<int>{3, 1, 2}));
}

TEST_F(OverviewTest, TheTabSlidesThePanelAndATappedRowMovesTheMap) {
    winDesert(1);
    winDesert(2);
    played(50);
    ASSERT_TRUE(createOverview());
    // Read before the panel opens, because the slide is measured from the docked position.
    const float docked = overview_->getPanel()->getPositionX();
    openPanel();
    EXPECT_NEAR(overview_->getPanel()->getPositionX(), docked - OverviewLayer::SLIDE_DISTANCE, 1e-3);
    EXPECT_EQ(overview_->getDimming()->getOpacity(), 128);

    // Rows: 3 (open), 1, 2; a tap on desert 3's row docks the panel and moves the map there.
    ASSERT_EQ(rowDeserts(), (std::vector<int>{3, 1, 2}));
    // The state turns to docked with the tap itself, while the page turn needs the time that
    // follows.
    tapCentre(overview_->getTable()->getTableView()->cellAtIndex(0));
    EXPECT_EQ(overview_->getPanelState(), OverviewLayer::PANEL_DOCKED);
    advance(0.5f);
    EXPECT_EQ(map_->getCurPage(), 3u);
    EXPECT_FALSE(window()) << "a row opens no level window";

    // The lives windows take the tab away and bring it back.
    overview_->isShow(false);
    EXPECT_EQ(overview_->getPanelState(), OverviewLayer::PANEL_HIDDEN);
    advance(0.3f);
    tapCentre(overview_->getTab());
    EXPECT_EQ(overview_->getPanelState(), OverviewLayer::PANEL_HIDDEN) << "a hidden tab takes no touch";
    overview_->isShow(true);
    // The tab returns docked, whatever the panel did before it was hidden.
    EXPECT_EQ(overview_->getPanelState(), OverviewLayer::PANEL_DOCKED);
}

TEST_F(OverviewTest, TypingTakesFourCharactersAndTheSearchOpensTheLevelWindow) {
    for (int level = 1; level <= 30; ++level)
        LevelManager::getInstance()->setLevelResult(LevelResult{level, 90, 100, 1, true});
    played(30);
    ASSERT_TRUE(createOverview());
    engine::TextField* field = overview_->getTextField();
    type("7");
    EXPECT_EQ(field->getString(), "") << "no keyboard before the box is tapped";

    openPanel();
    const engine::Node* box = overview_->getSearchBox();
    // The point is in the box's own coordinates and has to be converted, because taps are given in
    // world space.
    tap(box->convertToWorldSpace(engine::Vec2(60, 36)));
    EXPECT_TRUE(overview_->isEditing());
    EXPECT_TRUE(field->isAttached());
    type("12");
    type("34");
    // "12" and "34" fill the four places, so the "5" is dropped. Exactly one toast shows that the
    // earlier input raised none.
    type("5");
    EXPECT_EQ(field->getString(), "1234");
    EXPECT_EQ(toasts(), std::vector<std::string>{OverviewLayer::LIMIT_TEXT});
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Three deletions leave "1" of "1234", and the "7" then makes 17, a level already won.
    for (int i = 0; i < 3; ++i) dispatcher->dispatchTextDeleteBackward();
    type("7");
    EXPECT_EQ(field->getString(), "17");

    tapCentre(overview_->getSearchButton());
    advance(0.2f);
    EXPECT_EQ(overview_->getPanelState(), OverviewLayer::PANEL_DOCKED);
    EXPECT_FALSE(field->isAttached()) << "docking gives the keyboard up";
    EXPECT_EQ(field->getString(), "");
    // The level window opens only after the panel has docked, so it is looked for later than the
    // state.
    advance(0.4f);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->getLevel(), 17u);
}

TEST_F(OverviewTest, BadSearchesSayWhyShakeTheBoxAndDoNotJump) {
    for (int level = 1; level <= 30; ++level)
        LevelManager::getInstance()->setLevelResult(LevelResult{level, 90, 100, 1, true});
    played(30);  // desert 2 reached; the map holds 3 worlds, levels 1..300
    ASSERT_TRUE(createOverview());
    struct Case {
        const char* text;
        const char* key;
        int level;
    } cases[] = {
        {"", "tip_search_not_a_number", 0},
        {"12a", "tip_search_not_a_number", 0},
        {"-5", "tip_search_not_a_number", 0},
        {" 5", "tip_search_not_a_number", 0},
        {"0", "tip_search_no_such_level", 0},
        {"0000", "tip_search_no_such_level", 0},
        {"301", "tip_search_no_such_level", 0},
        {"123456789012345678901234567890", "tip_search_no_such_level", 0},
        {"51", "tip_invalid_level", 0},
        {"300", "tip_invalid_level", 0},
        {"50", nullptr, 50},
        {"030", nullptr, 30},
        {"1", nullptr, 1},
    };
    // Signs, spaces and letters make a text no number, while "0000" and the thirty digits are
    // numbers without a level. "030" is read as decimal 30. Desert 2 ends at level 50, so 50
    // passes and 51 does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("search \"") + c.text + "\"");
        // Starts at -1 so that a 0 after a refusal proves checkSearch wrote it.
        int level = -1;
        const auto error = OverviewLayer::checkSearch(c.text, level);
        if (c.key) {
            // Wrapped in a string so that the characters are compared and not the pointers.
            EXPECT_EQ(std::string(OverviewLayer::getSearchErrorKey(error)), c.key);
            EXPECT_EQ(level, 0);
        } else {
            EXPECT_EQ(error, OverviewLayer::SearchError::NONE);
            EXPECT_EQ(level, c.level);
        }
    }

    // Through the button: a refused search empties the box, says why, shakes it and stays put.
    openPanel();
    const unsigned page = map_->getCurPage();
    // Level 99 exists on the map but lies in desert 4, beyond the desert reached. It is set
    // directly, without the keyboard.
    overview_->getTextField()->setString("99");
    const engine::Vec2 boxAt = overview_->getSearchBox()->getPosition();
    tapCentre(overview_->getSearchButton());
    // One frame is enough to move the box off its place. After a second it must be back exactly
    // where it was, or repeated refusals would make it drift.
    step();
    EXPECT_EQ(toasts(), std::vector<std::string>{LocaleManager::getInstance()->getText("tip_invalid_level")});
    EXPECT_EQ(overview_->getTextField()->getString(), "");
    EXPECT_NE(overview_->getSearchBox()->getPosition(), boxAt) << "the box shakes";
    advance(1.0f);
    EXPECT_EQ(overview_->getSearchBox()->getPosition(), boxAt);
    EXPECT_EQ(overview_->getPanelState(), OverviewLayer::PANEL_OPEN);
    EXPECT_EQ(map_->getCurPage(), page);
    EXPECT_FALSE(window());
}

}  // namespace
}  // namespace maptest
