/*
 * Runs a three-page dialogue over the map: a yes/no question that leads to a rating page or a
 * feedback page. All pages are built once in init() and sit on one strip, which changeStage()
 * slides while the dialogue node itself slides in and out. stage_ decides what a button click
 * means, and open_ gates clicks and touches. Leaving the dialogue is a request sent as an event;
 * the hiding happens once closeWindow() is called in answer.
 */
#include "MapCommentWindow.h"

#include "BIActionModel.h"
#include "GameAuxiliary.h"
#include "GameLeadToEvaluation.h"
#include "QuestionWindow.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

namespace {

constexpr Color3B kLeftColor{214, 89, 76}, kRightColor{87, 145, 36};
constexpr float kButtonWidth = 200, kButtonHeight = 80, kButtonY = 70, kButtonOffset = 150;
// Room the question keeps: the top margin and the buttons' band.
constexpr float kTextTop = 30, kTextClearance = 130;
// One tag per kind of motion, so a new one replaces the old.
constexpr int kShadeTag = 1, kSlideTag = 2, kStripTag = 3;

void report(int act) {
    BIActionModel::sendActionBI(MapCommentWindow::BI_ID, act, NetworkManager::PRIORITY_NORMAL);
}

void runTagged(Node* node, RefPtr<Action> action, int tag) {
    if (!node || !action) return;
    node->stopAllActionsByTag(tag);
    action->setTag(tag);
    node->runAction(action.get());
}

}  // namespace

// Feedback lies to the left of the question and rating to the right. The strip moves by the
// negated value: to show the rating page at 720, it goes to -720.
float MapCommentWindow::pageX(int stage) {
    switch (stage) {
        case STAGE_RATING:
            return PAGE_WIDTH;
        case STAGE_FEEDBACK:
            return -PAGE_WIDTH;
        default:
            return 0;
    }
}

