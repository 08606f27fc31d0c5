/// A readable list of what the device holds: textures grouped by picture, size and format, largest first.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

/// One line a group ("  7.49 MB  1 x 1440x1300 RGBA8888  res/map/base_desert.png"; textures made in
/// memory or drawn into show "(made in memory)"), then the total.
std::string describeDeviceUses(const std::vector<Texture2D::DeviceUse>& uses);

}  // namespace engine
