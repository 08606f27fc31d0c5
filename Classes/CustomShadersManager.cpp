#include "CustomShadersManager.h"

#include <new>

#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"

namespace {
constexpr const char* kVertexFile = "res/shaders/CS_DualFaces.vert";
constexpr const char* kFragmentFile = "res/shaders/CS_DualFaces.frag";
}  // namespace

CustomShadersManager* CustomShadersManager::getInstance() {
    static CustomShadersManager* instance = new (std::nothrow) CustomShadersManager();
    return instance;
}

bool CustomShadersManager::initialize() {
    auto* cache = engine::GLProgramCache::getInstance();
    engine::RefPtr<engine::GLProgram> program = cache->getGLProgram(kDualFacesProgram);
    if (program) {
        // A program of that name survives from an earlier start (or a lost context): rebuild it in place
        // so every sprite holding it draws with the fresh build.
        if (!program->initWithFilenames(kVertexFile, kFragmentFile) || !program->link()) {
            engine::log("CustomShadersManager: %s could not be rebuilt: %s", kDualFacesProgram,
                        program->getErrorLog().c_str());
            return false;
        }
        program->updateUniforms();
    } else {
        program = engine::GLProgram::createWithFilenames(kVertexFile, kFragmentFile);
        if (!program) {
            engine::log("CustomShadersManager: %s could not be built from %s and %s", kDualFacesProgram,
                        kVertexFile, kFragmentFile);
            return false;
        }
    }
    cache->addGLProgram(program.get(), kDualFacesProgram);
    initialized_ = true;
    return true;
}
