/// Turns JSON documents into the engine's dictionaries, with every scalar as text.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Value.h"

/// Static JSON readers; a result is empty when the input is missing, empty, not JSON or not an object.
class ParseDataManager {
public:
    /// Reads a whole file through the engine's file utilities and parses it.
    static std::optional<engine::ValueMap> file2DictByFile(const std::string& path);
    /// Parses a text in memory.
    static std::optional<engine::ValueMap> file2DictByContent(const std::string& text);
    /// Parses a block of bytes (copied into a terminated buffer first).
    static std::optional<engine::ValueMap> file2DictByContent(const char* data, size_t length);
    /// The same for downloaded bytes.
    static std::optional<engine::ValueMap> file2DictByContent(const unsigned char* data, size_t length) {
        return file2DictByContent(reinterpret_cast<const char*>(data), length);
    }

    /// An object as a dictionary keyed by member name.
    static engine::ValueMap parseJsonObject(const rapidjson::Value& object);
    /// An array as a list.
    static engine::ValueVector parseJsonArray(const rapidjson::Value& array);
    /// Any value: containers as above; strings as they are; integers in decimal; other numbers with
    /// six decimals; true "1", false "0", null "".
    static engine::Value parseJsonT(const rapidjson::Value& value);
};
