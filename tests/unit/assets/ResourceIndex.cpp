/*
 * Turns the resource folder and C++ source text into data that tests can compare.
 * listResourceFiles walks res/, loadAllSheets picks the sheet plists out of that list for
 * loadSheet to parse, and buildIndex merges the paths and frame names with the remote names of the
 * manifest. On the other side, stringLiterals pulls quoted names out of source text and
 * unresolvedReferences checks them against the index through resolves. pngSize and mp3Duration
 * stand apart and read the bytes of a single file. Nothing is cached between calls, so results
 * follow the disk as it is at that moment.
 */
#include "ResourceIndex.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace assets_test {

// The current folder counts as the root only when it holds both res and assets/manifest.txt. The
// check runs on every call, so a change of working directory can change the answer.
std::string repoRoot() {
    if (fs::exists("res") && fs::exists("assets/manifest.txt")) return fs::current_path().string();
    return ZV_SOURCE_ROOT;
}

// Binary mode keeps the bytes untranslated, which mp3Duration relies on because it steps through
// the file by byte offsets. A caller cannot tell an empty file from an unreadable one.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads just the first 24 bytes: the 8-byte signature, the length and type of the first chunk,
// then width and height. A shorter file fails the read and gives nothing. Pixel data and checksums
// are not looked at.
std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, head) || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR") {
        return std::nullopt;
    }
    // PNG stores numbers with the high byte first, so the bytes 00 00 05 A0 give 5 * 256 + 160 =
    // 1440 on any host.
    auto be32 = [&](int at) {
        return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 | int(head[at + 3]);
    };
    return std::make_pair(be32(16), be32(20));
}

namespace {

// "{{x,y},{w,h}}", "{w,h}": every integer in order.
std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    // The optional fraction is matched together with its integer, so "{10.5,7}" gives 10 and 7
    // (cut toward zero) and not three numbers. loadSheet depends on this because it checks how
    // many numbers came back.
    std::regex num("-?\\d+(\\.\\d+)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), num); it != std::sregex_iterator(); ++it) {
        out.push_back(int(std::stod(it->str())));
    }
    return out;
}

// The value node that follows <key>name</key> in a plist dict.
pugi::xml_node valueOf(pugi::xml_node dict, const char* name) {
    // Keys and values are siblings in a plist dict, so the value is simply the next node. This
    // works because pugixml drops whitespace-only text by default. A missing key gives a null
    // node, on which text() and name() yield empty strings, so callers can chain without a check.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) == name) return k.next_sibling();
    }
    return {};
}

}  // namespace

Sheet loadSheet(const std::string& plistPath) {
    Sheet sheet;
    pugi::xml_document doc;
    if (!doc.load_file(plistPath.c_str())) {
        sheet.error = "not XML";
        return sheet;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    pugi::xml_node meta = valueOf(root, "metadata");
    if (!frames || std::string(frames.name()) != "dict" || !meta) {
        sheet.error = "no frames or metadata dictionary";
        return sheet;
    }
    // The first incomplete frame ends the parse with an error that names it. Frames read before it
    // stay in the map, so valid has to be checked before the frames are taken as complete.
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node d = k.next_sibling();
        std::vector<int> rect = numbers(valueOf(d, "frame").text().get());
        std::vector<int> source = numbers(valueOf(d, "sourceSize").text().get());
        if (rect.size() != 4 || source.size() != 2 || !valueOf(d, "offset") || !valueOf(d, "rotated")) {
            sheet.error =
                std::string("frame ") + k.text().get() + " lacks frame, offset, rotated or sourceSize";
            return sheet;
        }
        // The order of these values must follow the field order of SheetFrame. A plist boolean is
        // an element without text, <true/> or <false/>, so the flag is read from the node's name.
        SheetFrame f{rect[0],
                     rect[1],
                     rect[2],
                     rect[3],
                     source[0],
                     source[1],
                     std::string(valueOf(d, "rotated").name()) == "true"};
        sheet.frames[k.text().get()] = f;
    }
    std::string texture = valueOf(meta, "textureFileName").text().get();
    std::vector<int> size = numbers(valueOf(meta, "size").text().get());
    if (texture.empty() || size.size() != 2) {
        sheet.error = "metadata lacks textureFileName or size";
        return sheet;
    }
    sheet.texturePath = (fs::path(plistPath).parent_path() / texture).string();
    sheet.textureW = size[0];
    sheet.textureH = size[1];
    // Set only here, after every check has passed; each early return above leaves it false and
    // fills in error.
    sheet.valid = true;
    return sheet;
}

