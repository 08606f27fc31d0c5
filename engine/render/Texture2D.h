/// A texture: premultiplied RGBA pixels uploaded to the device on first use. A picture read from a
/// file gives its memory copy back once the device holds it and reads the file again if the device
/// is lost; pixels made in memory (font pages, generated pictures) stay in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Image;

/// A 2-D texture. Every texture holds premultiplied alpha; row 0 of its pixels is the bottom row,
/// so texture coordinate v = 0 is the bottom edge for pictures and render targets alike.
class Texture2D : public Ref {
public:
    /// Pixels per design unit of a texture made without saying otherwise (pictures are drawn at 2x).
    static constexpr float DEFAULT_CONTENT_SCALE = 2;

    /// From a decoded picture (premultiplied and turned bottom-up here), drawn at `contentScale` pixels per
    /// design unit.
    static RefPtr<Texture2D> createWithImage(const Image& image, float contentScale = DEFAULT_CONTENT_SCALE);
    /// From premultiplied RGBA pixels, rows bottom to top.
    static RefPtr<Texture2D> createWithData(std::vector<uint8_t> rgba, int width, int height,
                                            float contentScale = DEFAULT_CONTENT_SCALE);
    /// From one alpha byte a pixel, rows bottom to top, drawn as premultiplied white of that alpha (glyph
    /// pages: a quarter of the memory of RGBA, in memory and on the device).
    static RefPtr<Texture2D> createWithAlpha(std::vector<uint8_t> alpha, int width, int height,
                                             float contentScale = DEFAULT_CONTENT_SCALE);
    /// A texture whose pixels live only on the device (render targets).
    static RefPtr<Texture2D> createEmpty(int width, int height, float contentScale = DEFAULT_CONTENT_SCALE);
    ~Texture2D() override;
    bool init() { return true; }

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// Size in design units (pixels divided by the content scale).
    Size getContentSize() const;
    /// Pixels per design unit, fixed when the texture is made.
    float getContentScale() const { return contentScale_; }
    Size getContentSizeInPixels() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    bool hasPremultipliedAlpha() const { return true; }
    /// Pixels kept in memory (rows bottom to top; RGBA, or one alpha byte each for an alpha texture); empty
    /// for render targets and for a picture whose copy was released after upload.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    bool hasPixelsInMemory() const { return !pixels_.empty(); }
    /// True for a texture made from alpha bytes (createWithAlpha).
    bool isAlphaOnly() const { return alphaOnly_; }
    /// Bytes of one pixel in memory: 1 for an alpha texture, else 4.
    int getBytesPerPixelInMemory() const { return alphaOnly_ ? 1 : 4; }
    /// True for a picture read from a file: its pixels can be read again whenever they are needed.
    bool canReleasePixels() const { return !path_.empty() && !deviceOnly_; }
    /// Frees the memory copy of a picture read from a file (nothing for other textures).
    void releasePixels();
    /// Reads a released picture's file again; false when it can no longer be read as the same size.
    bool restorePixels();
    /// Replaces a rectangle of pixels in the texture's memory form (rows bottom to top, x/y from the bottom
    /// left); uploads on next use.
    void updateSubImage(int x, int y, int width, int height, const uint8_t* pixels);
    /// Linear filtering (default) or nearest.
    void setAntiAliasTexParameters() { setLinearFilter(true); }
    void setAliasTexParameters() { setLinearFilter(false); }
    bool isLinearFilter() const { return linear_; }
    /// The device name of the texture, uploading it first if needed (0 when nothing can draw).
    uint32_t getName();
    /// Source file the cache loaded it from (empty otherwise).
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }
    /// The texture holds its file's picture at half size (a soft picture): read again, it is halved again.
    void setHalvedFromFile(bool halved) { halved_ = halved; }
    bool isHalvedFromFile() const { return halved_; }

    /// Changes whenever the pixels do, and differs between any two textures: equal versions mean the same
    /// picture (a renderer that redraws only what changed compares them).
    uint64_t getContentVersion() const { return contentVersion_; }
    /// New pixels were drawn into the texture by the device (render targets).
    void markContentChanged() { contentVersion_ = nextContentVersion(); }

    /// Device bookkeeping (used by backends only).
    GpuHandle& getGpuHandle() { return gpu_; }
    bool isPixelsDirty() const { return dirty_; }
    void setPixelsDirty(bool d) { dirty_ = d; }
    bool isDeviceOnly() const { return deviceOnly_; }
    /// The form the device holds the pixels in (set by the backend at upload).
    DevicePixelFormat getDeviceFormat() const { return deviceFormat_; }
    void setDeviceFormat(DevicePixelFormat f) { deviceFormat_ = f; }
    /// Bytes the device holds for this texture (0 until uploaded).
    size_t getDeviceBytes() const { return deviceBytes_; }
    void setDeviceBytes(size_t bytes);
    /// Device bytes of every live texture (render targets with their depth and stencil included).
    static size_t getAllDeviceBytes();
    /// One texture that has device storage now.
    struct DeviceUse {
        std::string path;  // empty for pixels made in memory and render targets
        int width = 0, height = 0;
        DevicePixelFormat format = DevicePixelFormat::RGBA8888;
        size_t bytes = 0;
    };
    /// Every texture with device storage now, in no particular order (for memory reports).
    static std::vector<DeviceUse> getDeviceUses();

private:
    static std::vector<uint8_t> premultipliedBottomUp(const Image& image);
    /// Pixels made in memory: RGBA, or one alpha byte a pixel.
    static RefPtr<Texture2D> createInMemory(std::vector<uint8_t> pixels, int width, int height,
                                            float contentScale, bool alphaOnly);
    static uint64_t nextContentVersion();
    void setLinearFilter(bool linear);
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    float contentScale_ = DEFAULT_CONTENT_SCALE;
    bool linear_ = true;
    bool dirty_ = true;
    bool deviceOnly_ = false;
    bool halved_ = false;
    bool alphaOnly_ = false;
    DevicePixelFormat deviceFormat_ = DevicePixelFormat::RGBA8888;
    size_t deviceBytes_ = 0;
    std::string path_;
    GpuHandle gpu_;
    uint64_t contentVersion_ = nextContentVersion();
};

}  // namespace engine
