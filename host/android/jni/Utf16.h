/// Text between the game (UTF-8) and Java (UTF-16). Java's own "modified UTF-8" differs from UTF-8 for
/// characters outside the Basic Multilingual Plane and for NUL, so the bridge converts itself.
#pragma once

#include <string>
#include <string_view>

namespace android_host {

/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
/// UTF-8 to UTF-16; a malformed, overlong or surrogate sequence becomes U+FFFD per bad byte run.
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace android_host
