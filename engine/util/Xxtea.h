/// XXTEA (the corrected block TEA) over 32-bit words, and the byte framing the protected store uses:
/// little-endian words with a trailing length word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A 128-bit key: four words read little-endian from 16 bytes.
struct XxteaKey {
    uint32_t words[4] = {0, 0, 0, 0};
};

/// The key made of the first 16 bytes of a text; a shorter text is padded with zero bytes.
XxteaKey makeXxteaKey(std::string_view text);

/// Enciphers n words in place (delta 0x9E3779B9, 6 + 52/n cycles); fewer than two words are left alone.
void xxteaEncryptWords(uint32_t* words, size_t n, const XxteaKey& key);
/// Deciphers what xxteaEncryptWords made.
void xxteaDecryptWords(uint32_t* words, size_t n, const XxteaKey& key);

/// Packs the bytes into zero-filled little-endian words, appends the byte length as one more word,
/// enciphers them and writes all words back as 4n bytes. Empty input gives empty output.
std::string xxteaEncrypt(std::string_view data, const XxteaKey& key);
/// The same into out, reusing its storage.
void xxteaEncrypt(std::string_view data, const XxteaKey& key, std::string& out);
/// The inverse: false when the data is not a whole number of at least two words, or when the length
/// word does not fit the bytes before it (more than 4(n-1) or less than 4(n-1)-3).
bool xxteaDecrypt(std::string_view data, const XxteaKey& key, std::string& out);

}  // namespace engine
