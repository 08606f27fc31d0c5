/*
 * Implements a variant value that owns its containers through raw pointers and converts between
 * kinds on reading. Constructors and copyFrom() allocate, clear() deletes, and a move empties its
 * source so that each container has a single owner. Among the number getters, asInt() narrows
 * asInt64(), asFloat() narrows asDouble(), and asDouble() falls back on asInt64() for kinds
 * without a fraction. Container getters lend a shared empty container when const, and otherwise
 * turn the value into the requested kind.
 */
#include "engine/core/Value.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Downloaded documents carry any number as text: one outside the type asked for reads as the nearest
// end of its range (a plain cast would be undefined).
int64_t toInt64(double d) {
    // Has to come first: NaN fails both comparisons below and would reach the cast.
    if (std::isnan(d)) return 0;
    // This literal rounds to 2^63, one above INT64_MAX, so equality must saturate too.
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(d);
}
}  // namespace

const Value Value::Null;

Value::Value(ValueVector v) : data_(new ValueVector(std::move(v))) {}
Value::Value(ValueMap v) : data_(new ValueMap(std::move(v))) {}
Value::Value(ValueMapIntKey v) : data_(new ValueMapIntKey(std::move(v))) {}
Value::Value(const Value& o) { copyFrom(o); }
// Moving a raw pointer only copies it; without the reset both values would delete the same
// container.
Value::Value(Value&& o) noexcept : data_(std::move(o.data_)) { o.data_ = std::monostate{}; }
Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The copy is complete before the old content goes, so a failed allocation leaves this
        // value unchanged, and o may even sit inside the container being replaced.
        Value tmp(o);
        *this = std::move(tmp);
    }
    return *this;
}
Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        clear();
        data_ = std::move(o.data_);
        o.data_ = std::monostate{};
    }
    return *this;
}
Value::~Value() { clear(); }

void Value::clear() {
    if (auto p = std::get_if<ValueVector*>(&data_))
        delete *p;
    else if (auto p = std::get_if<ValueMap*>(&data_))
        delete *p;
    else if (auto p = std::get_if<ValueMapIntKey*>(&data_))
        delete *p;
    data_ = std::monostate{};
}

// Overwrites data_ without deleting, so it may run only on a value that owns no container, as in
// the copy constructor. Containers are duplicated, not shared.
void Value::copyFrom(const Value& o) {
    if (auto p = std::get_if<ValueVector*>(&o.data_))
        data_ = new ValueVector(**p);
    else if (auto p = std::get_if<ValueMap*>(&o.data_))
        data_ = new ValueMap(**p);
    else if (auto p = std::get_if<ValueMapIntKey*>(&o.data_))
        data_ = new ValueMapIntKey(**p);
    else
        data_ = o.data_;
}

Value::Type Value::getType() const {
    // Indexed by the variant's active alternative, so the order here must match the order in which
    // data_ declares its types.
    static constexpr Type kinds[] = {Type::NONE,  Type::BOOLEAN,    Type::INTEGER, Type::INT64,
                                     Type::FLOAT, Type::DOUBLE,     Type::STRING,  Type::VECTOR,
                                     Type::MAP,   Type::INT_KEY_MAP};
    return kinds[data_.index()];
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::BOOLEAN:
            return std::get<bool>(data_);
        case Type::STRING: {
            const auto& s = std::get<std::string>(data_);
            // Just these three texts are false; "no" and "0.0" are true.
            return !(s.empty() || s == "0" || s == "false");
        }
        case Type::NONE:
        case Type::VECTOR:
        case Type::MAP:
        case Type::INT_KEY_MAP:
            return false;
        default:
            // Goes through double, so 0.5 is true although asInt() gives 0.
            return asDouble() != 0;
    }
}

