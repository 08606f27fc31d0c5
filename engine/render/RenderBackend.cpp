/*
 * Gives each device a unique generation number and keeps a list of the live ones, so a GPU handle
 * can be traced back to its maker. A handle from a destroyed device or a replaced context matches
 * no generation and is merely reset.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {
// Starts at 1 because generation 0 marks a handle that names nothing.
std::atomic<uint64_t> nextGeneration{1};
std::vector<RenderBackend*>& liveBackends() {
    // Built on first use, so the list exists even for a backend constructed during static
    // initialisation.
    static std::vector<RenderBackend*> live;
    return live;
}
RenderBackend* current = nullptr;
}  // namespace

RenderBackend::RenderBackend() : generation_(nextGeneration++) { liveBackends().push_back(this); }

RenderBackend::~RenderBackend() {
    auto& live = liveBackends();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (current == this) current = nullptr;
}

bool RenderBackend::isNull() const { return std::strcmp(getName(), "null") == 0; }

void RenderBackend::onContextRecreated() { generation_ = nextGeneration++; }

bool RenderBackend::keepScreen(int, int) { return false; }
void RenderBackend::setScissor(bool, int, int, int, int) {}
void RenderBackend::presentScreen() {}
void RenderBackend::setWindowKeepsPicture(bool) {}

RenderBackend* RenderBackend::getCurrent() { return current; }
void RenderBackend::setCurrent(RenderBackend* b) { current = b; }

void RenderBackend::releaseHandle(GpuResource kind, GpuHandle& handle) {
    if (handle.generation == 0) return;
    for (RenderBackend* b : liveBackends())
        if (b->generation_ == handle.generation) {
            b->releaseResource(kind, handle);
            break;
        }
    // Resetting the handle makes a second release of it do nothing.
    handle = GpuHandle{};
}

}  // namespace engine