std::vector<std::string> listResourceFiles() {
    std::vector<std::string> out;
    fs::path root = fs::path(repoRoot());
    for (const auto& e : fs::recursive_directory_iterator(root / "res")) {
        // Forward slashes on every platform let these paths match the "res/..." literals in the
        // sources.
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).generic_string());
    }
    // Directory iteration has no defined order, so sorting keeps the result the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

std::map<std::string, Sheet> loadAllSheets() {
    std::map<std::string, Sheet> out;
    for (const std::string& rel : listResourceFiles()) {
        if (fs::path(rel).extension() != ".plist") continue;
        std::string text = readFile(repoRoot() + "/" + rel);
        if (text.find("<key>frames</key>") == std::string::npos) continue;  // particle definitions
        // A sheet that fails to parse is still entered under its path, with valid false, so a
        // caller can report it.
        out[rel] = loadSheet(repoRoot() + "/" + rel);
    }
    return out;
}

// Walks the stream from header to header, adding up samples. Each frame's length gives the
// position of the next, so damaged or extra bytes put the walk off the sync pattern and the tail
// check then rejects the file.
std::optional<double> mp3Duration(const std::string& path) {
    std::string data = readFile(path);
    size_t pos = 0;
    if (data.compare(0, 3, "ID3") == 0 && data.size() > 10) {
        // The ID3v2 size holds 7 bits in each of 4 bytes and leaves out the 10-byte header. Size
        // bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts at 267.
        size_t tag = (size_t(data[6] & 0x7f) << 21) | (size_t(data[7] & 0x7f) << 14) |
                     (size_t(data[8] & 0x7f) << 7) | size_t(data[9] & 0x7f);
        pos = 10 + tag;
    }
    static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    long samples = 0;
    int rate = 0;
    int frames = 0;
    while (pos + 4 <= data.size()) {
        auto b = [&](size_t i) { return static_cast<unsigned char>(data[pos + i]); };
        if (b(0) != 0xff || (b(1) & 0xfe) != 0xfa) break;  // MPEG-1 Layer III sync
        int bitrate = kbps[b(2) >> 4];
        int sr = rates[(b(2) >> 2) & 3];
        // Zero marks the table entries that give no usable rate, and without one the length of the
        // frame cannot be worked out.
        if (bitrate == 0 || sr == 0) return std::nullopt;
        // A frame of 128 kbps at 44100 Hz takes 144000 * 128 / 44100 = 417 bytes, or 418 with the
        // padding bit set.
        size_t len = 144000 * size_t(bitrate) / size_t(sr) + ((b(2) >> 1) & 1);
        // A frame cut off by the end of the file is not counted; pos stays at its header, so the
        // tail check fails.
        if (pos + len > data.size()) break;
        rate = sr;
        // An MPEG-1 Layer III frame holds 1152 samples per channel, so 100 frames at 44100 Hz last
        // about 2.61 s.
        samples += 1152;
        ++frames;
        pos += len;
    }
    // Only a trailing tag may follow the last frame.
    bool tail_ok = pos == data.size() || data.compare(pos, 3, "TAG") == 0;
    if (frames == 0 || rate == 0 || !tail_ok) return std::nullopt;
    return double(samples) / rate;
}

// A single pass over the text in which each branch moves i past one whole token. Comments and
// character literals need their own branches because a quote inside them would otherwise open a
// string.
std::vector<std::string> stringLiterals(const std::string& src) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < src.size()) {
        char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == '\'') {
            // character literal: skip it whole
            ++i;
            while (i < src.size() && src[i] != '\'') i += (src[i] == '\\') ? 2 : 1;
            ++i;
        } else if (c == 'R' && i + 2 < src.size() && src[i + 1] == '"') {
            size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            // A raw string ends only at its own delimiter: R"x(a)x" searches for )x" and yields a.
            // Its content is copied without resolving escapes.
            std::string delim = ")" + src.substr(i + 2, open - i - 2) + "\"";
            size_t close = src.find(delim, open + 1);
            if (close == std::string::npos) break;
            out.push_back(src.substr(open + 1, close - open - 1));
            i = close + delim.size();
        } else if (c == '"') {
            std::string lit;
            ++i;
            while (i < src.size() && src[i] != '"') {
                if (src[i] == '\\' && i + 1 < src.size()) {
                    char e = src[i + 1];
                    // Apart from \n and \t, an escape yields the character after the backslash,
                    // which suits \" and \\.
                    lit += (e == 'n') ? '\n' : (e == 't') ? '\t' : e;
                    i += 2;
                } else {
                    lit += src[i++];
                }
            }
            ++i;
            out.push_back(lit);
        } else {
            ++i;
        }
    }
    return out;
}

