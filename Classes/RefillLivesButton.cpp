/*
 * Extends a text button with a price badge near its right edge and refits the caption into what is
 * left. create runs the base init first, because the layout reads the content size and the label
 * made there.
 */
#include "RefillLivesButton.h"

#include <new>

#include "UserInfoManager.h"
#include "engine/core/Log.h"

using namespace engine;

RefPtr<RefillLivesButton> RefillLivesButton::create(const TTFConfig& fontConfig, const std::string& text,
                                                    const Color4F& color, float width, float height) {
    RefPtr<RefillLivesButton> button(new (std::nothrow) RefillLivesButton());
    if (!button || !button->init(fontConfig, text, color, width, height)) return nullptr;
    // Must be set before redefinedUI, which derives the price's font from it.
    button->fontConfig_ = fontConfig;
    button->redefinedUI();
    return button;
}

void RefillLivesButton::redefinedUI() {
    // The badge doubles as the done mark, so a repeated call adds no second one.
    if (badge_) return;
    badge_ = Sprite::create(BADGE_FILE);
    if (!badge_) {
        log("RefillLivesButton: %s unreadable", BADGE_FILE);
        return;
    }
    const Size& size = getContentSize();
    const Size& badge = badge_->getContentSize();
    const float badgeX = size.width - 0.7f * badge.width;
    badge_->setPosition(badgeX, label_ ? label_->getPositionY() : size.height * 0.47f);

    TTFConfig priceFont = fontConfig_;
    priceFont.fontSize = 56;
    priceLabel_ = createCaptionLabel(priceFont, std::to_string(UserInfoManager::getConsumeGoldForFullLife()));
    if (priceLabel_) {
        priceLabel_->setTextColor(Color4B::BLACK);
        priceLabel_->setPosition(0.3f * badge.width, badge.height / 2);
        badge_->addChild(priceLabel_.get());
    }
    addChildEx(badge_.get());
    // The caption centres in the space left of the badge and shrinks to fit it, whatever the length of
    // the text (downloaded texts may be longer than the packaged one).
    if (label_) {
        // With a 400 wide button and a 100 wide badge, badgeX is 330 and the badge starts at 280,
        // leaving 256 of room. A 320 wide caption is scaled by 0.8 and centred at 140, so it spans
        // 12 to 268.
        const float room = badgeX - badge.width / 2 - 2 * CAPTION_MARGIN;
        const float width = label_->getContentSize().width;
        if (width > room && room > 0) label_->setScale(room / width);
        label_->setPosition((badgeX - badge.width / 2) / 2, 0.45f * size.height);
    }
}
