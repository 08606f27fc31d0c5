// The record in front of every message the client writes: format version, message id and name.
#pragma once

#include <string>
#include <utility>

#include "QelSerDes_STL.h"

namespace QelSerDes_STL {

/// Version, id and name of one message, in that wire order.
class MessageHeader {
public:
    /// The format version every client message carries.
    static constexpr uint32_t CURRENT_VERSION = 5;

    /// An empty header (version 5, id 0, no name).
    MessageHeader() = default;

    /// A header for a message; a negative 32-bit id passed here arrives sign-extended to 64 bits.
    MessageHeader(unsigned long long msgId, std::string name) : MsgId(msgId), Name(std::move(name)) {}

    /// Parses a header from the front of `bytes`; on short input keeps the fields read so far and leaves
    /// the others zero or empty.
    explicit MessageHeader(const ByteVector& bytes);

    /// Writes version, id and name.
    bool Serialize(CStlVectorWriter& writer) const;

    /// Reads version (its low 32 bits), id and name; false on short or malformed input.
    bool Deserialize(CStlVectorReader& reader);

    /// Field-wise equality.
    bool operator==(const MessageHeader&) const = default;

    uint32_t Version = CURRENT_VERSION;
    unsigned long long MsgId = 0;
    std::string Name;
};

}  // namespace QelSerDes_STL
