/// The engine's dictionary value: null, bool, integer, float, double, text, list or map.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

/// A tagged value; the as* accessors convert between kinds the way a loose dictionary reader expects.
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, INT64, FLOAT, DOUBLE, STRING, VECTOR, MAP, INT_KEY_MAP };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(unsigned v) : data_(static_cast<int64_t>(v)) {}
    Value(int64_t v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);
    Value(ValueMapIntKey v);
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    Type getType() const;
    bool isNull() const { return getType() == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    unsigned asUnsignedInt() const { return static_cast<unsigned>(asInt64()); }
    float asFloat() const;
    double asDouble() const;
    /// Text form: integers in decimal, floats and doubles with six decimals, bools "1" or "0", null "".
    std::string asString() const;
    /// The list, or an empty one when this is not a list.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    /// The map, or an empty one when this is not a map.
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();
    const ValueMapIntKey& asIntKeyMap() const;
    ValueMapIntKey& asIntKeyMap();

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

private:
    // Containers live behind pointers so that Value can be declared before them.
    using Holder = std::variant<std::monostate, bool, int, int64_t, float, double, std::string, ValueVector*,
                                ValueMap*, ValueMapIntKey*>;
    void copyFrom(const Value& o);
    void clear();
    Holder data_;
};

}  // namespace engine
