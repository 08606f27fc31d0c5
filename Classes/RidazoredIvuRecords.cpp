#include "RidazoredIvuRecords.h"

#include <limits>

namespace RidazoredIvu {

using QelSerDes_STL::CSerDes;

// Level is signed here but unsigned in PlayReport: level 5 travels as 0x0A in this record and as
// 0x05 in that one.
bool PlayResult::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarInt(Level) && w.WriteVarUInt(GlobalId) && w.WriteVarUInt(GlobalRev) &&
           w.WriteVarInt(StartTime) && w.WriteVarInt(DurationMs) && w.WriteVarUInt(Moves) &&
           w.WriteByte(Trees) && w.WriteVarUInt(Score);
}

// ReadPrimitive accepts nothing but unsigned char, so changing the type of Trees would stop this
// from compiling. The other integers are cut to the width of their field without an error.
bool PlayResult::Deserialize(CStlVectorReader& r) {
    return r.ReadVarInt(Level) && r.ReadVarUInt(GlobalId) && r.ReadVarUInt(GlobalRev) &&
           r.ReadVarInt(StartTime) && r.ReadVarInt(DurationMs) && r.ReadVarUInt(Moves) &&
           r.ReadPrimitive(Trees) && r.ReadVarUInt(Score);
}

// Takes at least three bytes. A DelayMs of 100 is doubled to 200 and needs two, 0xC8 0x01, which
// makes four in total.
bool PlayOperation::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarInt(DelayMs) && w.WriteByte(Card) && w.WriteByte(DstPile);
}

bool PlayOperation::Deserialize(CStlVectorReader& r) {
    return r.ReadVarInt(DelayMs) && r.ReadPrimitive(Card) && r.ReadPrimitive(DstPile);
}

// Passed is one raw byte without a continuation flag, so it must be read back with ReadPrimitive
// and not as a VarUInt.
bool PlayReport::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarUInt(Level) && w.WriteVarUInt(GlobalId) && w.WriteVarUInt(GlobalRev) &&
           w.WriteVarInt(StartTime) && w.WriteVarInt(EndTime) && w.WriteByte(Passed) &&
           CSerDes::Serialize(w, Operation);
}

bool PlayReport::Deserialize(CStlVectorReader& r) {
    return r.ReadVarUInt(Level) && r.ReadVarUInt(GlobalId) && r.ReadVarUInt(GlobalRev) &&
           r.ReadVarInt(StartTime) && r.ReadVarInt(EndTime) && r.ReadPrimitive(Passed) &&
           CSerDes::Deserialize(r, Operation);
}

bool TimeStamp::Serialize(CStlVectorWriter& w) const { return w.WriteVarInt(Time); }

bool TimeStamp::Deserialize(CStlVectorReader& r) { return r.ReadVarInt(Time); }

// Time stands in the middle here, first in ShareLog and last in GoldBalance, so no common position
// can be assumed.
bool UiAction::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarUInt(Id) && w.WriteVarInt(Time) && w.WriteVarUInt(Act);
}

bool UiAction::Deserialize(CStlVectorReader& r) {
    return r.ReadVarUInt(Id) && r.ReadVarInt(Time) && r.ReadVarUInt(Act);
}

bool ShareLog::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarInt(Time) && w.WriteVarUInt(Type) && w.WriteVarUInt(From);
}

bool ShareLog::Deserialize(CStlVectorReader& r) {
    return r.ReadVarInt(Time) && r.ReadVarUInt(Type) && r.ReadVarUInt(From);
}

bool GoldBalance::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarUInt(Balance) && w.WriteVarInt(Time);
}

bool GoldBalance::Deserialize(CStlVectorReader& r) { return r.ReadVarUInt(Balance) && r.ReadVarInt(Time); }

// The reserved fields are written too, since fields are known by position alone. Leaving out
// Reserved5, for example, would make the reader take OpenId for it and shift everything after.
bool DeviceIdInfo::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarUInt(AppId) && CSerDes::Serialize(w, DeviceConfiguration) && w.WriteVarUInt(Reserved3) &&
           CSerDes::Serialize(w, Reserved4) && CSerDes::Serialize(w, Reserved5) &&
           CSerDes::Serialize(w, OpenId) && CSerDes::Serialize(w, VendorId) && CSerDes::Serialize(w, IDFA) &&
           CSerDes::Serialize(w, Reserved9) && CSerDes::Serialize(w, IMEI) && CSerDes::Serialize(w, IMSI) &&
           CSerDes::Serialize(w, Reserved12) && CSerDes::Serialize(w, Reserved13) && w.WriteVarInt(Time);
}

bool DeviceIdInfo::Deserialize(CStlVectorReader& r) {
    return r.ReadVarUInt(AppId) && CSerDes::Deserialize(r, DeviceConfiguration) && r.ReadVarUInt(Reserved3) &&
           CSerDes::Deserialize(r, Reserved4) && CSerDes::Deserialize(r, Reserved5) &&
           CSerDes::Deserialize(r, OpenId) && CSerDes::Deserialize(r, VendorId) &&
           CSerDes::Deserialize(r, IDFA) && CSerDes::Deserialize(r, Reserved9) &&
           CSerDes::Deserialize(r, IMEI) && CSerDes::Deserialize(r, IMSI) &&
           CSerDes::Deserialize(r, Reserved12) && CSerDes::Deserialize(r, Reserved13) && r.ReadVarInt(Time);
}

