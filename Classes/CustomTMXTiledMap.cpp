/*
 * Reads a TMX file into plain data and builds a map node from it. Parsing (TMXMapInfo::parseXML)
 * is kept apart from building (initWithMapInfo), so that the first can run on a worker thread and
 * the second on the main thread. create does both at once, while createAsync splits them through
 * the task pool and reports by callback. The finished node keeps its own copy of sizes, properties
 * and object groups for lookups by name.
 */
#include "CustomTMXTiledMap.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <pugixml.hpp>

#include "engine/app/AsyncTaskPool.h"
#include "engine/io/FileUtils.h"

using namespace engine;

namespace {

Value readPropertyValue(const pugi::xml_node& property) {
    const std::string type = property.attribute("type").as_string("string");
    // Multi-line texts are written as the element's content instead of a value attribute.
    const pugi::xml_attribute valueAttr = property.attribute("value");
    const std::string text = valueAttr ? valueAttr.as_string() : property.text().as_string();
    // An object property holds the id of another object, so it is kept as a number. Text without
    // leading digits gives 0.
    if (type == "int" || type == "object")
        return Value(static_cast<int>(std::strtol(text.c_str(), nullptr, 10)));
    if (type == "float") return Value(std::strtof(text.c_str(), nullptr));
    if (type == "bool") return Value(text == "true" || text == "1");
    // Types not handled above, such as colours and file names, stay text.
    return Value(text);
}

ValueMap readProperties(const pugi::xml_node& owner) {
    ValueMap out;
    for (const pugi::xml_node& p : owner.child("properties").children("property")) {
        const std::string name = p.attribute("name").as_string();
        // Properties without a name are skipped, and of two with the same name the later one wins.
        if (!name.empty()) out[name] = readPropertyValue(p);
    }
    return out;
}

// An unreadable file gives an empty text, which parseXML refuses, so callers need no separate
// check. It takes a full path and uses no engine object, which lets the worker thread call it.
std::string readWholeFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

const Value& TMXObjectInfo::getProperty(const std::string& name) const {
    auto it = properties.find(name);
    return it == properties.end() ? Value::Null : it->second;
}

// Starts from a blank state, so an object can be used again. After a failure the fields read so
// far remain, so go by the result and not by the contents.
bool TMXMapInfo::parseXML(const std::string& xml) {
    *this = TMXMapInfo();
    pugi::xml_document doc;
    if (xml.empty() || !doc.load_buffer(xml.data(), xml.size())) return false;
    const pugi::xml_node map = doc.child("map");
    if (!map) return false;
    orientation = map.attribute("orientation").as_string("orthogonal");
    mapSize = Size(map.attribute("width").as_float(), map.attribute("height").as_float());
    tileSize = Size(map.attribute("tilewidth").as_float(), map.attribute("tileheight").as_float());
    // Sizes too large for a float ("1e99", or a product that overflows) would lay the map out at infinity.
    auto usable = [](float v) { return std::isfinite(v) && v > 0; };
    // A missing attribute reads as 0 and is refused here too. The products are tested as well
    // because two finite factors can still overflow.
    if (!usable(mapSize.width) || !usable(mapSize.height) || !usable(tileSize.width) ||
        !usable(tileSize.height) || !usable(mapSize.width * tileSize.width) ||
        !usable(mapSize.height * tileSize.height))
        return false;
    properties = readProperties(map);

    // The file measures y downwards from the map's top edge; the scene measures it upwards.
    const float mapHeight = mapSize.height * tileSize.height;
    for (const pugi::xml_node& groupNode : map.children("objectgroup")) {
        TMXObjectGroupInfo group;
        group.name = groupNode.attribute("name").as_string();
        group.properties = readProperties(groupNode);
        for (const pugi::xml_node& o : groupNode.children("object")) {
            TMXObjectInfo object;
            object.id = o.attribute("id").as_int();
            object.name = o.attribute("name").as_string();
            // Some TMX files name the object's type in "class" instead of "type"; "type" wins when
            // both are there.
            object.type =
                o.attribute("type") ? o.attribute("type").as_string() : o.attribute("class").as_string();
            object.width = o.attribute("width").as_float();
            object.height = o.attribute("height").as_float();
            object.x = o.attribute("x").as_float();
            // Subtracting the height as well moves the reference from the object's top edge to its
            // bottom edge. On a map 640 high, an object at y 100 with height 50 lands at 640 - 100
            // - 50 = 490.
            object.y = mapHeight - o.attribute("y").as_float() - object.height;
            object.properties = readProperties(o);
            group.objects.push_back(std::move(object));
        }
        objectGroups.push_back(std::move(group));
    }
    return true;
}

RefPtr<CustomTMXTiledMap> CustomTMXTiledMap::create(const std::string& file) {
    RefPtr<CustomTMXTiledMap> map(new (std::nothrow) CustomTMXTiledMap());
    if (!map || !map->initWithFile(file)) return nullptr;
    return map;
}

bool CustomTMXTiledMap::initWithFile(const std::string& file) {
    if (!Node::init()) return false;
    fileName_ = file;
    TMXMapInfo info;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() || !info.parseXML(readWholeFile(path))) return false;
    return initWithMapInfo(info);
}

