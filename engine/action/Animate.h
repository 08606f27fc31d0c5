/// Frame animation: an Animation (sprite frames shown for a delay each, a number of loops) and the
/// Animate action that plays it on a sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite;

/// Sprite frames, each shown for `delayPerUnit` seconds, played `loops` times.
class Animation : public Ref {
public:
    static RefPtr<Animation> create();
    static RefPtr<Animation> createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delayPerUnit, unsigned loops = 1);
    bool init() { return true; }
    bool init(const std::vector<RefPtr<SpriteFrame>>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    /// Adds the whole picture of a file as a frame (nothing when it cannot be loaded).
    void addSpriteFrameWithFile(const std::string& file);
    /// Adds a frame from the sprite-frame cache (nothing when the name is unknown).
    void addSpriteFrameWithName(const std::string& name);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    void setDelayPerUnit(float d) { delayPerUnit_ = d > 0 ? d : 0; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops ? loops : 1; }
    unsigned getLoops() const { return loops_; }
    /// Whether the sprite shows its earlier frame again when the animation ends.
    void setRestoreOriginalFrame(bool r) { restoreOriginalFrame_ = r; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    /// Duration of one loop.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }
    RefPtr<Animation> clone() const;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

/// Plays an animation on its target, which must be a Sprite; lasts loops times one loop's duration.
class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(Animation* animation);
    bool init(Animation* animation);
    Animation* getAnimation() const { return animation_.get(); }
    RefPtr<Action> clone() const override;
    /// The same frames in the opposite order.
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    /// Index of the frame shown last (-1 before the first).
    int getCurrentFrameIndex() const { return currentFrame_; }

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr;
    int currentFrame_ = -1;
};

}  // namespace engine
