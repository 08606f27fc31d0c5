/*
 * Builds the offer windows that follow a won level out of a short description of pictures and
 * locale keys, and handles the ways out of them. Each concrete window fills an FbShareGameOverLook
 * in its init and hands it to initWithLook, which stacks picture, texts and score downwards on a
 * fixed-height panel and wires the buttons. Share button, back button and back key all end in
 * backButtonCallback, which closes the window and then leads on to the settlement. The isClosing
 * checks keep that path from starting again while the window is closing.
 */
#include "FbShareGameOverWindow.h"

#include <algorithm>

#include "FacebookShareManager.h"
#include "LocaleManager.h"
#include "engine/core/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

std::string text(const char* key) { return LocaleManager::getInstance()->getText(key); }

// The hundredth-level and 7000-point windows share the first light, the other three windows the
// second.
constexpr const char* kLight7000 = "res/ui/fb_share/fb_share_7000_light.png";
constexpr const char* kLight6000 = "res/ui/fb_share/fb_share_6000_light.png";

}  // namespace

// Gives false when the base window, the white sheet, a text or a button cannot be made. Pictures
// are optional: without them the window still opens with its texts and buttons in the same places.
bool FbShareGameOverWindow::initWithLook(const FbShareGameOverLook& look) {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    // The copy holds the bare pointers of the look, not the characters, so the strings must
    // outlive the window. The literals passed by the subclasses do.
    look_ = look;
    const float w = getContentSize().width;
    const float h = MAX_PANEL_HEIGHT;
    content_->setContentSize(Size(w, h));
    // Shrinks the panel on a low window but does not enlarge it: a height of 800 gives 800 / 842,
    // about 0.95, and a height of 1000 stays at 1.
    content_->setScale(std::min(1.f, getContentSize().height / h));
    auto sheet = LayerColor::create(Color4B::WHITE, w, h);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    // The picture is drawn a little smaller than it is, so up to four lines of text fit under it.
    const float pictureTop = h;
    const float pictureScale = 0.82f;
    // The layout counts on a picture 520 units high, half of it being 260: 842 - 260 * 0.82 =
    // 628.8. Light and headline are both centred there, so a picture of another height needs new
    // numbers here and below.
    const float pictureMiddle = pictureTop - 260 * pictureScale;
    if (auto bg = Sprite::create(look.background)) {
        bg->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
        bg->setPosition(w / 2, pictureTop);
        bg->setScale(pictureScale);
        content_->addChild(bg.get());
    } else {
        log("FbShareGameOverWindow: %s unreadable", look.background);
    }
    if (auto light = Sprite::create(look.light)) {
        light->setPosition(w / 2, pictureMiddle);
        light->setScale(0.7f * pictureScale);
        content_->addChild(light.get());
    }
    auto headline =
        createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(110), text(look.headlineKey));
    if (!headline) return false;
    headline->setTextColor(Color4B::WHITE);
    headline->enableOutline(Color4B(125, 125, 125, 255), 3);
    headline->setPosition(w / 2, pictureMiddle);
    headline->setScale(pictureScale);
    content_->addChild(headline.get(), 1);

    // The lines hang one below the other under the picture, however many rows each one wraps to.
    float y = pictureTop - 520 * pictureScale - 8;
    // The first line starts at 842 - 520 * 0.82 - 8 = 407.6. The list may have any length, and an
    // empty one puts the score there.
    for (const char* key : look.lineKeys) {
        auto line = createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(32), text(key));
        if (!line) return false;
        line->setTextColor(Color4B(125, 125, 125, 255));
        line->setMaxLineWidth(w - 80);
        line->setHorizontalAlignment(TextHAlignment::CENTER);
        line->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
        line->setPosition(w / 2, y);
        content_->addChild(line.get(), 1);
        y -= line->getContentSize().height + 2;
    }
    // The score is read once while the window is built; a later change of the result does not
    // reach the label.
    const int score = FacebookShareManager::getInstance()->getTmpParasResult().score;
    scoreLabel_ = createCaptionLabel(LocaleManager::getInstance()->getLocaleFont(40),
                                     text("label_score2") + " " + std::to_string(score));
    if (!scoreLabel_) return false;
    scoreLabel_->setTextColor(Color4B(239, 80, 120, 255));
    scoreLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    scoreLabel_->setPosition(w / 2, y);
    content_->addChild(scoreLabel_.get(), 1);

    shareButton_ = UIComponentButton::create(LocaleManager::getInstance()->getLocaleFont(52),
                                             text("button_share"), Color4F(SHARE_COLOR), 336, 80);
    backButton_ = UIComponentButton::create(LocaleManager::getInstance()->getLocaleFont(52),
                                            text("button_back"), Color4F(Color3B(179, 179, 179)), 170, 80);
    if (!shareButton_ || !backButton_) return false;
    if (auto mark = Sprite::create("res/ui/F.png")) {
        mark->setPosition(42, shareButton_->getContentSize().height / 2);
        shareButton_->addChild(mark.get(), 1);
    }
    // The buttons stand at fixed heights above the panel's bottom edge, so the length of the texts
    // does not move them.
    shareButton_->setPosition(w / 2, 136);
    shareButton_->setTouchEvent([this] { shareButtonCallback(); });
    content_->addChild(shareButton_.get(), 1);
    backButton_->setPosition(w / 2, 48);
    backButton_->setTouchEvent([this] { backButtonCallback(); });
    content_->addChild(backButton_.get(), 1);
    // Comes last, so a build that fails above returns before the back key is hooked up.
    // backButtonCallback undoes it.
    enableResponseGo2Parent(this);
    return true;
}

