/// A decoded picture in memory (RGBA, rows top to bottom) and PNG encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// RGBA8 pixels decoded with stb_image; plain value type, safe to make on a worker thread.
class Image {
public:
    /// Decodes a PNG (or JPEG) file found through the search paths. False when missing or not a picture.
    bool initWithImageFile(const std::string& path);
    /// Decodes an encoded picture held in memory.
    bool initWithImageData(const uint8_t* data, size_t size);
    /// Takes raw RGBA pixels (rows top to bottom).
    bool initWithRawData(std::vector<uint8_t> rgba, int width, int height);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getData() const { return data_; }
    std::vector<uint8_t>& getData() { return data_; }
    bool isValid() const { return width_ > 0 && height_ > 0; }
    /// Halves both sides, each new pixel the alpha-weighted mean of four (soft pictures need no more).
    /// False, and the picture unchanged, when a side is odd or too small.
    bool halve();
    /// Writes the picture as PNG (atomically, through FileUtils). False on failure.
    bool saveToPNG(const std::string& fullPath) const;
    /// The picture encoded as PNG bytes (empty on failure).
    std::vector<uint8_t> encodePNG() const;

private:
    std::vector<uint8_t> data_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
