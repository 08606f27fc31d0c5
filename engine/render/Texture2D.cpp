/*
 * Turns pictures and raw pixels into textures whose rows run bottom to top, and keeps account of
 * the memory they use. Textures made from pixels start out marked for upload, and getName asks the
 * current backend to prepare them. Pixels read from a file may be dropped and read again by path.
 * Each content change takes a new number from one shared counter, which lets a comparison of
 * frames see that a picture differs. The device total and the set of textures on the device are
 * shared by all textures and kept up by setDeviceBytes.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "engine/app/MemoryTrimmer.h"
#include "engine/app/RedrawFlag.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {

std::vector<uint8_t> Texture2D::premultipliedBottomUp(const Image& image) {
    int w = image.getWidth(), h = image.getHeight();
    const uint8_t* src = image.getData().data();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src + static_cast<size_t>(h - 1 - y) * row;  // bottom row first
        uint8_t* d = px.data() + static_cast<size_t>(y) * row;
        for (int x = 0; x < w; ++x, s += 4, d += 4) {
            unsigned a = s[3];
            // Adding 127 rounds to the nearest value: 3 at alpha 128 gives (384 + 127) / 255 = 2,
            // where plain division gives 1. Alpha 255 leaves a colour as it was.
            d[0] = static_cast<uint8_t>((s[0] * a + 127) / 255);
            d[1] = static_cast<uint8_t>((s[1] * a + 127) / 255);
            d[2] = static_cast<uint8_t>((s[2] * a + 127) / 255);
            d[3] = static_cast<uint8_t>(a);
        }
    }
    return px;
}

RefPtr<Texture2D> Texture2D::createWithImage(const Image& image, float contentScale) {
    if (!image.isValid()) return nullptr;
    return createWithData(premultipliedBottomUp(image), image.getWidth(), image.getHeight(), contentScale);
}

RefPtr<Texture2D> Texture2D::createInMemory(std::vector<uint8_t> pixels, int width, int height,
                                            float contentScale, bool alphaOnly) {
    const size_t bytesPerPixel = alphaOnly ? 1 : 4;
    // A 4x4 texture needs exactly 16 alpha bytes or 64 RGBA bytes; any other size is refused, as
    // later row copies rely on it.
    if (!ENGINE_CHECK(width > 0 && height > 0 && contentScale > 0 &&
                          pixels.size() == static_cast<size_t>(width) * height * bytesPerPixel,
                      alphaOnly ? "Texture2D::createWithAlpha" : "Texture2D::createWithData"))
        return nullptr;
    auto t = createRef<Texture2D>();
    if (!t) return nullptr;
    t->pixels_ = std::move(pixels);
    t->width_ = width;
    t->height_ = height;
    t->contentScale_ = contentScale;
    t->alphaOnly_ = alphaOnly;
    t->deviceFormat_ = alphaOnly ? DevicePixelFormat::A8 : DevicePixelFormat::RGBA8888;
    return t;
}

RefPtr<Texture2D> Texture2D::createWithData(std::vector<uint8_t> rgba, int width, int height,
                                            float contentScale) {
    return createInMemory(std::move(rgba), width, height, contentScale, false);
}

RefPtr<Texture2D> Texture2D::createWithAlpha(std::vector<uint8_t> alpha, int width, int height,
                                             float contentScale) {
    return createInMemory(std::move(alpha), width, height, contentScale, true);
}

RefPtr<Texture2D> Texture2D::createEmpty(int width, int height, float contentScale) {
    if (!ENGINE_CHECK(width > 0 && height > 0 && contentScale > 0, "Texture2D::createEmpty")) return nullptr;
    auto t = createRef<Texture2D>();
    if (!t) return nullptr;
    t->width_ = width;
    t->height_ = height;
    t->contentScale_ = contentScale;
    t->deviceOnly_ = true;
    t->dirty_ = false;
    return t;
}

// One counter serves all textures, so a new texture at the address of a freed one still has
// another version. 0 is not handed out.
uint64_t Texture2D::nextContentVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

namespace {
// Textures are made and dropped on the main thread, but the total may be read from any.
std::atomic<size_t> allDeviceBytes{0};
// The textures with device storage, for reports.
std::mutex onDeviceMutex;
std::unordered_set<const Texture2D*> onDevice;
// Making or freeing this much memory at once is worth giving free pages back to the system afterwards.
constexpr size_t kLargeChangeBytes = 256 * 1024;
}  // namespace

Texture2D::~Texture2D() {
    // Takes the texture out of the total and of `onDevice`, which holds bare pointers and would
    // otherwise keep one to a dead object.
    setDeviceBytes(0);
    RenderBackend::releaseHandle(GpuResource::TEXTURE, gpu_);
}

void Texture2D::setDeviceBytes(size_t bytes) {
    if ((bytes > deviceBytes_ ? bytes - deviceBytes_ : deviceBytes_ - bytes) >= kLargeChangeBytes)
        MemoryTrimmer::noteLargeChange();
    allDeviceBytes += bytes;
    allDeviceBytes -= deviceBytes_;
    // The set changes only between zero and non-zero, so going from 100 to 200 bytes takes no
    // lock.
    if ((bytes == 0) != (deviceBytes_ == 0)) {
        std::lock_guard<std::mutex> lock(onDeviceMutex);
        if (bytes)
            onDevice.insert(this);
        else
            onDevice.erase(this);
    }
    deviceBytes_ = bytes;
}

size_t Texture2D::getAllDeviceBytes() { return allDeviceBytes.load(); }

std::vector<Texture2D::DeviceUse> Texture2D::getDeviceUses() {
    std::lock_guard<std::mutex> lock(onDeviceMutex);
    std::vector<DeviceUse> uses;
    uses.reserve(onDevice.size());
    for (const Texture2D* t : onDevice)
        uses.push_back({t->path_, t->width_, t->height_, t->deviceFormat_, t->deviceBytes_});
    return uses;
}

Size Texture2D::getContentSize() const { return Size(width_ / contentScale_, height_ / contentScale_); }

void Texture2D::releasePixels() {
    if (!canReleasePixels()) return;
    if (pixels_.size() >= kLargeChangeBytes) MemoryTrimmer::noteLargeChange();
    // clear() would keep the capacity; swapping with an empty vector gives the memory back.
    std::vector<uint8_t>().swap(pixels_);
}

bool Texture2D::restorePixels() {
    if (!pixels_.empty() || deviceOnly_) return true;
    if (path_.empty()) return false;
    Image image;
    // The new copy has to match the size fixed at creation, so a picture kept at half size is
    // halved before the comparison.
    if (!image.initWithImageFile(path_) || (halved_ && !image.halve()) || image.getWidth() != width_ ||
        image.getHeight() != height_) {
        log("Texture2D: cannot read %s again", path_.c_str());
        return false;
    }
    pixels_ = premultipliedBottomUp(image);
    return true;
}

void Texture2D::updateSubImage(int x, int y, int w, int h, const uint8_t* pixels) {
    if (!ENGINE_CHECK(!deviceOnly_ && pixels && x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width_ &&
                          y + h <= height_,
                      "Texture2D::updateSubImage"))
        return;
    if (!restorePixels()) return;
    const size_t bpp = static_cast<size_t>(getBytesPerPixelInMemory());
    // Source rows are packed without gaps. In an RGBA texture 8 pixels wide, a rectangle at x 2, y
    // 1 starts at byte (1 * 8 + 2) * 4 = 40.
    for (int r = 0; r < h; ++r)
        std::memcpy(pixels_.data() + (static_cast<size_t>(y + r) * width_ + x) * bpp,
                    pixels + static_cast<size_t>(r) * w * bpp, static_cast<size_t>(w) * bpp);
    dirty_ = true;
    markContentChanged();
    RedrawFlag::raise();  // whatever shows this texture looks different now
}

void Texture2D::setLinearFilter(bool linear) {
    if (linear_ == linear) return;
    linear_ = linear;
    // Device-only textures have no pixels to upload again, but the new version below still tells a
    // comparison of frames that they look different.
    dirty_ = dirty_ || !deviceOnly_;
    markContentChanged();
}

uint32_t Texture2D::getName() {
    RenderBackend* b = RenderBackend::getCurrent();
    return b ? b->prepareTexture(this) : 0;
}

}  // namespace engine
