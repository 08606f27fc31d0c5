/*
 * Gives the byte size of device pixel formats, tests pictures for full alpha and packs RGBA into
 * dithered 16-bit pixels.
 */
#include "engine/render/PixelFormat.h"

#include <algorithm>

namespace engine {

int getBytesPerPixel(DevicePixelFormat format) {
    switch (format) {
        case DevicePixelFormat::RGB565:
            return 2;
        case DevicePixelFormat::A8:
            return 1;
        default:
            return 4;
    }
}

bool isOpaque(const std::vector<uint8_t>& rgba) {
    // Alpha is the fourth byte of each pixel, hence the start at 3; an empty picture counts as not
    // opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return !rgba.empty();
}

std::vector<uint16_t> convertToRgb565(const std::vector<uint8_t>& rgba, int width, int height) {
    // Bayer thresholds 0..15, spread over one step of the coarser channel before truncating.
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint16_t> out(static_cast<size_t>(width) * height);
    // In 5 bits, value 128 lies at about 15.56 of 31 levels: thresholds 0 to 7 give 15 and 8 to 15
    // give 16, so a flat area averages close to its true shade.
    auto quantise = [](int value, int bits, int threshold) {
        int levels = (1 << bits) - 1;
        // value * levels / 255 plus a dither offset in [0, 1) of one level.
        int scaled = (value * levels * 16 + threshold * 255) / (255 * 16);
        return std::min(scaled, levels);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = static_cast<size_t>(y) * width + x;
            const uint8_t* p = &rgba[i * 4];
            int t = kBayer[y & 3][x & 3];
            int r = quantise(p[0], 5, t), g = quantise(p[1], 6, t), b = quantise(p[2], 5, t);
            // Red takes the top 5 bits, green the middle 6 and blue the low 5.
            out[i] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
        }
    return out;
}

}  // namespace engine
