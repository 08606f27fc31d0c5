/// The simulated store's receipts: "v1|<order id>|<product id>|<signature>", the signature being the
/// hexadecimal HMAC-SHA256 of "<order id>|<product id>" under the store's receipt key. The desktop host
/// signs them and the devserver's payment service checks them, both with the key of the deployment.
#pragma once

#include <string>

namespace store_receipt {

/// A signed receipt for an order and its product.
std::string makeReceipt(const std::string& key, const std::string& orderId, const std::string& productId);

/// The parts of a receipt.
struct ReceiptParts {
    std::string orderId;
    std::string productId;
    std::string signature;
};

/// Splits a receipt; false when it is not one of ours.
bool parseReceipt(const std::string& receipt, ReceiptParts& out);

/// Whether the receipt was signed with `key` for exactly this order and product (constant-time check).
bool verifyReceipt(const std::string& key, const std::string& receipt, const std::string& orderId,
                   const std::string& productId);

}  // namespace store_receipt
