/// Decodes the first pictures on worker threads while the window opens, so the first frame does not
/// wait for both one after the other.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace desktop {

/// One decode per picture; finish() joins them and puts the textures into the texture cache under
/// the pictures' full paths (main thread).
class PicturePreloader {
public:
    PicturePreloader() = default;
    ~PicturePreloader();
    PicturePreloader(const PicturePreloader&) = delete;
    PicturePreloader& operator=(const PicturePreloader&) = delete;

    /// Starts decoding the pictures (names as the game gives them, resolved through the search paths now).
    void start(const std::vector<std::string>& files);
    /// Waits for the decodes and caches what was decoded; missing pictures are left to the game.
    void finish();

private:
    struct Job {
        std::string fullPath;
        engine::RefPtr<engine::Texture2D> texture;
        std::thread worker;
    };
    std::vector<Job> jobs_;
};

}  // namespace desktop
