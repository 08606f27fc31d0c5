// Hex helpers for the wire tests: expected bytes are written as "05 07 09 ..." and failures print hex.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "QelSerDes_STL.h"

namespace wiretest {

using QelSerDes_STL::ByteVector;

/// Bytes from hex digit pairs; spaces are ignored.
inline ByteVector fromHex(std::string_view hex) {
    ByteVector out;
    std::string digits;
    for (char c : hex) {
        if (c != ' ') digits += c;
    }
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

/// Upper-case hex digit pairs separated by spaces.
inline std::string toHex(const ByteVector& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

/// The bytes of a text, as hex.
inline std::string textHex(std::string_view text) { return toHex(ByteVector(text.begin(), text.end())); }

}  // namespace wiretest
