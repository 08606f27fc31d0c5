/*
 * Presents one tutorial step as a panel with text, button, arrow and mascot. init builds the nodes
 * once, and updateContent then re-dresses them for every step. It stores width_, height_ and text_
 * before anything else is laid out, because layOutText and placeFigures read them. The entrance
 * runs as separate timed actions that share the step's entranceDelay: the panel's own action
 * brings in the arrow, the label's brings the typed text and then the button, and placeFigures
 * starts those of the mascot and its surroundings. removeWindow ends the popup's life by taking it
 * off its parent.
 */
#include "TutorialPopupWindow.h"

#include <algorithm>

#include "LocaleManager.h"
#include "WordsPlayAction.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The first three pictures take turns on mascot_, the earth and the branch take turns on earth_,
// and the last two are loaded afresh whenever kind 2 is shown.
constexpr const char* kMascot = "res/tutorial/tovik.png";
constexpr const char* kMascotDown = "res/tutorial/tovik_2.png";
constexpr const char* kMascotUp = "res/tutorial/tovik_3.png";
constexpr const char* kEarth = "res/tutorial/earth.png";
constexpr const char* kBranch = "res/tutorial/branch.png";
constexpr const char* kPaws = "res/tutorial/Paws_113_16.png";
constexpr const char* kWaving = "res/tutorial/tovik_wave.png";
// Out of 255, so the arrow stops at 80 percent and lets a little of what lies under it through.
constexpr uint8_t kArrowOpacity = 204;
/// The font never shrinks below this to fit a text in its box.
constexpr float kSmallestFontSize = 20;
/// The popup button's size.
constexpr float kButtonWidth = 200;
// layOutText reserves this same room when it keeps the text off the button, so drawing and layout
// change together.
constexpr float kButtonHeight = 80;
/// Room kept between the text and a mascot standing in the panel.
constexpr float kTextGap = 12;

// Null is a permitted result: the popup works without its pictures, and every user of a loaded
// sprite has to test it first.
RefPtr<Sprite> loadPicture(const char* file) {
    auto sprite = Sprite::create(file);
    if (!sprite) log("TutorialPopupWindow: %s unreadable", file);
    return sprite;
}

// The font name is asked for on each call, so a step shown after a change of language gets that
// language's font.
TTFConfig localeFont(float size) {
    TTFConfig font;
    font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
    font.fontSize = size;
    return font;
}

}  // namespace

// Fails only when the panel, button, label or figures node is missing; an unreadable picture just
// leaves its pointer null. Positions, sizes and the button's caption set here are starting values
// that updateContent replaces. The label and button are children of the panel and so turn and fade
// with it, while the mascot, earth, figures and arrow hang on the popup itself and stay upright.
bool TutorialPopupWindow::init() {
    if (!Node::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Size(width_, height_));

    background_ = DrawNode::create();
    if (!background_) return false;
    background_->setCascadeOpacityEnabled(true);
    addChild(background_.get());

    auto* locale = LocaleManager::getInstance();
    button_ = UIComponentButton::create(localeFont(56), locale->getText("button_next"),
                                        Color4F(Color3B(87, 145, 36)), kButtonWidth, kButtonHeight);
    label_ = createCaptionLabel(localeFont(35), "");
    if (!button_ || !label_) return false;
    button_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    button_->setPosition(65, 32);
    background_->addChild(button_.get(), 2);
    label_->setTextColor(Color4B::BLACK);
    label_->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    label_->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    label_->setDimensions(width_ * 0.95f, height_ * 0.6f);
    label_->setPosition(width_ / 2, 168);
    background_->addChild(label_.get(), 1);

    figures_ = Node::create();
    if (!figures_) return false;
    figures_->setCascadeOpacityEnabled(true);
    earth_ = loadPicture(kEarth);
    mascot_ = loadPicture(kMascot);
    arrow_ = loadPicture("res/tutorial/arrow.png");
    if (earth_) {
        earth_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
        earth_->setPosition(mascotPoint_);
        addChild(earth_.get(), 3);
    }
    if (mascot_) {
        mascot_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
        mascot_->setPosition(mascotPoint_);
        addChild(mascot_.get(), 4);
    }
    figures_->setPosition(mascotPoint_);
    addChild(figures_.get(), 4);
    if (arrow_) {
        arrow_->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT);
        arrow_->setOpacity(kArrowOpacity);
        arrow_->setPosition(mascotPoint_);
        addChild(arrow_.get(), 5);
    }
    return true;
}

