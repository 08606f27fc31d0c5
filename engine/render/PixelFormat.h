/// Smaller device forms of pictures: an opaque picture of soft colours (skies, sand, backgrounds) keeps its
/// look in 16 bits a pixel (5-6-5) when the rounding is dithered, at half the device memory of RGBA.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// How a texture's pixels are held on the device.
/// A8 holds one byte a pixel, read back as premultiplied white of that alpha (glyph pages).
enum class DevicePixelFormat : uint8_t { RGBA8888, RGB565, A8 };

/// Bytes per pixel of a device format.
int getBytesPerPixel(DevicePixelFormat format);
/// True when every pixel of premultiplied RGBA `rgba` has full alpha.
bool isOpaque(const std::vector<uint8_t>& rgba);
/// RGBA pixels (alpha ignored) to 5-6-5 with a 4x4 ordered dither, so soft gradients show no bands.
std::vector<uint16_t> convertToRgb565(const std::vector<uint8_t>& rgba, int width, int height);
/// Pictures at least this many pixels that are opaque go to the device as 5-6-5 (small ones are icons,
/// where 16 bits would save little and could show).
inline constexpr int kSoftPictureMinPixels = 512 * 512;

}  // namespace engine
