#include "engine/io/DamagedFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string freeName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; exists(name) && n < 1000; ++n) name = base + "-" + std::to_string(n);
    return exists(name) ? std::string() : name;
}

}  // namespace

std::string moveDamagedFileAside(const std::string& path, std::initializer_list<const char*> companions) {
    const std::string aside = freeName(path);
    if (aside.empty() || std::rename(path.c_str(), aside.c_str()) != 0) return {};
    for (const char* suffix : companions) {
        const std::string from = path + suffix;
        // A companion left behind would be taken for the journal of the fresh file that replaces this one.
        if (exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0)
            std::remove(from.c_str());
    }
    return aside;
}

}  // namespace engine