// Uses the same shrink-to-height rule as the placing code, so the reserved room matches the
// figure: a 300 x 400 picture in a popup 200 high is scaled by 0.5 and takes 150.
float TutorialPopupWindow::getMascotSpan(const PopupWindow& popup) const {
    if (!mascot_) return 0;
    // Kinds 1, 3 and 4 stand the mascot in a lower corner of the panel; the text keeps clear of it.
    if (popup.kind != 1 && popup.kind != 3 && popup.kind != 4) return 0;
    const Size s = mascot_->getContentSize();
    const float scale = s.height > 0 ? std::min(1.f, height_ / s.height) : 1;
    return s.width * scale;
}

// Fits text_ beside the mascot and leaves the label empty, ready for typing. With width 720,
// textBoxX 0.95, x 20 and a mascot 200 wide on the right, the box is min(684, 720 - 20 - 212) =
// 488 wide. With the mascot on the left, x moves to 212 and the box is min(684, 720 - 212 - 12) =
// 496 wide.
void TutorialPopupWindow::layOutText(const PopupWindow& popup, float mascotWidth) {
    float x = popup.textOffset.x;
    float boxWidth = width_ * popup.textBoxX;
    if (mascotWidth > 0) {
        const bool mascotLeft = (popup.kind == 1 && popup.mascotMirrored) || popup.kind == 4;
        if (mascotLeft) x = std::max(x, mascotWidth + kTextGap);
        boxWidth = std::min(boxWidth, width_ - x - (mascotLeft ? kTextGap : mascotWidth + kTextGap));
    }
    boxWidth = std::min(boxWidth, width_ - x - kTextGap);
    const float top = height_ - 30 + popup.textOffset.y;
    float boxHeight = height_ * popup.textBoxY;
    // A button below the text keeps the text above it.
    const float bx = popup.buttonPosition.x;
    // Only a button that overlaps the text's columns limits its height. In a popup 300 high with
    // no y offset, top is 270; a button at y 32 leaves 270 - 32 - 80 - 12 = 146, less than the 180
    // that textBoxY 0.6 would give.
    if (popup.buttonShown && bx < x + boxWidth && bx + kButtonWidth > x)
        boxHeight = std::max(kSmallestFontSize,
                             std::min(boxHeight, top - popup.buttonPosition.y - kButtonHeight - kTextGap));
    label_->setPosition(x, top);
    // Height 0 lets the label grow with its wrapped lines, which is what makes the height test in
    // the loop below meaningful. The real box height is set only after the font size is settled.
    label_->setDimensions(std::max(boxWidth, 1.f), 0);
    // A text longer than its box (another language, a narrow popup) gets a smaller font instead of
    // running out of the panel.
    float size = popup.kind == 5 ? 47 : 35;
    label_->setTTFConfig(localeFont(size));
    // The whole text is measured, not the part typed so far, so the font does not change while the
    // letters appear.
    label_->setString(text_);
    while (size > kSmallestFontSize && label_->getContentSize().height > boxHeight) {
        size -= 2;
        label_->setTTFConfig(localeFont(size));
    }
    label_->setString("");
    label_->setDimensions(std::max(boxWidth, 1.f), boxHeight);
}

