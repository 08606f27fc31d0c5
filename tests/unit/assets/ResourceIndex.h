// Reading the packaged resources the way the game names them: files under res/, sheet frames, PNG sizes,
// MP3 frames, and the string literals of the game's sources.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace assets_test {

/// Repository root (the tests run from it; the macro is the fallback).
std::string repoRoot();

/// Whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

/// Pixel size of a PNG file, or nothing when the file is not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::string& path);

/// One frame of a property-list sheet, in texture pixels.
struct SheetFrame {
    int x = 0, y = 0, w = 0, h = 0;
    int sourceW = 0, sourceH = 0;
    bool rotated = false;
};

/// A parsed sheet: its frames, texture file (beside the plist) and declared texture size.
struct Sheet {
    bool valid = false;
    std::string error;
    std::map<std::string, SheetFrame> frames;
    std::string texturePath;
    int textureW = 0, textureH = 0;
};

/// Parses a sheet in our plist layout (frames + metadata); valid is false with an error otherwise.
Sheet loadSheet(const std::string& plistPath);

/// Relative paths (from the repository root, starting with "res/") of every file under res/.
std::vector<std::string> listResourceFiles();

/// Every sheet under res/ (plists with a "frames" dictionary), keyed by their relative path.
std::map<std::string, Sheet> loadAllSheets();

/// Duration in seconds of an MPEG audio file, walking its frame headers; nothing when a frame is broken.
std::optional<double> mp3Duration(const std::string& path);

/// The string literals of C++ source text (comments skipped, escapes resolved, adjacent literals kept apart).
std::vector<std::string> stringLiterals(const std::string& source);

/// A printf-style name ("fold_%d.mp3", "water_anima%02d.png") as a regular expression; the name itself
/// (escaped) when it has no conversion.
std::string patternToRegex(const std::string& name);

/// What the game names and what the resources hold, for the reference check.
struct ResourceIndex {
    std::set<std::string> files;        // "res/..." paths
    std::set<std::string> frameNames;   // every frame of every sheet
    std::set<std::string> remoteNames;  // names served by a remote host
};

/// Builds the index from res/ and the manifest's remote entries.
ResourceIndex buildIndex();

/// The names among literals that do not resolve to a packaged file or frame (empty when all resolve).
std::vector<std::string> unresolvedReferences(const std::vector<std::string>& literals,
                                              const ResourceIndex& index);

}  // namespace assets_test
