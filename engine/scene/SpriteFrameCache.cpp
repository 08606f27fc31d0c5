/*
 * Turns plist sprite sheets into named frames shared by the whole process. Loading resolves the
 * path, parses the XML, fetches the texture and only then touches two maps: frame name to frame,
 * and a sheet's full path to the names it added. The second map tells whether a sheet is loaded
 * and lets its frames be dropped together. Lookups hand out pointers the cache owns, so a caller
 * that keeps a frame past its removal needs its own reference.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cstdlib>
#include <pugixml.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
/// Every number in a text like "{{2,4},{10,20}}".
std::vector<float> numbersIn(const char* text) {
    std::vector<float> out;
    const char* p = text;
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // strtof leaves end at p when it finds no number, as for a lone sign; stepping over
            // that character keeps the loop from standing still.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

/// The value node following <key>name</key> in a plist dict, or an empty node.
pugi::xml_node valueOf(const pugi::xml_node& dict, const char* name) {
    // A plist dict is a flat run of siblings, key, value, key, value, so the value is the node
    // after the matching key. Calls on an empty pugixml node give empty results, which lets
    // callers chain lookups without testing each level.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == name) return k.next_sibling();
    return {};
}

// Keeps the slash so that a file name can be appended as is: "ui/hud.plist" gives "ui/", and a
// bare "hud.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, {});
}

// Every check that returns false comes before the maps are written, so a failed load leaves the
// cached frames as they were. A bad entry inside a readable sheet is only skipped, and the result
// is still true.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    auto* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plist);
    std::string text = full.empty() ? std::string() : fu->getStringFromFile(full);
    if (text.empty()) {
        log("SpriteFrameCache: cannot read %s", plist.c_str());
        return false;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
        log("SpriteFrameCache: %s is not a property list", plist.c_str());
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    if (!root || std::string(frames.name()) != "dict") {
        log("SpriteFrameCache: %s has no frames", plist.c_str());
        return false;
    }
    std::string texPath = textureFile;
    if (texPath.empty()) {
        std::string name = valueOf(valueOf(root, "metadata"), "textureFileName").text().get();
        if (name.empty()) {
            log("SpriteFrameCache: %s names no texture", plist.c_str());
            return false;
        }
        texPath = directoryOf(full) + name;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texPath);
    if (!texture) return false;

    // Keyed by the resolved path, so two spellings that resolve alike share one entry. The entry
    // exists from here on, even if no frame below is accepted.
    auto& names = framesOfFile_[full];
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.text().get();
        pugi::xml_node d = k.next_sibling();
        if (std::string(d.name()) != "dict") continue;
        std::vector<float> rect = numbersIn(valueOf(d, "frame").text().get());
        std::vector<float> offset = numbersIn(valueOf(d, "offset").text().get());
        std::vector<float> source = numbersIn(valueOf(d, "sourceSize").text().get());
        // A plist boolean is an element named true or false, so the element's name is read, not
        // its text; without the key the frame counts as not rotated.
        bool rotated = std::string(valueOf(d, "rotated").name()) == "true";
        if (rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0) {
            log("SpriteFrameCache: frame %s of %s has no rectangle", name.c_str(), plist.c_str());
            continue;
        }
        Vec2 off = offset.size() == 2 ? Vec2(offset[0], offset[1]) : Vec2::ZERO;
        // Without a source size the picture counts as untrimmed: a frame of {{2,4},{10,20}} gets
        // the size 10 by 20.
        Size src = source.size() == 2 ? Size(source[0], source[1]) : Size(rect[2], rect[3]);
        auto frame = SpriteFrame::createWithTexture(texture, Rect(rect[0], rect[1], rect[2], rect[3]),
                                                    rotated, off, src);
        if (!frame) continue;
        frames_[name] = frame;
        names.insert(name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesOfFile_.count(FileUtils::getInstance()->fullPathForFilename(plist)) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!ENGINE_CHECK(frame && !name.empty(), "SpriteFrameCache::addSpriteFrame")) return;
    // The name is not recorded under a sheet, so removeSpriteFramesFromFile leaves it alone unless
    // a sheet lists the same name.
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfFile_.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (it == framesOfFile_.end()) return;
    for (const auto& n : it->second) frames_.erase(n);
    framesOfFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    for (auto it = frames_.begin(); it != frames_.end();)
        it = it->second->getTexture() == texture ? frames_.erase(it) : std::next(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // One reference is the map's own, so nobody else holds the frame.
        if (it->second->getReferenceCount() == 1) {
            it = frames_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // A sheet whose frames are all gone may be read again later.
    if (removed)
        for (auto it = framesOfFile_.begin(); it != framesOfFile_.end();) {
            bool any = false;
            for (const auto& n : it->second) any = any || frames_.count(n);
            it = any ? std::next(it) : framesOfFile_.erase(it);
        }
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
}

}  // namespace engine
