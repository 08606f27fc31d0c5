/// A shader program: GLSL ES 3.00 sources compiled by the device, and the cache that names programs.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/RenderBackend.h"

namespace engine {

/// Vertex attribute slots every program uses (layout locations).
enum VertexAttrib : uint32_t {
    VERTEX_ATTRIB_POSITION = 0,
    VERTEX_ATTRIB_COLOR = 1,
    VERTEX_ATTRIB_TEX_COORD = 2,
    VERTEX_ATTRIB_TEX_COORD1 = 3,
};

/// A program made of a vertex and a fragment stage. Uniforms the engine sets: "u_MVPMatrix" (mat4),
/// "u_texture" (unit 0), "u_texture1" (unit 1), "u_alphaValue" (alpha-test threshold).
class GLProgram : public Ref {
public:
    /// From source texts; compiled at once when a device is present. Null when compilation fails.
    static RefPtr<GLProgram> createWithSources(const std::string& vertexSource,
                                               const std::string& fragmentSource);
    /// From two shader files found through the search paths. Null when missing or not compilable.
    static RefPtr<GLProgram> createWithFilenames(const std::string& vertexFile,
                                                 const std::string& fragmentFile);
    bool init(const std::string& vertexSource, const std::string& fragmentSource);
    ~GLProgram() override;

    /// Forgets the compiled program and takes new sources (compile them with link()).
    void reset(const std::string& vertexSource, const std::string& fragmentSource);
    /// Re-reads the sources from shader files; false when a file is missing.
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    /// Compiles and links on the current device; true when there is no device yet (compiled on first use).
    bool link();
    /// Nothing to do: uniform locations are looked up by the device when it draws; kept for callers.
    void updateUniforms() {}
    /// Compiler or linker text of the last failure.
    const std::string& getErrorLog() const { return error_; }
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    /// Name under which the cache holds the program (empty when not registered).
    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    /// Device bookkeeping (backends only).
    GpuHandle& getGpuHandle() { return gpu_; }

private:
    std::string vertexSource_, fragmentSource_, error_, name_;
    GpuHandle gpu_;
};

/// Process-wide programs by name. The built-in ones are made on first use.
class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    /// Textured geometry: texture times vertex colour.
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    /// Untextured geometry: vertex colour.
    static constexpr const char* SHADER_POSITION_COLOR = "ShaderPositionColor";
    /// Textured geometry that drops fragments at or below the alpha threshold (stencil shapes).
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST =
        "ShaderPositionTextureColorAlphaTest";

    /// The program of that name, or null.
    GLProgram* getGLProgram(const std::string& name);
    /// Registers (or replaces) a program under a name.
    void addGLProgram(GLProgram* program, const std::string& name);
    void removeGLProgram(const std::string& name);
    /// Compiles every registered program again (after the device context was recreated).
    void reloadDefaultGLPrograms();

private:
    GLProgramCache() = default;
    void addBuiltins();
    std::map<std::string, RefPtr<GLProgram>> programs_;
    bool builtinsAdded_ = false;
};

}  // namespace engine
