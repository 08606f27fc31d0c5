// The update check: the configured version against this build's, compared by numbers, and the
// invitation shown once per build, after which the map's bar offers the update button.
#include <gtest/gtest.h>

#include "ConfigNormalManager.h"
#include "GameConfigManager.h"
#include "GameWindowOpener.h"
#include "ParseDataManager.h"
#include "UpdateManager.h"
#include "UpdateWindow.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessApp.h"

namespace {

// Feeds a configuration through the same parser as the other JSON documents. Text that is not an
// object fails the ASSERT and returns before parse(), leaving the earlier configuration in place.
// The pointer handed over refers to a local dictionary that ends with this function.
void configure(const char* json) {
    auto dictionary = ParseDataManager::file2DictByContent(std::string(json));
    ASSERT_TRUE(dictionary);
    ConfigNormalManager::getInstance()->parse(&*dictionary);
}

// Components compare as numbers, so 10 beats 7 where a text comparison would put "10" first.
// Missing components count as zero (V1.0 equals V1.0.0), the leading V is optional, and a text
// without numbers ranks below V1.0.7.
TEST(VersionCompare, ComparesNumbersComponentByComponent) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"V1.0.10", "V1.0.7", 1}, {"V1.0.7", "V1.0.7", 0}, {"V1.0.7", "V1.1", -1}, {"V2", "V1.9.9", 1},
        {"V1.0", "V1.0.0", 0},    {"1.0.8", "V1.0.7", 1},  {"", "V1.0.7", -1},     {"beta", "V1.0.7", -1},
    };
    for (const Case& c : cases) {
        const int r = UpdateManager::compareVersions(c.a, c.b);
        // Reduces the result to -1, 0 or 1, as the sign is what callers may rely on and not the
        // size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

class UpdateCheckTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        GameWindowOpener::install();
    }
    // The configuration is shared between tests, so the version set here is cleared before the
    // application goes down.
    void TearDown() override {
        ConfigNormalManager::getInstance()->reset();
        zvtest::HeadlessTest::TearDown();
    }
    int windowCount() const {
        int n = 0;
        for (const auto& child : scene()->getChildren())
            if (dynamic_cast<UpdateWindow*>(child.get())) ++n;
        return n;
    }
};

TEST_F(UpdateCheckTest, NewerOnlyWhenTheConfiguredVersionIsGreater) {
    // The cases below are chosen around V1.0.7; with another build version their expectations
    // would not hold, so the test stops here.
    ASSERT_EQ(__getCurrentVersion(), "V1.0.7");
    struct Case {
        const char* config;
        bool newer;
    } cases[] = {
        {"{}", false},
        {R"({"app_version":"V1.0.7"})", false},
        {R"({"app_version":"V1.0.6"})", false},
        {R"({"app_version":"V1.0.8"})", true},
        {R"({"app_version":"V1.0.10"})", true},
    };
    for (const Case& c : cases) {
        configure(c.config);
        EXPECT_EQ(UpdateManager::newVersionAvailable(), c.newer) << c.config;
        EXPECT_EQ(UpdateManager::needPopUpdateWindow(), c.newer) << c.config;
        // The button stays off even for a newer version, because the invitation has not been shown
        // yet in this test.
        EXPECT_FALSE(UpdateManager::needShowUpdateButton()) << c.config;
    }
}

// Showing the window is what records the invitation: the pop-up is no longer due and the button
// is, before the player has answered.
TEST_F(UpdateCheckTest, TheInvitationShowsOncePerBuildThenTheButtonIsDue) {
    configure(R"({"app_version":"V1.0.10"})");
    UpdateManager::showUpdateWindowIfDue();
    step();
    EXPECT_EQ(windowCount(), 1);
    EXPECT_FALSE(UpdateManager::needPopUpdateWindow());
    EXPECT_TRUE(UpdateManager::needShowUpdateButton());
    ASSERT_TRUE(answerWindow(&UpdateWindow::getLaterButton));
    // Gives the answered window time to leave the scene, so that a count of 0 below means no
    // second window was opened.
    advance(1.0f);
    UpdateManager::showUpdateWindowIfDue();
    step();
    EXPECT_EQ(windowCount(), 0) << "not again for this build";

    // The configured version reached by this build: nothing is due any more.
    configure(R"({"app_version":"V1.0.7"})");
    EXPECT_FALSE(UpdateManager::needShowUpdateButton());
}

TEST_F(UpdateCheckTest, TheUpdateCaptionStandsRightOfItsIconInsideTheButton) {
    auto window = UpdateWindow::create();
    ASSERT_TRUE(window);
    UIComponentButton* button = window->getUpdateButton();
    ASSERT_TRUE(button);
    engine::Sprite* icon = nullptr;
    for (const auto& child : button->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) icon = sprite;
    ASSERT_TRUE(icon);
    engine::Label* caption = button->getTextLabel();
    // The content size does not include the label's own scale, so the width on screen is the
    // product. The left edge is then half that width left of the label's centre: a width of 80 at
    // x 120 starts at 80.
    const float captionWidth = caption->getContentSize().width * caption->getScaleX();
    const float captionLeft = caption->getPositionX() - captionWidth / 2;
    EXPECT_GT(captionLeft, icon->getPositionX() + icon->getContentSize().width / 2);
    EXPECT_LE(captionLeft + captionWidth, button->getContentSize().width);
}

TEST_F(UpdateCheckTest, TheStorePageIsTheHostWithTheDetailsPath) {
    EXPECT_NE(UpdateManager::getStorePageUrl().find("/store/apps/details?id=com.qel.solitaire"),
              std::string::npos);
}

}  // namespace
