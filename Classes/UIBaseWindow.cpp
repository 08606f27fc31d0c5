#include "UIBaseWindow.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

namespace {
// The panel's entrance and exit share one tag so an exit replaces an entrance still running.
constexpr int kPanelTag = 0x5742;
constexpr int kMaskTag = 0x574d;
}  // namespace

bool UIBaseWindow::init(ENTER_TYPE enterType, FINAL_POS finalPos) {
    if (!Layer::init()) return false;
    hidden_ = false;
    finalPos_ = finalPos;

    mask_ = LayerColor::create(Color4B(0, 0, 0, 0));
    content_ = Node::create();
    if (!mask_ || !content_) return false;
    mask_->setCascadeOpacityEnabled(true);
    content_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    content_->setCascadeColorEnabled(true);
    content_->setCascadeOpacityEnabled(true);

    const Size& size = getContentSize();
    float w = size.width, h = size.height;
    switch (enterType) {
        case ENTER_TYPE_LEFT:
            content_->setPosition(-w / 2, h / 2);
            break;
        case ENTER_TYPE_RIGHT:
            content_->setPosition(1.5f * w, h / 2);
            break;
        case ENTER_TYPE_BOTTOM:
            content_->setPosition(w / 2, -h / 2);
            break;
        case ENTER_TYPE_TOP:
            content_->setPosition(w / 2, 1.5f * h);
            break;
        default:
            break;
    }
    coverVisibleArea(mask_.get());
    addChild(mask_.get());
    addChild(content_.get());

    touchListener_ = EventListenerTouchOneByOne::create();
    if (!touchListener_) return false;
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    // The mask follows the screen by itself (a layer); the panel is placed again for the new shape.
    auto layout = EventListenerCustom::create(Director::EVENT_LAYOUT_CHANGED,
                                              [this](EventCustom*) { layoutForScreen(); });
    if (!layout) return false;
    dispatcher->addEventListenerWithSceneGraphPriority(layout.get(), this);
    return true;
}

void UIBaseWindow::coverVisibleArea(LayerColor* sheet) {
    // Over the whole visible plane, also the bands beside the design area on a wide screen.
    Director* director = Director::getInstance();
    sheet->setPosition(director->getVisibleOrigin());
    sheet->setContentSize(director->getVisibleSize());
}

void UIBaseWindow::scaleContentForScreen() {
    scalesWithScreen_ = true;
    const Size& screen = getContentSize();
    const Size& panel = content_->getContentSize();
    float scale = (screen.height / screen.width) / (16.f / 9.f);
    // Panels are wider than the screen by design (their sides are blank), but never taller than it.
    if (panel.height > 0) scale = std::min(scale, screen.height / panel.height);
    content_->setScale(scale);
}

void UIBaseWindow::layoutForScreen() {
    coverVisibleArea(mask_.get());
    if (scalesWithScreen_) scaleContentForScreen();
    if (closing_) return;
    const Size& size = getContentSize();
    content_->stopAllActionsByTag(kPanelTag);
    if (hidden_) {
        content_->setPosition(size.width / 2, -size.height / 2);
    } else if (arrived_) {
        content_->setPosition(getRestPosition());
    } else {
        // Still coming in: the entrance starts again towards the new rest point.
        runEntrance();
    }
}

bool UIBaseWindow::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }

Vec2 UIBaseWindow::getRestPosition() const {
    const Size& size = getContentSize();
    // A panel 300 high rests with its centre at y = 150, which puts its lower edge at 0.
    if (finalPos_ == FINAL_POS_BOTTOM) return Vec2(size.width / 2, content_->getContentSize().height / 2);
    return Vec2(size.width / 2, size.height / 2);
}

void UIBaseWindow::setContentTouchable(bool touchable) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (touchable)
        dispatcher->resumeEventListenersForTarget(content_.get(), true);
    else
        dispatcher->pauseEventListenersForTarget(content_.get(), true);
}

void UIBaseWindow::coverWindowsBelow() {
    Node* parent = getParent();
    if (!parent) return;
    // The panels of the windows this one stacks on step aside while it is open (a taller panel below
    // would otherwise show its edge, its title, around this one).
    for (const auto& child : parent->getChildren()) {
        if (child.get() == this) break;
        auto* below = dynamic_cast<UIBaseWindow*>(child.get());
        if (!below || below->closing_ || below->hidden_ || !below->content_->isVisible()) continue;
        below->content_->setVisible(false);
        covered_.emplace_back(below);
    }
}

void UIBaseWindow::uncoverWindowsBelow() {
    for (auto& below : covered_)
        if (below->getParent()) below->content_->setVisible(true);
    covered_.clear();
}

void UIBaseWindow::onExit() {
    uncoverWindowsBelow();
    Layer::onExit();
}

void UIBaseWindow::onEnter() {
    Layer::onEnter();
    coverWindowsBelow();
    // Nothing on the panel answers touches before it has arrived (the window still swallows them).
    setContentTouchable(false);
    mask_->stopAllActionsByTag(kMaskTag);
    auto fade = FadeTo::create(0.2f, MASK_OPACITY);
    fade->setTag(kMaskTag);
    mask_->runAction(fade.get());
    arrived_ = false;
    runEntrance();
}

void UIBaseWindow::runEntrance() {
    content_->stopAllActionsByTag(kPanelTag);
    auto move = EaseElasticOut::create(MoveTo::create(0.5f, getRestPosition()).get(), 0.8f);
    auto arrive = Sequence::create(DelayTime::create(STAGE_DELAY).get(), CallFunc::create([this] {
                                                                             arrived_ = true;
                                                                             setContentTouchable(true);
                                                                             onEnterStage();
                                                                         }).get());
    auto entrance = Spawn::create(move.get(), arrive.get());
    entrance->setTag(kPanelTag);
    content_->runAction(entrance.get());
}

void UIBaseWindow::onEnterStage() {
    auto children = content_->getChildren();  // a component may change the panel
    // Only direct children of the panel are asked; a component nested deeper must be told by its
    // parent.
    for (auto& child : children)
        if (auto* component = dynamic_cast<UIComponentProtocol*>(child.get())) component->onEnterStage();
}

void UIBaseWindow::runExit() {
    // The panel's buttons stop answering at once, so a second tap cannot run an action twice.
    setContentTouchable(false);
    mask_->stopAllActionsByTag(kMaskTag);
    auto fade = FadeTo::create(0.2f, 0);
    fade->setTag(kMaskTag);
    mask_->runAction(fade.get());

    const Size& size = getContentSize();
    // Also drops the entrance's delayed callback, so an exit begun within the first 0.2 s cannot
    // have its touches switched back on.
    content_->stopAllActionsByTag(kPanelTag);
    auto slide =
        EaseSineIn::create(MoveTo::create(EXIT_DURATION, Vec2(size.width / 2, -size.height / 2)).get());
    slide->setTag(kPanelTag);
    content_->runAction(slide.get());
}

void UIBaseWindow::onCloseWindow() {
    if (closing_) return;
    closing_ = true;
    // What lay below comes back as this one slides away.
    uncoverWindowsBelow();
    runExit();
    runAction(Sequence::create(DelayTime::create(EXIT_DURATION).get(), RemoveSelf::create().get()).get());
}

void UIBaseWindow::onHideWindow() {
    hidden_ = true;
    runExit();
}
