/*
 * Loads the burst definitions into a map keyed by file path, from which createParticle builds a
 * new emitter on each call.
 */
#include "ParticleManager.h"

#include <new>

#include "engine/scene/ParticleSystem.h"

ParticleManager* ParticleManager::getInstance() {
    static ParticleManager* instance = new (std::nothrow) ParticleManager();
    return instance;
}

bool ParticleManager::initialize() {
    for (const char* file : kFiles) {
        engine::ValueMap definition = engine::ParticleSystem::readDefinition(file);
        if (!definition.empty()) definitions_[file] = std::move(definition);
    }
    // Set even when nothing could be read; createParticle then finds no entry and returns null.
    initialized_ = true;
    return true;
}

engine::RefPtr<RectEruptionParticleSystem> ParticleManager::createParticle(const std::string& file) const {
    if (!initialized_) return nullptr;
    auto it = definitions_.find(file);
    if (it == definitions_.end()) return nullptr;
    return RectEruptionParticleSystem::create(it->second);
}
