/*
 * Computes MD5 through OpenSSL's EVP interface, from memory in one update or from a file chunk by
 * chunk. Both ways share a context that frees itself on each return, and both end in the same
 * final step that turns the raw digest into text. A failing library call gives an empty string,
 * just as empty input in memory does.
 */
#include "MD5.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {

struct DigestContext {
    DigestContext() : ctx(EVP_MD_CTX_new()) {}
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;
    EVP_MD_CTX* ctx;
};

// Writes the high half of each byte first, so 0xA7 becomes "a7".
std::string toHex(const unsigned char* digest, unsigned length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(2 * length, '0');
    for (unsigned i = 0; i < length; ++i) {
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return out;
}

std::string finish(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &length) != 1) return {};
    return toHex(digest, length);
}

}  // namespace

std::string MD5::getMD5ByString(const std::string& text) { return getMD5ByContent(text.data(), text.size()); }

std::string MD5::getMD5ByContent(const void* data, size_t length) {
    if (!data || length == 0) return {};
    DigestContext d;
    if (!d.ctx || EVP_DigestInit_ex(d.ctx, EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(d.ctx, data, length) != 1)
        return {};
    return finish(d.ctx);
}

std::string MD5::getMD5ByFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return {};
    DigestContext d;
    if (!d.ctx || EVP_DigestInit_ex(d.ctx, EVP_md5(), nullptr) != 1) return {};
    unsigned char chunk[1024];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0) {
        if (EVP_DigestUpdate(d.ctx, chunk, got) != 1) return {};
    }
    // fread() returns 0 at the end of the file and on an error alike; without this test a partly
    // read file would get a digest.
    if (std::ferror(file.get())) return {};
    return finish(d.ctx);
}
