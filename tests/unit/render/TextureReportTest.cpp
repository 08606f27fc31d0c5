/*
 * Checks the texture memory report from both ends: the text built from a list of device uses, and
 * the live list that textures enter and leave. The first test feeds made-up records, so it needs
 * no texture; the second drives one real texture through setDeviceBytes and its release.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/TextureReport.h"

using namespace engine;

TEST(TextureReportTest, GroupsByPictureSizeAndFormatLargestFirst) {
    const std::vector<Texture2D::DeviceUse> uses = {
        {"", 94, 130, DevicePixelFormat::RGBA8888, 48880},
        {"res/map/base.png", 1440, 1300, DevicePixelFormat::RGBA8888, 7488000},
        {"", 94, 130, DevicePixelFormat::RGBA8888, 48880},
        {"", 256, 256, DevicePixelFormat::A8, 65536},
        {"res/bg/back.png", 720, 1792, DevicePixelFormat::RGB565, 2580480},
    };
    const std::string text = describeDeviceUses(uses);
    const size_t base = text.find("   7.49 MB    1 x 1440x1300 RGBA8888  res/map/base.png");
    const size_t back = text.find("   2.58 MB    1 x 720x1792 RGB565  res/bg/back.png");
    const size_t glyphs = text.find("   0.07 MB    1 x 256x256 A8  (made in memory)");
    // The two 48880-byte records merge into 97760 bytes, shown as 0.10 MB (a million bytes each).
    // Only that sum puts the group ahead of the 65536-byte A8 texture.
    const size_t faces = text.find("   0.10 MB    2 x 94x130 RGBA8888  (made in memory)");
    ASSERT_NE(base, std::string::npos) << text;
    ASSERT_NE(back, std::string::npos) << text;
    ASSERT_NE(glyphs, std::string::npos) << text;
    ASSERT_NE(faces, std::string::npos) << text;
    EXPECT_LT(base, back);
    EXPECT_LT(back, faces);
    EXPECT_LT(faces, glyphs);
    EXPECT_NE(text.find("  10.23 MB in 5 textures"), std::string::npos) << text;
}

TEST(TextureReportTest, ATextureIsListedWhileItHasDeviceStorage) {
    auto t = Texture2D::createWithData(std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4);
    ASSERT_TRUE(t);
    // Matches by size and bytes (4 x 4 x 4 = 64), not identity, so another live texture like this
    // would upset the counts.
    auto listed = [&] {
        const auto uses = Texture2D::getDeviceUses();
        return std::count_if(uses.begin(), uses.end(), [](const Texture2D::DeviceUse& u) {
            return u.width == 4 && u.height == 4 && u.bytes == 64;
        });
    };
    EXPECT_EQ(listed(), 0) << "not uploaded yet";
    t->setDeviceBytes(64);
    EXPECT_EQ(listed(), 1);
    t->setDeviceBytes(0);
    EXPECT_EQ(listed(), 0) << "its device copy was released";
    // Set again so that the release itself, not a zero size, must end the listing.
    t->setDeviceBytes(64);
    t = nullptr;
    EXPECT_EQ(listed(), 0) << "a texture gone is no longer listed";
}
