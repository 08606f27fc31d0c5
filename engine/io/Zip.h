/// ZIP archives: a reader over one archive file, and an extraction that keeps every entry inside its
/// destination folder and under size and count limits, so a hostile archive cannot write elsewhere or
/// fill the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One open archive, read entry by entry in archive order. Move-only; one thread at a time.
class ZipArchive {
public:
    /// The archive at a full path; null when it cannot be opened as a ZIP file.
    static std::unique_ptr<ZipArchive> open(const std::string& fullPath);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    /// Number of entries the archive's directory declares.
    uint64_t getEntryCount() const { return entryCount_; }
    /// Moves to the first entry; its name, or empty when the archive has none.
    std::string getFirstFilename();
    /// Moves to the next entry; its name, or empty after the last one.
    std::string getNextFilename();
    /// The current entry is a symbolic link (as a Unix archiver records it).
    bool isCurrentSymlink() const { return currentSymlink_; }
    /// Reads the current entry's bytes; false when it cannot be read or holds more than maxBytes
    /// (counted as inflated, whatever the archive declares).
    bool readCurrent(std::vector<uint8_t>& out, uint64_t maxBytes);

private:
    ZipArchive() = default;
    std::string readCurrentInfo();
    void* handle_ = nullptr;
    uint64_t entryCount_ = 0;
    bool currentSymlink_ = false;
};

/// Limits of one extraction.
struct ZipLimits {
    /// Bytes written over all entries.
    uint64_t maxTotalBytes = 64u << 20;
    /// Bytes of one entry.
    uint64_t maxEntryBytes = 32u << 20;
    /// Entries looked at; later ones are left alone.
    uint64_t maxEntries = 1000;
};

/// What an extraction did.
struct ZipExtractReport {
    /// The archive could be opened.
    bool opened = false;
    /// Entries written.
    uint64_t written = 0;
    /// Entries skipped (unsafe name, link, directory, unreadable, too large or not writable).
    uint64_t skipped = 0;
    /// Bytes written.
    uint64_t bytes = 0;
    /// A limit stopped the extraction before the archive's end.
    bool stoppedAtLimit = false;
};

/// An entry name that stays inside the folder it is extracted to: relative, with "/" separators, no
/// "..", backslash, drive prefix, NUL or empty segment.
bool isSafeZipEntryName(const std::string& name);

/// Extracts every safe entry of the archive to destDir + its name, each through a temporary file and
/// a rename; unsafe or failing entries are skipped and logged. destDir must exist.
ZipExtractReport extractZipArchive(const std::string& archivePath, const std::string& destDir,
                                   const ZipLimits& limits = {});

}  // namespace engine
