/*
 * Builds the out-of-lives window with a countdown strip, a text and three buttons, and closes it
 * when its own share succeeds. The frame, the countdown and the closing after a refill come from
 * LifeWindow helpers, while sharing goes through FacebookShareManager. The share button only
 * starts the share; the outcome arrives later as an event that sharedFacebookCallback checks
 * before it closes the window.
 */
#include "FbShareNoMoeLifes.h"

#include "EnergySystemManager.h"
#include "FacebookShareManager.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/app/Director.h"
#include "engine/core/Value.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
// Middle of the countdown strip. The strip is 70 high and starts 35 lower, so it spans 420 to 490
// with the countdown row centred on 455.
constexpr float kStripY = 455;
}  // namespace

bool FbShareNoMoeLifes::init() {
    if (!initLifeWindow({.panelHeight = 772,
                         .titleKey = "life_insufficient_window_title",
                         .titleTop = 730,
                         .seedY = 585,
                         .hudEvent = EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED,
                         .showsGoldBar = true}))
        return false;
    auto strip = LayerColor::create(Color4B(Color4F(0.859f, 0.882f, 0.875f, 1.f)), PANEL_WIDTH, 70);
    if (!strip) return false;
    strip->setPosition(0, kStripY - 35);
    content_->addChild(strip.get());
    if (!addCountdownRow(content_.get(), kStripY, 1)) return false;

    auto* locale = LocaleManager::getInstance();
    descLabel_ =
        createCaptionLabel(getFont(SMALL_FONT_SIZE), locale->getText("window_fb_share_7_no_lives_desc"));
    if (!descLabel_) return false;
    descLabel_->setTextColor(Color4B(125, 125, 125, 255));
    // The panel is wider than a narrow screen; the text keeps to the part that is always visible.
    descLabel_->setMaxLineWidth(660);
    descLabel_->setHorizontalAlignment(TextHAlignment::CENTER);
    descLabel_->setPosition(PANEL_WIDTH / 2, 378);
    content_->addChild(descLabel_.get());

    shareButton_ = addButton("window_fb_share_7_no_lives_sharebtn", SHARE_COLOR, 500, 292,
                             [this] { shareButtonCallback(); });
    if (!shareButton_) return false;
    // The mark is optional. Without the picture the caption keeps its place, since it is moved
    // only to make room for the mark.
    if (auto mark = Sprite::create("res/ui/F.png")) {
        mark->setPosition(42, shareButton_->getContentSize().height / 2);
        shareButton_->addChild(mark.get(), 1);
        // The caption moves right of the mark.
        if (Label* caption = shareButton_->getTextLabel())
            caption->setPositionX(caption->getPositionX() + 24);
    }
    refillButton_ =
        RefillLivesButton::create(getFont(56), locale->getText("life_insufficient_window_btn_refill"),
                                  Color4F(POSITIVE_COLOR), 438, 80);
    if (!refillButton_) return false;
    refillButton_->setPosition(PANEL_WIDTH / 2, 192);
    // Captures nothing and does not close the window: the manager handles the purchase, and
    // closeWhenRefillEnds() below takes care of the closing.
    refillButton_->setTouchEvent([] { EnergySystemManager::getInstance()->consumeGoldForFullSeed(); });
    content_->addChild(refillButton_.get());
    backButton_ = addButton("button_back", NEGATIVE_COLOR, 200, 88, [this] { backButtonCallback(); });
    if (!backButton_) return false;

    // These observers are set up after the widgets, so an early return above leaves none of them
    // behind.
    observeRestTime();
    closeWhenRefillEnds();
    auto shared = EventListenerCustom::create(FacebookShareManager::EVENT_SHARE_RESULT,
                                              [this](EventCustom* e) { sharedFacebookCallback(e); });
    // The listener is bound to this node, which is also the object its callback captures.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(shared.get(), this);
    return true;
}

void FbShareNoMoeLifes::shareButtonCallback() {
    if (isClosing()) return;
    auto* shares = FacebookShareManager::getInstance();
    shares->setCurrShareType(SHARE_TYPE_NO_LIVES);
    // The window stays open here, unlike the offers after a won level, because the result decides
    // whether it closes.
    shares->share();
}

// The user data is untyped, so whoever sends this event must pass a ValueMap. Null data or a
// missing entry is ignored.
void FbShareNoMoeLifes::sharedFacebookCallback(EventCustom* event) {
    const auto* data = event ? static_cast<const ValueMap*>(event->getUserData()) : nullptr;
    if (!data) return;
    auto type = data->find("type");
    auto result = data->find("result");
    if (type == data->end() || result == data->end()) return;
    // Both entries must have the exact type before they are read: a type sent as text, or a result
    // sent as 1 instead of true, changes nothing.
    if (type->second.getType() != Value::Type::INTEGER || result->second.getType() != Value::Type::BOOLEAN)
        return;
    // A failed share leaves the window open for another try, and the result of a different offer
    // is passed over.
    if (type->second.asInt() == SHARE_TYPE_NO_LIVES && result->second.asBool()) onCloseWindow();
}
