/*
 * Parses JSON from a file or from memory and copies it into the engine's dictionaries, with each
 * scalar turned into text. The file and text readers take the same steps: parse into a rapidjson
 * document, log and give up on failure, insist on an object at the root, then hand it to
 * parseJsonObject. From there parseJsonObject, parseJsonArray and parseJsonT call one another down
 * through the nesting.
 */
#include "ParseDataManager.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/util/JsonReader.h"

namespace {

// The integer tests go from narrow to wide, so a whole number is printed exactly: 3000000000 fails
// IsInt and is printed by the %u branch. A number written with a fraction is a double to
// rapidjson, so 1.5 becomes "1.500000".
std::string numberText(const rapidjson::Value& v) {
    char buf[512];
    if (v.IsInt()) {
        std::snprintf(buf, sizeof(buf), "%d", v.GetInt());
    } else if (v.IsUint()) {
        std::snprintf(buf, sizeof(buf), "%u", v.GetUint());
    } else if (v.IsInt64()) {
        std::snprintf(buf, sizeof(buf), "%lld", static_cast<long long>(v.GetInt64()));
    } else if (v.IsUint64()) {
        std::snprintf(buf, sizeof(buf), "%llu", static_cast<unsigned long long>(v.GetUint64()));
    } else {
        // %f of a huge double runs to 300+ digits: the buffer holds any double.
        std::snprintf(buf, sizeof(buf), "%f", v.GetDouble());
    }
    return buf;
}

}  // namespace

std::optional<engine::ValueMap> ParseDataManager::file2DictByFile(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) return std::nullopt;
    rapidjson::Document doc;
    std::string why;
    if (!engine::readJsonFile(path, doc, {}, &why)) {
        engine::log("ParseDataManager: %s is refused (%s)", path.c_str(), why.c_str());
        return std::nullopt;
    }
    // A root array or bare scalar can be valid JSON, but it has no member names to key a
    // dictionary, so it counts as no result.
    if (!doc.IsObject()) return std::nullopt;
    return parseJsonObject(doc);
}

std::optional<engine::ValueMap> ParseDataManager::file2DictByContent(const std::string& text) {
    if (text.empty()) return std::nullopt;
    rapidjson::Document doc;
    std::string why;
    // Downloaded documents are untrusted: the conversion below is recursive, so depth is bounded first.
    if (!engine::parseJson(text, doc, {}, &why)) {
        engine::log("ParseDataManager: a document is refused (%s)", why.c_str());
        return std::nullopt;
    }
    if (!doc.IsObject()) return std::nullopt;
    return parseJsonObject(doc);
}

std::optional<engine::ValueMap> ParseDataManager::file2DictByContent(const char* data, size_t length) {
    if (!data || length == 0) return std::nullopt;
    return file2DictByContent(std::string(data, length));
}

engine::ValueMap ParseDataManager::parseJsonObject(const rapidjson::Value& object) {
    engine::ValueMap map;
    if (!object.IsObject()) return map;
    // The length is passed along so that a name holding a zero byte is not cut short. When a name
    // occurs twice, the later member replaces the earlier.
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        map[std::string(it->name.GetString(), it->name.GetStringLength())] = parseJsonT(it->value);
    return map;
}

engine::ValueVector ParseDataManager::parseJsonArray(const rapidjson::Value& array) {
    engine::ValueVector list;
    if (!array.IsArray()) return list;
    list.reserve(array.Size());
    for (const auto& item : array.GetArray()) list.push_back(parseJsonT(item));
    return list;
}

engine::Value ParseDataManager::parseJsonT(const rapidjson::Value& value) {
    switch (value.GetType()) {
        case rapidjson::kObjectType:
            return engine::Value(parseJsonObject(value));
        case rapidjson::kArrayType:
            return engine::Value(parseJsonArray(value));
        case rapidjson::kStringType:
            return engine::Value(std::string(value.GetString(), value.GetStringLength()));
        case rapidjson::kNumberType:
            return engine::Value(numberText(value));
        case rapidjson::kTrueType:
            return engine::Value(std::string("1"));
        case rapidjson::kFalseType:
            return engine::Value(std::string("0"));
        case rapidjson::kNullType:
        default:
            return engine::Value(std::string());
    }
}
