// Shared set-up of the file-reader fuzz targets: the readers take paths, so each input is written to a
// file in a scratch folder of this process first. The engine's log is silenced while fuzzing: readers log
// every refusal, and thousands of lines a second would only slow the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace filefuzz {

/// Stops the run in a way libFuzzer records as a crash, with the input saved.
[[noreturn]] inline void fail() { __builtin_trap(); }

/// The scratch folder (ending in '/'), made at the first call and removed when the process exits.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zv-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) fail();
        engine::setLogSink([](const std::string&) {});
        static std::string removeAtExit;
        removeAtExit = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return pattern + "/";
    }();
    return dir;
}

/// Writes the input to a file under the scratch folder and returns its path.
inline std::string writeInput(const std::string& relativePath, const uint8_t* data, size_t size) {
    const std::string path = scratchDir() + relativePath;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fail();
    return path;
}

/// Copies a shipped file (a path under the source tree) into the scratch folder.
inline void copyShipped(const std::string& sourcePath, const std::string& relativePath) {
    std::error_code ec;
    std::filesystem::copy_file(std::string(ZV_SOURCE_ROOT) + "/" + sourcePath, scratchDir() + relativePath,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) fail();
}

}  // namespace filefuzz
