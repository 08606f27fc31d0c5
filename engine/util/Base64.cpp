/*
 * Turns bytes into base64 text and back, three bytes to four characters at a time. Both directions
 * size the output string first and then fill it by index. Encoding reads kAlphabet, decoding reads
 * the inverse table that is built from it at compile time, so the two cannot drift apart.
 */
#include "engine/util/Base64.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeReverse() {
    std::array<int8_t, 256> r{};
    // Every byte outside the alphabet keeps -1, including '=', which the decoder therefore meets
    // as a negative value and judges separately.
    for (auto& x : r) x = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return r;
}
constexpr std::array<int8_t, 256> kReverse = makeReverse();

}  // namespace

std::string base64Encode(std::string_view data) {
    std::string out;
    base64Encode(data, out);
    return out;
}

void base64Encode(std::string_view data, std::string& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(data.data());
    const size_t len = data.size();
    // Rounded up to whole groups: 5 bytes give (5 + 2) / 3 * 4 = 8 characters. The '=' fill is the
    // padding, since the tail below writes only the characters that carry data. The input must not
    // view out, which is overwritten here before it is read.
    out.assign((len + 2) / 3 * 4, '=');
    size_t o = 0, i = 0;
    for (; i + 3 <= len; i += 3) {
        uint32_t t = uint32_t(s[i]) << 16 | uint32_t(s[i + 1]) << 8 | s[i + 2];
        out[o++] = kAlphabet[(t >> 18) & 63];
        out[o++] = kAlphabet[(t >> 12) & 63];
        out[o++] = kAlphabet[(t >> 6) & 63];
        out[o++] = kAlphabet[t & 63];
    }
    if (len - i == 1) {
        // The single byte 0x4D gives indices 19 and 16, so "TQ" and the two '=' already there.
        uint32_t t = uint32_t(s[i]) << 16;
        out[o++] = kAlphabet[(t >> 18) & 63];
        out[o++] = kAlphabet[(t >> 12) & 63];
    } else if (len - i == 2) {
        uint32_t t = uint32_t(s[i]) << 16 | uint32_t(s[i + 1]) << 8;
        out[o++] = kAlphabet[(t >> 18) & 63];
        out[o++] = kAlphabet[(t >> 12) & 63];
        out[o++] = kAlphabet[(t >> 6) & 63];
    }
}

bool base64Decode(std::string_view text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    // "TQ==" gives 4 / 4 * 3 - 2 = 1 byte, exactly what the loop writes.
    out.resize(text.size() / 4 * 3 - pad);
    size_t o = 0;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        uint32_t t = 0;
        for (size_t j = 0; j < 4; ++j) {
            const unsigned char c = static_cast<unsigned char>(text[i + j]);
            int v = kReverse[c];
            if (v < 0) {
                // '=' may only fill the last one or two places of the final group.
                if (c != '=' || !last || j < 4 - pad) {
                    out.clear();
                    return false;
                }
                v = 0;
            }
            t = t << 6 | static_cast<uint32_t>(v);
        }
        const size_t bytes = last ? 3 - pad : 3;
        if (bytes > 0) out[o++] = static_cast<char>((t >> 16) & 0xFF);
        if (bytes > 1) out[o++] = static_cast<char>((t >> 8) & 0xFF);
        if (bytes > 2) out[o++] = static_cast<char>(t & 0xFF);
    }
    return true;
}

}  // namespace engine
