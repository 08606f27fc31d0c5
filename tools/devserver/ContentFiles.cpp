/*
 * Serves a folder under relative keys and ties each file to the MD5 of its bytes. The catalogue
 * walk asks versionOf for each hash, which reads a file again only when its time or size has
 * changed; that cache is the only state requests change, and mutex_ guards it. Fetching a file
 * bypasses the cache: getVersioned goes through getPlain and hashes the bytes it is about to
 * return. A requested key is checked before it is joined to the root.
 */
#include "ContentFiles.h"

#include <openssl/evp.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace devserver {

namespace fs = std::filesystem;

namespace {

const char* kImportantConfig = "clientcfg.json";

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool statFile(const std::string& path, time_t& modified, long long& size) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as one; directories and
    // devices do not.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    modified = st.st_mtime;
    size = static_cast<long long>(st.st_size);
    return true;
}

std::string fileNameOf(const std::string& key) {
    size_t slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

}  // namespace

bool ContentFiles::isSafeKey(const std::string& key) {
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string::npos ||
        key.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The loop runs once more when start equals the size, so a trailing slash is caught: for "a/"
    // the second pass sees an empty segment and the key is refused.
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string::npos) end = key.size();
        std::string seg = key.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string ContentFiles::md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Reading and hashing run without the lock, so a large file does not hold up other requests. Two
// threads may then hash the same file, and the later one stores its result over the first.
std::string ContentFiles::versionOf(const std::string& key, const std::string& fullPath) {
    time_t modified = 0;
    long long size = 0;
    if (!statFile(fullPath, modified, size)) return {};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = md5Cache_.find(key);
        if (it != md5Cache_.end() && it->second.modified == modified && it->second.size == size)
            return it->second.md5;
    }
    auto bytes = readFile(fullPath);
    if (!bytes) return {};
    std::string md5 = md5Hex(*bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    md5Cache_[key] = Cached{modified, size, md5};
    return md5;
}

std::string ContentFiles::getCatalogue(time_t& modified) {
    modified = 0;
    std::map<std::string, std::string> versions;
    std::error_code ec;
    if (!root_.empty() && fs::is_directory(root_, ec)) {
        struct stat rootStat {};
        if (::stat(root_.c_str(), &rootStat) == 0) modified = rootStat.st_mtime;
        for (auto it =
                 fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // The generic form uses forward slashes, as the addresses do.
            std::string key = fs::relative(it->path(), root_, ec).generic_string();
            // This skips hidden names at the top and what lies below them, as those keys start
            // with the same dot; "a/.b" is still listed.
            if (ec || key.empty() || key[0] == '.') continue;
            struct stat st {};
            if (::stat(it->path().c_str(), &st) != 0) continue;
            // A directory's time changes when a file is added or removed, so the catalogue changes too.
            modified = std::max(modified, st.st_mtime);
            // The time was taken just above, so clientcfg.json still moves the catalogue's date
            // although it is not listed.
            if (!S_ISREG(st.st_mode) || key == kImportantConfig || !isSafeKey(key)) continue;
            std::string v = versionOf(key, it->path().string());
            if (!v.empty()) versions[key] = v;
        }
    }
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (const auto& [k, v] : versions) {
        w.Key(k.c_str(), static_cast<rapidjson::SizeType>(k.size()));
        w.String(v.c_str());
    }
    w.EndObject();
    return buf.GetString();
}

std::optional<ContentFile> ContentFiles::getPlain(const std::string& key) {
    if (root_.empty() || !isSafeKey(key)) return std::nullopt;
    std::string path = root_ + "/" + key;
    time_t modified = 0;
    long long size = 0;
    if (!statFile(path, modified, size)) return std::nullopt;
    auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    return ContentFile{*bytes, modified};
}

// For "maps/a.json/<md5>.a.json" the last slash ends the key "maps/a.json". The first dot after it
// ends the version, since hexadecimal has no dots, and leaves "a.json" to compare with the key's
// own name.
std::optional<ContentFile> ContentFiles::getVersioned(const std::string& tail) {
    size_t slash = tail.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    std::string key = tail.substr(0, slash);
    std::string last = tail.substr(slash + 1);
    size_t dot = last.find('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string version = last.substr(0, dot);
    if (last.substr(dot + 1) != fileNameOf(key) || key == kImportantConfig) return std::nullopt;
    auto file = getPlain(key);
    // Hashing the bytes just read, not asking the cache, guarantees that the version matches what
    // is sent.
    if (!file || md5Hex(file->bytes) != version) return std::nullopt;
    return file;
}

std::string formatHttpDate(time_t t) {
    struct tm parts {};
    gmtime_r(&t, &parts);
    char buf[64];
    strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return buf;
}

std::optional<time_t> parseHttpDate(const std::string& text) {
    size_t a = text.find_first_not_of(" \t\r\n");
    size_t b = text.find_last_not_of(" \t\r\n");
    if (a == std::string::npos) return std::nullopt;
    std::string s = text.substr(a, b - a + 1);
    struct tm parts {};
    const char* end = strptime(s.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    // Text left over after "GMT" means it is not a date.
    if (!end || *end != '\0') return std::nullopt;
    // timegm reads the fields as UTC; mktime would shift them by the local zone.
    return timegm(&parts);
}

}  // namespace devserver
