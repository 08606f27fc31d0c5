/// The texture cache: pictures loaded once by full path, synchronously or decoded on a worker.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

/// Process-wide cache of textures keyed by the picture's full path. Main thread only.
class TextureCache {
public:
    /// Runs `work` on a worker, then `done` on the main thread.
    using BackgroundRunner = std::function<void(std::function<void()> work, std::function<void()> done)>;
    /// Queues `fn` to run on the main thread at the start of the next frame.
    using MainThreadRunner = std::function<void(std::function<void()> fn)>;

    static TextureCache* getInstance();

    /// Where asynchronous loads decode and complete (the Director hands over its task pool and its
    /// main-thread queue). Without them a load decodes and completes at once, inside addImageAsync.
    void setTaskRunners(BackgroundRunner background, MainThreadRunner mainThread);
    /// Pixels per design unit of the pictures the cache loads from now on (the content scale factor).
    void setContentScale(float scale);
    float getContentScale() const { return contentScale_; }

    /// The texture of a picture file, loading it now if needed. Null when missing or not a picture.
    Texture2D* addImage(const std::string& path);
    /// Marks a picture as soft (a blurred band, a gradient): loaded from now on at half size and half
    /// the content scale, so it covers the same design size with a quarter of the pixels.
    void addSoftPicture(const std::string& path);
    bool isSoftPicture(const std::string& path) const;
    /// Adds a texture made elsewhere under a key (replacing what the key held).
    void addTexture(Texture2D* texture, const std::string& key);
    /// Loads a picture with the decoding on a worker and the upload on the main thread; `done` runs on the
    /// main thread with the texture, or with null when the picture cannot be loaded. A cached picture
    /// completes at the next frame without decoding.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> done);
    /// Drops the pending completions of a path (the load still fills the cache).
    void unbindImageAsync(const std::string& path);
    void unbindAllImageAsync();

    /// The cached texture of a path or key, or null.
    Texture2D* getTextureForKey(const std::string& pathOrKey) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& pathOrKey);
    /// Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    /// Drops the texture of one picture if nothing but the cache holds it; true when it was dropped.
    bool removeTextureIfUnused(const std::string& pathOrKey);
    /// Drops the textures of pictures inside `folder` (a search-path folder such as "res/tutorial/") that
    /// nothing but the cache holds: a screen that has gone gives its pictures back, and they are read
    /// again when shown again. Returns how many were dropped.
    size_t removeUnusedTexturesIn(const std::string& folder);
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    /// Bytes of pixels the cached textures still keep in memory (pictures give theirs back once on the
    /// device), and the bytes all of them take at full size.
    size_t getBytesInMemory() const;
    size_t getBytesAtFullSize() const;
    /// Bytes the device holds for the cached textures uploaded so far, in their device formats.
    size_t getDeviceBytes() const;
    /// Frees the device copy of a cached picture read from a file while its sprites stay: the picture is
    /// read from its file and uploaded again the next time something draws it. For a large picture
    /// nothing shows for a while. False when the picture is not cached, not on the device or not
    /// read from a file.
    bool releaseDeviceCopy(const std::string& pathOrKey);

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::map<std::string, std::vector<std::function<void(Texture2D*)>>> pending_;
    BackgroundRunner background_;
    MainThreadRunner mainThread_;
    float contentScale_ = Texture2D::DEFAULT_CONTENT_SCALE;
    std::set<std::string> soft_;
    /// Halves a decoded soft picture; a picture that cannot be halved stays at full size (logged).
    static bool halveIfSoft(Image& image, bool soft, const std::string& key);
    /// The texture of a decoded picture, at half the content scale when it was halved.
    RefPtr<Texture2D> makeTexture(const Image& image, const std::string& key, bool halved) const;
};

}  // namespace engine
