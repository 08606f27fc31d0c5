/*
 * Builds the whole page in init() and then moves the picture from two sides: touches scroll it
 * directly, and update() lets it coast on the speed the last move left. Both go through
 * scrollBy(), which clamps the offset, so dragging and coasting stop at the same ends. The scroll
 * bar is redrawn with each such move and fades once update() has counted enough stillness. Closing
 * sets closing_ once; from then on no new drag starts and a second close does nothing.
 */
#include "How2PlayWindow.h"

#include <algorithm>
#include <cmath>

#include "LocaleManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

namespace {
/// Share of the speed a flick keeps after each second of coasting.
constexpr float kInertiaKeptPerSecond = 0.05f;
constexpr float kScrollBarWidth = 6;
}  // namespace

How2PlayWindow::~How2PlayWindow() {
    // The listener's callbacks hold a bare pointer to this window, so a listener that is still
    // registered has to leave the dispatcher before the window is gone.
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

bool How2PlayWindow::init() {
    if (!Layer::init()) return false;
    const Size& win = Director::getInstance()->getWinSize();
    setContentSize(win);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(false);
    setPosition(win.width / 2, win.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    // The scrolled picture.
    viewHeight_ = win.height * VIEW_HEIGHT_FRACTION;
    auto stencil = DrawNode::create();
    view_ = ClippingNode::create(stencil.get());
    container_ = Node::create();
    if (!stencil || !view_ || !container_) return false;
    stencil->drawSolidRect(Vec2::ZERO, Vec2(win.width, viewHeight_), Color4F(1, 1, 1, 1));
    view_->setContentSize(Size(win.width, viewHeight_));
    view_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    view_->setPosition(win.width / 2, win.height - viewHeight_ / 2);
    view_->setCascadeOpacityEnabled(true);
    addChild(view_.get());
    auto paper = LayerColor::create(Color4B::WHITE, win.width, viewHeight_);
    if (paper) view_->addChild(paper.get(), -1);
    container_->setCascadeOpacityEnabled(true);
    picture_ = Sprite::create(PICTURE_FILE);
    if (picture_) {
        picture_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        container_->setContentSize(picture_->getContentSize());
        container_->addChild(picture_.get());
    } else {
        log("How2PlayWindow: %s unreadable", PICTURE_FILE);
        container_->setContentSize(Size(win.width, viewHeight_));
    }
    view_->addChild(container_.get());
    // Jumped to the top.
    container_->setPosition(0, viewHeight_ - container_->getContentSize().height);

    scrollBar_ = DrawNode::create();
    if (!scrollBar_) return false;
    scrollBar_->setOpacity(0);
    view_->addChild(scrollBar_.get(), 1);
    placeScrollBar();

    // The bar with the back button.
    const float barHeight = win.height * BAR_HEIGHT_FRACTION;
    bar_ = LayerColor::create(Color4B::WHITE, win.width, barHeight);
    auto* locale = LocaleManager::getInstance();
    TTFConfig font;
    font.fontFilePath = locale->getLocaleFontName();
    font.fontSize = 56;
    backButton_ = UIComponentButton::create(font, locale->getText("button_back"),
                                            Color4F(Color3B(87, 145, 36)), 200, 80);
    if (!bar_ || !backButton_) return false;
    bar_->setCascadeOpacityEnabled(true);
    bar_->setPosition(0, 0);
    addChild(bar_.get(), 2);
    backButton_->setPosition(win.width / 2, barHeight / 2);
    // The button is created 80 high and scaled to 74.1% of the bar: a bar 84 high gives a scale of
    // about 0.778 and a button about 62 high.
    backButton_->setScale(barHeight * 0.741f / 80);
    backButton_->setTouchEvent([this] { backButtonCallback(); });
    bar_->addChild(backButton_.get());

    // Every touch stops here; one inside the view scrolls the picture.
    listener_ = EventListenerTouchOneByOne::create();
    if (!listener_) return false;
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        const Vec2 p = view_->convertToNodeSpace(touch->getLocation());
        // Only the starting point decides, so a drag that later leaves the view goes on scrolling.
        // While the page fades out, touches are still swallowed but start no drag.
        dragging_ = !closing_ && p.y >= 0 && p.y <= viewHeight_;
        lastY_ = touch->getLocation().y;
        // A finger put down stops a picture that is still coasting.
        velocity_ = 0;
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        if (!dragging_) return;
        const float y = touch->getLocation().y;
        const float dy = y - lastY_;
        lastY_ = y;
        scrollBy(dy);
        // Per frame of 1/60 s, the speed the flick leaves with.
        velocity_ = dy * 60;
    };
    // Lifting the finger leaves velocity_ alone, which is what update() coasts on; a cancelled
    // touch clears it as well, so the picture stays where it is.
    listener_->onTouchEnded = [this](Touch*, Event*) { dragging_ = false; };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        dragging_ = false;
        velocity_ = 0;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                          this);
    scheduleUpdate();
    enableResponseGo2Parent(this);
    return true;
}

