#pragma once
// Keeps linked shader programs as driver binaries in a folder, so a later start loads them instead of
// compiling the sources again. An entry holds the driver's name, the sources it was built from and the
// binary; anything that does not match exactly is ignored and rebuilt.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One cached program binary.
struct ProgramBinary {
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
};

/// A folder of program binaries for one driver.
class ProgramBinaryCache {
public:
    /// `folder` ends with "/" (empty: nothing is kept); `driver` names the GL implementation and version.
    ProgramBinaryCache(std::string folder, std::string driver);

    /// The binary stored for these sources, or false.
    bool load(const std::string& vertexSource, const std::string& fragmentSource, ProgramBinary& out) const;
    /// Stores a binary for these sources (written to a temporary file, then renamed into place).
    void store(const std::string& vertexSource, const std::string& fragmentSource,
               const ProgramBinary& binary) const;
    /// Removes the entry of these sources (a binary the driver refused).
    void remove(const std::string& vertexSource, const std::string& fragmentSource) const;

    bool isEnabled() const { return !folder_.empty(); }

private:
    std::string pathFor(const std::string& vertexSource, const std::string& fragmentSource) const;
    std::string header(const std::string& vertexSource, const std::string& fragmentSource) const;

    std::string folder_;
    std::string driver_;
};

}  // namespace engine
