/*
 * Loads pictures once and shares them as textures, filed under the full path that keyFor finds.
 * addImage decodes and creates on the spot, while addImageAsync hands decoding to a background
 * runner and makes the texture in a second step meant for the main thread. Callers of the same
 * picture wait together in `pending_` until that step delivers it. The cache holds a reference for
 * each entry, so a count of 1 means that nobody else uses the texture and it may be dropped as
 * unused. A picture must be named as soft before it is loaded to be halved.
 */
#include "engine/render/TextureCache.h"

#include <memory>

#include "engine/app/RedrawFlag.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

// Without a background runner, addImageAsync decodes and calls back before it returns; without a
// main thread runner, it does so for an already cached picture too.
void TextureCache::setTaskRunners(BackgroundRunner background, MainThreadRunner mainThread) {
    background_ = std::move(background);
    mainThread_ = std::move(mainThread);
}

void TextureCache::setContentScale(float scale) {
    if (!ENGINE_CHECK(scale > 0, "TextureCache::setContentScale")) return;
    contentScale_ = scale;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

// The pointer is borrowed: the cache owns the texture, and a caller that keeps it needs its own
// reference. A failed load is not remembered, so the next call tries the file again.
Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string key = keyFor(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    Image img;
    if (!img.initWithImageFile(key)) {
        log("TextureCache: cannot load picture %s", path.c_str());
        return nullptr;
    }
    RefPtr<Texture2D> tex = makeTexture(img, key, halveIfSoft(img, soft_.count(key) != 0, key));
    if (!tex) return nullptr;
    textures_[key] = tex;
    return tex.get();
}

void TextureCache::addSoftPicture(const std::string& path) {
    if (!path.empty()) soft_.insert(keyFor(path));
}

bool TextureCache::isSoftPicture(const std::string& path) const { return soft_.count(keyFor(path)) != 0; }

bool TextureCache::halveIfSoft(Image& image, bool soft, const std::string& key) {
    if (!soft) return false;
    if (image.halve()) return true;
    log("TextureCache: %s cannot be halved; it is used at full size", key.c_str());
    return false;
}

RefPtr<Texture2D> TextureCache::makeTexture(const Image& image, const std::string& key, bool halved) const {
    // Half the pixels at half the scale keep the drawn size: 200 pixels at scale 2 and 100 at
    // scale 1 are both 100 units.
    RefPtr<Texture2D> tex = Texture2D::createWithImage(image, halved ? contentScale_ / 2 : contentScale_);
    if (!tex) return nullptr;
    tex->setPath(key);
    tex->setHalvedFromFile(halved);
    return tex;
}

size_t TextureCache::getBytesInMemory() const {
    size_t bytes = 0;
    for (const auto& [key, texture] : textures_) bytes += texture->getPixels().size();
    return bytes;
}

size_t TextureCache::getDeviceBytes() const {
    size_t bytes = 0;
    for (const auto& [key, texture] : textures_) bytes += texture->getDeviceBytes();
    return bytes;
}

bool TextureCache::releaseDeviceCopy(const std::string& pathOrKey) {
    Texture2D* t = getTextureForKey(pathOrKey);
    // Pixels made in memory or changed after upload could not be read again: those stay on the device.
    if (!t || !t->canReleasePixels() || t->hasPixelsInMemory() || t->getDeviceBytes() == 0) return false;
    RenderBackend::releaseHandle(GpuResource::TEXTURE, t->getGpuHandle());
    t->setDeviceBytes(0);
    t->setPixelsDirty(true);
    return true;
}

size_t TextureCache::getBytesAtFullSize() const {
    size_t bytes = 0;
    for (const auto& [key, texture] : textures_)
        bytes += static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4;
    return bytes;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!ENGINE_CHECK(texture && !key.empty(), "TextureCache::addTexture")) return;
    textures_[key] = texture;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> done) {
    std::string key = keyFor(path);
    if (Texture2D* t = getTextureForKey(key)) {
        RefPtr<Texture2D> keep(t);
        auto complete = [keep, done] {
            RedrawFlag::raise();
            if (done) done(keep.get());
        };
        if (mainThread_)
            mainThread_(std::move(complete));
        else
            complete();
        return;
    }
    auto& waiting = pending_[key];
    bool first = waiting.empty();
    // Even an empty callback is stored, because a non-empty list is the sign that a decode is
    // under way.
    waiting.push_back(std::move(done));
    if (!first) return;  // one decode serves every caller of the same picture
    auto image = std::make_shared<Image>();
    auto ok = std::make_shared<bool>(false), halved = std::make_shared<bool>(false);
    // A soft picture is halved on the worker too: the main thread only makes the texture.
    auto work = [image, ok, halved, key, soft = soft_.count(key) != 0] {
        *ok = image->initWithImageFile(key);
        *halved = *ok && halveIfSoft(*image, soft, key);
    };
    auto finish = [this, image, ok, halved, key] {
        // A picture arrived: whoever waited for it shows it in the next frame.
        RedrawFlag::raise();
        // addImage or addTexture may have filled the key during the decode; that texture wins and
        // the decoded picture is dropped.
        Texture2D* tex = getTextureForKey(key);
        if (!tex && *ok) {
            RefPtr<Texture2D> made = makeTexture(*image, key, *halved);
            if (made) {
                made->getName();  // upload now, on the main thread
                textures_[key] = made;
                tex = made.get();
            }
        }
        if (!tex) log("TextureCache: cannot load picture %s", key.c_str());
        auto it = pending_.find(key);
        if (it == pending_.end()) return;
        // The list leaves `pending_` before the callbacks run, so one that asks for the same key
        // again makes a new entry instead of changing the list being walked.
        auto callbacks = std::move(it->second);
        pending_.erase(it);
        // A callback may remove the texture from the cache; this reference keeps `tex` valid for
        // the rest. On failure they get null.
        RefPtr<Texture2D> keep(tex);
        for (auto& cb : callbacks)
            if (cb) cb(tex);
    };
    if (background_) {
        background_(std::move(work), std::move(finish));
    } else {
        work();
        finish();
    }
}

