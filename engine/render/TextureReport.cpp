/*
 * Sums the device's textures into a text table. describeDeviceUses() adds each use to a map group
 * keyed by path, width, height and format, copies the groups to a vector, sorts that by bytes and
 * prints it. The total line counts uses, not groups.
 */
#include "engine/render/TextureReport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace engine {

namespace {
const char* formatName(DevicePixelFormat f) {
    switch (f) {
        case DevicePixelFormat::RGB565:
            return "RGB565";
        case DevicePixelFormat::A8:
            return "A8";
        default:
            return "RGBA8888";
    }
}
}  // namespace

std::string describeDeviceUses(const std::vector<Texture2D::DeviceUse>& uses) {
    using Key = std::tuple<std::string, int, int, DevicePixelFormat>;
    std::map<Key, std::pair<size_t, int>> groups;  // bytes, count
    size_t total = 0;
    for (const auto& u : uses) {
        auto& g = groups[Key(u.path.empty() ? "(made in memory)" : u.path, u.width, u.height, u.format)];
        g.first += u.bytes;
        ++g.second;
        total += u.bytes;
    }
    std::vector<std::pair<Key, std::pair<size_t, int>>> sorted(groups.begin(), groups.end());
    // Stable, so groups with equal bytes stay in the map's order: path, width, height, then
    // format.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    std::string out;
    char line[512];
    for (const auto& [key, g] : sorted) {
        // A megabyte here is 1,000,000 bytes: one 1440x1300 texture at 4 bytes a pixel is
        // 7,488,000 bytes and prints as 7.49 MB.
        std::snprintf(line, sizeof line, "%7.2f MB %4d x %dx%d %s  %s\n", g.first / 1e6, g.second,
                      std::get<1>(key), std::get<2>(key), formatName(std::get<3>(key)),
                      std::get<0>(key).c_str());
        out += line;
    }
    std::snprintf(line, sizeof line, "%7.2f MB in %zu textures\n", total / 1e6, uses.size());
    out += line;
    return out;
}

}  // namespace engine
