/// A TMX tile map read with our own parser: map and tile sizes, map properties and object groups. The
/// file can be parsed on a worker thread and the map built on the main thread afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"

/// One object of an object group. Positions are bottom-up: (x, map height - y - height) of the file,
/// so (x, y) is the object's lower-left corner on the map.
struct TMXObjectInfo {
    int id = 0;
    std::string name;
    std::string type;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    /// The object's <property> elements (int, float, bool or text by their type attribute).
    engine::ValueMap properties;

    /// A property, or Value::Null.
    const engine::Value& getProperty(const std::string& name) const;
};

/// One <objectgroup> of the map.
struct TMXObjectGroupInfo {
    std::string name;
    engine::ValueMap properties;
    std::vector<TMXObjectInfo> objects;
};

/// Everything the parser reads from a TMX file; plain data, so a worker thread may fill it.
struct TMXMapInfo {
    std::string orientation;
    /// Map size in tiles.
    engine::Size mapSize;
    /// Tile size in map units (design units here).
    engine::Size tileSize;
    engine::ValueMap properties;
    std::vector<TMXObjectGroupInfo> objectGroups;

    /// Parses the text of a TMX file; false when it is not a map with positive sizes.
    bool parseXML(const std::string& xml);
};

/// The map node. It draws nothing itself: level buttons, trees and pools are added on it.
class CustomTMXTiledMap : public engine::Node {
public:
    /// Called on the main thread with the built map, or null when the file could not be used.
    using LoadCallback = std::function<void(CustomTMXTiledMap* map, void* userData)>;

    /// Reads and builds a map now; null when the file is missing or not a map.
    static engine::RefPtr<CustomTMXTiledMap> create(const std::string& file);
    /// Parses the file on the engine's task pool and builds the map on the main thread, then calls back.
    static void createAsync(const std::string& file, const LoadCallback& callback, void* userData);

    bool initWithFile(const std::string& file);
    /// Builds the map from parsed information (main thread).
    bool initWithMapInfo(const TMXMapInfo& info);

    const std::string& getFileName() const { return fileName_; }
    /// Map size in tiles.
    const engine::Size& getMapSize() const { return mapSize_; }
    /// Tile size in design units.
    const engine::Size& getTileSize() const { return tileSize_; }
    const std::string& getOrientation() const { return orientation_; }
    const engine::ValueMap& getProperties() const { return properties_; }
    /// A map property, or Value::Null.
    const engine::Value& getProperty(const std::string& name) const;
    /// The object group of that name, or null.
    const TMXObjectGroupInfo* getObjectGroup(const std::string& name) const;
    const std::vector<TMXObjectGroupInfo>& getObjectGroups() const { return objectGroups_; }
    /// True once a parse has succeeded.
    bool isParseSuccess() const { return parseSuccess_; }

    const char* getDescription() const override { return "CustomTMXTiledMap"; }

private:
    std::string fileName_;
    LoadCallback callback_;
    void* userData_ = nullptr;
    TMXMapInfo mapInfo_;
    bool parseSuccess_ = false;

    std::string orientation_;
    engine::Size mapSize_;
    engine::Size tileSize_;
    engine::ValueMap properties_;
    std::vector<TMXObjectGroupInfo> objectGroups_;
};