// Can be called again on a popup already showing a step, so it resets rotation, opacity and
// visibility that an interrupted entrance may have left halfway. The callback replaces the one of
// the step before.
void TutorialPopupWindow::updateContent(const std::string& textKey, const Vec2& point,
                                        std::function<void()> callback, const PopupWindow& popup) {
    (void)point;
    stopAllActions();
    width_ = popup.width;
    height_ = popup.height;
    const float d = popup.entranceDelay;

    background_->stopAllActions();
    background_->clear();
    background_->drawSolidRect(Vec2::ZERO, Vec2(width_, height_), Color4F(1, 1, 1, 0.8f));
    background_->setContentSize(Size(width_, height_));
    background_->setRotation(0);
    background_->setOpacity(255);
    setContentSize(Size(width_, height_));

    auto* locale = LocaleManager::getInstance();
    text_ = locale->getText(textKey);
    if (text_.empty()) log("TutorialPopupWindow: no text for %s", textKey.c_str());
    layOutText(popup, getMascotSpan(popup));

    button_->setTouchEvent(std::move(callback));
    button_->setOpacity(0);
    button_->setVisible(popup.buttonShown);
    button_->setPosition(popup.buttonPosition);
    button_->setTextContent(locale->getText(popup.buttonText));
    // An invisible button takes no tap; it answers once it has faded in.
    button_->getTouchListener()->setEnabled(false);

    if (arrow_) {
        arrow_->stopAllActions();
        arrow_->setOpacity(0);
        // An empty frame name keeps the picture the arrow already has.
        if (!popup.arrowFrame.empty()) arrow_->setTexture(popup.arrowFrame);
        arrow_->setAnchorPoint(popup.arrowAnchor);
        arrow_->setPosition(mascotPoint_ + popup.arrowPosition);
        arrow_->setFlippedX(popup.arrowFlipX);
        arrow_->setFlippedY(popup.arrowFlipY);
        arrow_->setVisible(popup.arrowShown);
    }
    // Runs later, from the end of the panel's entrance, so the flag is copied: the caller's popup
    // need not exist by then.
    auto arrowIn = [this, shown = popup.arrowShown] {
        if (arrow_ && shown) arrow_->runAction(FadeTo::create(0.3f, kArrowOpacity).get());
    };

    // Kind 5 fades in with its full text already in place; the label is invisible at first because
    // the panel's opacity cascades to it.
    if (popup.kind == 5) {
        background_->setOpacity(0);
        background_->runAction(Sequence::create(DelayTime::create(d + 0.3f), FadeTo::create(0.7f, 204),
                                                CallFunc::create(arrowIn))
                                   .get());
        label_->setString(text_);
    } else {
        // The turn is relative, so it must start from exactly -90 to end upright at 0. It ends at
        // d + 0.3 + 0.7 = d + 1.0, the moment typing begins: with a delay of 0.5 the panel turns
        // from 0.8 s to 1.5 s and the first letters follow.
        background_->setRotation(-90);
        auto turn = EaseElasticOut::create(RotateBy::create(0.7f, 90).get(), 0.6f);
        background_->runAction(
            Sequence::create(DelayTime::create(d + 0.3f), turn, CallFunc::create(arrowIn)).get());
        auto typing = WordsPlayAction::create(text_, CHARACTERS_PER_SECOND, popup.typingFrom, popup.typingTo);
        const bool buttonShown = popup.buttonShown;
        std::vector<RefPtr<FiniteTimeAction>> talk;
        talk.push_back(DelayTime::create(d + 1.0f));
        // Without a typing action the text appears at once, and the button still follows in the
        // same sequence.
        if (typing)
            talk.push_back(typing);
        else
            talk.push_back(CallFunc::create([this] { label_->setString(text_); }));
        talk.push_back(CallFunc::create([this, buttonShown] {
            if (!buttonShown) return;
            button_->runAction(FadeIn::create(0.3f).get());
            button_->onEnterStage();
        }));
        label_->runAction(Sequence::create(talk).get());
    }
    placeFigures(popup);
}

// Needs a non-null mascot_, which placeFigures checks. Picture, anchor, flip, scale and opacity
// are all set again, since other kinds leave these shared sprites changed, for example with the
// branch on earth_.
void TutorialPopupWindow::placeBesideMascot(const PopupWindow& popup, float d) {
    const Size ms = mascot_->getContentSize();
    const float scale = ms.height > 0 ? std::min(1.f, height_ / ms.height) : 1;
    const bool mirrored = popup.mascotMirrored;
    // The mascot stands in the panel's lower corner on its patch of earth, facing the text.
    const Vec2 rest = mirrored ? Vec2::ZERO : mascotPoint_;
    const Vec2 anchor = mirrored ? Vec2::ANCHOR_BOTTOM_LEFT : Vec2::ANCHOR_BOTTOM_RIGHT;
    mascot_->setTexture(kMascot);
    mascot_->setAnchorPoint(anchor);
    mascot_->setFlippedX(mirrored);
    mascot_->setScale(scale);
    mascot_->setOpacity(255);
    mascot_->setVisible(true);
    if (earth_) {
        earth_->setTexture(kEarth);
        earth_->setAnchorPoint(anchor);
        earth_->setFlippedX(mirrored);
        earth_->setScale(scale * 0.5f);
        earth_->setOpacity(255);
        earth_->setVisible(true);
        earth_->setPosition(rest);
    }
    if (popup.entrance != 1) {
        mascot_->setPosition(rest);
        return;
    }
    // The jump starts just outside the panel on the mascot's own side and 150 below. Unmirrored,
    // at scale 1 and 200 wide, its right edge starts at 720 + 200 = 920, so its left edge touches
    // the panel's border at 720.
    const float side = mirrored ? -1.f : 1.f;
    const Vec2 start = rest + Vec2(side * ms.width * scale, -150);
    mascot_->setPosition(start);
    BezierConfig path{start + Vec2(0, 30), rest + Vec2(side * 50, 10), rest};
    mascot_->runAction(Sequence::create(DelayTime::create(d + 0.2f),
                                        EaseElasticOut::create(BezierTo::create(0.5f, path).get(), 0.6f))
                           .get());
    // The earth starts lower by its own scaled height and rises first, at d + 0.01, so there is
    // ground by the time the mascot leaps at d + 0.2.
    if (earth_) {
        const float h = earth_->getContentSize().height * earth_->getScale();
        earth_->setPosition(rest - Vec2(0, h));
        earth_->runAction(
            Sequence::create(DelayTime::create(d + 0.01f),
                             EaseElasticOut::create(MoveBy::create(0.2f, Vec2(0, h)).get(), 0.6f))
                .get());
    }
}

