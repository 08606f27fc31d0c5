// MD5 digests of texts, memory blocks and files.
#include <gtest/gtest.h>

#include <fstream>

#include "MD5.h"
#include "support/HeadlessApp.h"

namespace {

// Compares digests with fixed hex values, then checks the three entry points against one another
// on the same bytes. Input with nothing to digest is expected to give an empty string, not the
// digest of zero bytes.
TEST(MD5, DigestsTheReferenceTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(MD5::getMD5ByString(text), digest);
        EXPECT_EQ(MD5::getMD5ByContent(text.data(), text.size()), digest);
    }
}

// An empty text and a file that cannot be opened get the same answer, so callers cannot tell them
// apart by the result.
TEST(MD5, NothingToDigestGivesEmpty) {
    EXPECT_EQ(MD5::getMD5ByString(""), "");
    EXPECT_EQ(MD5::getMD5ByContent(nullptr, 10), "");
    EXPECT_EQ(MD5::getMD5ByContent("abc", 0), "");
    EXPECT_EQ(MD5::getMD5ByFile("/nonexistent/dir/file.bin"), "");
    EXPECT_EQ(MD5::getMD5ByFile(""), "");
}

TEST(MD5, AFileDigestsLikeItsBytesAcrossChunks) {
    zvtest::TempDir dir;
    for (size_t size : {size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(3 * 1024 + 7)}) {
        std::string bytes;
        // Without the shifted term the pattern would repeat every 256 bytes; with it, neighbouring
        // 1024-byte blocks differ.
        for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>((i * 131) ^ (i >> 3)));
        const std::string path = dir.path() + "blob" + std::to_string(size);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before they are digested.
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(MD5::getMD5ByFile(path), MD5::getMD5ByString(bytes)) << size;
    }
    const std::string path = dir.path() + "vector";
    std::ofstream(path, std::ios::binary) << "message digest";
    EXPECT_EQ(MD5::getMD5ByFile(path), "f96b697d7cb7938d525a2f31aaf161d0");
}

}  // namespace