void FbShareGameOverWindow::shareButtonCallback() {
    if (isClosing()) return;
    auto* shares = FacebookShareManager::getInstance();
    // share() takes no argument, so the type has to be set before the call.
    shares->setCurrShareType(look_.shareType);
    shares->share();
    // Leaves at once without looking at how the share went; the settlement follows either way.
    backButtonCallback();
}

void FbShareGameOverWindow::backButtonCallback() {
    if (isClosing()) return;
    // The back key is let go before the window closes, and the settlement is asked for last, when
    // this window is already on its way out.
    disableResponseGo2Parent();
    onCloseWindow();
    FacebookShareManager::getInstance()->shareFinishBackSettlementWindow();
}

// True tells that this call started the closing, false that the window was closing already and
// nothing was done.
bool FbShareGameOverWindow::go2Parent() {
    if (isClosing()) return false;
    backButtonCallback();
    return true;
}

// The type is not checked here: whatever number comes in is kept in the look and passed on when
// the player shares.
RefPtr<FbShareMultipleLevels> FbShareMultipleLevels::create(int shareType) {
    return createRef<FbShareMultipleLevels>(shareType);
}

bool FbShareMultipleLevels::init(int shareType) {
    // The values are matched to the fields of FbShareGameOverLook by position. Background, light
    // and headline key have the same type, so swapping two of them still compiles.
    return initWithLook({shareType,
                         "res/ui/fb_share/fb_share_bg_win100.png",
                         kLight7000,
                         "window_fb_share_1_multiple_desc_1",
                         {"window_fb_share_1_multiple_desc_2", "window_fb_share_1_multiple_desc_3",
                          "window_fb_share_1_multiple_desc_4"}});
}

bool FbShareExtraordinaryAbility::init() {
    return initWithLook({SHARE_TYPE_SCORE_7000,
                         "res/ui/fb_share/fb_share_bg_7000.png",
                         kLight7000,
                         "window_fb_share_2_extraordinary_number",
                         {"window_fb_share_2_extraordinary_desc"}});
}

bool FbShareSucFive::init() {
    return initWithLook({SHARE_TYPE_FIVE_IN_A_ROW,
                         "res/ui/fb_share/fb_share_bg_win5.png",
                         kLight6000,
                         "window_fb_share_3_win_five_number",
                         {"window_fb_share_3_win_five_desc_1", "window_fb_share_3_win_five_desc_2"}});
}

bool FbShareExcellentGrade::init() {
    return initWithLook({SHARE_TYPE_SCORE_6000,
                         "res/ui/fb_share/fb_share_bg_6000.png",
                         kLight6000,
                         "window_fb_share_5_excellent_grade_number",
                         {"window_fb_share_5_excellent_grade_desc"}});
}

bool FbShareShowOne::init() {
    return initWithLook({SHARE_TYPE_SCORE_5000,
                         "res/ui/fb_share/fb_share_bg_5000.png",
                         kLight6000,
                         "window_fb_share_6_showone_number",
                         {"window_fb_share_6_showone_desc"}});
}