bool MapCommentWindow::init() {
    if (!Node::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    shade_ = LayerColor::create(Color4B(0, 0, 0, 255), win.width, win.height);
    if (!shade_) return false;
    // The colour is fully opaque, but the shade starts invisible; openWindow() fades it to 128,
    // about half.
    shade_->setOpacity(0);
    addChild(shade_.get());

    dialogue_ = Node::create();
    strip_ = Node::create();
    if (!dialogue_ || !strip_) return false;
    dialogue_->setContentSize(Size(PAGE_WIDTH, PAGE_HEIGHT));
    // The start is 320 units below the resting height. A page is 300 high, so its top edge waits
    // 20 units under the top of the bottom bar.
    dialogue_->setPosition(
        Vec2((win.width - PAGE_WIDTH) / 2, GameAuxiliary::getHUDBottomHeight() - SLIDE_DISTANCE));
    // Opacity has to pass down through dialogue, strip and page, or the fade in closeWindow()
    // would not reach the sheets and buttons.
    dialogue_->setCascadeOpacityEnabled(true);
    strip_->setCascadeOpacityEnabled(true);
    dialogue_->addChild(strip_.get());
    addChild(dialogue_.get());

    struct Spec {
        int stage;
        const char* question;
        const char* right;
        const char* left;
    };
    const Spec specs[] = {
        {STAGE_ENJOY, "label_enjoy", "button_yes", "button_really"},
        {STAGE_RATING, "label_rating", "button_ok_sure", "button_no_thanks"},
        {STAGE_FEEDBACK, "label_mind", "button_ok_sure", "button_no_thanks"},
    };
    for (const Spec& s : specs) {
        Page page;
        page.node = Node::create();
        auto sheet = LayerColor::create(Color4B::WHITE, PAGE_WIDTH, PAGE_HEIGHT);
        if (!page.node || !sheet) return false;
        page.node->setContentSize(Size(PAGE_WIDTH, PAGE_HEIGHT));
        page.node->setCascadeOpacityEnabled(true);
        page.node->setPositionX(pageX(s.stage));
        page.node->addChild(sheet.get());
        // The text gets a box of 660 by 140: 300 high less 30 at the top and 130 for the buttons.
        page.question =
            InGameWindows::createText(s.question, PAGE_WIDTH - 60, PAGE_HEIGHT - kTextTop - kTextClearance);
        if (page.question) {
            const float h = page.question->getContentSize().height * page.question->getScale();
            // Half the scaled height is taken off so that the text's top edge stays at 270
            // whatever its length. A page can do without its question, but not without its
            // buttons.
            page.question->setPosition(Vec2(PAGE_WIDTH / 2, PAGE_HEIGHT - kTextTop - h / 2));
            page.node->addChild(page.question.get());
        }
        page.left = InGameWindows::createButton(s.left, kLeftColor, kButtonWidth, kButtonHeight,
                                                Vec2(PAGE_WIDTH / 2 - kButtonOffset, kButtonY),
                                                [this] { onLeftBtnClick(); });
        page.right = InGameWindows::createButton(s.right, kRightColor, kButtonWidth, kButtonHeight,
                                                 Vec2(PAGE_WIDTH / 2 + kButtonOffset, kButtonY),
                                                 [this] { onRightBtnClick(); });
        if (!page.left || !page.right) return false;
        page.node->addChild(page.left.get());
        page.node->addChild(page.right.get());
        strip_->addChild(page.node.get());
        pages_[s.stage] = page;
    }

    // While open, the shade takes every touch the pages do not: the map below stays still, and a tap
    // beside the dialogue closes it.
    shadeListener_ = EventListenerTouchOneByOne::create();
    if (!shadeListener_) return false;
    shadeListener_->setSwallowTouches(true);
    // A closed dialogue claims no touch, so the map below receives it.
    shadeListener_->onTouchBegan = [this](Touch*, Event*) { return open_; };
    shadeListener_->onTouchEnded = [this](Touch* touch, Event*) {
        // The point is converted into the dialogue's own space, so the test against the page area
        // also holds while the dialogue is still sliding.
        const Vec2 p = dialogue_->convertToNodeSpace(touch->getLocation());
        if (open_ && !Rect(0, 0, PAGE_WIDTH, PAGE_HEIGHT).containsPoint(p)) requestClose();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        shadeListener_.get(), shade_.get());
    setVisible(false);
    return true;
}

void MapCommentWindow::openWindow() {
    open_ = true;
    setVisible(true);
    stage_ = STAGE_ENJOY;
    // A slide left over from the last visit would carry the strip away from the question again, so
    // it is stopped before the strip is placed.
    strip_->stopAllActionsByTag(kStripTag);
    strip_->setPositionX(-pageX(stage_));
    showOnlyCurrentPage();
    // closeWindow() fades the dialogue to 0; without this a second opening would slide in an
    // invisible page.
    dialogue_->setOpacity(255);
    runTagged(shade_.get(), FadeTo::create(0.2f, 128), kShadeTag);
    // The height is read anew at each opening and closing, so a bottom bar that has changed its
    // height since init() is followed.
    const Vec2 rest(dialogue_->getPositionX(), GameAuxiliary::getHUDBottomHeight());
    runTagged(dialogue_.get(), EaseElasticOut::create(MoveTo::create(0.3f, rest).get(), 0.8f), kSlideTag);
    report(ACT_OPEN);
}

void MapCommentWindow::closeWindow() {
    // Cleared before the animation starts, so clicks during the slide out are ignored.
    open_ = false;
    runTagged(shade_.get(), FadeTo::create(0.2f, 0), kShadeTag);
    const Vec2 away(dialogue_->getPositionX(), GameAuxiliary::getHUDBottomHeight() - SLIDE_DISTANCE);
    runTagged(dialogue_.get(),
              Sequence::create(Spawn::create(FadeOut::create(0.2f), MoveTo::create(0.1f, away)),
                               CallFunc::create([this] {
                                   // Hiding waits for the end of the slide. Reopening replaces
                                   // this action through its tag, and the test of open_ keeps a
                                   // reopened dialogue visible in any case.
                                   if (!open_) setVisible(false);
                               })),
              kSlideTag);
}

// Yes on the question only changes the page; on the other two pages the right button carries out
// the offer, reports it and asks to close.
void MapCommentWindow::onRightBtnClick() {
    if (!open_) return;
    switch (stage_) {
        case STAGE_ENJOY:
            changeStage(STAGE_RATING);
            report(ACT_ENJOY_YES);
            break;
        case STAGE_RATING:
            GameLeadToEvaluation::getInstance()->openEvaluationWindow();
            report(ACT_RATE);
            requestClose();
            break;
        case STAGE_FEEDBACK:
            GameLeadToEvaluation::sendFeedbackEmail();
            report(ACT_FEEDBACK);
            requestClose();
            break;
        default:
            break;
    }
}

// On the question this leads to the feedback page; on either invitation it is a refusal, which
// closes without a report of its own.
void MapCommentWindow::onLeftBtnClick() {
    if (!open_) return;
    if (stage_ == STAGE_ENJOY) {
        changeStage(STAGE_FEEDBACK);
        report(ACT_ENJOY_NO);
    } else {
        requestClose();
    }
}

void MapCommentWindow::changeStage(int stage) {
    stage_ = stage;
    // Both pages show while the strip slides; then only the new one.
    for (auto& [s, page] : pages_) page.node->setVisible(s == STAGE_ENJOY || s == stage);
    runTagged(
        strip_.get(),
        Sequence::create(EaseElasticOut::create(MoveTo::create(0.8f, Vec2(-pageX(stage), 0)).get(), 0.5f),
                         CallFunc::create([this] { showOnlyCurrentPage(); })),
        kStripTag);
}

void MapCommentWindow::showOnlyCurrentPage() {
    for (auto& [s, page] : pages_) page.node->setVisible(s == stage_);
}

// Changes no state itself: open_ stays true until the listener of the event calls closeWindow().
void MapCommentWindow::requestClose() {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_CLOSE);
}

UIComponentButton* MapCommentWindow::getRightButton(int stage) const {
    // find() is used rather than the index operator, which would insert an empty page for an
    // unknown stage.
    auto it = pages_.find(stage);
    return it == pages_.end() ? nullptr : it->second.right.get();
}

UIComponentButton* MapCommentWindow::getLeftButton(int stage) const {
    auto it = pages_.find(stage);
    return it == pages_.end() ? nullptr : it->second.left.get();
}

engine::Label* MapCommentWindow::getQuestion(int stage) const {
    auto it = pages_.find(stage);
    return it == pages_.end() ? nullptr : it->second.question.get();
}

engine::Node* MapCommentWindow::getPage(int stage) const {
    auto it = pages_.find(stage);
    return it == pages_.end() ? nullptr : it->second.node.get();
}
