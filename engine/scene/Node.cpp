/*
 * Keeps a tree of nodes with their transforms, colours, z order and running state, and walks it to
 * draw. Parents own their children through references, while parent_ is a plain pointer that is
 * cleared on removal and in the destructor. Setters record a value and mark it stale or pass it
 * on; matrices and child order are brought up to date when next needed, mostly in visit().
 * Entering and leaving the running tree resumes and pauses a node's timers, actions and listeners.
 * Tree changes also raise a version counter and the redraw flag.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/RedrawFlag.h"
#include "engine/app/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
uint64_t nextArrival() {
    // Grows with each insertion, so sortAllChildren() can order siblings of equal z by when they
    // were added.
    static uint64_t counter = 0;
    return ++counter;
}
Director* director() { return Director::getInstance(); }
}  // namespace

void Node::bumpSceneGraphVersion() {
    // Adding, removing, reordering, entering and leaving also move this counter, so comparing it
    // with an earlier value shows that the tree has changed.
    ++sceneGraphVersion_;
    RedrawFlag::raise();
}

RefPtr<Node> Node::create() { return createRef<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children held elsewhere can outlive this node and must not keep a pointer to it.
    for (auto& c : children_) c->parent_ = nullptr;
    auto* d = director();
    // Actions, timers and listeners are registered under this address, so they have to go before
    // the object does.
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
}

// ---- hierarchy ----
void Node::addChild(Node* child) {
    if (!ENGINE_CHECK(child, "Node::addChild")) return;
    insertChild(child, child->localZOrder_);
}
void Node::addChild(Node* child, int z) {
    if (!ENGINE_CHECK(child, "Node::addChild")) return;
    insertChild(child, z);
}
void Node::addChild(Node* child, int z, int tag) {
    if (!ENGINE_CHECK(child, "Node::addChild")) return;
    // Stored before insertion because insertChild() may run the child's onEnter(), which can then
    // already rely on the tag.
    child->tag_ = tag;
    insertChild(child, z);
}
void Node::addChild(Node* child, int z, const std::string& name) {
    if (!ENGINE_CHECK(child, "Node::addChild")) return;
    child->name_ = name;
    insertChild(child, z);
}

void Node::insertChild(Node* child, int z) {
    // A node has one parent at a time: to move it, remove it from the old parent first.
    if (!ENGINE_CHECK(child->parent_ == nullptr && child != this, "Node::addChild")) return;
    ++sceneGraphVersion_;
    RedrawFlag::raise();
    children_.emplace_back(child);
    child->parent_ = this;
    // The child arrives with the listener count of its whole subtree, which is added to this node
    // and all its ancestors.
    if (child->listenersBelow_) addListenersBelow(child->listenersBelow_);
    child->localZOrder_ = z;
    // A fresh number on each insertion puts a node that is removed and added again behind siblings
    // with the same z.
    child->orderOfArrival_ = nextArrival();
    childrenNeedSort_ = true;
    child->transformDirty_ = true;
    // Brings the child's displayed colour in line with this node's at once, and that of its
    // descendants as far as they cascade.
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    // If this node is not running yet, the child is entered later by this node's own onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    ++sceneGraphVersion_;
    RedrawFlag::raise();
    // Keeps the child alive through the callbacks and the erase below, even if children_ held the
    // last reference.
    RefPtr<Node> child = children_[index];
    if (running_ || child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit() or cleanup() may already have detached the child, and then the count was subtracted
    // there; the parent check prevents doing it twice. Reading the count after both calls takes in
    // any change they made.
    if (child->parent_ == this && child->listenersBelow_) addListenersBelow(-child->listenersBelow_);
    child->parent_ = nullptr;
    // The index may have moved if onExit changed the children.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    ++sceneGraphVersion_;
    RedrawFlag::raise();
    // Moving the list out first means callbacks see a node without children and cannot disturb
    // this loop. Children they add go into the emptied children_ and are kept.
    auto children = std::move(children_);
    children_.clear();
    for (auto& c : children) {
        if (running_ || c->running_) c->onExit();
        if (cleanup) c->cleanup();
        if (c->parent_ == this && c->listenersBelow_) addListenersBelow(-c->listenersBelow_);
        c->parent_ = nullptr;
    }
}

void Node::addListenersBelow(int delta) {
    // Each node holds the total for its own subtree, so a change has to reach every ancestor.
    // delta is negative on removal.
    for (Node* n = this; n; n = n->parent_) n->listenersBelow_ += delta;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children, not deeper, and returns the first match in the current child
    // order.
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Without this check an empty name would match the first unnamed child.
    if (name.empty()) return nullptr;
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as for a subtree that has not been added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    if (localZOrder_ == z) return;
    localZOrder_ = z;
    ++sceneGraphVersion_;
    RedrawFlag::raise();
    // Sorting waits until the next visit(), so many z changes in a frame cost one sort. The
    // arrival number stays, which keeps the insertion order among equal z.
    if (parent_) parent_->childrenNeedSort_ = true;
}

void Node::sortAllChildren() {
    if (!childrenNeedSort_) return;
    // Lower z comes first, then earlier arrival: (z 0, arrival 5), (z 0, arrival 3), (z -1,
    // arrival 9) ends up as arrivals 9, 3, 5.
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSort_ = false;
}

// ---- transform ----
void Node::setPosition(const Vec2& p) {
    // An unchanged value returns early in these setters, so repeated calls neither discard the
    // cached matrix nor cause a redraw.
    if (p == position_) return;
    position_ = p;
    markTransformChanged();
}
void Node::setPosition3D(const Vec3& p) {
    if (p.xy() == position_ && p.z == positionZ_) return;
    position_ = p.xy();
    positionZ_ = p.z;
    markTransformChanged();
}
void Node::setPositionZ(float z) {
    if (z == positionZ_) return;
    positionZ_ = z;
    markTransformChanged();
}
void Node::setNormalizedPosition(const Vec2& p) {
    // Uses the parent's size at the time of the call: the result is stored as a plain position and
    // does not follow later size changes.
    Size s = parent_ ? parent_->getContentSize() : Size();
    setPosition(Vec2(p.x * s.width, p.y * s.height));
}
void Node::setAnchorPoint(const Vec2& a) {
    if (a == anchorPoint_) return;
    anchorPoint_ = a;
    markTransformChanged();
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchor_) return;
    ignoreAnchor_ = ignore;
    markTransformChanged();
}
void Node::setContentSize(const Size& s) {
    if (s == contentSize_) return;
    contentSize_ = s;
    // Size counts as a transform change because the anchor offset in the matrix depends on it.
    markTransformChanged();
}
void Node::setScale(float s) { setScale(s, s); }
void Node::setScale(float sx, float sy) {
    // The z scale follows sx, so setScale(2, 3) scales z by 2.
    if (sx == scaleX_ && sy == scaleY_ && sx == scaleZ_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    scaleZ_ = sx;
    markTransformChanged();
}
void Node::setScaleX(float s) {
    if (s == scaleX_) return;
    scaleX_ = s;
    markTransformChanged();
}
void Node::setScaleY(float s) {
    if (s == scaleY_) return;
    scaleY_ = s;
    markTransformChanged();
}
void Node::setScaleZ(float s) {
    if (s == scaleZ_) return;
    scaleZ_ = s;
    markTransformChanged();
}
void Node::setRotation(float degrees) {
    if (degrees == rotationZ_) return;
    rotationZ_ = degrees;
    markTransformChanged();
}
void Node::setRotation3D(const Vec3& d) {
    if (d.x == rotationX_ && d.y == rotationY_ && d.z == rotationZ_) return;
    rotationX_ = d.x;
    rotationY_ = d.y;
    rotationZ_ = d.z;
    markTransformChanged();
}

const Mat4& Node::getNodeToParentTransform() const {
    // The matrix is cached and rebuilt on the first request after a change.
    if (!transformDirty_) return transform_;
    Vec2 ap = getAnchorPointInPoints();
    // Adding the anchor offset cancels the final translation, so an unrotated, unscaled node has
    // its bottom left corner at position_. Rotation and scale still turn about the anchor.
    Vec2 origin = ignoreAnchor_ ? position_ + ap : position_;
    Mat4 m = Mat4::translation(Vec3(origin, positionZ_));
    // The angle is negated, so positive degrees turn the opposite way to Mat4::rotationZ.
    if (rotationZ_ != 0) m = m * Mat4::rotationZ(degreesToRadians(-rotationZ_));
    if (rotationY_ != 0) m = m * Mat4::rotationY(degreesToRadians(rotationY_));
    if (rotationX_ != 0) m = m * Mat4::rotationX(degreesToRadians(rotationX_));
    if (scaleX_ != 1 || scaleY_ != 1 || scaleZ_ != 1) m = m * Mat4::scaling(Vec3(scaleX_, scaleY_, scaleZ_));
    // Being the last factor, this acts on a point first: it moves the anchor to the origin, so
    // that the scale and rotations to its left work around it.
    if (ap.x != 0 || ap.y != 0) m = m * Mat4::translation(Vec3(-ap.x, -ap.y, 0));
    transform_ = m;
    transformDirty_ = false;
    return transform_;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    // Each ancestor multiplies from the left, because its transform applies after those below it.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(const Vec2& w) const { return getWorldToNodeTransform().transformPoint(w); }
Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().transformPoint(p); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& w) const {
    // Same as convertToNodeSpace() but counted from the anchor point instead of the bottom left
    // corner.
    return convertToNodeSpace(w) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const {
    return convertToWorldSpace(p + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    const Mat4& m = getNodeToParentTransform();
    // All four corners are needed since rotation can make any of them the extreme one. A 10 x 20
    // node turned by 90 degrees gives a box of 20 x 10 in the parent's space.
    Vec2 corners[4] = {m.transformPoint(Vec2(0, 0)), m.transformPoint(Vec2(contentSize_.width, 0)),
                       m.transformPoint(Vec2(0, contentSize_.height)),
                       m.transformPoint(Vec2(contentSize_.width, contentSize_.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- colour ----
void Node::setColor(const Color3B& c) {
    realColor_ = c;
    // White leaves the colour unchanged, so it stands in when there is no parent or the parent
    // does not cascade.
    Color3B parentColor = parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}
void Node::updateDisplayedColor(const Color3B& p) {
    raiseRedraw();
    // 255 counts as 1: a red of 200 under a parent's 128 shows as 200 * 128 / 255 = 100.
    // realColor_ is untouched, so the tint can be worked out again at any time.
    displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * p.r / 255),
                              static_cast<uint8_t>(realColor_.g * p.g / 255),
                              static_cast<uint8_t>(realColor_.b * p.b / 255));
    // The call is virtual, so classes that bake colour into vertices can refresh them on the way
    // down.
    if (cascadeColor_)
        for (auto& c : children_) c->updateDisplayedColor(displayedColor_);
}
void Node::setOpacity(uint8_t o) {
    realOpacity_ = o;
    uint8_t parentOpacity = parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}
void Node::updateDisplayedOpacity(uint8_t p) {
    raiseRedraw();
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * p / 255);
    if (cascadeOpacity_)
        for (auto& c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}
void Node::setCascadeColorEnabled(bool e) {
    if (cascadeColor_ == e) return;
    cascadeColor_ = e;
    raiseRedraw();
    // Switching off passes white, which returns the children to their own colours; switching on
    // applies the current tint.
    for (auto& c : children_) c->updateDisplayedColor(e ? displayedColor_ : Color3B::WHITE);
}
void Node::setCascadeOpacityEnabled(bool e) {
    if (cascadeOpacity_ == e) return;
    cascadeOpacity_ = e;
    raiseRedraw();
    for (auto& c : children_) c->updateDisplayedOpacity(e ? displayedOpacity_ : 255);
}

// ---- lifecycle ----
void Node::onEnter() {
    ++sceneGraphVersion_;
    RedrawFlag::raise();
    // Set before the children are entered: a child added during onEnter() then enters at once
    // through insertChild().
    running_ = true;
    resume();
    auto children = children_;  // onEnter may add or remove children
    // Works on the copy, skipping children that were removed meanwhile and those already entered
    // by insertChild().
    for (auto& c : children)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    ++sceneGraphVersion_;
    RedrawFlag::raise();
    // Timers, actions and listeners are paused, not removed, so a node that enters again picks
    // them up where they stopped. cleanup() is what drops them.
    pause();
    running_ = false;
    auto children = children_;
    for (auto& c : children)
        if (c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    director()->getEventDispatcher()->removeEventListenersForTarget(this);
    // Goes through the whole subtree on a copy of the list; the tree links and running_ stay as
    // they are.
    auto children = children_;
    for (auto& c : children) c->cleanup();
}

void Node::pause() {
    auto* d = director();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    auto* d = director();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- actions ----
Action* Node::runAction(Action* action) {
    if (!ENGINE_CHECK(action, "Node::runAction")) return nullptr;
    // Passing !running_ adds the action paused while the node is outside the running tree;
    // resume() in onEnter() then starts it.
    director()->getActionManager()->addAction(action, this, !running_);
    return action;
}
void Node::stopAllActions() { director()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { director()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { director()->getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { director()->getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return director()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return director()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- timers ----
void Node::schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // The key is required because unschedule() and isScheduled() find the timer by it.
    if (!ENGINE_CHECK(fn && !key.empty(), "Node::schedule")) return;
    director()->getScheduler()->schedule(fn, this, interval, repeat, delay, !running_, key);
}
void Node::schedule(const std::function<void(float)>& fn, float interval, const std::string& key) {
    schedule(fn, interval, kRepeatForever, 0, key);
}
void Node::schedule(const std::function<void(float)>& fn, const std::string& key) {
    schedule(fn, 0, kRepeatForever, 0, key);
}
void Node::scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key) {
    // An interval of 0 and a repeat count of 0 give a single call after the delay.
    schedule(fn, 0, 0, delay, key);
}
void Node::unschedule(const std::string& key) { director()->getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return director()->getScheduler()->isScheduled(key, const_cast<Node*>(this));
}
void Node::unscheduleAllCallbacks() { director()->getScheduler()->unscheduleAllForTarget(this); }
void Node::scheduleUpdate() {
    // The lambda keeps a plain this, which is why the destructor must unschedule everything for
    // the node.
    director()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_);
}
void Node::unscheduleUpdate() { director()->getScheduler()->unscheduleUpdate(this); }

void Node::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // Tests the parent and not this node: when hiding, isShown() is already false here, yet a
    // redraw is needed to take the node off the screen.
    if (running_ && (!parent_ || parent_->isShown())) RedrawFlag::raise();
}

bool Node::isShown() const {
    // A node outside the running tree is not on screen, whatever its visible_ says.
    if (!running_) return false;
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::raiseRedraw() const {
    // Changes to hidden or detached nodes cost no redraw; they appear once the node is shown,
    // which raises the flag itself.
    if (isShown()) RedrawFlag::raise();
}

void Node::markTransformChanged() {
    // Marks this node alone. Descendants keep their own matrices, and visit() passes the change
    // down through its flags.
    transformDirty_ = true;
    raiseRedraw();
}

// ---- drawing ----
void Node::setCullBounds(const Rect& bounds) {
    cullBounds_ = bounds;
    culls_ = true;
    RedrawFlag::raise();
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    // Has to be read before getNodeToParentTransform(), which clears transformDirty_.
    uint32_t flags = transformDirty_ ? (parentFlags | VISIT_TRANSFORM_DIRTY) : parentFlags;
    modelView_ = parentTransform * getNodeToParentTransform();
    // Skips the children together with the node, so the bounds must enclose everything the subtree
    // draws. They are in this node's space, and the translation moves the tested box to their
    // origin.
    if (culls_ && renderer &&
        !renderer->checkVisibility(modelView_ * Mat4::translation(Vec3(cullBounds_.origin, 0)),
                                   cullBounds_.size))
        return;
    // The split below relies on sorted children: it stops at the first z that is not negative.
    sortAllChildren();
    size_t i = 0;
    // Children with negative z are drawn before the node and so lie behind it; the rest follow on
    // top. For z values -1, 0, 2 the order is -1, the node itself, 0, 2.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, modelView_, flags);
    draw(renderer, modelView_, flags);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, modelView_, flags);
}

}  // namespace engine
