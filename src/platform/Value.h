// The engine's variant value with its map and list forms. Game records (master rows, player rows,
// server replies) and property lists are made of these.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value() noexcept { u_.i = 0; }
    Value(int v) noexcept : type_(Type::INTEGER) { u_.i = v; }
    Value(float v) noexcept : type_(Type::FLOAT) { u_.f = v; }
    Value(double v) noexcept : type_(Type::DOUBLE) { u_.d = v; }
    Value(bool v) noexcept : type_(Type::BOOLEAN) { u_.b = v; }
    Value(const char* v) : type_(Type::STRING) { new (&u_.s) std::string(v ? v : ""); }
    Value(std::string v) noexcept : type_(Type::STRING) { new (&u_.s) std::string(std::move(v)); }
    explicit Value(std::string_view v) : type_(Type::STRING) { new (&u_.s) std::string(v); }
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);

    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    // Conversions. asInt of a float or double truncates toward zero (clamped to the int range);
    // asInt of text takes its leading decimal digits as atoi does ("12abc" -> 12, "abc" -> 0).
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    // Text form: integers as decimal digits, floats in fixed notation with 7 decimals, doubles
    // with 16, booleans as "true"/"false", nothing/list/map as empty text.
    std::string asString() const;

    // List and map access; a value of another type answers an empty container.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    std::string getDescription() const;

private:
    void reset();
    void copyScalar(const Value& o);
    void copyFrom(const Value& o);

    // The one member of type_ is alive: the number, the flag, the text, or the owned list or map.
    union Storage {
        Storage() noexcept {}
        ~Storage() {}
        int i;
        float f;
        double d;
        bool b;
        std::string s;
        ValueVector* vec;
        ValueMap* map;
    };

    Type type_ = Type::NONE;
    Storage u_;
};

// atoi-like reading of leading decimal digits, clamped to the int range instead of overflowing.
int textToInt(const std::string& s);

}  // namespace engine
