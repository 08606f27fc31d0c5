/*
 * Stores each linked program in a file whose name is a hash of the driver and both sources. The
 * same text that is hashed also opens the file, and load compares it in full before using the
 * rest. Failures on disk are not reported: load returns false and store leaves no new entry.
 */
#include "engine/render/ProgramBinaryCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

uint64_t fnv1a(const std::string& text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The length prefix keeps field borders distinct: "ab", "c" becomes 2:ab1:c while "a", "bc"
// becomes 1:a2:bc.
void appendField(std::string& out, const std::string& field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::string folder, std::string driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {}

std::string ProgramBinaryCache::header(const std::string& vs, const std::string& fs) const {
    // This tag is part of both the hash and the compared header, so changing it makes existing
    // entries stop matching.
    std::string h = "zvprog1;";
    appendField(h, driver_);
    appendField(h, vs);
    appendField(h, fs);
    return h;
}

std::string ProgramBinaryCache::pathFor(const std::string& vs, const std::string& fs) const {
    char name[40];
    // Sixteen hex digits, ".bin" and the terminator take 21 bytes, well within the buffer.
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(fnv1a(header(vs, fs))));
    return folder_ + name;
}

bool ProgramBinaryCache::load(const std::string& vs, const std::string& fs, ProgramBinary& out) const {
    if (!isEnabled()) return false;
    std::ifstream in(pathFor(vs, fs), std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string expected = header(vs, fs);
    // header, 4-byte format, then the binary
    if (file.size() <= expected.size() + 4) return false;
    // Two different sources could share a hash and so a file name; the full comparison turns that
    // into a miss.
    if (!std::equal(expected.begin(), expected.end(), file.begin())) return false;
    size_t at = expected.size();
    // Reads the format lowest byte first, matching the order store writes, so the file doesn't
    // depend on the machine's byte order.
    out.format = static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
                 static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
    out.bytes.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.end());
    return true;
}

void ProgramBinaryCache::store(const std::string& vs, const std::string& fs,
                               const ProgramBinary& binary) const {
    if (!isEnabled() || binary.bytes.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string path = pathFor(vs, fs);
    // Sits beside the final file, so the rename stays within one folder and readers don't find a
    // half-written entry under the real name.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream outFile(temporary, std::ios::binary | std::ios::trunc);
        if (!outFile) return;
        const std::string h = header(vs, fs);
        outFile.write(h.data(), static_cast<std::streamsize>(h.size()));
        const char format[4] = {
            static_cast<char>(binary.format & 0xff), static_cast<char>(binary.format >> 8 & 0xff),
            static_cast<char>(binary.format >> 16 & 0xff), static_cast<char>(binary.format >> 24 & 0xff)};
        outFile.write(format, 4);
        outFile.write(reinterpret_cast<const char*>(binary.bytes.data()),
                      static_cast<std::streamsize>(binary.bytes.size()));
        if (!outFile) {
            outFile.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The block above has ended, so the stream is flushed and closed before the file is moved.
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

void ProgramBinaryCache::remove(const std::string& vs, const std::string& fs) const {
    if (!isEnabled()) return;
    std::error_code ec;
    std::filesystem::remove(pathFor(vs, fs), ec);
}

}  // namespace engine
