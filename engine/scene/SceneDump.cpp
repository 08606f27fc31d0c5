/*
 * Walks a node tree depth first and streams it as indented JSON into a memory buffer, which is
 * then copied out as a string. Parents are written before their children, and siblings keep the
 * order of getChildren.
 */
#include "engine/scene/SceneDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/scene/Node.h"

namespace engine {

namespace {
template <class W>
void writeNode(W& w, const Node* n) {
    w.StartObject();
    w.Key("name");
    w.String(n->getName().c_str());
    w.Key("type");
    w.String(n->getDescription());
    w.Key("tag");
    w.Int(n->getTag());
    w.Key("x");
    w.Double(n->getPositionX());
    w.Key("y");
    w.Double(n->getPositionY());
    // Left out at zero, so a reader has to take a missing z as 0.
    if (n->getPositionZ() != 0) {
        w.Key("z");
        w.Double(n->getPositionZ());
    }
    w.Key("zOrder");
    w.Int(n->getLocalZOrder());
    w.Key("visible");
    w.Bool(n->isVisible());
    w.Key("opacity");
    w.Int(n->getOpacity());
    w.Key("scaleX");
    w.Double(n->getScaleX());
    w.Key("scaleY");
    w.Double(n->getScaleY());
    w.Key("width");
    w.Double(n->getContentSize().width);
    w.Key("height");
    w.Double(n->getContentSize().height);
    // Nodes with an empty dump text get no text key at all.
    std::string text = n->getDumpText();
    if (!text.empty()) {
        w.Key("text");
        w.String(text.c_str());
    }
    // World position of the anchor, so a driver script can aim taps at what it sees.
    Vec2 world = n->convertToWorldSpaceAR(Vec2::ZERO);
    w.Key("worldX");
    w.Double(world.x);
    w.Key("worldY");
    w.Double(world.y);
    // Leaves carry no children key. The recursion goes one call deeper per tree level.
    if (n->getChildrenCount()) {
        w.Key("children");
        w.StartArray();
        for (auto& c : n->getChildren()) writeNode(w, c.get());
        w.EndArray();
    }
    w.EndObject();
}
}  // namespace

std::string dumpSceneTree(const Node* root) {
    if (!root) return "{}";
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.SetIndent(' ', 1);
    writeNode(w, root);
    // The explicit size copies exactly what the writer produced.
    return std::string(buf.GetString(), buf.GetSize());
}

}  // namespace engine
