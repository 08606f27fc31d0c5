/// The scene tree as JSON (names, types, positions, visibility, opacity, texts) for tests and the driver.
#pragma once

#include <string>

namespace engine {
class Node;
/// One JSON object per node with its children nested; empty object for null.
std::string dumpSceneTree(const Node* root);
}  // namespace engine
