/*
 * Bakes two face nodes into textures and draws them on one quad, leaving the shader to choose the
 * side. Setup and the setters change CPU-side state (faces, textures, the quad) and set
 * buffersDirty_. draw() then uploads the vertices if that flag is set and queues a command, and
 * onDraw() issues the mesh call when the renderer runs it. The mesh is built apart from the quad,
 * so it can be recreated without baking again.
 */
#include "DualFacesSprite.h"

#include "CustomShadersManager.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SpriteFrameCache.h"

engine::RefPtr<DualFacesSprite> DualFacesSprite::create(engine::Node* face1, engine::Node* face2,
                                                        const engine::Size& size) {
    return engine::createRef<DualFacesSprite>(face1, face2, size);
}

// Fails only when a face node is null. A missing program, mesh or texture does not fail it; draw()
// tests program_ and mesh_ again and queues nothing without them.
bool DualFacesSprite::init(engine::Node* face1, engine::Node* face2, const engine::Size& size) {
    if (!face1 || !face2) return false;
    setContentSize(size);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    program_ = engine::GLProgramCache::getInstance()->getGLProgram(CustomShadersManager::kDualFacesProgram);
    if (!program_) ENGINE_ASSERT_LOG("DualFacesSprite::init", "the CS_DualFaces program is not registered");
    renderIn2D_ = false;
    autoBake_ = false;
    face1_ = face1;
    face2_ = face2;
    fillQuads();
    setTextures();
    setupBuffer();
    // When the renderer is recreated the mesh is built anew, and setupBuffer() marks the vertices
    // dirty so that the next visible draw uploads them again.
    recreatedListener_ = engine::EventListenerCustom::create("event_renderer_recreated",
                                                             [this](engine::EventCustom*) { setupBuffer(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        recreatedListener_.get(), -1);
    return true;
}

DualFacesSprite::~DualFacesSprite() {
    // The listener's callback holds a raw this, so it must leave the dispatcher before the object
    // goes. It is null when init() stopped early.
    if (recreatedListener_)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(recreatedListener_.get());
}

// A null argument keeps the current face. The bake runs even when nothing was replaced, and a face
// whose name is already cached gets the cached picture, whatever the node looks like now.
void DualFacesSprite::setFaces(engine::Node* face1, engine::Node* face2) {
    if (face1 && face1 != face1_.get()) face1_ = face1;
    if (face2 && face2 != face2_.get()) face2_ = face2;
    bake();
}

void DualFacesSprite::bake() {
    fillQuads();
    setTextures();
}

void DualFacesSprite::setContentSize(const engine::Size& size) {
    Node::setContentSize(size);
    fillQuads();
}

// Corners run top left, bottom left, top right, bottom right. With kIndices this gives triangles
// 0-1-2 and 3-2-1, which share the diagonal 1-2 and wind the same way. Changing the order here
// means changing the indices too.
void DualFacesSprite::fillQuads() {
    const float w = contentSize_.width, h = contentSize_.height;
    // The second texture runs mirrored, so the back reads the right way round once the quad has turned.
    const engine::Vec3 positions[4] = {{0, h, 0}, {0, 0, 0}, {w, h, 0}, {w, 0, 0}};
    const engine::Vec2 tex1[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    // Only the horizontal coordinate is flipped: the left edge reads 0 in tex1 and 1 in tex2,
    // while the top edge reads 1 in both.
    const engine::Vec2 tex2[4] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        quad_[i].position = positions[i];
        quad_[i].texCoord1 = tex1[i];
        quad_[i].texCoord2 = tex2[i];
    }
    updateColor();
}

void DualFacesSprite::updateColor() {
    // Textures hold premultiplied colour, so the vertex colour is premultiplied too.
    engine::Color4B c = engine::premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    // White at opacity 128 becomes (128, 128, 128, 128). All four corners get the same colour, so
    // the tint is even across the card.
    for (auto& v : quad_) v.color = c;
    buffersDirty_ = true;
}

void DualFacesSprite::updateDisplayedColor(const engine::Color3B& parentColor) {
    // The base class runs first because updateColor() reads the displayed colour that it works
    // out.
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void DualFacesSprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

// Looks the face up in the frame cache by name and otherwise renders the node into a new texture,
// which it caches when the name is not empty. Returns null without a renderer, with a zoom or face
// size of zero or less, or when the render texture cannot be made. Rendering changes the face node
// itself: its scale, position and visibility stay as set here.
engine::RefPtr<engine::Texture2D> DualFacesSprite::bakeFace(engine::Node* face) const {
    auto* cache = engine::SpriteFrameCache::getInstance();
    const std::string& name = face->getName();
    if (!name.empty())
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) return frame->getTexture();

    auto* director = engine::Director::getInstance();
    if (!director->getRenderer()) return nullptr;
    const engine::Size nodeSize = face->getContentSize();
    if (director->getFrameZoom() <= 0 || nodeSize.width <= 0 || nodeSize.height <= 0) return nullptr;
    // As many texture pixels as the face covers on screen.
    const float cs = director->getContentScaleFactor();
    // A 100 x 150 face at zoom 2 and content scale 1 gets a 200 x 300 target. It is scaled by 2
    // and placed at (100, 150), so a face anchored in its middle fills the target exactly.
    const float sx = director->getFrameZoom() / cs, sy = sx;
    auto rt = engine::RenderTexture::create(nodeSize.width * sx, nodeSize.height * sy);
    if (!rt) return nullptr;
    face->setScale(sx, sy);
    face->setPosition(nodeSize.width * sx / 2, nodeSize.height * sy / 2);
    face->setVisible(true);
    rt->beginWithClear(0, 0, 0, 0);
    face->visit(director->getRenderer(), engine::Mat4::identity(), engine::VISIT_TRANSFORM_DIRTY);
    rt->end();
    // The face is baked once: its framebuffer, depth and stencil go, the picture stays.
    rt->releaseTarget();
    if (!rt->getSpriteFrame()) return nullptr;
    if (!name.empty()) cache->addSpriteFrame(rt->getSpriteFrame(), name);
    return rt->getTexture();
}

// A bake that returns null leaves the earlier texture in place, so a failed bake does not blank a
// card that already has a picture.
void DualFacesSprite::setTextures() {
    if (face1_)
        if (auto t = bakeFace(face1_.get())) texture1_ = t;
    if (face2_)
        if (auto t = bakeFace(face2_.get())) texture2_ = t;
}

void DualFacesSprite::setupBuffer() {
    using engine::MeshAttribute;
    // The offsets follow DualFacesVertex: 12 bytes of position, 4 of colour, then two texture
    // pairs of 8 bytes, 32 in all. A change to the struct must be repeated here.
    mesh_ =
        engine::Mesh::create(sizeof(DualFacesVertex),
                             {{engine::VERTEX_ATTRIB_POSITION, 3, MeshAttribute::FLOAT, 0},
                              {engine::VERTEX_ATTRIB_COLOR, 4, MeshAttribute::UNSIGNED_BYTE_NORMALIZED, 12},
                              {engine::VERTEX_ATTRIB_TEX_COORD, 2, MeshAttribute::FLOAT, 16},
                              {engine::VERTEX_ATTRIB_TEX_COORD1, 2, MeshAttribute::FLOAT, 24}});
    if (mesh_) mesh_->setIndices({std::begin(kIndices), std::end(kIndices)});
    buffersDirty_ = true;
}

void DualFacesSprite::mapBuffers() {
    // Without a mesh the dirty flag stays set, so the upload is tried again at a later draw.
    if (!mesh_) return;
    mesh_->setVertices(quad_, sizeof(quad_));
    buffersDirty_ = false;
}

void DualFacesSprite::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
    if (!renderer || !isVisible() || getDisplayedOpacity() == 0) return;
    // A resized window or another projection can bring a card into view without moving it.
    if ((flags & engine::VISIT_TRANSFORM_DIRTY) || cullWinSize_ != renderer->getWinSize() ||
        cullProjection_ != renderer->getProjection()) {
        cullWinSize_ = renderer->getWinSize();
        cullProjection_ = renderer->getProjection();
        // The answer is kept in insideView_ and reused while the transform, window size and
        // projection stay the same, so a still card skips the test.
        insideView_ = renderer->checkVisibility(transform, contentSize_);
    }
    if (!insideView_) return;
    // Baking comes before the upload because it refills the quad and sets buffersDirty_; the same
    // draw then sends the new vertices.
    if (autoBake_) bake();
    if (buffersDirty_) mapBuffers();
    if (!mesh_ || !program_) return;
    // The renderer is given the command's address and runs it later, so the command is a member
    // and not a local of draw().
    command_.init(globalZOrder_, transform);
    command_.func = [this](engine::Renderer* r, const engine::Mat4& mv) { onDraw(r, mv); };
    renderer->addCustomCommand(&command_);
}

void DualFacesSprite::onDraw(engine::Renderer* renderer, const engine::Mat4& transform) {
    // Projection and face culling are renderer state shared with other drawing, so both are put
    // back as they were found after the mesh call.
    engine::Mat4 savedProjection = renderer->getProjectionMatrix();
    if (renderIn2D_)
        renderer->setCurrentProjectionMatrix(
            engine::Renderer::computeProjection(engine::Projection::_2D, renderer->getWinSize()));
    // Both sides of the quad must reach the shader, which picks the texture by the side it sees.
    bool cullingWasOn = renderer->isCullFaceEnabled();
    renderer->setCullFaceEnabled(false);
    renderer->drawMesh(mesh_.get(), program_.get(), texture1_.get(), texture2_.get(), blend_, transform);
    if (cullingWasOn) renderer->setCullFaceEnabled(true);
    if (renderIn2D_) renderer->setCurrentProjectionMatrix(savedProjection);
}

std::string DualFacesSprite::getDescriptionText() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "<DualFacesSprite | Tag = %d, _texture1 %s, _texture2 %s>", getTag(),
                  texture1_ ? "is not nullptr" : "is nullptr", texture2_ ? "is not nullptr" : "is nullptr");
    return buf;
}
