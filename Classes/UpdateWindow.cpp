/*
 * Sets up a two-button question window that invites the player to update, then fits an icon beside
 * the caption of the first button. Building it successfully also records the invitation as shown,
 * whichever answer follows. The later answer refreshes the button on the map's bottom bar.
 */
#include "UpdateWindow.h"

#include "GameAuxiliary.h"
#include "UILayer.h"
#include "UpdateManager.h"
#include "engine/scene/Sprite.h"

namespace {

void refreshMapUpdateButton() {
    // In a scene without a UILayer, or one without the lower bar, nothing happens.
    if (auto* hud = dynamic_cast<UILayer*>(GameAuxiliary::getRunningSceneChild("UILayer")))
        if (MapUIHUDDown* down = hud->getMapUIHUDDown()) down->updateButtonState();
}

}  // namespace

bool UpdateWindow::init() {
    const float centreX = InGameWindows::getPanelWidth() / 2;
    QuestionWindowOptions options;
    options.panelHeight = PANEL_HEIGHT;
    options.textKey = "label_update";
    options.textTop = 50;
    options.textClearance = 270;
    options.inGame = true;
    QuestionButton update;
    update.textKey = "button_updatenow";
    update.color = engine::Color3B(87, 145, 36);
    update.size = engine::Size(438, 80);
    update.position = engine::Vec2(centreX, 220);
    update.action = UpdateManager::goUpdateNewVersion;
    QuestionButton later;
    later.textKey = "button_later";
    later.color = engine::Color3B(125, 125, 125);
    later.size = engine::Size(200, 80);
    later.position = engine::Vec2(centreX, 90);
    later.action = refreshMapUpdateButton;
    later.resumesGame = true;
    // The order must match the Answer enum, since getUpdateButton and getLaterButton fetch by
    // index.
    options.buttons = {update, later};
    options.backButton = LATER;
    if (!QuestionWindow::init(options)) return false;
    if (UIComponentButton* button = getUpdateButton()) {
        if (auto icon = engine::Sprite::create("res/ui/icon/update.png")) {
            icon->setColor(engine::Color3B(68, 253, 255));
            icon->setPosition(engine::Vec2(85, 43));
            button->addChild(icon.get());
            // The caption takes the room right of the icon, so the two never overlap.
            if (engine::Label* caption = button->getTextLabel()) {
                const float left =
                    85 + icon->getContentSize().width / 2 + UIComponentButton::CAPTION_MARGIN / 2;
                const float right = button->getContentSize().width - UIComponentButton::CAPTION_MARGIN;
                const float width = caption->getContentSize().width;
                // With an icon 50 wide, a margin of 20 and a button 438 wide, left is 120 and
                // right 418; a caption 400 wide shrinks to 298 / 400 = 0.745. Shorter captions
                // keep their size, and the second test rules out a zero or negative scale.
                if (width > right - left && right > left) caption->setScale((right - left) / width);
                caption->setPositionX((left + right) / 2);
            }
        }
    }
    // Reached only when the question window was built, so a failed one stays due.
    UpdateManager::setShownMark(true);
    return true;
}
