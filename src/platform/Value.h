// The engine's variant value with its map and list forms. Game records (master rows, player rows,
// server replies) and property lists are made of these.
#pragma once

#include <cstdint>
#include <cstring>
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
    Value(const char* v);
    Value(const std::string& v) : type_(Type::STRING) { setText(v.data(), v.size()); }
    explicit Value(std::string_view v) : type_(Type::STRING) { setText(v.data(), v.size()); }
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

    // Text of up to kInlineText bytes is kept in the value itself, longer text in one allocation
    // of its own; either way followed by a zero byte (for the C readers), its length in textSize_.
    static constexpr uint32_t kInlineText = 31;
    const char* textData() const noexcept { return textSize_ <= kInlineText ? u_.inl : u_.heap; }
    std::string_view textView() const noexcept { return {textData(), textSize_}; }
    // Sets the text members (type_ is the caller's); the value holds no text before. Text that
    // stays in the value (most cells of a table) is copied here rather than in a call: fixed-size
    // copies from both ends that overlap in the middle, reading and writing only the text's bytes.
    void setText(const char* s, size_t n) {
        if (n > kInlineText) return setLongText(s, n);
        char* to = u_.inl;
        if (n >= 16) {
            copyEnds<16>(to, s, n);
        } else if (n >= 8) {
            copyEnds<8>(to, s, n);
        } else if (n >= 4) {
            copyEnds<4>(to, s, n);
        } else if (n >= 2) {
            copyEnds<2>(to, s, n);
        } else if (n == 1) {
            to[0] = s[0];
        }
        to[n] = '\0';
        textSize_ = static_cast<uint32_t>(n);
    }
    template <size_t Size>
    static void copyEnds(char* to, const char* from, size_t n) noexcept {
        std::memcpy(to, from, Size);
        std::memcpy(to + n - Size, from + n - Size, Size);
    }
    // setText of a text too long for the value: one allocation of its own.
    void setLongText(const char* s, size_t n);

    // The one member of type_ is alive: the number, the flag, the text, or the owned list or map.
    union Storage {
        int i;
        float f;
        double d;
        bool b;
        char inl[kInlineText + 1];
        char* heap;
        ValueVector* vec;
        ValueMap* map;
    };

    Type type_ = Type::NONE;
    uint32_t textSize_ = 0;
    Storage u_;
};

// atoi-like reading of leading decimal digits, clamped to the int range instead of overflowing.
int textToInt(const std::string& s);

}  // namespace engine
