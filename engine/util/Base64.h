/// Base64 with the standard alphabet (A-Z, a-z, 0-9, '+', '/'), '=' padding and no line breaks.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The base64 text of the bytes.
std::string base64Encode(std::string_view data);
/// The same into out, reusing its storage.
void base64Encode(std::string_view data, std::string& out);
/// Decodes strict base64 into out; false on a length that is not a multiple of 4, a character
/// outside the alphabet, or padding anywhere but at the end.
bool base64Decode(std::string_view text, std::string& out);

}  // namespace engine
