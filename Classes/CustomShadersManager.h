/// Registers the game's own shader programs in the engine's program cache at start-up.
#pragma once

/// Process-wide, made on first use and never released.
class CustomShadersManager {
public:
    static CustomShadersManager* getInstance();
    /// Builds "CS_DualFaces" (the two-faced card) from its shader files and registers it; a program of
    /// that name already in the cache is rebuilt in place. False when the shaders cannot be built.
    bool initialize();
    bool isInitialized() const { return initialized_; }

    /// Name of the two-faced card's program in the cache.
    static constexpr const char* kDualFacesProgram = "CS_DualFaces";

private:
    CustomShadersManager() = default;
    bool initialized_ = false;
};
