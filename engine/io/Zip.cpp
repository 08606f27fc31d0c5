#include "engine/io/Zip.h"

#include <sys/stat.h>
#include <unzip.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The "version made by" host of archives written on Unix, whose upper attribute bits are a file mode.
constexpr unsigned kHostUnix = 3;

unzFile asZip(void* handle) { return static_cast<unzFile>(handle); }

/// True when `path` lies inside `root` once both are resolved (symbolic links in existing parents
/// included).
bool staysInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto [rootEnd, pathPos] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
    // The root's own trailing empty element ("dir/") matches nothing and is allowed.
    return rootEnd == r.end() || (std::next(rootEnd) == r.end() && rootEnd->empty());
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& fullPath) {
    unzFile file = unzOpen64(fullPath.c_str());
    if (!file) return nullptr;
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    archive->handle_ = file;
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(file, &info) == UNZ_OK) archive->entryCount_ = info.number_entry;
    return archive;
}

ZipArchive::~ZipArchive() {
    if (handle_) unzClose(asZip(handle_));
}

std::string ZipArchive::readCurrentInfo() {
    unz_file_info64 info{};
    char name[1024] = {};
    currentSymlink_ = false;
    if (unzGetCurrentFileInfo64(asZip(handle_), &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return {};
    if (((info.version >> 8) & 0xff) == kHostUnix)
        currentSymlink_ = S_ISLNK((info.external_fa >> 16) & 0xffff);
    // A name longer than the buffer is cut; the cut name fails the entry's checks or is written under
    // a name of its own, never elsewhere.
    std::string out(name, info.size_filename < sizeof name - 1 ? info.size_filename : sizeof name - 1);
    // An empty name would end the walk early; a name made of one NUL stands for it.
    return out.empty() ? std::string(1, '\0') : out;
}

std::string ZipArchive::getFirstFilename() {
    if (unzGoToFirstFile(asZip(handle_)) != UNZ_OK) return {};
    return readCurrentInfo();
}

std::string ZipArchive::getNextFilename() {
    if (unzGoToNextFile(asZip(handle_)) != UNZ_OK) return {};
    return readCurrentInfo();
}

bool ZipArchive::readCurrent(std::vector<uint8_t>& out, uint64_t maxBytes) {
    out.clear();
    if (unzOpenCurrentFile(asZip(handle_)) != UNZ_OK) return false;
    uint8_t chunk[16384];
    bool ok = true;
    for (;;) {
        int n = unzReadCurrentFile(asZip(handle_), chunk, sizeof chunk);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ok = false;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    // A bad checksum shows up when the entry is closed.
    if (unzCloseCurrentFile(asZip(handle_)) != UNZ_OK) ok = false;
    if (!ok) out.clear();
    return ok;
}

bool isSafeZipEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find("..") != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    // No empty segment ("a//b", "a/") and no "." segment.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string segment = name.substr(start, end - start);
        if (segment.empty() || segment == ".") return false;
        start = end + 1;
    }
    return true;
}

ZipExtractReport extractZipArchive(const std::string& archivePath, const std::string& destDir,
                                   const ZipLimits& limits) {
    ZipExtractReport report;
    auto archive = ZipArchive::open(archivePath);
    if (!archive) {
        log("Zip: %s is not a readable archive", archivePath.c_str());
        return report;
    }
    report.opened = true;
    const fs::path root(destDir);
    uint64_t seen = 0;
    std::vector<uint8_t> bytes;
    for (std::string name = archive->getFirstFilename(); !name.empty(); name = archive->getNextFilename()) {
        if (++seen > limits.maxEntries) {
            log("Zip: %s: stopped after %llu entries", archivePath.c_str(),
                static_cast<unsigned long long>(limits.maxEntries));
            report.stoppedAtLimit = true;
            break;
        }
        const bool directory = !name.empty() && name.back() == '/';
        if (directory) {
            ++report.skipped;
            continue;
        }
        if (!isSafeZipEntryName(name) || archive->isCurrentSymlink() || !staysInside(root, root / name)) {
            log("Zip: %s: skipped the entry \"%s\" (it would land outside %s or is a link)",
                archivePath.c_str(), name.c_str(), destDir.c_str());
            ++report.skipped;
            continue;
        }
        const uint64_t left = limits.maxTotalBytes - report.bytes;
        const uint64_t cap = std::min(limits.maxEntryBytes, left);
        if (!archive->readCurrent(bytes, cap)) {
            log("Zip: %s: skipped the entry \"%s\" (unreadable or larger than %llu bytes)",
                archivePath.c_str(), name.c_str(), static_cast<unsigned long long>(cap));
            ++report.skipped;
            if (cap == left && cap < limits.maxEntryBytes) {
                report.stoppedAtLimit = true;
                break;
            }
            continue;
        }
        if (!FileUtils::getInstance()->writeDataToFile(bytes, (root / name).string())) {
            log("Zip: %s: could not write the entry \"%s\"", archivePath.c_str(), name.c_str());
            ++report.skipped;
            continue;
        }
        ++report.written;
        report.bytes += bytes.size();
    }
    return report;
}

}  // namespace engine
