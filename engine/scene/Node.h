/// The scene-graph node: hierarchy, transform, colour and opacity, and its actions, timers and listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

/// Flags passed down a visit.
enum : uint32_t { VISIT_TRANSFORM_DIRTY = 1u << 0 };

/// A node of the scene graph. Children are drawn in local z-order, then order of arrival.
class Node : public Ref {
public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // ---- hierarchy ----
    /// Adds a child at z-order 0 (or the child's own z-order when it has one and none is given).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes a child; with cleanup its actions, timers and listeners stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The scene this node is in, or null.
    Scene* getScene() const;
    /// Changes the local z-order; siblings are re-sorted before the next visit.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    /// Changes the z-order within the whole frame (draw order across the tree; 0 keeps tree order).
    void setGlobalZOrder(float z) {
        if (z == globalZOrder_) return;
        globalZOrder_ = z;
        bumpSceneGraphVersion();
    }
    float getGlobalZOrder() const { return globalZOrder_; }
    /// Order of arrival among siblings (tie-break of equal z-orders).
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }
    /// Sorts children by z-order then order of arrival (done lazily before visits and look-ups of order).
    void sortAllChildren();

    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setUserObject(Ref* obj) { userObject_ = obj; }
    Ref* getUserObject() const { return userObject_.get(); }

    // ---- transform ----
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setPosition3D(const Vec3& p);
    Vec3 getPosition3D() const { return Vec3(position_, positionZ_); }
    void setPositionZ(float z);
    float getPositionZ() const { return positionZ_; }
    /// Position as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& p);

    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    /// When set, the position places the bottom-left corner instead of the anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    void setScaleZ(float s);
    /// The x scale (the node's scale when x and y agree).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScaleZ() const { return scaleZ_; }

    /// Rotation in degrees, clockwise, about the z axis.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotationZ_; }
    /// Rotation in degrees about x, y and z (y turns the node about its vertical axis; z is clockwise).
    virtual void setRotation3D(const Vec3& degrees);
    Vec3 getRotation3D() const { return {rotationX_, rotationY_, rotationZ_}; }

    virtual void setVisible(bool v);
    bool isVisible() const { return visible_; }
    /// True when the node is in a running scene and neither it nor any ancestor is hidden, so a change
    /// to it can show on screen.
    bool isShown() const;

    /// Parent-space transform of this node.
    const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const { return getNodeToParentTransform().getInversed(); }
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Same as above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// Bounding box of the content in the parent's space.
    Rect getBoundingBox() const;

    // ---- colour and opacity ----
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    /// When enabled, children show this node's colour or opacity multiplied into theirs.
    void setCascadeColorEnabled(bool e);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeOpacityEnabled(bool e);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    /// Stops actions, timers and listeners of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    /// Pauses this node's actions, timers and listeners (not its children's).
    void pause();
    void resume();

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- timers ----
    /// Calls fn every interval seconds (0: every frame), repeat+1 times (kRepeatForever: without end), after delay.
    void schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& fn, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& fn, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // ---- drawing ----
    /// Visits children and draws this node in order.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    /// Submits this node's own drawing (nothing for a plain node).
    virtual void draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}
    /// World transform computed in the last visit (stale while the node is culled).
    const Mat4& getModelViewTransform() const { return modelView_; }
    /// Culling: while `bounds` (in this node's space; it must enclose everything the node and its
    /// children draw) lies wholly off the screen, the node and its subtree are not visited at all. A
    /// render-target pass visits them as usual. Off until set.
    void setCullBounds(const Rect& bounds);
    void clearCullBounds() { culls_ = false; }

    /// Changes whenever any node's parent, z-order or stage presence changes (draw-order caches key on it).
    static uint64_t getSceneGraphVersion() { return sceneGraphVersion_; }
    static void bumpSceneGraphVersion();
    /// Scene-graph event listeners registered on this node and on all nodes below it (kept by the event
    /// dispatcher), so the walk that orders listeners can pass over subtrees without any.
    int getListenersBelow() const { return listenersBelow_; }

    /// Describes the node for scene dumps ("Node", "Sprite", "Label", ...).
    virtual const char* getDescription() const { return "Node"; }
    /// Text shown by the node, for scene dumps (labels return their string).
    virtual std::string getDumpText() const { return {}; }

protected:
    friend class EventDispatcher;
    /// Adds `delta` to this node's and every ancestor's count of listeners below.
    void addListenersBelow(int delta);
    void setDirty() { markTransformChanged(); }
    /// The node's transform changed: it is worked out again, and the next frame is drawn if it is shown.
    void markTransformChanged();
    /// A change to how this node looks: the next frame is drawn if the node is shown.
    void raiseRedraw() const;
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    bool childrenNeedSort_ = false;

    static inline uint64_t sceneGraphVersion_ = 0;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    std::string name_;
    int tag_ = -1;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Vec2 position_;
    float positionZ_ = 0;
    Vec2 anchorPoint_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1, scaleZ_ = 1;
    float rotationX_ = 0, rotationY_ = 0, rotationZ_ = 0;
    bool visible_ = true;
    bool culls_ = false;
    Rect cullBounds_;

    Color3B realColor_, displayedColor_;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    bool cascadeColor_ = false, cascadeOpacity_ = false;

    bool running_ = false;
    int listenersBelow_ = 0;
    // Scratch of the event dispatcher's ordering walk: the node's place in draw order, valid for one walk.
    uint32_t listenerRank_ = 0;
    uint64_t listenerRankWalk_ = 0;
    mutable bool transformDirty_ = true;
    mutable Mat4 transform_;
    Mat4 modelView_;
};

/// kRepeatForever for Node::schedule.
inline constexpr unsigned kRepeatForever = 0xfffffffeu;

}  // namespace engine
