/*
 * Collects sprite frames into an Animation and plays them on a sprite through Animate, an interval
 * action. Animate fixes its duration at init from the animation it shares, and update turns the
 * normalised time into a frame index. startWithTarget has to come before update, since it finds
 * the sprite and resets the index; stop lets go of the sprite.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

// ---- Animation ----
RefPtr<Animation> Animation::create() { return createRef<Animation>(); }

RefPtr<Animation> Animation::createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delay, unsigned loops) {
    return createRef<Animation>(frames, delay, loops);
}

bool Animation::init(const std::vector<RefPtr<SpriteFrame>>& frames, float delay, unsigned loops) {
    // Null entries are dropped, so they neither take up time in the duration nor reach the sprite.
    for (const auto& f : frames)
        if (f) frames_.push_back(f);
    setDelayPerUnit(delay);
    setLoops(loops);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!ENGINE_CHECK(frame, "Animation::addSpriteFrame")) return;
    frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) return;
    if (auto f = SpriteFrame::createWithTexture(t, Rect(Vec2::ZERO, t->getContentSizeInPixels())))
        frames_.push_back(f);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) frames_.emplace_back(f);
}

// The new list still shares the SpriteFrame objects; the restore flag is copied separately because
// the factory takes no argument for it.
RefPtr<Animation> Animation::clone() const {
    auto a = createWithSpriteFrames(frames_, delayPerUnit_, loops_);
    if (a) a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

// ---- Animate ----
RefPtr<Animate> Animate::create(Animation* animation) { return createRef<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!ENGINE_CHECK(animation, "Animate::init")) return false;
    animation_ = animation;
    // Four frames of 0.1 s with 3 loops last 1.2 s. Frames added to the animation later do not
    // lengthen this action.
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

RefPtr<Action> Animate::clone() const { return create(animation_->clone().get()); }

RefPtr<Action> Animate::reverse() const {
    std::vector<RefPtr<SpriteFrame>> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    auto a = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    if (!a) return nullptr;
    a->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(a.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    ENGINE_CHECK(sprite_, "Animate::startWithTarget");
    originalFrame_ = sprite_ && animation_->getRestoreOriginalFrame() ? sprite_->getSpriteFrame() : nullptr;
    // Matches no index, so the first update after a start sets a frame.
    currentFrame_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    auto count = static_cast<float>(frames.size());
    float loops = static_cast<float>(animation_->getLoops());
    // Position within the current loop; the very end shows the last frame.
    float pos = t * loops;
    int index;
    // At t = 1 the position is a whole number, whose fraction of 0 would jump back to the first
    // frame.
    if (t >= 1) {
        index = static_cast<int>(frames.size()) - 1;
    } else {
        // With 4 frames and 2 loops, t = 0.7 gives position 1.4, fraction 0.4 and index 1; the cap
        // catches a product rounded up to the frame count.
        float within = pos - std::floor(pos);
        index = std::min(static_cast<int>(within * count), static_cast<int>(frames.size()) - 1);
    }
    if (index == currentFrame_) return;
    currentFrame_ = index;
    sprite_->setSpriteFrame(frames[static_cast<size_t>(index)].get());
}

void Animate::stop() {
    // Without the restore flag originalFrame_ is null and the last frame shown stays.
    if (sprite_ && originalFrame_) sprite_->setSpriteFrame(originalFrame_.get());
    sprite_ = nullptr;
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
