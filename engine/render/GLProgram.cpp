/*
 * Builds shader programs from source text and keeps named ones, including three built-ins, in a
 * process-wide cache. A GLProgram stores its sources so that link can compile them whenever the
 * current backend's generation no longer matches the GPU handle. Built-ins are created on the
 * first lookup, addition or reload and are not compiled at that point; createWithSources links at
 * once and returns null on failure.
 */
#include "engine/render/GLProgram.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {
// The #version directive must be on the first line of a GLSL ES 3.00 shader, so the text starts
// right after the raw string's parenthesis. The fixed attribute locations are shared with the
// untextured shader, which leaves out location 2.
const char* kVertexPositionTextureColor = R"(#version 300 es
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
out vec4 v_color;
out vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentPositionTextureColor = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_texCoord;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_texCoord) * v_color;
}
)";

// Tests the texture's own alpha before the vertex colour is applied, so fading through v_color
// does not change which pixels are dropped. The limit itself is dropped too: at 0.5, an alpha of
// 0.5 is discarded.
const char* kFragmentAlphaTest = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
out vec4 fragColor;
void main() {
    vec4 c = texture(u_texture, v_texCoord);
    if (c.a <= u_alphaValue) discard;
    fragColor = c * v_color;
}
)";

const char* kVertexPositionColor = R"(#version 300 es
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_MVPMatrix;
out vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

const char* kFragmentPositionColor = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";
}  // namespace

RefPtr<GLProgram> GLProgram::createWithSources(const std::string& vs, const std::string& fs) {
    auto p = createRef<GLProgram>(vs, fs);
    if (p && !p->link()) {
        log("GLProgram: %s", p->getErrorLog().c_str());
        return nullptr;
    }
    return p;
}

RefPtr<GLProgram> GLProgram::createWithFilenames(const std::string& vertexFile,
                                                 const std::string& fragmentFile) {
    auto* fu = FileUtils::getInstance();
    std::string vs = fu->getStringFromFile(vertexFile), fs = fu->getStringFromFile(fragmentFile);
    if (vs.empty() || fs.empty()) {
        log("GLProgram: missing shader file %s or %s", vertexFile.c_str(), fragmentFile.c_str());
        return nullptr;
    }
    return createWithSources(vs, fs);
}

bool GLProgram::init(const std::string& vs, const std::string& fs) {
    if (!ENGINE_CHECK(!vs.empty() && !fs.empty(), "GLProgram::init")) return false;
    vertexSource_ = vs;
    fragmentSource_ = fs;
    return true;
}

GLProgram::~GLProgram() { RenderBackend::releaseHandle(GpuResource::PROGRAM, gpu_); }

// Releases the old handle along with the old sources, because link returns early while gpu_ is
// valid for the current generation. Nothing is compiled until the next link.
void GLProgram::reset(const std::string& vs, const std::string& fs) {
    RenderBackend::releaseHandle(GpuResource::PROGRAM, gpu_);
    vertexSource_ = vs;
    fragmentSource_ = fs;
    error_.clear();
}

bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* fu = FileUtils::getInstance();
    std::string vs = fu->getStringFromFile(vertexFile), fs = fu->getStringFromFile(fragmentFile);
    // A missing or empty file leaves the present program and its sources untouched.
    if (vs.empty() || fs.empty()) return false;
    reset(vs, fs);
    return true;
}

// Safe to repeat: a handle of the current generation returns at once. Without a backend, success
// only means that both sources are present, and compilation waits for a later call. On failure
// error_ holds the text for getErrorLog.
bool GLProgram::link() {
    RenderBackend* b = RenderBackend::getCurrent();
    if (!b) return !vertexSource_.empty() && !fragmentSource_.empty();
    if (gpu_.isValidFor(b->getGeneration())) return true;
    error_.clear();
    return b->compileProgram(this, error_);
}

// ---- cache ----
GLProgramCache* GLProgramCache::getInstance() {
    static GLProgramCache* cache = new GLProgramCache();
    return cache;
}

void GLProgramCache::addBuiltins() {
    builtinsAdded_ = true;
    auto add = [this](const char* name, const char* vs, const char* fs) {
        auto p = createRef<GLProgram>(std::string(vs), std::string(fs));
        p->setName(name);
        programs_[name] = p;
    };
    add(SHADER_POSITION_TEXTURE_COLOR, kVertexPositionTextureColor, kFragmentPositionTextureColor);
    add(SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST, kVertexPositionTextureColor, kFragmentAlphaTest);
    add(SHADER_POSITION_COLOR, kVertexPositionColor, kFragmentPositionColor);
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
    if (!builtinsAdded_) addBuiltins();
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.get();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (!ENGINE_CHECK(program && !name.empty(), "GLProgramCache::addGLProgram")) return;
    // Built-ins go in first; added later, they would overwrite a program registered here under one
    // of their names.
    if (!builtinsAdded_) addBuiltins();
    program->setName(name);
    programs_[name] = program;
}

// A built-in removed after the set was added does not come back, since builtinsAdded_ stays true.
void GLProgramCache::removeGLProgram(const std::string& name) { programs_.erase(name); }

void GLProgramCache::reloadDefaultGLPrograms() {
    if (!builtinsAdded_) addBuiltins();
    // Covers programs added by callers as well as built-ins. Those still valid are left alone by
    // link, and one that fails stays in the cache while the loop goes on.
    for (auto& [name, p] : programs_)
        if (!p->link())
            log("GLProgramCache: %s failed to compile again: %s", name.c_str(), p->getErrorLog().c_str());
}

}  // namespace engine
