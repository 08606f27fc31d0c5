/*
 * Builds the common part of the lives windows onto a content node the caller supplies, and hands
 * back the labels and font for the caller to go on with. It also wraps the show-or-hide message to
 * the map bar.
 */
#include "LifeWindowLayout.h"

#include "LocaleManager.h"
#include "UIComponentButton.h"
#include "UserInfoManager.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

bool buildLifePanel(Node* content, const Size& screen, const Size& panel, const std::string& title,
                    float titleY, float seedY, LifePanel& out) {
    // Scales by the screen's shape relative to 16:9. A 1080 x 1920 screen gives 1; a 1536 x 2048
    // one gives 1.333 / 1.778 = 0.75, so the panel shrinks on squarer screens.
    content->setScale((screen.height / screen.width) / 1.7777777777777777f);
    content->setContentSize(panel);
    auto sheet = LayerColor::create(Color4B::WHITE, panel.width, panel.height);
    if (!sheet) return false;
    content->addChild(sheet.get());

    out.font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
    out.font.fontSize = 56;
    out.title = createCaptionLabel(out.font, title);
    if (!out.title) return false;
    out.title->setTextColor(Color4B::BLACK);
    out.title->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    out.title->setPosition(panel.width / 2, titleY);
    content->addChild(out.title.get());

    const Vec2 seedAt(panel.width / 2, seedY);
    if (auto seed = Sprite::create("res/ui/seed.png")) {
        seed->setPosition(seedAt);
        content->addChild(seed.get());
    } else {
        // A missing picture is only logged; the count is still shown at the same spot.
        log("lives window: res/ui/seed.png unreadable");
    }
    out.count =
        createCaptionLabel(out.font, std::to_string(UserInfoManager::getInstance()->getCurrEnergyCount()));
    if (!out.count) return false;
    out.count->setTextColor(Color4B::WHITE);
    out.count->setPosition(seedAt);
    // The higher z order keeps the digits above the seedling picture.
    content->addChild(out.count.get(), 1);
    return true;
}

void postHudButtonsShown(const char* eventName, bool show) {
    NotificationCenter::getInstance()->postNotification(eventName, NotificationBool::create(show).get());
}
