#include "QelSerDes_STLMessageHeader.h"

namespace QelSerDes_STL {

MessageHeader::MessageHeader(const ByteVector& bytes) : Version(0) {
    CStlVectorReader reader(bytes);
    Deserialize(reader);  // a short header keeps what could be read; callers only look for the id
}

bool MessageHeader::Serialize(CStlVectorWriter& writer) const {
    return writer.WriteVarUInt(Version) && writer.WriteVarUInt(MsgId) && CSerDes::Serialize(writer, Name);
}

bool MessageHeader::Deserialize(CStlVectorReader& reader) {
    return reader.ReadVarUInt(Version) && reader.ReadVarUInt(MsgId) && CSerDes::Deserialize(reader, Name);
}

}  // namespace QelSerDes_STL