int64_t Value::asInt64() const {
    switch (getType()) {
        case Type::BOOLEAN:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::INTEGER:
            return std::get<int>(data_);
        case Type::INT64:
            return std::get<int64_t>(data_);
        case Type::FLOAT:
            return toInt64(std::get<float>(data_));
        case Type::DOUBLE:
            return toInt64(std::get<double>(data_));
        case Type::STRING:
            // Reads a leading integer: "12abc" gives 12, "3.9" gives 3 and text without digits 0;
            // a number out of range saturates.
            return std::strtoll(std::get<std::string>(data_).c_str(), nullptr, 10);
        default:
            return 0;
    }
}

int Value::asInt() const {
    const int64_t v = asInt64();
    // 3000000000 becomes INT_MAX rather than wrapping.
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::FLOAT:
            return std::get<float>(data_);
        case Type::DOUBLE:
            return std::get<double>(data_);
        case Type::STRING:
            // Parsed directly, because asInt64() would drop the fraction of "0.5".
            return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
        default:
            return static_cast<double>(asInt64());
    }
}

float Value::asFloat() const {
    const double d = asDouble();
    // Casting a finite double beyond float range is undefined, so 1e40 becomes FLT_MAX; infinities
    // and NaN pass through.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return d > 0 ? FLT_MAX : -FLT_MAX;
    return static_cast<float>(d);
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::BOOLEAN:
            return std::get<bool>(data_) ? "1" : "0";
        case Type::INTEGER:
            return std::to_string(std::get<int>(data_));
        case Type::INT64:
            return std::to_string(std::get<int64_t>(data_));
        case Type::FLOAT:
            // std::to_string prints six decimals, so 0.5 reads "0.500000" and finer digits are
            // lost.
            return std::to_string(std::get<float>(data_));
        case Type::DOUBLE:
            return std::to_string(std::get<double>(data_));
        case Type::STRING:
            return std::get<std::string>(data_);
        default:
            return "";
    }
}

static ValueVector& emptyVector() {
    // One per thread and emptied on each call; being static, it outlives the getter that returns a
    // reference to it.
    static thread_local ValueVector v;
    v.clear();
    return v;
}
static ValueMap& emptyMap() {
    static thread_local ValueMap m;
    m.clear();
    return m;
}
static ValueMapIntKey& emptyIntMap() {
    static thread_local ValueMapIntKey m;
    m.clear();
    return m;
}

const ValueVector& Value::asValueVector() const {
    if (auto p = std::get_if<ValueVector*>(&data_)) return **p;
    return emptyVector();
}
// Changes a value of another kind: an integer 5 becomes an empty vector and the 5 is lost. On a
// non-const Value even a plain read picks this overload, so go through a const reference to look
// without altering.
ValueVector& Value::asValueVector() {
    if (getType() != Type::VECTOR) {
        clear();
        data_ = new ValueVector();
    }
    return *std::get<ValueVector*>(data_);
}
const ValueMap& Value::asValueMap() const {
    if (auto p = std::get_if<ValueMap*>(&data_)) return **p;
    return emptyMap();
}
ValueMap& Value::asValueMap() {
    if (getType() != Type::MAP) {
        clear();
        data_ = new ValueMap();
    }
    return *std::get<ValueMap*>(data_);
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    if (auto p = std::get_if<ValueMapIntKey*>(&data_)) return **p;
    return emptyIntMap();
}
ValueMapIntKey& Value::asIntKeyMap() {
    if (getType() != Type::INT_KEY_MAP) {
        clear();
        data_ = new ValueMapIntKey();
    }
    return *std::get<ValueMapIntKey*>(data_);
}

// Kinds must match first, so integer 1 differs from double 1.0. Containers are compared by
// content, since comparing data_ would compare their pointers.
bool Value::operator==(const Value& o) const {
    if (getType() != o.getType()) return false;
    switch (getType()) {
        case Type::VECTOR:
            return asValueVector() == o.asValueVector();
        case Type::MAP:
            return asValueMap() == o.asValueMap();
        case Type::INT_KEY_MAP:
            return asIntKeyMap() == o.asIntKeyMap();
        default:
            return data_ == o.data_;
    }
}

}  // namespace engine