// Old actions are stopped and old figures dropped before the new pose is set, otherwise a running
// move would pull a sprite away from its new place.
void TutorialPopupWindow::placeFigures(const PopupWindow& popup) {
    const float d = popup.entranceDelay;
    figures_->stopAllActions();
    figures_->removeAllChildren();
    if (mascot_) mascot_->stopAllActions();
    if (earth_) earth_->stopAllActions();
    auto hide = [](Sprite* s) {
        if (s) s->setVisible(false);
    };

    switch (popup.kind) {
        case 1:
            // Without a mascot the earth is hidden too, so no empty patch of ground is left.
            if (mascot_)
                placeBesideMascot(popup, d);
            else
                hide(earth_.get());
            break;
        case 2: {
            hide(mascot_.get());
            if (earth_) {
                earth_->setTexture(kBranch);
                earth_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
                earth_->setFlippedX(false);
                earth_->setScale(1);
                earth_->setOpacity(255);
                earth_->setVisible(true);
                earth_->setPosition(mascotPoint_ + Vec2(0, 143));
            }
            auto paws = loadPicture(kPaws);
            auto waving = loadPicture(kWaving);
            if (waving) {
                waving->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
                figures_->addChild(waving.get(), 1);
            }
            const float pawsWidth = paws ? paws->getContentSize().width : 0;
            if (paws) {
                // The anchor is also the point the paws swing about. The swing of 12 degrees is
                // undone by one of -12, so repeating it does not make them drift.
                paws->setAnchorPoint(Vec2(0.7434211f, 0.16f));
                paws->setPosition(-86, 171);
                figures_->addChild(paws.get(), 2);
                // The paws wave on their own once the mascot has arrived.
                auto wave = Sequence::create(RotateBy::create(0.3f, 12), RotateBy::create(0.3f, -12));
                paws->runAction(
                    Sequence::create(DelayTime::create(d + 0.5f), RepeatForever::create(wave.get())).get());
            }
            // Waving mascot and paws slide in together from the lower right. The move is over
            // after 0.1 + 0.3 = 0.4 s, ahead of the waving at d + 0.5.
            figures_->setPosition(mascotPoint_ + Vec2(pawsWidth + 100, -100));
            figures_->runAction(
                Sequence::create(DelayTime::create(0.1f), MoveTo::create(0.3f, mascotPoint_ + Vec2(0, 185)))
                    .get());
            break;
        }
        case 3:
        case 4: {
            hide(earth_.get());
            if (!mascot_) break;
            mascot_->setTexture(popup.kind == 3 ? kMascotDown : kMascotUp);
            mascot_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
            mascot_->setFlippedX(false);
            mascot_->setScale(std::min(1.f, height_ / std::max(1.f, mascot_->getContentSize().height)));
            const float w = mascot_->getContentSize().width * mascot_->getScale();
            // The anchor is the lower right corner, so kind 4 puts the right edge at 720 + w - 720
            // = w and the left edge at 0, the side layOutText keeps free for it.
            mascot_->setPosition(popup.kind == 3 ? mascotPoint_ : mascotPoint_ + Vec2(w - 720, 0));
            mascot_->setVisible(true);
            mascot_->setOpacity(0);
            // Waits until just after the panel has finished turning at d + 1.0.
            mascot_->runAction(Sequence::create(DelayTime::create(d + 1.1f), FadeIn::create(0.3f)).get());
            break;
        }
        // Kind 5, and any unknown kind, shows no figure at all.
        default:
            hide(mascot_.get());
            hide(earth_.get());
            break;
    }
}

// Only the panel with its text and button turns; mascot, earth and arrow stand still until the
// whole popup is removed at the end.
void TutorialPopupWindow::removeWindow() {
    background_->runAction(
        Sequence::create(RotateBy::create(1.2f, 270), CallFunc::create([this] { removeFromParent(); }))
            .get());
}
