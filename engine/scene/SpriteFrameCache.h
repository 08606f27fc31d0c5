/// The sprite-frame cache: named frames read from property-list sprite sheets.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

/// Process-wide frames by name. A sheet is a plist: "frames" maps names to "frame" ({{x,y},{w,h}}),
/// "offset" ({x,y}), "rotated" and "sourceSize" ({w,h}); "metadata" names the "textureFileName" beside it.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    /// Reads a sheet and its texture; false when either is missing or the sheet is not readable.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Same with a texture file given by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    /// Adds (or replaces) one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame of a name, or null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    /// Drops the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Drops the frames showing a texture.
    void removeSpriteFramesFromTexture(Texture2D* texture);
    /// Drops every frame nothing but the cache holds (then TextureCache::removeUnusedTextures frees pictures).
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> framesOfFile_;
};

}  // namespace engine
