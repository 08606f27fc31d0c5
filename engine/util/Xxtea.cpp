/*
 * Enciphers and deciphers byte strings with XXTEA. The string functions pack bytes into a
 * WordBuffer, run the word functions over it in place and unpack the result. The word functions
 * pick an unrolled-size version for 2 to 5 words and the general loop beyond that; both compute
 * the same cipher, so a change to one must be made in the other or stored data stops being
 * readable. The byte length travels as the last word, inside the enciphered block.
 */
#include "engine/util/Xxtea.h"

#include <vector>

namespace engine {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

// Here y is the word after the one being changed and z the word before it, with the block treated
// as a ring. Both directions must pass the same values for the same step, since one adds this
// result and the other subtracts it.
inline uint32_t mix(uint32_t y, uint32_t z, uint32_t sum, uint32_t keyWord) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (keyWord ^ z));
}

// Built byte by byte, so it needs no alignment and gives the same word on any byte order.
inline uint32_t loadWord(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void storeWord(uint32_t w, char* p) {
    p[0] = static_cast<char>(w & 0xFF);
    p[1] = static_cast<char>((w >> 8) & 0xFF);
    p[2] = static_cast<char>((w >> 16) & 0xFF);
    p[3] = static_cast<char>((w >> 24) & 0xFF);
}

// Short texts are the common case; they stay on the stack.
class WordBuffer {
public:
    explicit WordBuffer(size_t n) : n_(n) {
        if (n > kInline) heap_.resize(n);
    }
    // The pointer belongs to this buffer and dies with it. Inline words start uninitialised, so
    // callers fill all n before the cipher reads them.
    uint32_t* data() { return n_ > kInline ? heap_.data() : inline_; }
    size_t size() const { return n_; }

private:
    // 64 words hold texts up to 252 bytes, as 63 words of data and one for the length; 253 bytes
    // need 65 words and go to the heap.
    static constexpr size_t kInline = 64;
    size_t n_;
    uint32_t inline_[kInline];
    std::vector<uint32_t> heap_;
};

// One pass over N words. With N fixed the words live in registers, which keeps the short texts
// of the store (up to 16 bytes, five words) fast; longer blocks take the general loop.
template <size_t N>
void encryptFixed(uint32_t* v, const uint32_t k[4]) {
    uint32_t w[N];
    for (size_t i = 0; i < N; ++i) w[i] = v[i];
    // Fewer words get more passes: 2 words take 6 + 26 = 32, 5 words take 6 + 10 = 16, and from 53
    // words on it stays at 6.
    uint32_t rounds = 6 + 52 / N;
    uint32_t sum = 0, z = w[N - 1], y;
    do {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        for (size_t p = 0; p < N - 1; ++p) {
            y = w[p + 1];
            // The updated word becomes z for the next step, so each change runs on through the
            // block and the order of steps is part of the cipher.
            z = w[p] += mix(y, z, sum, k[(p & 3) ^ e]);
        }
        y = w[0];
        // The last word's successor is the first one, already changed in this pass.
        z = w[N - 1] += mix(y, z, sum, k[((N - 1) & 3) ^ e]);
    } while (--rounds);
    for (size_t i = 0; i < N; ++i) v[i] = w[i];
}

template <size_t N>
void decryptFixed(uint32_t* v, const uint32_t k[4]) {
    uint32_t w[N];
    for (size_t i = 0; i < N; ++i) w[i] = v[i];
    uint32_t rounds = 6 + 52 / N;
    // Starts at the sum the last enciphering pass used and counts down; the product wraps modulo
    // 2^32 just as the repeated additions did.
    uint32_t sum = rounds * kDelta, y = w[0], z;
    do {
        const uint32_t e = (sum >> 2) & 3;
        // Walks from the last word to the first, so the word after p is already restored while the
        // word before it is still enciphered, which is the state enciphering saw at that step.
        for (size_t p = N - 1; p > 0; --p) {
            z = w[p - 1];
            y = w[p] -= mix(y, z, sum, k[(p & 3) ^ e]);
        }
        z = w[N - 1];
        // The key index is plain e because p is 0 here.
        y = w[0] -= mix(y, z, sum, k[e]);
        sum -= kDelta;
    } while (--rounds);
    for (size_t i = 0; i < N; ++i) v[i] = w[i];
}

void encryptAny(uint32_t* v, size_t n, const uint32_t k[4]) {
    // n must be at least 2, which the callers check: 0 would divide by zero, and a single word has
    // no neighbour.
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    uint32_t sum = 0, z = v[n - 1], y;
    do {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mix(y, z, sum, k[(p & 3) ^ e]);
        }
        y = v[0];
        // The loop leaves p at n - 1, so the key choice matches the one in encryptFixed.
        z = v[n - 1] += mix(y, z, sum, k[(p & 3) ^ e]);
    } while (--rounds);
}