// Reserved4 is a signed VarInt in this record, whereas DeviceIdInfo passes its own Reserved4 to
// CSerDes; equal names do not mean equal encodings.
bool LoginResult::Serialize(CStlVectorWriter& w) const {
    return w.WriteByte(AccountState) && w.WriteVarUInt(UserId) && CSerDes::Serialize(w, Token) &&
           w.WriteVarInt(Reserved4) && CSerDes::Serialize(w, Reserved5);
}

bool LoginResult::Deserialize(CStlVectorReader& r) {
    return r.ReadPrimitive(AccountState) && r.ReadVarUInt(UserId) && CSerDes::Deserialize(r, Token) &&
           r.ReadVarInt(Reserved4) && CSerDes::Deserialize(r, Reserved5);
}

// Levels comes last, after the two integers, so a failure inside it still leaves LastMsgId and
// Balance filled in.
bool UserInfo::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarUInt(LastMsgId) && w.WriteVarUInt(Balance) && CSerDes::Serialize(w, Levels);
}

bool UserInfo::Deserialize(CStlVectorReader& r) {
    return r.ReadVarUInt(LastMsgId) && r.ReadVarUInt(Balance) && CSerDes::Deserialize(r, Levels);
}

bool OrderItem::Serialize(CStlVectorWriter& w) const {
    return CSerDes::Serialize(w, ProductId) && w.WriteVarUInt(Price) && w.WriteVarUInt(Quantity);
}

bool OrderItem::Deserialize(CStlVectorReader& r) {
    return CSerDes::Deserialize(r, ProductId) && r.ReadVarUInt(Price) && r.ReadVarUInt(Quantity);
}

// AppId and Currency describe the whole order and precede Items; Time can follow directly because
// CSerDes consumes exactly what it wrote for Items.
bool Order::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarUInt(AppId) && CSerDes::Serialize(w, Currency) && CSerDes::Serialize(w, Items) &&
           w.WriteVarInt(Time);
}

bool Order::Deserialize(CStlVectorReader& r) {
    return r.ReadVarUInt(AppId) && CSerDes::Deserialize(r, Currency) && CSerDes::Deserialize(r, Items) &&
           r.ReadVarInt(Time);
}

bool OrderInfo::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarUInt(OrderId) && w.WriteVarUInt(Reserved2);
}

bool OrderInfo::Deserialize(CStlVectorReader& r) {
    return r.ReadVarUInt(OrderId) && r.ReadVarUInt(Reserved2);
}

// Both numbers before Receipt are unsigned, but Time is signed and has to be read with ReadVarInt:
// read as unsigned, it would come out doubled.
bool PaidReceipt::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarUInt(AppId) && w.WriteVarUInt(OrderId) && w.WriteVarUInt(Reserved3) &&
           CSerDes::Serialize(w, Receipt) && w.WriteVarInt(Time);
}

bool PaidReceipt::Deserialize(CStlVectorReader& r) {
    return r.ReadVarUInt(AppId) && r.ReadVarUInt(OrderId) && r.ReadVarUInt(Reserved3) &&
           CSerDes::Deserialize(r, Receipt) && r.ReadVarInt(Time);
}

bool PayStep::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarInt(Time) && w.WriteVarUInt(Step) && w.WriteVarUInt(OrderId) &&
           w.WriteVarUInt(MethodToPay) && w.WriteVarUInt(SdkStatus) && CSerDes::Serialize(w, SdkMessage);
}

bool PayStep::Deserialize(CStlVectorReader& r) {
    return r.ReadVarInt(Time) && r.ReadVarUInt(Step) && r.ReadVarUInt(OrderId) &&
           r.ReadVarUInt(MethodToPay) && r.ReadVarUInt(SdkStatus) && CSerDes::Deserialize(r, SdkMessage);
}

// Zero still takes a byte, so the smallest record is four bytes of 0x00.
bool DelayStats::Serialize(CStlVectorWriter& w) const {
    return w.WriteVarInt(Time) && w.WriteVarUInt(AvgTimes) && w.WriteVarUInt(AvgValue) &&
           w.WriteVarUInt(Variance);
}

bool DelayStats::Deserialize(CStlVectorReader& r) {
    return r.ReadVarInt(Time) && r.ReadVarUInt(AvgTimes) && r.ReadVarUInt(AvgValue) &&
           r.ReadVarUInt(Variance);
}

// Puts the hundreds in the high four bits and the last two digits in the low four: 313 gives suit
// 3 and rank 13, hence 0x3D. Only values up to 15 survive the masks; a rank of 16 would become 0.
// Negative codes give 0, the same result as code 0.
uint8_t getPackedCard(int cardCode) {
    if (cardCode < 0) return 0;
    const int suit = cardCode / 100;
    const int rank = cardCode % 100;
    return static_cast<uint8_t>(((suit & 0x0F) << 4) | (rank & 0x0F));
}

// The nearest float to 4.99 lies slightly below it, so the product is about 498.99997 and the
// final cast drops the fraction. Rounding here would change the amount sent.
uint32_t getPriceInCents(float dollars) {
    // Single precision on purpose: the server expects 4.99 to arrive as 498, not 499.
    const float cents = dollars * 100.0f;
    // Negative amounts and anything under one cent also end here.
    if (!(cents >= 1.0f)) return 0;  // also catches not-a-number
    // The limit is 2^32, which a float holds exactly, unlike the largest uint32_t. Converting a
    // float outside the target's range is undefined, so such amounts, infinity included, are
    // capped first.
    if (cents >= 4294967296.0f) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(cents);
}

}  // namespace RidazoredIvu
