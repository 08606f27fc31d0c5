#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() {
    std::error_code ec;
    root_ = fs::current_path(ec).string();
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    root_ = root;
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::string p = path;
    if (p.back() != '/') p += '/';
    for (auto& s : searchPaths_)
        if (s == p) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (auto& p : paths) addSearchPath(p);
}

static bool regularFileExists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolutePath(name)) return regularFileExists(name) ? name : std::string();
    for (auto& sp : searchPaths_) {
        std::string base = isAbsolutePath(sp) ? sp : root_ + sp;
        if (regularFileExists(base + name)) return base + name;
    }
    if (regularFileExists(root_ + name)) return root_ + name;
    return {};
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string s = getStringFromFile(name);
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    if (!ENGINE_CHECK(!fullPath.empty(), "FileUtils::writeStringToFile")) return false;
    fs::path target(fullPath);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    static std::atomic<unsigned> serial{0};
    std::string tmp = fullPath + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::close(fd);
    if (::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeStringToFile(std::string(data.begin(), data.end()), fullPath);
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& fullPath) const {
    struct stat st {};
    return !fullPath.empty() && ::stat(fullPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    std::error_code ec;
    fs::create_directories(fullPath, ec);
    return isDirectoryExist(fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    return !fullPath.empty() && ::unlink(fullPath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

int64_t FileUtils::getFileSize(const std::string& name) const {
    std::string p = fullPathForFilename(name);
    struct stat st {};
    if (p.empty() || ::stat(p.c_str(), &st) != 0) return -1;
    return st.st_size;
}

std::string FileUtils::getWritablePath() const {
    std::string dir = writable_;
    if (dir.empty()) {
        if (const char* env = std::getenv("ZOVAVEZAD_DATA_DIR"); env && *env) {
            dir = env;
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = std::string(xdg) + "/zovavezad";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = std::string(home) + "/.local/share/zovavezad";
        } else {
            dir = "/tmp/zovavezad";
        }
    }
    if (dir.back() != '/') dir += '/';
    createDirectory(dir);
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) { writable_ = dir; }

}  // namespace engine
