/// The one way the game reads JSON from files, storage or the network: size-capped, parsed without
/// recursion, nesting bounded, member names checked; a refused document comes back with its reason.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// How much a document may hold before it is refused.
struct JsonLimits {
    /// Bytes of text; a longer document is refused before it is parsed.
    size_t maxBytes = 4u << 20;
    /// Objects and arrays inside one another; the top-level container counts as 1.
    unsigned maxDepth = 128;
};

/// Parses text into doc. False when it is refused: empty, too large, not JSON, nested too deep, or a
/// member name holding a NUL or another control character (such a name would read as a shorter, real
/// key). A refused document leaves doc null and, when `refusal` is given, says why in a few words.
bool parseJson(std::string_view text, rapidjson::Document& doc, const JsonLimits& limits = {},
               std::string* refusal = nullptr);

/// Reads a file through the engine's file utilities and parses it as above; a file larger than the
/// limit is refused without being read. A missing file gives false with the refusal "missing".
bool readJsonFile(const std::string& name, rapidjson::Document& doc, const JsonLimits& limits = {},
                  std::string* refusal = nullptr);

}  // namespace engine