void How2PlayWindow::onEnter() {
    Layer::onEnter();
    // The fade has to start from transparent. The cascade flags set in init() carry this opacity
    // down to the picture and the back button.
    setOpacity(0);
    runAction(FadeIn::create(FADE_SECONDS).get());
    backButton_->onEnterStage();
}

float How2PlayWindow::getMaxScroll() const {
    // Zero for a picture no taller than the view, which also keeps the clamp in scrollBy() valid,
    // since its upper bound may not fall below its lower one.
    return std::max(0.f, container_->getContentSize().height - viewHeight_);
}

float How2PlayWindow::getScrollOffset() const {
    // The container is anchored at its bottom, so its y is negative at the top of the page. With a
    // view of 900 and a picture of 1800, y runs from -900 (offset 0) to 0 (offset 900).
    return container_->getPositionY() - (viewHeight_ - container_->getContentSize().height);
}

void How2PlayWindow::scrollBy(float dy) {
    // No bounce: the picture stops at its ends.
    const float offset = std::clamp(getScrollOffset() + dy, 0.f, getMaxScroll());
    container_->setPositionY(viewHeight_ - container_->getContentSize().height + offset);
    // The bar also appears when the clamp swallowed the whole move, as when pulling at an end.
    if (dy != 0) showScrollBar();
}

void How2PlayWindow::showScrollBar() {
    idle_ = 0;
    placeScrollBar();
    // A fade-out still running would go on lowering the opacity set on the next line.
    scrollBar_->stopAllActions();
    scrollBar_->setOpacity(160);
}

void How2PlayWindow::placeScrollBar() {
    const float total = container_->getContentSize().height;
    const float width = getContentSize().width;
    scrollBar_->clear();
    // A picture that fits needs no bar, and leaving here also avoids dividing by a maximum scroll
    // of zero below.
    if (total <= viewHeight_) return;
    // The bar's length follows the visible share, but never drops below 40. With a view of 900 and
    // a picture of 1800 it is 450 long; at offset 450 of 900 its top lies at 900 - 450 * 450 / 900
    // = 675.
    const float length = std::max(40.f, viewHeight_ * viewHeight_ / total);
    const float top = viewHeight_ - (viewHeight_ - length) * getScrollOffset() / getMaxScroll();
    scrollBar_->drawSolidRect(Vec2(width - kScrollBarWidth - 4, top - length), Vec2(width - 4, top),
                              Color4F(0.3f, 0.3f, 0.3f, 1));
}

void How2PlayWindow::update(float dt) {
    if (!dragging_ && std::fabs(velocity_) > 1) {
        scrollBy(velocity_ * dt);
        // Raising the share to the power of dt makes the decay independent of the frame rate: 600
        // units per second fall to 30 after one second, however many frames it took.
        velocity_ *= std::pow(kInertiaKeptPerSecond, dt);
        const float offset = getScrollOffset();
        // At an end the remaining speed is dropped, so the idle count below can begin at once.
        if (offset <= 0 || offset >= getMaxScroll()) velocity_ = 0;
    }
    if (dragging_ || std::fabs(velocity_) > 1) {
        idle_ = 0;
        return;
    }
    // Comparing before and after adding dt starts the fade only in the frame that crosses the
    // limit: 0.49 + 0.02 does, and later frames do not start it again.
    const bool wasShown = idle_ < SCROLL_BAR_IDLE_SECONDS;
    idle_ += dt;
    if (wasShown && idle_ >= SCROLL_BAR_IDLE_SECONDS) scrollBar_->runAction(FadeOut::create(0.2f).get());
}

void How2PlayWindow::backButtonCallback() { closeWithAnimation(); }

bool How2PlayWindow::go2Parent() {
    // False tells the caller that this press closed nothing, because the page is already on its
    // way out.
    if (closing_) return false;
    closeWithAnimation();
    return true;
}

void How2PlayWindow::closeWithAnimation() {
    if (closing_) return;
    closing_ = true;
    disableResponseGo2Parent();
    // A fade-in may still be running and would work against the fade-out.
    stopAllActions();
    runAction(Sequence::create(FadeOut::create(FADE_SECONDS), RemoveSelf::create()).get());
}
