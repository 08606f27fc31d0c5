/*
 * Supports the HUD tests on top of the card table harness. Set-up fixes the frame and writes the
 * level file, a test then calls buildPlayScene(), and only after that can the helpers that go
 * through hud_ be used.
 */
#include "HudFixture.h"

#include "engine/app/Director.h"
#include "engine/scene/Label.h"

namespace hudtest {

void HudTest::SetUp() {
    CardTableHarness::SetUp();
    if (HasFatalFailure()) return;
    setFrame(1080, 1920);
    // Level 1: the four suits in rank order, dealt as they come.
    writeLevels({{1, orderedDeck()}});
}

void HudTest::TearDown() {
    hud_ = nullptr;
    CardTableHarness::TearDown();
}

void HudTest::setFrame(float width, float height) {
    auto* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(width, height));
    // The width is held at 720, so a 1080 x 1920 frame gives a scene 1280 high.
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
}

void HudTest::buildPlayScene() {
    CardTableHarness::buildPlayScene();
    hud_ = findHudLayer();
    ASSERT_TRUE(hud_);
}

// The rule must be set first, as onGameBegin() starts the score by it: 0 under rule 0, -52 under
// rule 2.
void HudTest::beginGameUnder(int rule) {
    table_->setScoringRuleForThisRound(rule);
    hud_->onGameBegin();
}

void HudTest::startLevel(int rule) {
    setScoringRule(rule);
    dealLevel(1, 3.0f);
}

std::vector<std::string> HudTest::floatingTexts() const {
    std::vector<std::string> texts;
    for (const auto& child : hud_->getChildren())
        if (child->getName() == ScoreElement::FLOATING_TEXT_NAME)
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) texts.push_back(label->getString());
    return texts;
}

}  // namespace hudtest
