/// MD5 digests (RFC 1321) as 32 lower-case hexadecimal characters, used to check downloaded data.
#pragma once

#include <cstddef>
#include <string>

/// Static digest helpers; an empty result means there was nothing to digest.
class MD5 {
public:
    /// Digest of the text's bytes; empty for an empty text.
    static std::string getMD5ByString(const std::string& text);
    /// Digest of a file read in binary chunks of 1024 bytes; empty when it cannot be opened.
    static std::string getMD5ByFile(const std::string& path);
    /// Digest of a memory block; empty for a null pointer or a zero length.
    static std::string getMD5ByContent(const void* data, size_t length);
};
