#include <gtest/gtest.h>

#include "Utf16.h"

using android_host::utf16ToUtf8;
using android_host::utf8ToUtf16;

TEST(Utf16, RoundTripsEveryPlane) {
    const std::string texts[] = {"",
                                 "plain",
                                 "caf\xC3\xA9",
                                 "\xE2\x98\x83",
                                 "\xF0\x9F\x8C\xB5 cactus",
                                 std::string("nul\0inside", 10),
                                 "\xF4\x8F\xBF\xBF"};
    for (const auto& t : texts) EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(t)), t) << t;
    EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Utf16, BrokenInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"\xC0\x80", u"\xFFFD\xFFFD"},    // overlong NUL (Java's own form) is not UTF-8
        {"a\xE2\x98", u"a\xFFFD"},        // cut short at the end
        {"\xE2\x98x", u"\xFFFDx"},        // cut short before a plain character
        {"\xED\xA0\x80", u"\xFFFD"},      // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD"},  // past U+10FFFF
        {"\x80z", u"\xFFFDz"},            // a lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(utf16ToUtf8(u"x\xDC00"), "x\xEF\xBF\xBD");
}