void decryptAny(uint32_t* v, size_t n, const uint32_t k[4]) {
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    uint32_t sum = rounds * kDelta, y = v[0], z;
    do {
        const uint32_t e = (sum >> 2) & 3;
        for (size_t p = n - 1; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mix(y, z, sum, k[(p & 3) ^ e]);
        }
        z = v[n - 1];
        y = v[0] -= mix(y, z, sum, k[e]);
        sum -= kDelta;
    } while (--rounds);
}

}  // namespace

XxteaKey makeXxteaKey(std::string_view text) {
    unsigned char bytes[16] = {};
    // Text past 16 bytes is ignored, so two keys that differ only after that point are equal.
    for (size_t i = 0; i < 16 && i < text.size(); ++i) bytes[i] = static_cast<unsigned char>(text[i]);
    XxteaKey key;
    for (int i = 0; i < 4; ++i) key.words[i] = loadWord(bytes + 4 * i);
    return key;
}

void xxteaEncryptWords(uint32_t* v, size_t n, const XxteaKey& key) {
    if (!v || n < 2) return;
    const uint32_t* k = key.words;
    switch (n) {
        case 2:
            encryptFixed<2>(v, k);
            break;
        case 3:
            encryptFixed<3>(v, k);
            break;
        case 4:
            encryptFixed<4>(v, k);
            break;
        case 5:
            encryptFixed<5>(v, k);
            break;
        default:
            encryptAny(v, n, k);
            break;
    }
}

void xxteaDecryptWords(uint32_t* v, size_t n, const XxteaKey& key) {
    if (!v || n < 2) return;
    const uint32_t* k = key.words;
    switch (n) {
        case 2:
            decryptFixed<2>(v, k);
            break;
        case 3:
            decryptFixed<3>(v, k);
            break;
        case 4:
            decryptFixed<4>(v, k);
            break;
        case 5:
            decryptFixed<5>(v, k);
            break;
        default:
            decryptAny(v, n, k);
            break;
    }
}

std::string xxteaEncrypt(std::string_view data, const XxteaKey& key) {
    std::string out;
    xxteaEncrypt(data, key, out);
    return out;
}

void xxteaEncrypt(std::string_view data, const XxteaKey& key, std::string& out) {
    out.clear();
    // The length must fit the one 32-bit word that records it. As out is cleared first, data must
    // not view it.
    if (data.empty() || data.size() > 0xFFFFFFFFu) return;
    const size_t len = data.size();
    // Data words rounded up, plus the length word: 5 bytes give (5 + 3) / 4 + 1 = 3 words, so 12
    // bytes of output. Any non-empty input thus has the two words the cipher needs.
    const size_t n = (len + 3) / 4 + 1;
    WordBuffer words(n);
    uint32_t* v = words.data();
    const auto* src = reinterpret_cast<const unsigned char*>(data.data());
    const size_t whole = len / 4;
    for (size_t i = 0; i < whole; ++i) v[i] = loadWord(src + 4 * i);
    // The last 1 to 3 bytes fill a word from its low end and leave zeros above, without reading
    // past the input.
    if (len % 4) {
        uint32_t w = 0;
        for (size_t b = whole * 4; b < len; ++b) w |= uint32_t(src[b]) << (8 * (b % 4));
        v[whole] = w;
    }
    v[n - 1] = static_cast<uint32_t>(len);
    xxteaEncryptWords(v, n, key);
    out.resize(4 * n);
    for (size_t i = 0; i < n; ++i) storeWord(v[i], out.data() + 4 * i);
}

bool xxteaDecrypt(std::string_view data, const XxteaKey& key, std::string& out) {
    // Two words are the least xxteaEncrypt can make. On this and the later refusal out keeps its
    // old content.
    if (data.size() < 8 || data.size() % 4 != 0) return false;
    const size_t n = data.size() / 4;
    WordBuffer words(n);
    uint32_t* v = words.data();
    const auto* src = reinterpret_cast<const unsigned char*>(data.data());
    for (size_t i = 0; i < n; ++i) v[i] = loadWord(src + 4 * i);
    xxteaDecryptWords(v, n, key);
    const uint64_t m = v[n - 1];
    const uint64_t room = 4 * static_cast<uint64_t>(n - 1);
    // With 3 words room is 8, so lengths 5 to 8 pass; any other would have been packed into a
    // different number of words. A wrong key usually fails here, but the test is no checksum. The
    // 64-bit type keeps m + 3 from wrapping.
    if (m > room || m + 3 < room) return false;
    // The input was copied into words above, so out may be the string that data views.
    out.resize(static_cast<size_t>(m));
    for (size_t i = 0; i < m; ++i) out[i] = static_cast<char>((v[i / 4] >> (8 * (i % 4))) & 0xFF);
    return true;
}

}  // namespace engine
