// The player's profile: the avatar follows the account number, the version drops its leading letter,
// the support button writes the feedback mail and back closes the window.
#include <gtest/gtest.h>

#include <algorithm>

#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "UserInfoWindow.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/HeadlessApp.h"
#include "support/StubHost.h"

namespace {

// The tests open the profile over the running scene, read its labels, picture and positions, and
// press its buttons or the back key. The account number comes from the stored user_id, so a test
// that needs a certain number stores it before opening the window. The recording host shows
// whether a mail was asked for. Tests that tap or close the window first wait until it is ready.
class UserInfoWindowTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        zvtest::HeadlessTest::SetUp();
        LocaleManager::getInstance()->initialize();
    }
    /// Opens the profile over the running scene.
    UserInfoWindow* open() {
        auto window = UserInfoWindow::create();
        if (!window) return nullptr;
        scene()->addChild(window.get());
        // The local reference ends here and the scene keeps the window alive. A caller that still
        // needs it after it may have left the scene has to hold a reference of its own.
        return window.get();
    }
    zvtest::StubHost host;
};

// The index is the account number modulo 16, brought into 0 to 15 for negative numbers too: 17
// gives 1, -1 gives 15, and INT64_MIN, a multiple of 16, gives 0. The picture names count from 01,
// so index 15 is the file that begins with 16.
TEST_F(UserInfoWindowTest, TheAvatarIsTheAccountNumbersOneOfSixteen) {
    struct Case {
        const char* stored;
        int64_t account;
        int avatar;
        const char* frame;
    } cases[] = {
        {"0", 0, 0, "01_Alpaca.png"},
        {"1", 1, 1, "02_bear.png"},
        {"15", 15, 15, "16_tiger.png"},
        {"16", 16, 0, "01_Alpaca.png"},
        {"17", 17, 1, "02_bear.png"},
        {"9223372036854775807", INT64_MAX, 15, "16_tiger.png"},
        // Damaged stored values: a negative number folds onto the sheet, text and out-of-range numbers
        // read as 0, the account before sign-on.
        {"-1", -1, 15, "16_tiger.png"},
        {"-9223372036854775808", INT64_MIN, 0, "01_Alpaca.png"},
        {"12ab", 0, 0, "01_Alpaca.png"},
        {"99999999999999999999", 0, 0, "01_Alpaca.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UserInfoManager::getInstance()->setItem("user_id", c.stored);
        // The text is read whole or not at all: "12ab" gives 0 and not 12, and a number too large
        // for 64 bits gives 0 rather than the nearest limit.
        EXPECT_EQ(UserInfoWindow::getAccountNumber(), c.account);
        UserInfoWindow* window = open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->getAvatarIndexShown(), c.avatar);
        ASSERT_TRUE(window->getAvatar());
        ASSERT_TRUE(window->getAvatar()->getSpriteFrame());
        // Compares against the cache's own frame for the name, so a right index with a wrong
        // picture still fails.
        EXPECT_EQ(window->getAvatar()->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame));
        EXPECT_EQ(window->getAccountLabel()->getString(), "Player ID: " + std::to_string(c.account));
        // Leaves the scene empty for the next case; the window pointer must not be used after
        // this.
        window->removeFromParent();
    }
}

TEST_F(UserInfoWindowTest, ShowsTheVersionWithoutItsLetterAndTheSupportAddress) {
    UserInfoWindow* window = open();
    ASSERT_TRUE(window);
    // The mail in the next test carries the same version as V1.0.7, with its letter.
    EXPECT_EQ(window->getVersionLabel()->getString(), "Version 1.0.7");
    EXPECT_EQ(window->getAddressLabel()->getString(), "support@zovavezad.example");
    // Top to bottom: avatar, account, version, support button, address, back.
    const float ys[] = {window->getAvatar()->getPositionY(),       window->getAccountLabel()->getPositionY(),
                        window->getVersionLabel()->getPositionY(), window->getEmailButton()->getPositionY(),
                        window->getAddressLabel()->getPositionY(), window->getBackButton()->getPositionY()};
    // With std::greater the check is for falling values, and y grows upwards, so falling means
    // from top to bottom. Two equal neighbours would also pass.
    EXPECT_TRUE(std::is_sorted(std::begin(ys), std::end(ys), std::greater<float>()));
}

TEST_F(UserInfoWindowTest, SupportWritesTheMailAndStaysBackCloses) {
    UserInfoManager::getInstance()->setItem("user_id", "23");
    UserInfoWindow* window = open();
    ASSERT_TRUE(window);
    // Keeps the window alive while it closes, so that isClosing() can still be read after the back
    // button is tapped.
    engine::RefPtr<UserInfoWindow> keep(window);
    advance(kWindowReadySeconds);
    tapCentre(window->getEmailButton());
    ASSERT_EQ(host.calls.size(), 1u);
    // The start of the call and the line with the account are checked separately, which leaves the
    // text between them free to change.
    EXPECT_EQ(host.calls[0].rfind("mail support@zovavezad.example Zovavezad feedback ", 0), 0u)
        << host.calls[0];
    EXPECT_NE(host.calls[0].find("uid=23 version=V1.0.7 TestPhone\n"), std::string::npos);
    EXPECT_FALSE(window->isClosing());
    tapCentre(window->getBackButton());
    EXPECT_TRUE(window->isClosing());
    // Still the one mail from the support button: going back must not write another.
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(UserInfoWindowTest, TheBackKeyClosesIt) {
    UserInfoWindow* window = open();
    ASSERT_TRUE(window);
    engine::RefPtr<UserInfoWindow> keep(window);
    advance(kWindowReadySeconds);
    // True tells the caller that the window used the key, so it should not be passed on.
    EXPECT_TRUE(window->go2Parent());
    EXPECT_TRUE(window->isClosing());
}

}  // namespace
