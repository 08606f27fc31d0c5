/*
 * Puts a modal panel with three answers over the running scene and passes the chosen outcome to
 * the caller's callback. show() creates the dialog, and init() draws it, records the hit box of
 * each button and registers the touch and back-key listeners. Both listeners end in answer(),
 * which accepts one outcome, hides the dialog and leaves its removal and the callback to the
 * Director's main-thread queue.
 */
#include "SimulatedStoreDialog.h"

#include <new>

#include "PressableButton.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace desktop {

using namespace engine;

namespace {

constexpr float kWidth = 600;
constexpr float kHeight = 300;
const Color4B kPanel(222, 222, 222, 255);
const Color4B kBorder(90, 90, 90, 255);
const Color4B kButton(190, 190, 190, 255);

/// The system's plain font when there is one, so the dialog does not pass for the game's own.
TTFConfig systemFont(float size) {
    TTFConfig font;
    font.fontSize = size;
    // The first font that exists wins; without either, the game's own font file serves.
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
        if (FileUtils::getInstance()->isFileExist(path)) {
            font.fontFilePath = path;
            return font;
        }
    }
    font.fontFilePath = "res/font/tovik_QEL.ttf";
    return font;
}

// May return null, and the callers then leave that text out but keep the rest of the dialog.
RefPtr<Label> plainLabel(const std::string& text, float size) {
    auto label = createCaptionLabel(systemFont(size), text);
    if (label) label->setTextColor(Color4B(20, 20, 20, 255));
    return label;
}

}  // namespace

// When this returns false, onAnswer is never called: init() can fail only before it registers a
// listener.
bool SimulatedStoreDialog::show(const std::string& title, const std::string& detail,
                                const std::string& yesCaption, Answer onAnswer) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    auto dialog = createRef<SimulatedStoreDialog>(title, detail, yesCaption, std::move(onAnswer));
    if (!dialog) return false;
    dialog->setName(NAME);
    scene->addChild(dialog.get(), Z_ORDER);
    return true;
}

bool SimulatedStoreDialog::init(const std::string& title, const std::string& detail,
                                const std::string& yesCaption, Answer onAnswer) {
    if (!Layer::init()) return false;
    answer_ = std::move(onAnswer);
    const Size screen = Director::getInstance()->getWinSize();
    // Centres the panel: on a 1136x640 screen left is 268 and bottom is 170.
    const float left = (screen.width - kWidth) / 2;
    const float bottom = (screen.height - kHeight) / 2;
    auto border = LayerColor::create(kBorder, kWidth + 6, kHeight + 6);
    auto panel = LayerColor::create(kPanel, kWidth, kHeight);
    auto bar = LayerColor::create(Color4B(60, 70, 90, 255), kWidth, 48);
    if (!border || !panel || !bar) return false;
    border->setPosition(left - 3, bottom - 3);
    panel->setPosition(left, bottom);
    bar->setPosition(left, bottom + kHeight - 48);
    // The order matters: these three share one z-order, so the panel covers all but a 3-unit rim
    // of the border and the bar lies on the panel. Texts and buttons go above them at z-order 1.
    addChild(border.get());
    addChild(panel.get());
    addChild(bar.get());
    if (auto caption = plainLabel(title, 26)) {
        caption->setTextColor(Color4B::WHITE);
        caption->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        caption->setPosition(left + 16, bottom + kHeight - 24);
        addChild(caption.get(), 1);
    }
    if (auto line = plainLabel(detail, 24)) {
        line->setMaxLineWidth(kWidth - 40);
        line->setHorizontalAlignment(TextHAlignment::CENTER);
        line->setPosition(screen.width / 2, bottom + kHeight - 120);
        addChild(line.get(), 1);
    }
    const float y = bottom + 60;
    // Centres 190 apart with buttons 160 wide leave gaps of 30, and the row of 540 fits the
    // 600-wide panel.
    addButton(yesCaption, "_succeed", screen.width / 2 - 190, y, HostInterface::Outcome::SUCCEEDED);
    addButton("Fail", "_fail", screen.width / 2, y, HostInterface::Outcome::FAILED);
    addButton("Cancel", "_cancel", screen.width / 2 + 190, y, HostInterface::Outcome::CANCELLED);

    // Modal: every touch stops here; a release on an answer gives it.
    touchListener_ = EventListenerTouchOneByOne::create();
    if (!touchListener_) return false;
    touchListener_->setSwallowTouches(true);
    // Accepting the touch is what makes swallowing take effect, so nothing beneath the dialog sees
    // it.
    touchListener_->onTouchBegan = [](Touch*, Event*) { return true; };
    touchListener_->onTouchEnded = [this](Touch* touch, Event*) {
        // The boxes in choices_ are in the dialog's own space, hence the conversion. Only the
        // point of release counts; one outside every button leaves the dialog open.
        const Vec2 at = convertToNodeSpace(touch->getLocation());
        for (const Choice& choice : choices_)
            if (choice.box.containsPoint(at)) {
                answer(choice.outcome);
                return;
            }
    };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    // The back key cancels, as closing a store's dialog does.
    backListener_ = EventListenerCustom::create("event_go2parent", [this](EventCustom* event) {
        answer(HostInterface::Outcome::CANCELLED);
        // Keeps the same back press from also reaching what lies under the dialog.
        event->stopPropagation();
    });
    if (backListener_) dispatcher->addEventListenerWithSceneGraphPriority(backListener_.get(), this);
    return true;
}

// Takes the button's centre. For (568, 230) the box starts at (488, 198) and measures 160x64.
void SimulatedStoreDialog::addButton(const std::string& caption, const char* suffix, float x, float y,
                                     HostInterface::Outcome outcome) {
    const Size size(160, 64);
    auto button = LayerColor::create(kButton, size.width, size.height);
    // Without its picture the button gets no hit box either, so no invisible answer can be
    // touched.
    if (!button) return;
    button->setName(std::string(NAME) + suffix);
    button->setPosition(x - size.width / 2, y - size.height / 2);
    addChild(button.get(), 1);
    if (auto label = plainLabel(caption, 26)) {
        label->setPosition(size.width / 2, size.height / 2);
        button->addChild(label.get());
    }
    choices_.push_back({Rect(x - size.width / 2, y - size.height / 2, size.width, size.height), outcome});
}

void SimulatedStoreDialog::answer(HostInterface::Outcome outcome) {
    // A second release or a back press before the queued removal runs is ignored.
    if (answered_) return;
    answered_ = true;
    // The answer usually comes from inside a touch or key dispatch; the dialog leaves and the store
    // answers between frames, where windows may come and go freely.
    setVisible(false);
    // Until it is removed, the hidden dialog would otherwise go on swallowing touches.
    if (touchListener_) touchListener_->setEnabled(false);
    if (backListener_) backListener_->setEnabled(false);
    // The queued function holds this reference, so the dialog outlives removeFromParent(), which
    // may drop the last other one.
    RefPtr<SimulatedStoreDialog> keep(this);
    Director::getInstance()->runOnMainThread([keep, outcome] {
        // The callback runs after the dialog has left the scene, so it may show another dialog at
        // once.
        Answer onAnswer = std::move(keep->answer_);
        keep->removeFromParent();
        if (onAnswer) onAnswer(outcome);
    });
}

}  // namespace desktop