std::string patternToRegex(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%' && i + 1 < name.size()) {
            size_t j = i + 1;
            // Skips width and flag characters, so "%02d" and "%d" both become \d+. A percent sign
            // with no d, u, i or s after them stays a literal character.
            while (j < name.size() && (std::isdigit(static_cast<unsigned char>(name[j])) || name[j] == '-'))
                ++j;
            if (j < name.size() && (name[j] == 'd' || name[j] == 'u' || name[j] == 'i')) {
                out += "\\d+";
                // The loop's own increment then steps past the conversion letter.
                i = j;
                continue;
            }
            if (j < name.size() && name[j] == 's') {
                out += ".+";
                i = j;
                continue;
            }
        }
        // Escaping keeps the dot of "fold_%d.mp3" literal: the result is fold_\d+\.mp3.
        if (std::string(".^$|()[]{}*+?\\").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

ResourceIndex buildIndex() {
    ResourceIndex index;
    for (const std::string& f : listResourceFiles()) index.files.insert(f);
    for (const auto& [path, sheet] : loadAllSheets()) {
        for (const auto& [name, frame] : sheet.frames) index.frameNames.insert(name);
    }
    std::istringstream manifest(readFile(repoRoot() + "/assets/manifest.txt"));
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream ls(line);
        std::string kind, name;
        // Takes the first two words of a line and ignores the rest. Blank lines, one-word lines
        // and other kinds add nothing, and an unreadable manifest leaves the set empty.
        if (ls >> kind >> name && kind == "remote") index.remoteNames.insert(name);
    }
    return index;
}

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isPictureName(const std::string& s) { return endsWith(s, ".png") || endsWith(s, ".jpg"); }

bool anyMatches(const std::set<std::string>& names, const std::regex& re) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return std::regex_match(n, re); });
}

// Tries the readings of a literal in turn. A "res/" path may be a folder, a stem, an exact file or
// a pattern; any other literal is checked only if it ends like a picture name.
bool resolves(const std::string& lit, const ResourceIndex& index) {
    bool pattern = lit.find('%') != std::string::npos;
    if (lit.rfind("res/", 0) == 0) {
        // The added slash makes the prefix stop at a whole folder name, so "res/au" is not taken
        // for the folder res/audio.
        std::string dir = lit.back() == '/' ? lit : lit + "/";
        bool isDir = std::any_of(index.files.begin(), index.files.end(),
                                 [&](const std::string& f) { return f.rfind(dir, 0) == 0; });
        if (isDir) return true;
        // A stem the code completes ("res/audio/fold_" + n + ".mp3") must begin some file.
        std::string last = lit.substr(lit.find_last_of('/') + 1);
        if (!pattern && !last.empty() && last.find('.') == std::string::npos) {
            return std::any_of(index.files.begin(), index.files.end(),
                               [&](const std::string& f) { return f.rfind(lit, 0) == 0; });
        }
        if (!pattern) return index.files.count(lit) > 0;
        return anyMatches(index.files, std::regex(patternToRegex(lit)));
    }
    // The length test lets a bare ".png" through, since it is only an extension the code appends
    // to something.
    if (!isPictureName(lit) || lit.size() <= 4) return true;  // not a picture name: nothing to check
    if (index.remoteNames.count(lit)) return true;
    if (pattern) {
        std::regex re(patternToRegex(lit));
        return anyMatches(index.frameNames, re) ||
               anyMatches(index.files, std::regex("res/" + patternToRegex(lit)));
    }
    if (index.frameNames.count(lit) || index.files.count("res/" + lit)) return true;
    // A tail that the code joins to a prefix ("Heart_" + "A.png") must end some frame after an underscore.
    return std::any_of(index.frameNames.begin(), index.frameNames.end(),
                       [&](const std::string& n) { return endsWith(n, "_" + lit); });
}

}  // namespace

std::vector<std::string> unresolvedReferences(const std::vector<std::string>& literals,
                                              const ResourceIndex& index) {
    std::vector<std::string> out;
    for (const std::string& lit : literals) {
        // Literals with a space or line break are taken as prose and skipped. A name that appears
        // twice among the literals is reported twice.
        bool looksLikeName = lit.find(' ') == std::string::npos && lit.find('\n') == std::string::npos;
        if (looksLikeName && !resolves(lit, index)) out.push_back(lit);
    }
    return out;
}

}  // namespace assets_test
