/*
 * Loads frame animations from JSON and plays them as sprite actions. addArmatureFile() parses a
 * file, makes sure its sheets are in SpriteFrameCache and stores the result under the name given
 * inside the file. An Armature copies that data in init(), so the file must be added before
 * create(). Playing looks the frame names up in the cache again, builds an Animate from those it
 * finds and runs it on the child sprite under one tag, by which stop() and isPlaying() find it.
 */
#include "engine/scene/Armature.h"

#include <rapidjson/document.h>

#include <cfloat>

#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/util/JsonReader.h"

namespace engine {

namespace {
constexpr const char* kFormat = "zovavezad-frame-animation";
// Marks the play action on the display sprite, so stop() and isPlaying() pass over actions with
// other tags.
constexpr int kPlayTag = 0x4152;

// Keeps the trailing slash so a sheet name can be appended: "a/b/c.json" gives "a/b/", and a path
// without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The value must be an object. HasMember comes first because rapidjson's operator[] asserts on a
// missing key.
bool isString(const rapidjson::Value& v, const char* key) { return v.HasMember(key) && v[key].IsString(); }

// Parses the description; false on anything out of shape.
bool parseDescription(const std::string& text, ArmatureData& out, std::vector<std::string>& sheets) {
    rapidjson::Document doc;
    if (!parseJson(text, doc, {1u << 20, 8}) || !doc.IsObject()) return false;
    if (!isString(doc, "format") || std::string(doc["format"].GetString()) != kFormat) return false;
    if (!doc.HasMember("version") || !doc["version"].IsInt() || doc["version"].GetInt() != 1) return false;
    if (!isString(doc, "name") || doc["name"].GetStringLength() == 0) return false;
    // From here on a failed check can leave the outputs partly filled, so the caller must discard
    // them on false.
    out.name = doc["name"].GetString();
    if (!doc.HasMember("sheets") || !doc["sheets"].IsArray()) return false;
    for (const auto& s : doc["sheets"].GetArray()) {
        if (!s.IsString()) return false;
        sheets.emplace_back(s.GetString());
    }
    if (!doc.HasMember("animations") || !doc["animations"].IsArray()) return false;
    for (const auto& a : doc["animations"].GetArray()) {
        if (!a.IsObject() || !isString(a, "name") || !a.HasMember("frames") || !a["frames"].IsArray())
            return false;
        ArmatureAnimationData anim;
        anim.name = a["name"].GetString();
        for (const auto& f : a["frames"].GetArray()) {
            if (!f.IsString()) return false;
            anim.frames.emplace_back(f.GetString());
        }
        if (a.HasMember("frameDuration")) {
            const auto& d = a["frameDuration"];
            // Written as !(x > 0) to reject NaN along with zero and negatives; the upper bound
            // keeps the narrowing to float in range. Without this member the default of 0.1 s
            // stays.
            if (!d.IsNumber() || !(d.GetDouble() > 0) || d.GetDouble() > FLT_MAX) return false;
            anim.frameDuration = static_cast<float>(a["frameDuration"].GetDouble());
        }
        if (a.HasMember("loop")) {
            if (!a["loop"].IsBool()) return false;
            anim.loop = a["loop"].GetBool();
        }
        out.animations.push_back(std::move(anim));
    }
    return true;
}
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return &instance;
}

bool ArmatureDataManager::addArmatureFile(const std::string& file) {
    auto* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(file);
    std::string text = full.empty() ? std::string() : fu->getStringFromFile(full);
    if (text.empty()) {
        log("Armature: cannot read %s", file.c_str());
        return false;
    }
    ArmatureData data;
    std::vector<std::string> sheets;
    if (!parseDescription(text, data, sheets)) {
        log("Armature: %s is not a frame-animation description", file.c_str());
        return false;
    }
    std::string dir = directoryOf(full);
    auto* frames = SpriteFrameCache::getInstance();
    // Sheets load before anything is stored, so a failure here registers no armature, though
    // sheets read before the bad one are not unloaded.
    for (const auto& sheet : sheets) {
        std::string path = dir + sheet;
        if (frames->isSpriteFramesWithFileLoaded(path)) continue;
        if (!frames->addSpriteFramesWithFile(path)) {
            log("Armature: sheet %s of %s unreadable", sheet.c_str(), file.c_str());
            return false;
        }
    }
    // The file's entry is written first because the move on the next line may empty data. An
    // armature already stored under this name is replaced.
    nameOfFile_[file] = data.name;
    armatures_[data.name] = std::move(data);
    return true;
}

// The pointer refers into the map: removing the armature's file invalidates it, and loading the
// same name again changes what it points to.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : &it->second;
}