bool CustomTMXTiledMap::initWithMapInfo(const TMXMapInfo& info) {
    if (!Node::init()) return false;
    orientation_ = info.orientation;
    mapSize_ = info.mapSize;
    tileSize_ = info.tileSize;
    properties_ = info.properties;
    objectGroups_ = info.objectGroups;
    parseSuccess_ = true;
    // The node covers the whole map: 20 by 15 tiles of 32 by 32 give 640 by 480.
    setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
    return true;
}

void CustomTMXTiledMap::createAsync(const std::string& file, const LoadCallback& callback, void* userData) {
    RefPtr<CustomTMXTiledMap> map(new (std::nothrow) CustomTMXTiledMap());
    if (!map) {
        // In this case the callback runs before createAsync returns; otherwise it runs from the
        // pool's completion.
        if (callback) callback(nullptr, userData);
        return;
    }
    map->fileName_ = file;
    map->callback_ = callback;
    // Passed back untouched, so whatever it points to must outlive the load.
    map->userData_ = userData;
    // Search paths are read here, on the main thread; the worker only reads the file and parses it.
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    struct Parsed {
        TMXMapInfo info;
        bool ok = false;
    };
    // Shared by both closures: the worker fills it and the completion takes the contents over. The
    // worker's closure does not hold the map, so no node is touched off the main thread.
    auto parsed = std::make_shared<Parsed>();
    // The map holds itself alive through the completion until it has been handed over.
    AsyncTaskPool::getInstance()->enqueue(
        [path, parsed] { parsed->ok = !path.empty() && parsed->info.parseXML(readWholeFile(path)); },
        [map = std::move(map), parsed]() mutable {
            map->mapInfo_ = std::move(parsed->info);
            map->setContentSize(Size::ZERO);
            const bool built = parsed->ok && map->initWithMapInfo(map->mapInfo_);
            map->mapInfo_ = TMXMapInfo();
            // Moved out of the map, so that a map kept by the receiver does not also keep what the
            // callback captured.
            LoadCallback callback = std::move(map->callback_);
            void* data = map->userData_;
            if (callback) callback(built ? map.get() : nullptr, data);
            // Drops the loader's reference. A receiver that wants the map must have retained it
            // during the callback, for example by adding it to a parent.
            map.reset();
        });
}

const Value& CustomTMXTiledMap::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value::Null : it->second;
}

const TMXObjectGroupInfo* CustomTMXTiledMap::getObjectGroup(const std::string& name) const {
    // With duplicate names the first group in file order is found. The pointer leads into the
    // map's own list and is valid no longer than the map.
    for (const auto& group : objectGroups_)
        if (group.name == name) return &group;
    return nullptr;
}
