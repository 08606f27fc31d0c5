// The engine's XXTEA and base64 helpers and the protected form built from them.
#include <gtest/gtest.h>

#include <string>

#include "SecureMapStorageUtils.h"
#include "engine/util/Base64.h"
#include "engine/util/Xxtea.h"
#include "support/HeadlessApp.h"

namespace {

// Checks the text protection from the bottom up: base64 against fixed pairs and malformed input,
// the XXTEA word cipher and its key packing, then the framing that adds a length word to the text.
// The fixture at the end drives the store's encrypt and decrypt, which combine these steps. Their
// key is set through a static call and outlives the instance, so the fixture sets it before a test
// and again afterwards, as one test changes it.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // The last case gives its length because a NUL byte would end a plain literal early. FF FE 00
    // splits into the six-bit values 63, 63, 56 and 0, hence "//4A".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(engine::base64Encode(plain), coded);
        std::string back;
        ASSERT_TRUE(engine::base64Decode(coded, back)) << coded;
        EXPECT_EQ(back, plain);
    }
}

TEST(Base64, RefusesWhatIsNotStrictBase64) {
    for (const char* bad :
         {"Zg=", "Z===", "====", "Zg==Zg==", "Zm9v!A==", "=Zg=", "Zm 9", "Zm9v\n", "Z=g="}) {
        // Start with text in the output, so the emptiness check proves that a refused decode
        // clears it.
        std::string out = "junk";
        EXPECT_FALSE(engine::base64Decode(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
}

TEST(Xxtea, MatchesThePublishedZeroVector) {
    uint32_t v[2] = {0, 0};
    engine::xxteaEncryptWords(v, 2, engine::XxteaKey{});
    EXPECT_EQ(v[0], 0x053704abu);
    EXPECT_EQ(v[1], 0x575d8c80u);
    engine::xxteaDecryptWords(v, 2, engine::XxteaKey{});
    EXPECT_EQ(v[0], 0u);
    EXPECT_EQ(v[1], 0u);
}

TEST(Xxtea, KeyIsTheFirstSixteenBytesZeroPadded) {
    const engine::XxteaKey full = engine::makeXxteaKey("0123456789ABCDEFxyz");
    EXPECT_EQ(full.words[0], 0x33323130u);  // "0123" little-endian
    EXPECT_EQ(full.words[3], 0x46454443u);  // "CDEF"; the rest is ignored
    const engine::XxteaKey shortKey = engine::makeXxteaKey("AB");
    EXPECT_EQ(shortKey.words[0], 0x00004241u);
    EXPECT_EQ(shortKey.words[1], 0u);
}

TEST(Xxtea, FramesEveryLengthAndRefusesBadLengthWords) {
    const engine::XxteaKey key = engine::makeXxteaKey("5A0F3C9E1B7D24A6");
    std::string text;
    for (int len = 1; len <= 70; ++len) {
        text.push_back(static_cast<char>(len * 37));
        const std::string sealed = engine::xxteaEncrypt(text, key);
        // Bytes round up to whole words and one word is added for the length: 5 bytes take 2 + 1
        // words, so 12 bytes.
        EXPECT_EQ(sealed.size(), 4 * ((text.size() + 3) / 4 + 1)) << len;
        std::string back;
        ASSERT_TRUE(engine::xxteaDecrypt(sealed, key, back)) << len;
        EXPECT_EQ(back, text);
    }
    // A length word larger than the bytes before it, or three short of them, is not ours.
    for (uint32_t words : {2u, 3u}) {
        // Two words leave 4 bytes for text and m is 5, then 0; three leave 8 and m is 9, then 4.
        // The first is too large, the second would mean a whole word of padding, which framing
        // does not produce.
        for (uint32_t m : {4 * (words - 1) + 1, 4 * (words - 1) - 4}) {
            uint32_t v[3] = {0x11111111, 0x22222222, m};
            v[words - 1] = m;
            engine::xxteaEncryptWords(v, words, key);
            std::string bytes(reinterpret_cast<const char*>(v), 4 * words);
            std::string out;
            EXPECT_FALSE(engine::xxteaDecrypt(bytes, key, out)) << words << " words, length " << m;
        }
    }
    std::string out;
    // One word has no room for text beside its length, and 9 bytes do not make whole words.
    EXPECT_FALSE(engine::xxteaDecrypt("1234", key, out));
    EXPECT_FALSE(engine::xxteaDecrypt("123456789", key, out));
    EXPECT_TRUE(engine::xxteaEncrypt("", key).empty());
}

class ProtectedFormTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SecureMapStorageUtils::setKey("5A0F3C9E1B7D24A68E13F0B9C7D2A415");
        store_ = SecureMapStorageUtils::getInstance();
    }
    void TearDown() override {
        SecureMapStorageUtils::destroyInstance();
        SecureMapStorageUtils::setKey("5A0F3C9E1B7D24A68E13F0B9C7D2A415");
        HeadlessTest::TearDown();
    }
    SecureMapStorageUtils* store_ = nullptr;
};

TEST_F(ProtectedFormTest, HasTheExactFormAndLengths) {
    // Lengths: 1 and 4 bytes give two words (12 base64 characters), 5 bytes three words (16).
    const std::pair<std::string, std::string> cases[] = {
        {"a", "rr3NXYi1RXk="},
        {"abcd", "UbPe9iFigb8="},
        {"abcde", "PHveXHA1bk0b/par"},
        {"user_id", "Eg9O8aggWYhg5y97"},
    };
    for (const auto& [plain, form] : cases) {
        EXPECT_EQ(store_->encrypt(plain), form) << plain;
        EXPECT_EQ(store_->decrypt(form), plain);
    }
    EXPECT_EQ(store_->encrypt(""), "");
    EXPECT_EQ(store_->decrypt(""), "");
}

TEST_F(ProtectedFormTest, TextsThatDoNotDecodeComeBackAsGiven) {
    const std::string sealed = store_->encrypt("hello world");
    std::string damaged = sealed;
    // Swap in another letter of the base64 alphabet, so the damage gets past decoding and has to
    // be noticed after decryption.
    damaged[3] = damaged[3] == 'A' ? 'B' : 'A';
    // "Zm9v" and "QUJD" are valid base64 but give 3 bytes, less than one word.
    for (const std::string& text :
         {damaged, std::string("not base64!"), std::string("Zm9v"), std::string("QUJD")})
        EXPECT_EQ(store_->decrypt(text), text) << text;

    SecureMapStorageUtils::setKey("00000000000000000000000000000000");
    EXPECT_EQ(store_->decrypt(sealed), sealed);
}

}  // namespace
