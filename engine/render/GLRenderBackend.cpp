// The OpenGL ES 3.0 device. GL headers stay in this file.
#include <GLES3/gl3.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Uniform locations of one linked program, looked up once in finishProgram. GL answers -1 for a
// uniform the program lacks or the linker dropped, so -1 here means there is nothing to set.
struct Uniforms {
    GLint mvp = -1, texture0 = -1, texture1 = -1, alpha = -1;
};

// A framebuffer with its depth-stencil buffer and size in pixels. The colour attachment is held
// elsewhere: in the texture's handle for a render target, in screenColor_ or keptColor_ for the
// two screen buffers. Freeing a Target therefore does not free its colour.
struct Target {
    GLuint fbo = 0, depthStencil = 0;
    int width = 0, height = 0;
};

// Returns a shader the caller must delete, or 0 with the compiler's text in error, prefixed by the
// stage. On success error is left untouched.
GLuint compileStage(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to fit, and the zero fill leaves a terminated string even when the
        // driver writes nothing.
        char buf[2048] = {0};
        glGetShaderInfoLog(s, sizeof(buf) - 1, nullptr, buf);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Programs, textures and meshes reach the device lazily: a draw checks each handle against
// generation_ and builds what is missing. currentProgram_ and blend_ mirror GL state so that
// repeated calls can be skipped, which works only while other code leaves the program and the
// blend function alone. Every call needs the GL context current on the calling thread.
class GLRenderBackend : public RenderBackend {
public:
    explicit GLRenderBackend(const GLBackendOptions& o)
        : options_(o), programCache_(o.programCacheFolder, "") {}
    ~GLRenderBackend() override { destroyDeviceObjects(); }

    // Needs a current context; without one GL returns no version string and setup fails. The
    // binary cache is chosen here rather than in the constructor because its key comes from the
    // driver's own strings.
    bool setup() {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (!version) return false;
        // An older context rejects the query and leaves the variable as it was, so the zero makes
        // the version test fail as intended.
        GLint major = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        if (major < 3) return false;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats > 0 && !options_.programCacheFolder.empty()) {
            const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            // A linked binary suits only the driver that made it, so vendor, renderer and version
            // together identify the cache, as in "vendor|renderer|version". A missing vendor or
            // renderer becomes an empty part.
            programCache_ = ProgramBinaryCache(
                options_.programCacheFolder,
                std::string(vendor ? vendor : "") + "|" + (renderer ? renderer : "") + "|" + version);
        } else {
            // With no binary format on offer, or no folder configured, the cache made in the
            // constructor is replaced by one without a folder.
            programCache_ = ProgramBinaryCache("", "");
        }
        return createDeviceObjects();
    }

    const char* getName() const override { return "gl"; }

    // The old context took its objects with it, so the tables are emptied without any glDelete
    // call: the new context may hand out the same numbers, and deleting a stale name could destroy
    // a new object.
    void onContextRecreated() override {
        RenderBackend::onContextRecreated();
        uniforms_.clear();
        targets_.clear();
        kept_ = Target{};  // its names went with the old context
        keptColor_ = 0;
        createDeviceObjects();
    }

    void setViewport(int x, int y, int w, int h) override { glViewport(x, y, w, h); }

    // glClear obeys the write masks, and stencil drawing leaves them partly closed. They are
    // opened first, or the clear would skip colour channels or stencil bits.
    void clear(const Color4F& c, bool color, bool depthStencil) override {
        GLbitfield bits = 0;
        if (color) {
            glClearColor(c.r, c.g, c.b, c.a);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (depthStencil) {
            glDepthMask(GL_TRUE);
            glStencilMask(0xff);
            // beginStencilWrite may have left 0xff as the clear value, so it is set back to zero
            // each time.
            glClearStencil(0);
            bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        if (bits) glClear(bits);
    }

    // Streams one batch through the shared buffers. An empty batch, a program that does not
    // compile or a texture without device contents leaves the draw out. Indices are 16 bits wide,
    // so one batch can address at most 65536 vertices.
    void draw(const DrawBatch& b) override {
        if (!b.program || !b.indexCount) return;
        const Uniforms* u = useProgram(b.program);
        if (!u) return;
        glUniformMatrix4fv(u->mvp, 1, GL_FALSE, b.mvp.m);
        if (u->alpha >= 0) glUniform1f(u->alpha, b.alphaThreshold);
        if (b.texture && !bindTexture(0, b.texture)) return;
        applyBlend(b.blend);
        glBindVertexArray(batchVao_);
        // The vertex array remembers the index buffer but not the current GL_ARRAY_BUFFER binding.
        // Without this line the vertices would go into whichever buffer was bound last, such as a
        // mesh's.
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertexCount * sizeof(V3F_C4B_T2F)),
                     b.vertices, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indexCount * sizeof(uint16_t)),
                     b.indices, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_SHORT, nullptr);
        // Unbinding keeps later index buffer bindings from being recorded in the batch's vertex
        // array.
        glBindVertexArray(0);
    }

    // Draws a mesh from buffers of its own, which stay on the device between frames; only data
    // marked dirty is sent again. Textures are bound before the vertex array, so a missing one
    // ends the call with no mesh state changed.
    void drawMesh(const MeshDraw& d) override {
        if (!d.mesh || !d.program || d.mesh->getIndices().empty()) return;
        const Uniforms* u = useProgram(d.program);
        if (!u) return;
        glUniformMatrix4fv(u->mvp, 1, GL_FALSE, d.mvp.m);
        for (int unit = 0; unit < 2; ++unit)
            if (d.textures[unit] && !bindTexture(unit, d.textures[unit])) return;
        applyBlend(d.blend);
        Mesh* m = d.mesh;
        GpuHandle& h = m->getGpuHandle();
        // First use, or first use since the context changed. The old names are dropped without
        // deletion, then ids[0] receives the vertex array, ids[1] the vertex buffer and ids[2] the
        // index buffer; releaseResource relies on this order.
        if (!h.isValidFor(generation_)) {
            h = GpuHandle{};
            h.generation = generation_;
            glGenVertexArrays(1, &h.ids[0]);
            glGenBuffers(2, &h.ids[1]);
            glBindVertexArray(h.ids[0]);
            // Both buffers are bound while the vertex array is: glVertexAttribPointer captures the
            // current vertex buffer for each attribute, and the index buffer binding is stored in
            // the array itself.
            glBindBuffer(GL_ARRAY_BUFFER, h.ids[1]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.ids[2]);
            for (const MeshAttribute& a : m->getAttributes()) {
                glEnableVertexAttribArray(a.location);
                // Float attributes pass through unchanged. The others are read as unsigned bytes
                // and normalized, so 255 arrives in the shader as 1.0.
                bool f = a.type == MeshAttribute::FLOAT;
                glVertexAttribPointer(a.location, static_cast<GLint>(a.components),
                                      f ? GL_FLOAT : GL_UNSIGNED_BYTE, f ? GL_FALSE : GL_TRUE,
                                      static_cast<GLsizei>(m->getStride()),
                                      reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset)));
            }
            // The new buffers are empty, so both uploads below must run even if the mesh data has
            // not changed since the last context.
            m->markDirty();
        } else {
            glBindVertexArray(h.ids[0]);
            // Binding the vertex array brings back the index buffer only; the vertex buffer must
            // be bound by hand for the upload below.
            glBindBuffer(GL_ARRAY_BUFFER, h.ids[1]);
        }
        if (m->isVerticesDirty())
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->getVertexData().size()),
                         m->getVertexData().data(), GL_DYNAMIC_DRAW);
        if (m->isIndicesDirty())
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(m->getIndices().size() * sizeof(uint16_t)),
                         m->getIndices().data(), GL_STATIC_DRAW);
        // Cleared only after both uploads. A draw that returned earlier keeps the flags, and the
        // data goes up with the next one.
        m->clearDirty();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m->getIndices().size()), GL_UNSIGNED_SHORT,
                       nullptr);
        glBindVertexArray(0);
    }

    // Layer n owns stencil bit n; a fragment is inside when every bit up to its layer is set.
    void beginStencilWrite(int layer, bool inverted) override {
        // For layer 2 the bit is 4. As the write mask it also limits glClear, so the bits of outer
        // layers 0 and 1 survive.
        GLuint bit = 1u << layer;
        glEnable(GL_STENCIL_TEST);
        glStencilMask(bit);
        // Inverted shapes start with the bit set everywhere and the shape cuts it out; normal ones
        // start at zero and the shape sets it.
        glClearStencil(inverted ? 0xff : 0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // GL_NEVER fails every fragment, and the fail action is GL_REPLACE, so the shape writes
        // the reference value into its bit while drawing no colour. The reference is 0 when
        // inverted, otherwise the bit itself.
        glStencilFunc(GL_NEVER, inverted ? 0 : bit, bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    }

    // Call after the shape of this layer has been drawn: colour writes come back, and what follows
    // shows only inside this layer and those around it.
    void beginStencilTest(int layer) override {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        applyStencilTest(layer);
    }

    // Leaving an inner layer restores the test of the one around it: ending layer 2 tests bits 0
    // and 1 again. Leaving layer 0 turns stencilling off and reopens the write mask.
    void endStencil(int layer) override {
        if (layer <= 0) {
            glStencilMask(0xff);
            glDisable(GL_STENCIL_TEST);
        } else {
            applyStencilTest(layer - 1);
        }
    }

    void setCullFaceEnabled(bool e) override {
        cull_ = e;
        if (e)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }
    bool isCullFaceEnabled() const override { return cull_; }

    // Makes the texture the colour attachment of a new framebuffer and returns the framebuffer's
    // name as the target id. Zero means failure, and never a valid target, since 0 stands for the
    // screen elsewhere. The texture's previous device image is released first, so its old contents
    // are gone even when creation fails.
    uint32_t createRenderTarget(Texture2D* texture, int w, int h) override {
        if (!texture || w <= 0 || h <= 0) return 0;
        GpuHandle& th = texture->getGpuHandle();
        RenderBackend::releaseHandle(GpuResource::TEXTURE, th);
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        setTextureParameters(texture->isLinearFilter());
        Target t;
        t.width = w;
        t.height = h;
        glGenFramebuffers(1, &t.fbo);
        glGenRenderbuffers(1, &t.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        // The binding is read from GL and put back afterwards, so a target can be created in the
        // middle of drawing into another one.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t.depthStencil);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        if (!complete) {
            glDeleteFramebuffers(1, &t.fbo);
            glDeleteRenderbuffers(1, &t.depthStencil);
            glDeleteTextures(1, &tex);
            return 0;
        }
        th.generation = generation_;
        th.ids[0] = tex;
        // RGBA8 takes 4 bytes a pixel and the 24+8 bit depth-stencil another 4: a 256 by 256
        // target counts as 524288 bytes.
        texture->setDeviceBytes(static_cast<size_t>(w) * h * 8);  // colour, depth and stencil
        targets_[t.fbo] = t;
        return t.fbo;
    }

    // bound_ keeps the caller's id, with 0 for the screen, rather than the GL name. Code that
    // swaps the screen buffer can then bind again and reach the right framebuffer.
    void bindRenderTarget(uint32_t target) override {
        bound_ = target;
        glBindFramebuffer(GL_FRAMEBUFFER, target ? target : screenFbo());
    }

    // Returns whether the screen's picture will survive from one frame to the next at this size.
    // When the window cannot promise that, target 0 is redirected into a buffer of our own, which
    // presentScreen copies to the window.
    bool keepScreen(int w, int h) override {
        if (w <= 0 || h <= 0) return false;
        // An offscreen screen is a framebuffer of ours already: it keeps its picture.
        if (options_.offscreen) return w <= screen_.width && h <= screen_.height;
        // So is a window that is never swapped.
        if (windowKeepsPicture_) return true;
        // The same size reuses the buffer and its picture. Any other size starts over, so calling
        // this every frame costs nothing until the window is resized.
        if (kept_.fbo && kept_.width == w && kept_.height == h) return true;
        deleteKeptScreen();
        glGenFramebuffers(1, &kept_.fbo);
        glGenRenderbuffers(1, &keptColor_);
        glGenRenderbuffers(1, &kept_.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, keptColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, kept_.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, kept_.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  kept_.depthStencil);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        kept_.width = w;
        kept_.height = h;
        // Deleting resets kept_ to zero, so screenFbo() falls back to the window and drawing
        // carries on without the buffer.
        if (!complete) {
            log("GLRenderBackend: no kept screen buffer of %dx%d; every frame is drawn in full", w, h);
            deleteKeptScreen();
        }
        // screenFbo() may have changed above, so the current target is bound again. Otherwise
        // drawing for target 0 would still go to the buffer used before.
        glBindFramebuffer(GL_FRAMEBUFFER, bound_ ? bound_ : screenFbo());
        return complete;
    }

    void setScissor(bool enabled, int x, int y, int w, int h) override {
        if (!enabled) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }

    // A window that keeps its own picture needs no copy, so the kept buffer is freed. The rebind
    // then moves target 0 from that buffer to the window.
    void setWindowKeepsPicture(bool keeps) override {
        windowKeepsPicture_ = keeps;
        if (keeps) deleteKeptScreen();
        glBindFramebuffer(GL_FRAMEBUFFER, bound_ ? bound_ : screenFbo());
    }

    // Does nothing when drawing already went straight to the window. Source and destination
    // rectangles are equal, so nearest filtering copies pixel for pixel; the last bind joins the
    // read and draw framebuffers again.
    void presentScreen() override {
        if (!kept_.fbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kept_.width, kept_.height, 0, 0, kept_.width, kept_.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, bound_ ? bound_ : screenFbo());
    }
    uint32_t getBoundRenderTarget() const override { return bound_; }

    // Resizes rgba to w * h * 4 bytes, with rows in GL order, bottom first. The target is bound
    // only for the read, and the caller's binding comes back afterwards, also on failure.
    bool readPixels(uint32_t target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) override {
        if (w <= 0 || h <= 0) return false;
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, target ? target : screenFbo());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        bool ok = glGetError() == GL_NO_ERROR;
        glBindFramebuffer(GL_FRAMEBUFFER, bound_ ? bound_ : screenFbo());
        return ok;
    }

    // Tries the stored binary first, then the sources. error is filled only by the build from
    // sources, because a refused binary is no failure for the caller. useProgram comes here on
    // first use.
    bool compileProgram(GLProgram* program, std::string& error) override {
        GLuint p = loadCachedProgram(program);
        if (!p) p = buildProgram(program, error);
        if (!p) return false;
        finishProgram(program, p);
        return true;
    }

    // A program from the binary kept at an earlier start, or 0.
    GLuint loadCachedProgram(GLProgram* program) {
        ProgramBinary binary;
        if (!programCache_.load(program->getVertexSource(), program->getFragmentSource(), binary)) return 0;
        GLuint p = glCreateProgram();
        glProgramBinary(p, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) return p;
        // The driver changed or refused the binary: build from the sources and keep the new binary.
        glDeleteProgram(p);
        programCache_.remove(program->getVertexSource(), program->getFragmentSource());
        return 0;
    }

    GLuint buildProgram(GLProgram* program, std::string& error) {
        GLuint vs = compileStage(GL_VERTEX_SHADER, program->getVertexSource(), error);
        if (!vs) return 0;
        GLuint fs = compileStage(GL_FRAGMENT_SHADER, program->getFragmentSource(), error);
        if (!fs) {
            glDeleteShader(vs);
            return 0;
        }
        GLuint p = glCreateProgram();
        // The shaders stay attached, so deleting them after the link only flags them; GL frees
        // them together with the program.
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        // Sources may set layout locations themselves; these bindings agree with them.
        glBindAttribLocation(p, VERTEX_ATTRIB_POSITION, "a_position");
        glBindAttribLocation(p, VERTEX_ATTRIB_COLOR, "a_color");
        glBindAttribLocation(p, VERTEX_ATTRIB_TEX_COORD, "a_texCoord");
        glBindAttribLocation(p, VERTEX_ATTRIB_TEX_COORD1, "a_texCoord1");
        // The hint must be set before linking, since the driver may otherwise not keep a binary
        // that can be read back.
        if (programCache_.isEnabled()) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(p);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048] = {0};
            glGetProgramInfoLog(p, sizeof(buf) - 1, nullptr, buf);
            error = std::string("link: ") + buf;
            glDeleteProgram(p);
            return 0;
        }
        if (programCache_.isEnabled()) {
            GLint length = 0;
            glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
            // A driver may report no binary for this program. It is still usable, but nothing is
            // stored and the next start compiles it again.
            if (length > 0) {
                ProgramBinary binary;
                binary.bytes.resize(static_cast<size_t>(length));
                GLenum format = 0;
                GLsizei written = 0;
                glGetProgramBinary(p, length, &written, &format, binary.bytes.data());
                if (written > 0) {
                    // The driver may write less than the length it announced; the unused tail is
                    // cut so that only real bytes are stored.
                    binary.bytes.resize(static_cast<size_t>(written));
                    binary.format = format;
                    programCache_.store(program->getVertexSource(), program->getFragmentSource(), binary);
                }
            }
        }
        return p;
    }

    // Gives the linked program to its GLProgram and records its uniforms. Without the entry in
    // uniforms_, useProgram returns null and nothing is drawn with it.
    void finishProgram(GLProgram* program, GLuint p) {
        GpuHandle& h = program->getGpuHandle();
        RenderBackend::releaseHandle(GpuResource::PROGRAM, h);
        h.generation = generation_;
        h.ids[0] = p;
        Uniforms u;
        u.mvp = glGetUniformLocation(p, "u_MVPMatrix");
        u.texture0 = glGetUniformLocation(p, "u_texture");
        u.texture1 = glGetUniformLocation(p, "u_texture1");
        u.alpha = glGetUniformLocation(p, "u_alphaValue");
        uniforms_[p] = u;
        // glUniform1i acts on the program in use, so it is made current first. Sampler units are
        // stored in the program, so setting them once here is enough for all later draws.
        glUseProgram(p);
        if (u.texture0 >= 0) glUniform1i(u.texture0, 0);
        if (u.texture1 >= 0) glUniform1i(u.texture1, 1);
        currentProgram_ = p;
    }

    // Returns the texture's GL name, uploading it first if needed, or 0 when there is nothing to
    // show. The upload binds to the active unit, which bindTexture selects beforehand.
    uint32_t prepareTexture(Texture2D* t) override {
        if (!t) return 0;
        GpuHandle& h = t->getGpuHandle();
        if (!h.isValidFor(generation_)) {
            // A picture that exists only on the device cannot be rebuilt from memory or a file
            // once its context is gone.
            if (t->isDeviceOnly()) return 0;
            if (!t->restorePixels()) return 0;
            h = GpuHandle{};
            GLuint tex = 0;
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            // Rows are tightly packed. A 5 pixel wide one-byte picture has 5 bytes a row, while
            // the default alignment of 4 would make GL step 8 and skew the image.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // A large opaque picture read from a file (a background) lives on the device in 16 bits.
            const int w = t->getPixelsWide(), hgt = t->getPixelsHigh();
            // Opacity matters because RGB565 has no alpha channel. The scan over all the pixels
            // comes last, so small pictures never pay for it.
            const bool soft = options_.sixteenBitPictures && t->canReleasePixels() &&
                              w * hgt >= kSoftPictureMinPixels && isOpaque(t->getPixels());
            t->setDeviceFormat(t->isAlphaOnly() ? DevicePixelFormat::A8
                               : soft           ? DevicePixelFormat::RGB565
                                                : DevicePixelFormat::RGBA8888);
            // Older errors are drained, so that the check after the upload speaks of this upload
            // alone.
            while (glGetError() != GL_NO_ERROR) {
            }
            uploadPixels(t, true);
            if (soft && glGetError() != GL_NO_ERROR) {
                log("GL: %s does not upload in 16 bits; keeping it in full colour", t->getPath().c_str());
                t->setDeviceFormat(DevicePixelFormat::RGBA8888);
                // Specifying the image again on the same name replaces the failed one, so no
                // second texture is needed.
                uploadPixels(t, true);
            }
            // A 1024 by 512 picture in 16 bits counts as 1048576 bytes, half of what full colour
            // takes.
            t->setDeviceBytes(static_cast<size_t>(w) * hgt * getBytesPerPixel(t->getDeviceFormat()));
            setTextureParameters(t->isLinearFilter());
            h.generation = generation_;
            h.ids[0] = tex;
            t->setPixelsDirty(false);
            // The device holds the picture now; its file gives it back if the device is lost.
            t->releasePixels();
        } else if (t->isPixelsDirty()) {
            glBindTexture(GL_TEXTURE_2D, h.ids[0]);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // The image is overwritten in place, in the format chosen at its first upload. Once
            // the pixels have left memory only the filter settings below are applied again.
            if (t->hasPixelsInMemory()) uploadPixels(t, false);
            setTextureParameters(t->isLinearFilter());
            t->setPixelsDirty(false);
        }
        return h.ids[0];
    }

    void releaseResource(GpuResource kind, const GpuHandle& h) override {
        switch (kind) {
            case GpuResource::TEXTURE:
                if (h.ids[0]) glDeleteTextures(1, &h.ids[0]);
                break;
            case GpuResource::PROGRAM:
                if (h.ids[0]) {
                    // GL may reuse the number for a later program. A stale currentProgram_ would
                    // make useProgram skip glUseProgram for it, and stale locations would belong
                    // to the wrong program.
                    uniforms_.erase(h.ids[0]);
                    if (currentProgram_ == h.ids[0]) currentProgram_ = 0;
                    glDeleteProgram(h.ids[0]);
                }
                break;
            case GpuResource::MESH:
                if (h.ids[0]) glDeleteVertexArrays(1, &h.ids[0]);
                // glDeleteBuffers ignores zero names, so the two buffers need no check.
                glDeleteBuffers(2, &h.ids[1]);
                break;
            case GpuResource::RENDER_TARGET: {
                // The colour texture is not touched: it belongs to the Texture2D and is released
                // through its own handle.
                auto it = targets_.find(h.ids[0]);
                if (it != targets_.end()) {
                    glDeleteFramebuffers(1, &it->second.fbo);
                    glDeleteRenderbuffers(1, &it->second.depthStencil);
                    targets_.erase(it);
                }
                // Deleting the bound framebuffer makes GL fall back to 0, which is not always our
                // screen; binding target 0 picks the right one and updates bound_.
                if (bound_ == h.ids[0]) bindRenderTarget(0);
                break;
            }
        }
    }

