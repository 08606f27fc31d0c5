// Fuzz target: a frame-animation description read from arbitrary bytes, beside the shipped sheet it names
// ("tovik.plist" and its picture are copied into the scratch folder). A description it accepts is stored
// under its name with its animations; forgetting the file forgets the armature.
#include <string>

#include "FuzzFiles.h"
#include "engine/scene/Armature.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    filefuzz::copyShipped("res/ui/masklayer/tovik.plist", "tovik.plist");
    filefuzz::copyShipped("res/ui/masklayer/tovik.png", "tovik.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* manager = engine::ArmatureDataManager::getInstance();
    const std::string file = filefuzz::writeInput("anim.ExportJson", data, size);
    if (!manager->addArmatureFile(file)) {
        if (manager->getArmatureCount() != 0) filefuzz::fail();
        return 0;
    }
    if (manager->getArmatureCount() != 1) filefuzz::fail();
    manager->removeArmatureFile(file);
    if (manager->getArmatureCount() != 0) filefuzz::fail();
    return 0;
}