// Silences everyone waiting for the picture, but the load goes on and the texture is still cached.
// Callbacks are emptied rather than removed, so that a later caller joins the decode under way.
void TextureCache::unbindImageAsync(const std::string& path) {
    auto it = pending_.find(keyFor(path));
    if (it != pending_.end())
        for (auto& cb : it->second) cb = nullptr;
}

void TextureCache::unbindAllImageAsync() {
    for (auto& [key, callbacks] : pending_)
        for (auto& cb : callbacks) cb = nullptr;
}

Texture2D* TextureCache::getTextureForKey(const std::string& pathOrKey) const {
    auto it = textures_.find(pathOrKey);
    if (it == textures_.end()) it = textures_.find(keyFor(pathOrKey));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
}

void TextureCache::removeTextureForKey(const std::string& pathOrKey) {
    if (textures_.erase(pathOrKey) == 0) textures_.erase(keyFor(pathOrKey));
}

// A texture filed under two keys has at least two references and so stays.
void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second->getReferenceCount() == 1 ? textures_.erase(it) : std::next(it);
}

bool TextureCache::removeTextureIfUnused(const std::string& pathOrKey) {
    auto it = textures_.find(pathOrKey);
    if (it == textures_.end()) it = textures_.find(keyFor(pathOrKey));
    if (it == textures_.end() || it->second->getReferenceCount() != 1) return false;
    textures_.erase(it);
    return true;
}

size_t TextureCache::removeUnusedTexturesIn(const std::string& folder) {
    if (folder.empty()) return 0;
    // The added slash keeps "img/map" from matching "img/maps/a.png"; the check of the character
    // before the match rejects "bigimg/map/a.png".
    const std::string inside = folder.back() == '/' ? folder : folder + "/";
    // Keys are full paths: the folder is a whole run of path parts anywhere in the key.
    auto isInside = [&inside](const std::string& key) {
        for (size_t at = key.find(inside); at != std::string::npos; at = key.find(inside, at + 1))
            if (at == 0 || key[at - 1] == '/') return true;
        return false;
    };
    size_t dropped = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1 && isInside(it->first)) {
            it = textures_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

// Textures that others still hold live on, and decodes under way still add theirs when they
// finish.
void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
