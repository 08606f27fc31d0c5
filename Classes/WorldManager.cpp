/*
 * Reads the world catalogue from JSON into a table keyed by world number and answers lookups from
 * it. initialize loads the file and parse rebuilds the table from its text, replacing what was
 * there. Fields that are missing or of the wrong type become empty text or zero instead of
 * rejecting the world. The type and water lookups go through getWorldResouce, so an unknown world
 * gives 0 in both.
 */
#include "WorldManager.h"

#include <rapidjson/document.h>

#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/util/JsonReader.h"

namespace {

constexpr char kWorldsFile[] = "res/map/worlds/worlds.json";

std::string getText(const rapidjson::Value& obj, const char* key) {
    auto m = obj.FindMember(key);
    return m != obj.MemberEnd() && m->value.IsString()
               ? std::string(m->value.GetString(), m->value.GetStringLength())
               : std::string();
}

float getFloat(const rapidjson::Value& obj, const char* key) {
    auto m = obj.FindMember(key);
    if (m == obj.MemberEnd() || !m->value.IsNumber()) return 0.f;
    const double d = m->value.GetDouble();
    // The range is checked before narrowing, as a double beyond the float range has no defined
    // conversion: 1e39 gives 0.
    return std::isfinite(d) && std::fabs(d) <= FLT_MAX ? static_cast<float>(d) : 0.f;
}

}  // namespace

bool WorldManager::initialize() {
    return parse(engine::FileUtils::getInstance()->getStringFromFile(kWorldsFile));
}

// Returns true in every case, also for an unreadable catalogue; the lookups then find no world.
bool WorldManager::parse(const std::string& json) {
    worlds_.clear();
    rapidjson::Document doc;
    std::string why;
    // A missing or broken file leaves the catalogue empty; the game then has no levels to show.
    if (!engine::parseJson(json, doc, {}, &why) || !doc.IsObject()) {
        engine::log("<WorldManager | the world catalogue cannot be read (%s)",
                    why.empty() ? "not an object" : why.c_str());
        return true;
    }
    auto list = doc.FindMember("worlds");
    if (list == doc.MemberEnd() || !list->value.IsArray()) return true;

    unsigned position = 0;
    for (const auto& element : list->value.GetArray()) {
        ++position;
        if (!element.IsObject()) continue;  // its position still counts
        worldData world;
        // The id is the place in the array, counted from 1. If the second of three elements is not
        // an object, the worlds get ids 1 and 3.
        world.worldId = static_cast<int32_t>(position);
        auto type = element.FindMember("worldType");
        // Any integer number is the normal world; other values are a type without a scene.
        world.worldType = type != element.MemberEnd() &&
                                  (type->value.IsInt() || type->value.IsInt64() || type->value.IsUint64())
                              ? 1
                              : 0;
        world.worldName = getText(element, "worldName");
        world.worldResourceTmx = getText(element, "worldResourceTmx");
        world.upBackground = getText(element, "upBackground");
        world.middleBackground = getText(element, "middleBackground");
        world.downBackground = getText(element, "downBackground");
        world.greenLand = getText(element, "greenLand");
        auto decorations = element.FindMember("decorate");
        if (decorations != element.MemberEnd() && decorations->value.IsArray()) {
            for (const auto& d : decorations->value.GetArray()) {
                if (!d.IsObject()) continue;
                decorate item;
                item.decorateRes = getText(d, "decorateRes");
                auto layer = d.FindMember("layer");
                item.layer = layer != d.MemberEnd() && layer->value.IsInt() ? layer->value.GetInt() : 0;
                item.x = getFloat(d, "x");
                item.y = getFloat(d, "y");
                world.decorate.push_back(std::move(item));
            }
        }
        auto water = element.FindMember("water");
        if (water != element.MemberEnd() && water->value.IsArray()) {
            // An entry that is not an integer is stored as 0, not dropped, because getWater finds
            // a desert by its place: 5, "x", 7 becomes 5, 0, 7.
            for (const auto& w : water->value.GetArray()) world.water.push_back(w.IsInt() ? w.GetInt() : 0);
        }
        worlds_[position] = std::move(world);
    }
    return true;
}

// The pointer leads into the table itself, so it must not be kept across another parse, which
// clears the table.
const worldData* WorldManager::getWorldResouce(int worldId) const {
    // Tested before the cast, which would turn a negative id into a large unsigned key.
    if (worldId < 1) return nullptr;
    auto it = worlds_.find(static_cast<unsigned>(worldId));
    return it == worlds_.end() ? nullptr : &it->second;
}

int WorldManager::getWorldType(int worldId) const {
    const worldData* w = getWorldResouce(worldId);
    return w ? w->worldType : 0;
}

int WorldManager::getWater(int desert) const {
    ENGINE_CHECK(desert >= 1 && desert <= getWorldCount() * DESERTS_PER_WORLD, "getWater");
    if (desert < 1) return 0;
    // Deserts are numbered through all worlds from 1: DESERTS_PER_WORLD is the last slot of world
    // 1, and the next desert is slot 0 of world 2.
    const worldData* w = getWorldResouce((desert - 1) / DESERTS_PER_WORLD + 1);
    const size_t slot = static_cast<size_t>((desert - 1) % DESERTS_PER_WORLD);
    // A world may list fewer water values than it has deserts; the rest read as 0.
    return w && slot < w->water.size() ? w->water[slot] : 0;
}
