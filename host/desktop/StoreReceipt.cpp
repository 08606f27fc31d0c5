/*
 * Builds receipts as four fields joined by '|' and checks them by signing again. Making and
 * verifying share one signing helper, so a change to the signed message or the digit case
 * invalidates receipts already issued. No state is kept between calls.
 */
#include "StoreReceipt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace store_receipt {

namespace {

constexpr const char* kVersion = "v1";

// Returns 64 lowercase digits, or an empty string when HMAC fails, which verifyReceipt treats as a
// refusal.
std::string sign(const std::string& key, const std::string& orderId, const std::string& productId) {
    const std::string message = orderId + "|" + productId;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length))
        return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xAF becomes "af".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace

// Neither id may contain '|', since parseReceipt refuses a receipt with a fourth bar.
std::string makeReceipt(const std::string& key, const std::string& orderId, const std::string& productId) {
    return std::string(kVersion) + "|" + orderId + "|" + productId + "|" + sign(key, orderId, productId);
}

bool parseReceipt(const std::string& receipt, ReceiptParts& out) {
    const size_t a = receipt.find('|');
    if (a == std::string::npos || receipt.compare(0, a, kVersion) != 0) return false;
    const size_t b = receipt.find('|', a + 1);
    if (b == std::string::npos) return false;
    const size_t c = receipt.find('|', b + 1);
    if (c == std::string::npos || receipt.find('|', c + 1) != std::string::npos) return false;
    // For "v1|A7|gems|9f" the bars are at 2, 5 and 10, giving "A7", "gems" and "9f".
    out.orderId = receipt.substr(a + 1, b - a - 1);
    out.productId = receipt.substr(b + 1, c - b - 1);
    out.signature = receipt.substr(c + 1);
    return !out.orderId.empty() && !out.productId.empty() && !out.signature.empty();
}

bool verifyReceipt(const std::string& key, const std::string& receipt, const std::string& orderId,
                   const std::string& productId) {
    ReceiptParts parts;
    if (key.empty() || !parseReceipt(receipt, parts)) return false;
    if (parts.orderId != orderId || parts.productId != productId) return false;
    const std::string expected = sign(key, orderId, productId);
    // Sizes must match first, because CRYPTO_memcmp reads the same number of bytes from both.
    return !expected.empty() && expected.size() == parts.signature.size() &&
           CRYPTO_memcmp(expected.data(), parts.signature.data(), expected.size()) == 0;
}

}  // namespace store_receipt
