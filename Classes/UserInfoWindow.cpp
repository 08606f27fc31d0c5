/*
 * Shows the player's account in a question window: an avatar, the account number, the version and
 * the support address, with buttons for mail and for going back. The avatar is not stored but
 * derived from the account number, so the same number gives the same picture. The base window is
 * built first, because avatar and text lines are added to its content.
 */
#include "UserInfoWindow.h"

#include <charconv>

#include "GameConfigManager.h"
#include "GameLeadToEvaluation.h"
#include "LocaleManager.h"
#include "PressableButton.h"
#include "UserInfoManager.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

// The position in this table is the avatar index, so reordering it changes the pictures players
// already have. The names are looked up as written, and must match the frames of the avatar sheet.
constexpr const char* kAvatarFrames[UserInfoWindow::AVATAR_COUNT] = {
    "01_Alpaca.png",     "02_bear.png",    "03_deer.png",   "04_elephant.png", "05_fox.png",   "06_Husky.png",
    "07_Koalas.png",     "08_lion.png",    "09_Lizard.png", "10_owl.png",      "11_panda.png", "12_pig.png",
    "13_polar_beer.png", "14_Raccoon.png", "15_Seals.png",  "16_tiger.png",
};

// Centres of the pieces, from the panel's foot.
constexpr float kAvatarY = 508, kAccountY = 350, kVersionY = 292, kEmailY = 218, kAddressY = 153, kBackY = 68;
constexpr float kSideMargin = 30;

}  // namespace

// The whole text has to be a number: "123" gives 123 and "-5" gives -5, while "", " 12", "12a" and
// a value beyond 64 bits give 0.
int64_t UserInfoWindow::parseAccountNumber(const std::string& text) {
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return number;
}

int64_t UserInfoWindow::getAccountNumber() {
    return parseAccountNumber(UserInfoManager::getInstance()->getItem("user_id", "0"));
}

// With the table's 16 avatars, account 35 gives 35 % 16 = 3, and -3 gives -3 + 16 = 13.
int UserInfoWindow::getAvatarIndex(int64_t accountNumber) {
    // The remainder of a negative number is negative; folding it keeps the index on the sheet.
    const int64_t r = accountNumber % AVATAR_COUNT;
    return static_cast<int>(r < 0 ? r + AVATAR_COUNT : r);
}

const char* UserInfoWindow::getAvatarFrameName(int index) {
    return index >= 0 && index < AVATAR_COUNT ? kAvatarFrames[index] : kAvatarFrames[0];
}

// Adds one centred line and returns its label, or null with nothing added when the label cannot be
// made.
RefPtr<Label> UserInfoWindow::addLine(const std::string& text, float fontSize, const Color3B& color,
                                      float y) {
    TTFConfig font = InGameWindows::getFont();
    font.fontSize = fontSize;
    auto label = createCaptionLabel(font, text);
    if (!label) return nullptr;
    label->setTextColor(Color4B(color));
    const float maxWidth = InGameWindows::getPanelWidth() - 2 * kSideMargin;
    const float width = label->getContentSize().width;
    if (width > maxWidth) label->setScale(maxWidth / width);
    label->setPosition(Vec2(InGameWindows::getPanelWidth() / 2, y));
    getContent()->addChild(label.get());
    return label;
}

bool UserInfoWindow::init() {
    const float centreX = InGameWindows::getPanelWidth() / 2;
    QuestionWindowOptions options;
    options.panelHeight = PANEL_HEIGHT;
    options.inGame = true;
    QuestionButton email;
    email.textKey = "button_emailcs";
    email.color = Color3B(87, 145, 36);
    email.size = Size(438, 80);
    email.position = Vec2(centreX, kEmailY);
    email.action = [this] { emailButtonCallback(); };
    // Asking for mail is not an answer that ends the window, so it stays open and back remains
    // available.
    email.closesWindow = false;
    QuestionButton back;
    back.textKey = "button_back";
    back.color = Color3B(0, 153, 197);
    back.size = Size(336, 80);
    back.position = Vec2(centreX, kBackY);
    back.resumesGame = true;
    // BACK must name the place of the back button in this list, as both the back key and
    // backButtonCallback rely on it.
    options.buttons = {email, back};
    options.backButton = BACK;
    if (!QuestionWindow::init(options)) return false;

    const LocaleManager* locale = LocaleManager::getInstance();
    const int64_t account = getAccountNumber();
    avatarIndex_ = getAvatarIndex(account);
    // The sheet has to be loaded before a sprite can be made from one of its frame names. If the
    // sprite still fails, the window opens without an avatar.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(AVATAR_SHEET);
    avatar_ = Sprite::createWithSpriteFrameName(getAvatarFrameName(avatarIndex_));
    if (avatar_) {
        avatar_->setPosition(Vec2(centreX, kAvatarY));
        getContent()->addChild(avatar_.get());
    }
    accountLabel_ = addLine(locale->getTextWithArgs("info_user_id", std::to_string(account)), 40,
                            Color3B::BLACK, kAccountY);
    // The first character is dropped, so "V1.0.10" shows as "1.0.10" after the label; the empty
    // case is kept apart because substr(1) would throw on it.
    const std::string version = __getCurrentVersion();
    versionLabel_ =
        addLine(locale->getText("label_version") + (version.empty() ? version : version.substr(1)), 35,
                Color3B::BLACK, kVersionY);
    addressLabel_ =
        addLine(locale->getText("info_custom_feed_email_address"), 30, Color3B(90, 90, 90), kAddressY);
    return true;
}

void UserInfoWindow::emailButtonCallback() { GameLeadToEvaluation::sendFeedbackEmail(); }

// Takes the same path as a press of the back button, by giving its answer directly.
void UserInfoWindow::backButtonCallback() { answer(BACK); }
