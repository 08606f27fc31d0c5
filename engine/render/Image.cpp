/*
 * Decodes PNG and JPEG data into 8-bit RGBA pixels, halves them in place and encodes them as PNG.
 * Loading from a file reads the bytes and passes them to the memory decoder; saving encodes in
 * memory first, so a failed encoding writes no file. data_ holds width_ * height_ * 4 bytes, and
 * the three fields change together only after success, so a failed load or halving leaves the
 * previous picture as it was.
 */
#include "engine/render/Image.h"

#include <cstring>

#include "engine/io/FileUtils.h"

// Third-party code: its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) return false;
    return initWithImageData(bytes.data(), bytes.size());
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    // The decoder takes the length as an int, so larger sizes are refused rather than cut.
    if (!data || size == 0 || size > 0x7fffffff) return false;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file has; a picture without alpha
    // comes out opaque.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) return false;
    data_.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    width_ = w;
    height_ = h;
    return true;
}

// The byte count must match exactly: 2 by 3 pixels need 24 bytes.
bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    data_ = std::move(rgba);
    width_ = width;
    height_ = height;
    return true;
}

std::vector<uint8_t> Image::encodePNG() const {
    std::vector<uint8_t> out;
    if (!isValid()) return out;
    // The encoder passes its output to this callback, which appends, so the result is complete
    // however many pieces arrive.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* p = static_cast<uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, width_, height_, 4, data_.data(), width_ * 4)) out.clear();
    return out;
}

bool Image::saveToPNG(const std::string& fullPath) const {
    std::vector<uint8_t> png = encodePNG();
    if (png.empty()) return false;
    return FileUtils::getInstance()->writeDataToFile(png, fullPath);
}

// Each output pixel averages a block of 2 by 2, so 6 by 4 becomes 3 by 2. Odd sizes are refused
// because a row or column would be left over.
bool Image::halve() {
    if (width_ < 2 || height_ < 2 || width_ % 2 || height_ % 2) return false;
    const int w = width_ / 2, h = height_ / 2;
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* s =
                data_.data() + static_cast<size_t>(2 * y) * row + static_cast<size_t>(2 * x) * 4;
            const uint8_t* q[4] = {s, s + 4, s + row, s + row + 4};
            // One opaque red pixel beside three clear ones gives a = 255 and a red sum of 65025.
            // The result is red 255 with alpha 64: the hue stays and only the coverage shrinks.
            unsigned a = 0, c[3] = {0, 0, 0};
            for (const uint8_t* p : q) {
                a += p[3];
                for (int k = 0; k < 3; ++k) c[k] += p[k] * p[3];
            }
            uint8_t* d = out.data() + (static_cast<size_t>(y) * w + x) * 4;
            // Colours weighted by alpha, so transparent neighbours leave no dark fringe.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(a ? (c[k] + a / 2) / a : 0);
            // Adding 2 rounds to nearest; four opaque pixels give 1022 / 4 = 255, so the byte
            // cannot overflow.
            d[3] = static_cast<uint8_t>((a + 2) / 4);
        }
    data_ = std::move(out);
    width_ = w;
    height_ = h;
    return true;
}

}  // namespace engine
