/*
 * Draws a frame in two phases. During the scene visit, commands are copied or referenced into
 * z-sorted queues, where groups are queues nested inside other queues. Then render() walks the
 * root queue, merging neighbouring triangles into batches, and resets everything for the next
 * visit. A render target collects into a queue outside the frame's tree and runs as soon as it is
 * closed, in the middle of the visit. With partial redraw, the frame is first written down as a
 * flat list and compared with the last one shown, and only the differing rectangles are run.
 * Submission is refused while commands execute, because the queues are being walked.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/RedrawFlag.h"
#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Batch indices are 16-bit. With at most 65535 vertices in a batch, the highest index is 65534 and
// still fits.
constexpr uint32_t kMaxBatchVertices = 65535;
constexpr int kMaxStencilLayers = 8;
// The most negative float; numeric_limits<float>::min() would be the smallest positive one.
constexpr float kLowestZ = -std::numeric_limits<float>::max();
}  // namespace

// A null backend is replaced by the null implementation, so backend_ can be used without checks.
// resetFrame() must run before any submission because push() needs a root queue on the stack.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = createNullRenderBackend();
    RenderBackend::setCurrent(backend_.get());
    batchVertices_.reserve(4096);
    batchIndices_.reserve(6144);
    resetFrame();
}

Renderer::~Renderer() {
    // Another renderer may have made its backend current since; that one must stay registered.
    if (RenderBackend::getCurrent() == backend_.get()) RenderBackend::setCurrent(nullptr);
}

std::unique_ptr<Renderer> Renderer::createNull() {
    return std::make_unique<Renderer>(createNullRenderBackend());
}

// ---- queues ----
uint32_t Renderer::newQueue() {
    // Queue slots are reused from frame to frame, and clear() keeps their memory. Growing queues_
    // may move the queues, so no reference to a queue may be held across this call.
    if (queuesUsed_ == queues_.size()) queues_.emplace_back();
    queues_[queuesUsed_].clear();
    return queuesUsed_++;
}

// Adds an entry to the innermost open queue. What `index` refers to depends on the type: a record
// in the list for that type, or for GROUP the number of the nested queue. CLIP_CONTENT and
// CLIP_END do not read it.
void Renderer::push(EntryType type, float z, uint32_t index) {
    queues_[stack_.back()].push_back(Entry{z, seq_++, type, index});
}

void Renderer::resetFrame() {
    // Setting the count to zero first makes the root queue number 0 again. The lists are cleared
    // but keep their capacity, so a steady scene soon stops allocating.
    queuesUsed_ = 0;
    stack_.clear();
    stack_.push_back(newQueue());
    vertices_.clear();
    indices_.clear();
    triangles_.clear();
    customs_.clear();
    clips_.clear();
    clears_.clear();
    seq_ = 0;
    openClips_ = 0;
}

// Vertices and indices are copied here, so the caller's arrays need to last only for this call.
// The texture and program are kept as pointers and must stay alive until the queue has run.
void Renderer::addTriangles(float z, const TrianglesInfo& info, const Mat4& mv) {
    if (!ENGINE_CHECK(!executing_, "Renderer::addTriangles")) return;
    if (!info.vertices || !info.indices || info.vertexCount == 0 || info.indexCount == 0) return;
    // A single run must fit into an empty batch, since executeQueue() never splits one.
    if (!ENGINE_CHECK(info.vertexCount <= kMaxBatchVertices, "Renderer::addTriangles")) return;
    GLProgram* program = info.program;
    if (!program) {
        // Names made once: a look-up per quad must not allocate.
        static const std::string textured(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
        static const std::string plain(GLProgramCache::SHADER_POSITION_COLOR);
        program = GLProgramCache::getInstance()->getGLProgram(info.texture ? textured : plain);
    }
    auto vStart = static_cast<uint32_t>(vertices_.size());
    auto iStart = static_cast<uint32_t>(indices_.size());
    vertices_.resize(vStart + info.vertexCount);
    // Taken after the resize, which may move the storage.
    V3F_C4B_T2F* out = vertices_.data() + vStart;
    for (uint32_t i = 0; i < info.vertexCount; ++i) {
        out[i] = info.vertices[i];
        out[i].vertices = mv.transformPoint(info.vertices[i].vertices);
    }
    // Indices stay relative to the run's own first vertex. executeQueue() adds the offset once the
    // place in the batch is known.
    indices_.insert(indices_.end(), info.indices, info.indices + info.indexCount);
    triangles_.push_back(
        TriangleRecord{info.texture, program, info.blend, vStart, info.vertexCount, iStart, info.indexCount});
    ++stats_.commands;
    push(EntryType::TRIANGLE_BATCH, z, static_cast<uint32_t>(triangles_.size() - 1));
}

void Renderer::addQuad(float z, Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad& quad, const Mat4& mv) {
    // The triangles are tl, bl, tr and br, tr, bl. They share the bl-tr diagonal and wind the same
    // way, so face culling treats both alike.
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 3, 2, 1};
    TrianglesInfo info;
    info.texture = texture;
    info.program = program;
    info.blend = blend;
    // The quad is read as an array of four vertices, which relies on its members lying next to
    // each other in the order tl, bl, tr, br.
    info.vertices = &quad.tl;
    info.vertexCount = 4;
    info.indices = kQuadIndices;
    info.indexCount = 6;
    addTriangles(z, info, mv);
}

// Only the pointer is stored, so the command must outlive the frame. Its z-order is read now, but
// its function and transform are read when it runs: a transform changed after this call still
// takes effect, a changed z-order does not.
void Renderer::addCustomCommand(CustomCommand* command) {
    if (!ENGINE_CHECK(command && command->func, "Renderer::addCustomCommand")) return;
    if (!ENGINE_CHECK(!executing_, "Renderer::addCustomCommand")) return;
    customs_.push_back(command);
    ++stats_.commands;
    push(EntryType::CUSTOM, command->globalZOrder, static_cast<uint32_t>(customs_.size() - 1));
}

void Renderer::pushGroup(float z) {
    if (!ENGINE_CHECK(!executing_, "Renderer::pushGroup")) return;
    uint32_t q = newQueue();
    // Recorded before the new queue goes on the stack, so the entry lands in the parent. The other
    // way round, the group would contain itself and execution would never end.
    push(EntryType::GROUP, z, q);
    stack_.push_back(q);
}

void Renderer::popGroup() {
    // The root queue, or the queue of the innermost open pass, must not be popped. If a pass began
    // at depth 3, its own queue makes 4 and the floor is 4, so only groups opened inside the pass
    // can be closed.
    size_t floor = passes_.empty() ? 1 : passes_.back().stackDepth + 1;
    if (!ENGINE_CHECK(stack_.size() > floor, "Renderer::popGroup")) return;
    stack_.pop_back();
}

// True with zero to seven clips open. beginClipStencil() does not check this itself, so callers
// ask first.
bool Renderer::canNestClip() const { return openClips_ < kMaxStencilLayers; }

void Renderer::beginClipStencil(float z, bool inverted, float alphaThreshold) {
    pushGroup(z);
    clips_.push_back(ClipRecord{inverted, alphaThreshold});
    push(EntryType::CLIP_STENCIL, z, static_cast<uint32_t>(clips_.size() - 1));
    pushGroup(z);
    ++openClips_;
}

void Renderer::beginClipContent() {
    popGroup();
    push(EntryType::CLIP_CONTENT, 0, 0);
    pushGroup(0);
}

void Renderer::endClip() {
    popGroup();
    push(EntryType::CLIP_END, 0, 0);
    popGroup();
    --openClips_;
}

// ---- render targets ----
void Renderer::beginRenderTarget(const RenderTargetPass& pass) {
    if (!ENGINE_CHECK(!executing_, "Renderer::beginRenderTarget")) return;
    uint32_t q = newQueue();
    // The depth is noted before the pass's queue is pushed, so endRenderTarget() can cut the stack
    // back to it. No entry is added to the parent queue: the frame itself never runs a pass.
    passes_.push_back(OpenPass{pass, q, stack_.size()});
    stack_.push_back(q);
}

void Renderer::clearRenderTarget(const Color4F& color, bool depthStencil) {
    if (!ENGINE_CHECK(!passes_.empty(), "Renderer::clearRenderTarget")) return;
    // Added to the pass's own queue and not through push(), so it is not caught in a group that
    // happens to be open.
    clears_.push_back(ClearRecord{color, depthStencil});
    // A clear comes before everything queued for the target, whatever its z-order.
    queues_[passes_.back().queue].push_back(
        Entry{kLowestZ, seq_++, EntryType::CLEAR, static_cast<uint32_t>(clears_.size() - 1)});
}

void Renderer::endRenderTarget() {
    if (!ENGINE_CHECK(!passes_.empty(), "Renderer::endRenderTarget")) return;
    // A texture drawn into may be on screen.
    RedrawFlag::raise();
    // Tells render() that texture contents changed during this visit, which the recorded geometry
    // alone would not show.
    targetDrawn_ = true;
    OpenPass open = passes_.back();
    passes_.pop_back();
    // Drops the pass's queue together with any groups left open inside it.
    stack_.resize(open.stackDepth);

    uint32_t previousTarget = backend_->getBoundRenderTarget();
    Mat4 previousProjection = currentProjection_;
    int previousLayer = stencilLayer_;
    // Clip layers count from 0 again within the pass; the outer value is put back afterwards.
    stencilLayer_ = -1;
    backend_->bindRenderTarget(open.pass.target);
    backend_->setViewport(0, 0, open.pass.pixelsWide, open.pass.pixelsHigh);
    currentProjection_ = open.pass.projection;
    executing_ = true;
    executeQueue(open.queue);
    // The last batch must go out before the target and projection are restored, as flush() draws
    // with whatever is in force.
    flush();
    executing_ = false;
    stencilLayer_ = previousLayer;
    currentProjection_ = previousProjection;
    backend_->bindRenderTarget(previousTarget);
    // The screen's viewport is enough even for nested passes: an outer pass sets its own target
    // and viewport when it ends.
    backend_->setViewport(0, 0, static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height));
    // Only the entries are dropped. The queue slot and the pass's vertices stay in use until
    // resetFrame(), because other records may follow them in the lists.
    queues_[open.queue].clear();
    // Outside a frame (a bake before the first render) nothing else is queued: start afresh.
    if (passes_.empty() && stack_.size() == 1 && queues_[stack_[0]].empty()) resetFrame();
}

// ---- execution ----
void Renderer::render() {
    if (!ENGINE_CHECK(passes_.empty(), "Renderer::render")) {
        passes_.clear();
    }
    const int w = static_cast<int>(frameSize_.width), h = static_cast<int>(frameSize_.height);
    currentProjection_ = computeProjection(projection_, winSize_);
    bool full = RedrawFlag::takeFull();
    bool partial = partialRedraw_ && backend_->keepScreen(w, h);
    damage_ = ScreenDamage{};
    // Full repaint is the default; only a comparison with a recorded frame can narrow it.
    damage_.full = true;
    if (partial) {
        now_.items.clear();
        // Starts true if a render target was drawn; recordQueue() can also set it but does not
        // clear it.
        now_.opaque = targetDrawn_;
        recordQueue(stack_.front());
        // Lends the geometry to now_ without copying. It must be swapped back below, before
        // execution reads vertices_ and indices_ again.
        now_.vertices.swap(vertices_);
        now_.indices.swap(indices_);
        // The old record is comparable only if it was made with the same sizes, projection and
        // clear colour; otherwise the whole screen is repainted.
        bool sameScreen = haveLast_ && lastFrameSize_ == frameSize_ && lastWinSize_ == winSize_ &&
                          lastProjection_ == projection_ && lastClearColor_ == clearColor_;
        DamageOptions options;
        options.minMovePixels = exactNext_ ? 0.f : 1.f;
        if (!full && sameScreen) damage_ = findScreenDamage(last_, now_, currentProjection_, w, h, options);
        now_.vertices.swap(vertices_);
        now_.indices.swap(indices_);
    }
    presented_ = !damage_.isNone();
    if (damage_.full) {
        executeScreen(nullptr);
    } else {
        // The whole queue runs once for each rectangle. Execution leaves the records in place, so
        // they can be replayed, and a run that reaches two rectangles counts twice in the
        // statistics.
        for (const PixelRect& r : damage_.rects) executeScreen(&r);
        // A scissor left on would also limit later clears and draws, including those of render
        // targets.
        backend_->setScissor(false, 0, 0, 0, 0);
    }
    lastPartial_ = partial && presented_ && !damage_.full;
    if (partial && presented_) backend_->presentScreen();
    exactNext_ = false;
    settlePending_ = partial && damage_.creeping;
    // The frame just drawn is what the next one is compared with; a frame not drawn leaves the last one.
    if (partial && presented_) {
        // Swapping is enough, as resetFrame() empties what comes back. Because an undrawn frame
        // leaves last_ alone, small changes are measured against what is on screen and add up over
        // several frames.
        std::swap(last_.items, now_.items);
        last_.vertices.swap(vertices_);
        last_.indices.swap(indices_);
        last_.opaque = now_.opaque;
        lastFrameSize_ = frameSize_;
        lastWinSize_ = winSize_;
        lastProjection_ = projection_;
        lastClearColor_ = clearColor_;
    }
    // An undrawn partial frame keeps the earlier record. A frame made without partial redraw drops
    // it, since nothing was recorded for what the screen now shows.
    haveLast_ = partial && (haveLast_ || presented_);
    targetDrawn_ = false;
    lastStats_ = stats_;
    stats_ = FrameStats{};
    // Must come last: everything above still reads the queues and lists.
    resetFrame();
}

void Renderer::executeScreen(const PixelRect* scissor) {
    backend_->bindRenderTarget(0);
    backend_->setViewport(0, 0, static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height));
    // Set before the clear, so that only this rectangle is wiped.
    if (scissor) backend_->setScissor(true, scissor->x, scissor->y, scissor->width, scissor->height);
    backend_->clear(clearColor_, true, true);
    stencilLayer_ = -1;
    executing_ = true;
    scissor_ = scissor;
    executeQueue(stack_.front());
    flush();
    // The pointer is valid only during this call. Resetting it also keeps render-target passes
    // from being filtered by a screen rectangle.
    scissor_ = nullptr;
    executing_ = false;
}

// Compares the bounding box of the projected vertices with the rectangle. The box may be larger
// than the triangles, so a run can be kept needlessly. The vertices already include the
// model-view, so the projection alone is applied.
bool Renderer::outsideScissor(const TriangleRecord& r) const {
    if (!scissor_) return false;
    const float w = frameSize_.width, h = frameSize_.height;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (uint32_t i = 0; i < r.vertexCount; ++i) {
        float cw = 1;
        Vec3 p = currentProjection_.transformHomogeneous(vertices_[r.vertexStart + i].vertices, cw);
        // A point at or behind the eye has no usable screen position, so the run is kept.
        if (cw <= 1e-6f) return false;
        // Maps -1..1 to pixels counted from the bottom left: with a width of 720, 0.5 becomes 1.5
        // * 0.5 * 720 = 540.
        float x = (p.x / cw + 1) * 0.5f * w, y = (p.y / cw + 1) * 0.5f * h;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // A pixel of slack for filtering and rounding.
    return x1 + 1 < static_cast<float>(scissor_->x) ||
           x0 - 1 > static_cast<float>(scissor_->x + scissor_->width) ||
           y1 + 1 < static_cast<float>(scissor_->y) ||
           y0 - 1 > static_cast<float>(scissor_->y + scissor_->height);
}

void Renderer::setWindowPresentsDamage(bool on) {
    if (windowPresentsDamage_ == on) return;
    windowPresentsDamage_ = on;
    backend_->setWindowKeepsPicture(on);
    // The recorded frame no longer vouches for what the buffer holds, so the next frame is drawn
    // whole.
    haveLast_ = false;
    RedrawFlag::raiseFull();
}

void Renderer::setPartialRedraw(bool on) {
    if (partialRedraw_ == on) return;
    partialRedraw_ = on;
    haveLast_ = false;
    RedrawFlag::raiseFull();
}

void Renderer::recordQueue(uint32_t q) {
    Queue& queue = queues_[q];
    auto byZ = [](const Entry& a, const Entry& b) { return a.z < b.z; };
    // The same ordering as in executeQueue(), so the record matches the drawing order. Sorting
    // happens in place, so execution then finds the queue already sorted.
    if (!std::is_sorted(queue.begin(), queue.end(), byZ)) std::stable_sort(queue.begin(), queue.end(), byZ);
    for (const Entry& e : queue) {
        DrawItem item;
        switch (e.type) {
            case EntryType::TRIANGLE_BATCH: {
                const TriangleRecord& r = triangles_[e.index];
                item.texture = r.texture;
                // A texture can get new contents under the same pointer; the version makes that
                // visible to the comparison.
                item.textureVersion = r.texture ? r.texture->getContentVersion() : 0;
                item.program = r.program;
                item.blend = r.blend;
                item.vertexStart = r.vertexStart;
                item.vertexCount = r.vertexCount;
                item.indexStart = r.indexStart;
                item.indexCount = r.indexCount;
                break;
            }
            case EntryType::CUSTOM:
                // A custom command draws by its own means: its picture cannot be compared.
                now_.opaque = true;
                // `continue` skips the push_back at the end of the loop, while `break` leads to
                // it.
                continue;
            case EntryType::GROUP:
                // Groups are flattened: their items are recorded at the group's place, with no
                // item for the group itself.
                recordQueue(e.index);
                continue;
            case EntryType::CLIP_STENCIL:
                item.kind = DrawItem::Kind::CLIP_STENCIL;
                item.inverted = clips_[e.index].inverted;
                item.alphaThreshold = clips_[e.index].alphaThreshold;
                break;
            case EntryType::CLIP_CONTENT:
                item.kind = DrawItem::Kind::CLIP_CONTENT;
                break;
            case EntryType::CLIP_END:
                item.kind = DrawItem::Kind::CLIP_END;
                break;
            case EntryType::CLEAR:
                continue;  // only render-target passes clear
        }
        now_.items.push_back(item);
    }
}

void Renderer::executeQueue(uint32_t q) {
    Queue& queue = queues_[q];
    auto byZ = [](const Entry& a, const Entry& b) { return a.z < b.z; };
    // Equal z keeps submission order, which needs the stable sort: A at 0, B at -1, C at 0 run as
    // B, A, C. Most scenes use few z-orders, so the check first avoids needless sorting.
    if (!std::is_sorted(queue.begin(), queue.end(), byZ)) std::stable_sort(queue.begin(), queue.end(), byZ);
    for (const Entry& e : queue) {
        switch (e.type) {
            case EntryType::TRIANGLE_BATCH: {
                const TriangleRecord& r = triangles_[e.index];
                // A partial repaint leaves out what cannot reach its rectangle: fewer draw calls.
                if (outsideScissor(r)) break;
                GLProgram* program = r.program;
                // While a clip's shape is written, textured runs use the alpha-test program in
                // place of their own, so transparent texels can be left out of the shape. With a
                // threshold of 1 or more the run keeps its program.
                if (writingStencil_ && stencilAlpha_ < 1 && r.texture)
                    program = GLProgramCache::getInstance()->getGLProgram(
                        GLProgramCache::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST);
                bool same = !batchIndices_.empty() && r.texture == batchTexture_ &&
                            program == batchProgram_ && r.blend == batchBlend_;
                // Flush before the batch fields below are overwritten, since flush() reads them. A
                // batch of 65533 vertices cannot take a quad: 65537 is over the limit, so the quad
                // starts a new batch.
                if (!same || batchVertices_.size() + r.vertexCount > kMaxBatchVertices) flush();
                batchTexture_ = r.texture;
                batchProgram_ = program;
                batchBlend_ = r.blend;
                // Shifts the run's indices to its place in the batch: after 8 vertices, index 2
                // becomes 10.
                auto base = static_cast<uint16_t>(batchVertices_.size());
                batchVertices_.insert(batchVertices_.end(), vertices_.begin() + r.vertexStart,
                                      vertices_.begin() + r.vertexStart + r.vertexCount);
                for (uint32_t k = 0; k < r.indexCount; ++k)
                    batchIndices_.push_back(static_cast<uint16_t>(base + indices_[r.indexStart + k]));
                break;
            }
            case EntryType::CUSTOM: {
                flush();
                CustomCommand* c = customs_[e.index];
                // Called without a check, as addCustomCommand() refuses empty functions. With
                // several damage rectangles it can run more than once in a frame.
                c->func(this, c->transform);
                break;
            }
            case EntryType::GROUP:
                // No flush at the group's borders, so runs inside and outside it can share a
                // batch.
                executeQueue(e.index);
                break;
            case EntryType::CLIP_STENCIL: {
                // Triangles already batched belong to the stencil state before this clip and must
                // be drawn under it.
                flush();
                const ClipRecord& c = clips_[e.index];
                clipStack_.push_back(c);
                ++stencilLayer_;
                backend_->beginStencilWrite(stencilLayer_, c.inverted);
                writingStencil_ = true;
                stencilAlpha_ = c.alphaThreshold;
                break;
            }
            case EntryType::CLIP_CONTENT:
                // Must come before the two fields below change, as flush() takes the alpha
                // threshold from them.
                flush();
                backend_->beginStencilTest(stencilLayer_);
                writingStencil_ = false;
                stencilAlpha_ = 1;
                break;
            case EntryType::CLIP_END:
                flush();
                // Ends the current layer before the counter steps back to the enclosing one, or to
                // -1 when there is none.
                backend_->endStencil(stencilLayer_);
                --stencilLayer_;
                if (!clipStack_.empty()) clipStack_.pop_back();
                break;
            case EntryType::CLEAR: {
                flush();
                const ClearRecord& c = clears_[e.index];
                backend_->clear(c.color, true, c.depthStencil);
                break;
            }
        }
    }
}

void Renderer::flush() {
    // Callers may flush at any state change; with nothing batched it costs no draw call.
    if (batchIndices_.empty()) return;
    DrawBatch b;
    b.texture = batchTexture_;
    b.program = batchProgram_;
    b.blend = batchBlend_;
    // Points into the batch's own storage, which is emptied and refilled after draw() returns.
    b.vertices = batchVertices_.data();
    b.vertexCount = static_cast<uint32_t>(batchVertices_.size());
    b.indices = batchIndices_.data();
    b.indexCount = static_cast<uint32_t>(batchIndices_.size());
    // Only the projection, as the model-view was applied to the vertices in addTriangles().
    b.mvp = currentProjection_;
    b.alphaThreshold = writingStencil_ ? stencilAlpha_ : 1.f;
    backend_->draw(b);
    ++stats_.drawCalls;
    stats_.vertices += b.vertexCount;
    batchVertices_.clear();
    batchIndices_.clear();
}

void Renderer::addDrawnBatches(uint32_t drawCalls, uint32_t vertices) {
    stats_.drawCalls += drawCalls;
    stats_.vertices += vertices;
}

// ---- projection ----
Mat4 Renderer::computeProjection(Projection p, const Size& win) {
    // A size of zero or less becomes 1, so the projection never divides by zero.
    float w = win.width > 0 ? win.width : 1, h = win.height > 0 ? win.height : 1;
    if (p == Projection::_2D) return Mat4::orthographic(0, w, 0, h, -1024, 1024);
    // The eye sits where a 60-degree view shows exactly the window's height on the z = 0 plane.
    float zEye = (h / 2) / std::tan(degreesToRadians(30));
    // For a height of 1280, zEye is 640 / tan 30° ≈ 1108.5 and the far plane lies at about 1748.5.
    // Geometry is therefore visible down to z = -640 and up to 10 units in front of the eye.
    Mat4 proj = Mat4::perspective(degreesToRadians(60), w / h, 10, zEye + h / 2);
    // Looking straight at the window's centre puts design point (0, 0) in the bottom-left corner
    // of the screen.
    Mat4 view = Mat4::lookAt(Vec3(w / 2, h / 2, zEye), Vec3(w / 2, h / 2, 0), Vec3(0, 1, 0));
    return proj * view;
}

bool Renderer::checkVisibility(const Mat4& mv, const Size& size) const {
    // A pass has its own projection, so the screen's bounds say nothing about it.
    if (!passes_.empty()) return true;
    // Cached because nodes may ask many times per frame. It is computed from the settings and not
    // taken from currentProjection_, which render() updates only after the visit.
    if (!cullProjectionValid_ || cullProjectionKind_ != projection_ || cullWinSize_ != winSize_) {
        cullProjection_ = computeProjection(projection_, winSize_);
        cullProjectionKind_ = projection_;
        cullWinSize_ = winSize_;
        cullProjectionValid_ = true;
    }
    Mat4 m = cullProjection_ * mv;
    const Vec3 corners[4] = {
        {0, 0, 0}, {size.width, 0, 0}, {0, size.height, 0}, {size.width, size.height, 0}};
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const Vec3& c : corners) {
        float w = 1;
        Vec3 p = m.transformHomogeneous(c, w);
        if (w <= 1e-6f) return true;  // behind the eye: let the device clip it
        minX = std::min(minX, p.x / w);
        maxX = std::max(maxX, p.x / w);
        minY = std::min(minY, p.y / w);
        maxY = std::max(maxY, p.y / w);
    }
    // Tests the bounding box of the four corners: a rotated rectangle near a corner of the screen
    // may count as visible though it is not, and touching an edge counts as visible.
    return !(maxX < -1 || minX > 1 || maxY < -1 || minY > 1);
}

// ---- custom command helpers ----
void Renderer::drawMesh(Mesh* mesh, GLProgram* program, Texture2D* t0, Texture2D* t1, const BlendFunc& blend,
                        const Mat4& mv) {
    if (!ENGINE_CHECK(mesh && program, "Renderer::drawMesh")) return;
    // Keeps the order: triangles batched earlier must be drawn before the mesh.
    flush();
    MeshDraw d;
    d.mesh = mesh;
    d.program = program;
    d.textures[0] = t0;
    d.textures[1] = t1;
    d.blend = blend;
    // Mesh vertices are still in local space, so the model-view goes into the matrix here, unlike
    // for batches.
    d.mvp = currentProjection_ * mv;
    backend_->drawMesh(d);
    ++stats_.drawCalls;
    stats_.vertices += mesh->getVertexCount();
}

// ---- device ----
bool Renderer::saveScreenshot(const std::string& fullPath) {
    int w = static_cast<int>(frameSize_.width), h = static_cast<int>(frameSize_.height);
    std::vector<uint8_t> rgba;
    if (!backend_->readPixels(0, 0, 0, w, h, rgba)) return false;
    std::vector<uint8_t> topDown(rgba.size());
    size_t row = static_cast<size_t>(w) * 4;
    // The pixels arrive bottom row first, while the image wants the top row first. With h = 3,
    // output rows 0, 1, 2 come from rows 2, 1, 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.data() + static_cast<size_t>(h - 1 - y) * row, row,
                    topDown.data() + static_cast<size_t>(y) * row);
    Image img;
    if (!img.initWithRawData(std::move(topDown), w, h)) return false;
    return img.saveToPNG(fullPath);
}

void Renderer::onContextRecreated() {
    // The old picture went with the context, so the next frame must not rely on it.
    RedrawFlag::raiseFull();
    backend_->onContextRecreated();
    // Programs can be built only once the backend is ready again; the callback runs last so that
    // it finds both restored.
    GLProgramCache::getInstance()->reloadDefaultGLPrograms();
    if (contextRecreated_) contextRecreated_();
}

}  // namespace engine