// The file must be spelled exactly as it was passed to addArmatureFile(), since that unresolved
// name is the key. Existing Armature nodes keep their own copy of the data.
void ArmatureDataManager::removeArmatureFile(const std::string& file) {
    auto it = nameOfFile_.find(file);
    if (it == nameOfFile_.end()) return;
    armatures_.erase(it->second);
    nameOfFile_.erase(it);
}

RefPtr<Armature> Armature::create(const std::string& name) { return createRef<Armature>(name); }

bool Armature::init(const std::string& name) {
    const ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        log("Armature: no armature named %s", name.c_str());
        return false;
    }
    data_ = *data;
    display_ = Sprite::create();
    if (!display_) return false;
    // The node takes the size of the first frame it can show.
    for (const auto& anim : data_.animations) {
        // Animations are tried in order until one has a known frame. If none has, init() still
        // succeeds and the sprite keeps the size it was created with.
        SpriteFrame* first = nullptr;
        for (const auto& f : anim.frames)
            if ((first = SpriteFrameCache::getInstance()->getSpriteFrameByName(f))) break;
        if (first) {
            display_->setSpriteFrame(first);
            break;
        }
    }
    Size size = display_->getContentSize();
    setContentSize(size);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Puts the sprite at the middle of the node: a 40x60 frame gives (20, 30). Playing does not
    // set the node's size again for frames of another size.
    display_->setPosition(size.width / 2, size.height / 2);
    addChild(display_.get());
    return true;
}

bool Armature::playAnimation(const ArmatureAnimationData& animation) {
    std::vector<RefPtr<SpriteFrame>> frames;
    // Unknown frames are left out rather than failing the animation, so four names with one
    // unknown play as three frames.
    for (const auto& name : animation.frames)
        if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
            frames.emplace_back(f);
    if (frames.empty()) {
        log("Armature: animation %s of %s has no known frame", animation.name.c_str(), data_.name.c_str());
        return false;
    }
    // Comes after the frame check, so a request with no known frame leaves the running animation
    // alone.
    stop();
    auto anim = Animation::createWithSpriteFrames(frames, animation.frameDuration, 1);
    auto animate = Animate::create(anim.get());
    if (!animate) return false;
    RefPtr<Action> action;
    if (animation.loop)
        action = RefPtr<Action>(RepeatForever::create(animate.get()).get());
    else
        action = RefPtr<Action>(animate.get());
    // The tag goes on the outermost action, the RepeatForever when looping, as that is the one the
    // sprite runs.
    action->setTag(kPlayTag);
    display_->runAction(action.get());
    current_ = animation.name;
    return true;
}

bool Armature::playWithIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= data_.animations.size()) return false;
    return playAnimation(data_.animations[static_cast<size_t>(index)]);
}

// The first match wins when names repeat. An unknown name returns false and leaves the current
// animation running.
bool Armature::play(const std::string& animationName) {
    for (const auto& anim : data_.animations)
        if (anim.name == animationName) return playAnimation(anim);
    return false;
}

// Needs a successful init(), which creates the sprite. The current name is kept, so it still tells
// what was started last.
void Armature::stop() { display_->stopAllActionsByTag(kPlayTag); }

bool Armature::isPlaying() const { return display_->getActionByTag(kPlayTag) != nullptr; }

}  // namespace engine
