/// A texture: premultiplied RGBA pixels kept in memory and uploaded to the device on first use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Image;

/// A 2-D texture. Every texture holds premultiplied alpha; row 0 of its pixels is the bottom row,
/// so texture coordinate v = 0 is the bottom edge for pictures and render targets alike.
class Texture2D : public Ref {
public:
    /// From a decoded picture (premultiplied and turned bottom-up here).
    static RefPtr<Texture2D> createWithImage(const Image& image);
    /// From premultiplied RGBA pixels, rows bottom to top.
    static RefPtr<Texture2D> createWithData(std::vector<uint8_t> rgba, int width, int height);
    /// A texture whose pixels live only on the device (render targets).
    static RefPtr<Texture2D> createEmpty(int width, int height);
    ~Texture2D() override;
    bool init() { return true; }

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// Size in design units (pixels divided by the content scale factor).
    Size getContentSize() const;
    Size getContentSizeInPixels() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    bool hasPremultipliedAlpha() const { return true; }
    /// Pixels kept in memory (rows bottom to top); empty for render targets.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    /// Replaces a rectangle of pixels (rows bottom to top, x/y from the bottom left); uploads on next use.
    void updateSubImage(int x, int y, int width, int height, const uint8_t* rgba);
    /// Linear filtering (default) or nearest.
    void setAntiAliasTexParameters() { setLinearFilter(true); }
    void setAliasTexParameters() { setLinearFilter(false); }
    bool isLinearFilter() const { return linear_; }
    /// The device name of the texture, uploading it first if needed (0 when nothing can draw).
    uint32_t getName();
    /// Source file the cache loaded it from (empty otherwise).
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }

    /// Device bookkeeping (used by backends only).
    GpuHandle& getGpuHandle() { return gpu_; }
    bool isPixelsDirty() const { return dirty_; }
    void setPixelsDirty(bool d) { dirty_ = d; }
    bool isDeviceOnly() const { return deviceOnly_; }

private:
    void setLinearFilter(bool linear);
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    bool linear_ = true;
    bool dirty_ = true;
    bool deviceOnly_ = false;
    std::string path_;
    GpuHandle gpu_;
};

}  // namespace engine
