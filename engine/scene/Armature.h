/// Frame animations described in a small JSON file ("zovavezad-frame-animation", version 1): the
/// data manager that loads them with their sprite sheets, and the Armature node that plays one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

/// One named animation: sprite-frame names shown `frameDuration` seconds each, looping or once.
struct ArmatureAnimationData {
    std::string name;
    std::vector<std::string> frames;
    float frameDuration = 0.1f;
    bool loop = true;
};

/// One armature: a name and its animations in file order.
struct ArmatureData {
    std::string name;
    std::vector<ArmatureAnimationData> animations;
};

/// Process-wide store of loaded armatures, keyed by armature name. Main thread only.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    /// Reads a description and the sprite sheets it names (paths beside the file); false, and
    /// nothing stored, when the file is missing, malformed, or a sheet cannot be read.
    bool addArmatureFile(const std::string& file);
    /// The armature of that name, or null.
    const ArmatureData* getArmatureData(const std::string& name) const;
    /// Forgets the armature a file added.
    void removeArmatureFile(const std::string& file);
    size_t getArmatureCount() const { return armatures_.size(); }

private:
    ArmatureDataManager() = default;
    std::map<std::string, ArmatureData> armatures_;
    std::map<std::string, std::string> nameOfFile_;
};

/// A node showing one armature; plays its animations on a child sprite.
class Armature : public Node {
public:
    /// Null when no armature of that name has been loaded.
    static RefPtr<Armature> create(const std::string& name);
    bool init(const std::string& name);
    /// Plays the animation at an index with its own frame time and loop setting; false when out of range
    /// or when none of its frames is known.
    bool playWithIndex(int index);
    /// Same by animation name.
    bool play(const std::string& animationName);
    void stop();
    /// True while an animation runs (a looping one runs until stopped).
    bool isPlaying() const;
    /// Name of the animation last started, empty before any.
    const std::string& getCurrentAnimationName() const { return current_; }
    const ArmatureData& getArmatureData() const { return data_; }
    /// The sprite showing the frames.
    Sprite* getDisplay() const { return display_.get(); }
    const char* getDescription() const override { return "Armature"; }

private:
    bool playAnimation(const ArmatureAnimationData& animation);

    ArmatureData data_;
    RefPtr<Sprite> display_;
    std::string current_;
};

}  // namespace engine
