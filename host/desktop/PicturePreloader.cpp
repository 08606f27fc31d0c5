/*
 * Decodes pictures into textures, one thread each, and later hands them to the texture cache.
 * start() resolves the names and launches the threads; finish() joins each before touching its
 * texture, then empties the list.
 */
#include "PicturePreloader.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace desktop {

// Destroying a std::thread that is still joinable ends the program.
PicturePreloader::~PicturePreloader() {
    for (auto& job : jobs_)
        if (job.worker.joinable()) job.worker.join();
}

void PicturePreloader::start(const std::vector<std::string>& files) {
    jobs_.reserve(jobs_.size() + files.size());
    // The list is filled before the threads start, because each keeps a reference to its element.
    for (const auto& file : files) {
        std::string full = engine::FileUtils::getInstance()->fullPathForFilename(file);
        if (full.empty()) continue;
        jobs_.push_back(Job{full, nullptr, {}});
    }
    // Each job owns its slot; nothing else touches it until finish() has joined.
    float scale = engine::TextureCache::getInstance()->getContentScale();
    for (auto& job : jobs_)
        job.worker = std::thread([&job, scale] {
            engine::Image image;
            if (image.initWithImageFile(job.fullPath))
                job.texture = engine::Texture2D::createWithImage(image, scale);
        });
}

void PicturePreloader::finish() {
    auto* cache = engine::TextureCache::getInstance();
    for (auto& job : jobs_) {
        if (job.worker.joinable()) job.worker.join();
        // A picture cached in the meantime stays; the new copy is dropped.
        if (job.texture && !cache->getTextureForKey(job.fullPath)) {
            job.texture->setPath(job.fullPath);
            cache->addTexture(job.texture.get(), job.fullPath);
        }
        job.texture = nullptr;
    }
    jobs_.clear();
}

}  // namespace desktop