private:
    /// What target 0 draws into: the kept screen buffer, the offscreen screen, or the window (0).
    GLuint screenFbo() const { return kept_.fbo ? kept_.fbo : screen_.fbo; }

    // Leaves kept_ empty, so screenFbo() no longer refers to it. Callers bind again afterwards, as
    // the deleted framebuffer may have been the current one.
    void deleteKeptScreen() {
        if (kept_.fbo) glDeleteFramebuffers(1, &kept_.fbo);
        if (kept_.depthStencil) glDeleteRenderbuffers(1, &kept_.depthStencil);
        if (keptColor_) glDeleteRenderbuffers(1, &keptColor_);
        kept_ = Target{};
        keptColor_ = 0;
    }

    // Runs at setup and again for each new context. It builds the batch's vertex layout once, so
    // draw only has to bind it, and brings the mirrored GL state in line with the context.
    bool createDeviceObjects() {
        glGenVertexArrays(1, &batchVao_);
        glGenBuffers(1, &batchVbo_);
        glGenBuffers(1, &batchIbo_);
        glBindVertexArray(batchVao_);
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);
        const GLsizei stride = sizeof(V3F_C4B_T2F);
        glEnableVertexAttribArray(VERTEX_ATTRIB_POSITION);
        glVertexAttribPointer(VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(VERTEX_ATTRIB_COLOR);
        glVertexAttribPointer(VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));
        glEnableVertexAttribArray(VERTEX_ATTRIB_TEX_COORD);
        glVertexAttribPointer(VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords)));
        glBindVertexArray(0);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        cull_ = false;
        // No real blend factor has this value, so the first applyBlend differs from it and reaches
        // GL.
        blend_ = BlendFunc{0xffffffffu, 0xffffffffu};
        currentProgram_ = 0;
        // An offscreen device has no window to draw into; this framebuffer takes its place as
        // target 0, at the size given in the options.
        if (options_.offscreen) {
            Target& s = screen_;
            s = Target{};
            s.width = options_.offscreenWidth;
            s.height = options_.offscreenHeight;
            glGenFramebuffers(1, &s.fbo);
            glGenRenderbuffers(1, &s.depthStencil);
            glGenRenderbuffers(1, &screenColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, s.width, s.height);
            glBindRenderbuffer(GL_RENDERBUFFER, s.depthStencil);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.width, s.height);
            glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      s.depthStencil);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        }
        return glGetError() == GL_NO_ERROR;
    }

    // The checks for zero let this run after a setup that stopped early, when few or none of the
    // objects exist.
    void destroyDeviceObjects() {
        if (batchVao_) glDeleteVertexArrays(1, &batchVao_);
        if (batchVbo_) glDeleteBuffers(1, &batchVbo_);
        if (batchIbo_) glDeleteBuffers(1, &batchIbo_);
        if (screen_.fbo) glDeleteFramebuffers(1, &screen_.fbo);
        if (screen_.depthStencil) glDeleteRenderbuffers(1, &screen_.depthStencil);
        if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
        deleteKeptScreen();
    }

    // Makes the program current, compiling it first if this context has not seen it, and returns
    // its uniform locations. Null tells the caller to leave the draw out.
    const Uniforms* useProgram(GLProgram* program) {
        GpuHandle& h = program->getGpuHandle();
        if (!h.isValidFor(generation_)) {
            std::string error;
            // The stale name is cleared before compiling; finishProgram would otherwise pass a
            // name from another context on for release.
            h = GpuHandle{};
            if (!compileProgram(program, error)) {
                log("GLRenderBackend: program %s does not compile: %s", program->getName().c_str(),
                    error.c_str());
                return nullptr;
            }
        }
        auto it = uniforms_.find(h.ids[0]);
        if (it == uniforms_.end()) return nullptr;
        if (currentProgram_ != h.ids[0]) {
            glUseProgram(h.ids[0]);
            currentProgram_ = h.ids[0];
        }
        return &it->second;
    }

    /// False when the texture has nothing on the device (a picture that can no longer be read): the
    /// draw is then left out rather than sampling an empty texture.
    bool bindTexture(int unit, Texture2D* t) {
        // Select the unit first: an upload binds the texture to the active unit.
        glActiveTexture(GL_TEXTURE0 + unit);
        GLuint name = prepareTexture(t);
        glBindTexture(GL_TEXTURE_2D, name);
        // Unit 0 stays active between draws, so texture code that selects no unit of its own works
        // there.
        if (unit) glActiveTexture(GL_TEXTURE0);
        return name != 0;
    }

    void applyBlend(const BlendFunc& b) {
        if (b == blend_) return;
        blend_ = b;
        glBlendFunc(b.src, b.dst);
    }

    // For layer 2 the mask is (1 << 3) - 1 = 7, so a fragment passes only where bits 0, 1 and 2
    // are all set. The zero write mask keeps the content from altering the shapes it is tested
    // against.
    void applyStencilTest(int layer) {
        GLuint mask = (1u << (layer + 1)) - 1;
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, mask, mask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }

    /// Uploads the texture's memory pixels in its device format, as a new image or over the old one.
    static void uploadPixels(Texture2D* t, bool allocate) {
        // Works on the texture bound to the active unit, with unpack alignment already at 1.
        // Without allocate, the size and the device format must be those of the existing image,
        // since glTexSubImage2D cannot change either.
        const int w = t->getPixelsWide(), h = t->getPixelsHigh();
        if (t->getDeviceFormat() == DevicePixelFormat::A8) {
            if (allocate) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE,
                             t->getPixels().data());
                // Every channel reads the one byte: premultiplied white of that alpha.
                for (GLenum channel :
                     {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
                    glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
            } else {
                // The channel mapping is stored in the texture, so an update need not set it
                // again.
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED, GL_UNSIGNED_BYTE,
                                t->getPixels().data());
            }
            return;
        }
        if (t->getDeviceFormat() == DevicePixelFormat::RGB565) {
            // The converted copy lives only for the upload; the pixels in memory stay RGBA.
            std::vector<uint16_t> px = convertToRgb565(t->getPixels(), w, h);
            if (allocate)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                             px.data());
            else
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, px.data());
            return;
        }
        if (allocate)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->getPixels().data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, t->getPixels().data());
    }

    // Applies to the bound texture. GL's default minification filter expects mipmaps, and with
    // only level 0 uploaded the texture would be incomplete and sample as black. Clamping keeps
    // linear filtering from mixing in the opposite edge.
    static void setTextureParameters(bool linear) {
        GLint f = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    GLBackendOptions options_;
    bool windowKeepsPicture_ = false;
    ProgramBinaryCache programCache_;
    GLuint batchVao_ = 0, batchVbo_ = 0, batchIbo_ = 0, screenColor_ = 0, keptColor_ = 0;
    Target screen_;
    /// The window's picture, kept between frames for partial redraws (none until asked for).
    Target kept_;
    // Render targets by framebuffer name, the id createRenderTarget returned.
    std::unordered_map<uint32_t, Target> targets_;
    // Uniform locations by program name. useProgram hands out pointers into this map; adding
    // entries leaves them valid, releasing the program does not.
    std::unordered_map<uint32_t, Uniforms> uniforms_;
    // The target asked for last, 0 for the screen. Methods that bind another framebuffer for a
    // while use it to restore the binding.
    uint32_t bound_ = 0;
    GLuint currentProgram_ = 0;
    BlendFunc blend_;
    bool cull_ = false;
};

}  // namespace

// Null when there is no current context, it is older than 3.0, or the first objects cannot be
// made. The partly built device then cleans up in its destructor, so the context must still be
// current.
std::unique_ptr<RenderBackend> createGLRenderBackend(const GLBackendOptions& options) {
    auto b = std::make_unique<GLRenderBackend>(options);
    if (!b->setup()) return nullptr;
    return b;
}

}  // namespace engine
