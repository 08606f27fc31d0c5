/// File access: search paths, full-path resolution, whole-file reads and atomic writes, the writable directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Process-wide file utilities (main thread and workers may read; writes are atomic renames).
class FileUtils {
public:
    static FileUtils* getInstance();

    /// Root that relative search paths start from (the folder holding "res/").
    void setDefaultResourceRootPath(const std::string& root);
    const std::string& getDefaultResourceRootPath() const { return root_; }
    /// Adds a search path (relative to the resource root unless absolute); front puts it first.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    /// The existing file for a name: absolute names as they are, else the root, then each search path.
    /// Empty when nothing exists.
    std::string fullPathForFilename(const std::string& name) const;

    /// Whole file as text; empty when missing.
    std::string getStringFromFile(const std::string& name) const;
    /// Whole file as bytes; empty when missing.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    /// Writes through a temporary file and a rename, so readers see the old or the new content only.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& fullPath) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    /// Creates the directory and its parents; true when it exists afterwards.
    bool createDirectory(const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& from, const std::string& to) const;
    int64_t getFileSize(const std::string& name) const;
    /// The writable directory, ending with '/'; created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

private:
    FileUtils();
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
};

}  // namespace engine
