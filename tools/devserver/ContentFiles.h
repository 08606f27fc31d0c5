// The content server's files: a folder whose files are served under their relative paths, the catalogue
// of their MD5 versions, and the MD5-versioned addresses ("<key>/<md5>.<file name>").
#pragma once

#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

/// One file ready to send.
struct ContentFile {
    std::string bytes;
    time_t modified = 0;
};

/// Read-only view of the content folder; thread-safe.
class ContentFiles {
public:
    /// The folder served; an empty root serves nothing.
    explicit ContentFiles(std::string root) : root_(std::move(root)) {}

    /// The catalogue: a JSON object from every file key to its MD5 version, and the newest modification
    /// time among the files. The important configuration ("clientcfg.json" at the top) is not listed.
    std::string getCatalogue(time_t& modified);
    /// The file for an address tail "<key>/<version>.<file name>": only when the name is the key's own
    /// and the version is the file's current MD5.
    std::optional<ContentFile> getVersioned(const std::string& tail);
    /// The file stored under a key.
    std::optional<ContentFile> getPlain(const std::string& key);

    /// A key is a relative path of plain segments: no "..", ".", empty segment, backslash or NUL.
    static bool isSafeKey(const std::string& key);
    /// MD5 of bytes as 32 lower-case hexadecimal characters.
    static std::string md5Hex(const std::string& bytes);

private:
    std::string versionOf(const std::string& key, const std::string& fullPath);
    std::string root_;
    std::mutex mutex_;
    struct Cached {
        time_t modified;
        long long size;
        std::string md5;
    };
    std::map<std::string, Cached> md5Cache_;
};

/// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT").
std::string formatHttpDate(time_t t);
/// Parses an HTTP date, ignoring spaces and line breaks around it; nothing when it is not one.
std::optional<time_t> parseHttpDate(const std::string& text);

}  // namespace devserver
