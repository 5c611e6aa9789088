/*
 * Carries out the ownership, conversion, comparison and printing of a tagged value whose type_
 * says which union member is alive. Constructors and copyFrom fill the storage, the conversions
 * switch on type_ to read it, and reset() releases what is owned and leaves a NONE value. Copies
 * are deep, down through nested lists and maps, while moves hand over the pointer and empty the
 * source. For text, textSize_ also decides where the bytes are, so it has to change together with
 * the storage.
 */
#include "platform/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

int clampToInt(double v) {
    // NaN would pass both range checks below, and converting it to int is undefined. The bounds
    // are tested before the cast for the same reason: 1e10 gives 2147483647, while -2.9 gives -2.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);  // truncates toward zero
}
}  // namespace

namespace {
int textToInt(const char* s) {
    errno = 0;
    // strtoll saturates at the long long limits, so even a thirty-digit text reaches the clamps
    // with the right sign: "99999999999" gives 2147483647.
    long long v = std::strtoll(s, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

// c_str() selects the const char* overload above; passing s itself would call this function again
// without end.
int textToInt(const std::string& s) { return textToInt(s.c_str()); }

Value::Value(const char* v) : type_(Type::STRING) {
    // A null pointer becomes empty text of type STRING, so isNull() answers false for it.
    const char* s = v ? v : "";
    setText(s, std::strlen(s));
}

// Expects n above kInlineText: textData() and reset() pick the heap pointer by size alone, so a
// shorter text stored here would be read from the wrong member and never freed. A 32-byte text
// takes 33 bytes.
void Value::setLongText(const char* s, size_t n) {
    if (n >= UINT32_MAX) throw std::length_error("engine::Value: text too long");
    char* to = static_cast<char*>(::operator new(n + 1));
    u_.heap = to;
    std::memcpy(to, s, n);
    to[n] = '\0';
    textSize_ = static_cast<uint32_t>(n);
}

Value::Value(const ValueVector& v) : type_(Type::VECTOR) { u_.vec = new ValueVector(v); }
Value::Value(ValueVector&& v) : type_(Type::VECTOR) { u_.vec = new ValueVector(std::move(v)); }
Value::Value(const ValueMap& v) : type_(Type::MAP) { u_.map = new ValueMap(v); }
Value::Value(ValueMap&& v) : type_(Type::MAP) { u_.map = new ValueMap(std::move(v)); }

Value::Value(const Value& o) { copyFrom(o); }
Value::Value(Value&& o) noexcept : type_(o.type_), textSize_(o.textSize_) {
    // Every member moves as its bytes: numbers and inline text are copied, an owned text, list or
    // map changes hands.
    std::memcpy(&u_, &o.u_, sizeof u_);
    // Otherwise both values would own the same allocation and free it twice.
    o.type_ = Type::NONE;
    o.textSize_ = 0;
    o.u_.i = 0;
}
Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The copy is complete before the old content goes, so an allocation that throws leaves
        // this value unchanged, and o may be an element of this value's own list.
        Value tmp(o);
        *this = std::move(tmp);
    }
    return *this;
}
Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        // o may live inside this value's own list or map: take it out before letting go.
        Value taken(std::move(o));
        reset();
        // After reset() nothing is owned, so constructing over the object without running its
        // destructor leaks nothing.
        new (this) Value(std::move(taken));
    }
    return *this;
}
Value::~Value() { reset(); }

void Value::reset() {
    switch (type_) {
        case Type::STRING:
            if (textSize_ > kInlineText) ::operator delete(u_.heap);
            break;
        case Type::VECTOR: delete u_.vec; break;
        case Type::MAP: delete u_.map; break;
        default: break;
    }
    type_ = Type::NONE;
    textSize_ = 0;
    u_.i = 0;
}

void Value::copyScalar(const Value& o) {
    switch (o.type_) {
        case Type::INTEGER: u_.i = o.u_.i; break;
        case Type::FLOAT: u_.f = o.u_.f; break;
        case Type::DOUBLE: u_.d = o.u_.d; break;
        case Type::BOOLEAN: u_.b = o.u_.b; break;
        default: u_.i = 0; break;
    }
}

// Expects a value that owns nothing, since the storage is overwritten without being released.
void Value::copyFrom(const Value& o) {
    switch (o.type_) {
        case Type::STRING: setText(o.textData(), o.textSize_); break;
        case Type::VECTOR: u_.vec = new ValueVector(*o.u_.vec); break;
        case Type::MAP: u_.map = new ValueMap(*o.u_.map); break;
        default: copyScalar(o); break;
    }
    type_ = o.type_;
}

int Value::asInt() const {
    switch (type_) {
        case Type::INTEGER: return u_.i;
        case Type::FLOAT: return clampToInt(u_.f);
        case Type::DOUBLE: return clampToInt(u_.d);
        case Type::BOOLEAN: return u_.b ? 1 : 0;
        case Type::STRING: return textToInt(textData());
        default: return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    // Text is parsed as unsigned so that "3000000000" keeps its value, which asInt() would clamp
    // to 2147483647. Other types go through asInt(), so an INTEGER of -1 gives 4294967295.
    if (type_ == Type::STRING) return static_cast<unsigned int>(std::strtoul(textData(), nullptr, 10));
    return static_cast<unsigned int>(asInt());
}

float Value::asFloat() const {
    switch (type_) {
        case Type::INTEGER: return static_cast<float>(u_.i);
        case Type::FLOAT: return u_.f;
        case Type::DOUBLE: return static_cast<float>(u_.d);
        case Type::BOOLEAN: return u_.b ? 1.0f : 0.0f;
        case Type::STRING: return static_cast<float>(std::atof(textData()));
        default: return 0.0f;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::INTEGER: return u_.i;
        case Type::FLOAT: return u_.f;
        case Type::DOUBLE: return u_.d;
        case Type::BOOLEAN: return u_.b ? 1.0 : 0.0;
        case Type::STRING: return std::atof(textData());
        default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::INTEGER: return u_.i != 0;
        case Type::FLOAT: return u_.f != 0.0f;
        case Type::DOUBLE: return u_.d != 0.0;
        case Type::BOOLEAN: return u_.b;
        // The match is exact: "0.0", "False" and a single space all read as true.
        case Type::STRING: return !(textSize_ == 0 || textView() == "0" || textView() == "false");
        default: return false;
    }
}

std::string Value::asString() const {
    // The largest double in fixed notation has 309 digits before the point, so with sign, point
    // and 16 decimals it still fits.
    char buf[512];
    switch (type_) {
        case Type::INTEGER: std::snprintf(buf, sizeof buf, "%d", u_.i); return buf;
        case Type::FLOAT: std::snprintf(buf, sizeof buf, "%.7f", static_cast<double>(u_.f)); return buf;
        case Type::DOUBLE: std::snprintf(buf, sizeof buf, "%.16f", u_.d); return buf;
        case Type::BOOLEAN: return u_.b ? "true" : "false";
        case Type::STRING: return std::string(textData(), textSize_);
        default: return "";
    }
}

const ValueVector& Value::asValueVector() const { return type_ == Type::VECTOR ? *u_.vec : kEmptyVector; }
// On a non-const value this converts: a number or text held before is discarded and the value
// becomes an empty list. Read through a const reference to leave it as it is.
ValueVector& Value::asValueVector() {
    if (type_ != Type::VECTOR) {
        // Allocated before reset(), so a failed allocation keeps the old content.
        ValueVector* made = new ValueVector();
        reset();
        u_.vec = made;
        type_ = Type::VECTOR;
    }
    return *u_.vec;
}
const ValueMap& Value::asValueMap() const { return type_ == Type::MAP ? *u_.map : kEmptyMap; }
ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) {
        ValueMap* made = new ValueMap();
        reset();
        u_.map = made;
        type_ = Type::MAP;
    }
    return *u_.map;
}

bool Value::operator==(const Value& o) const {
    // No conversion takes place: INTEGER 1 and DOUBLE 1.0 are unequal.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::NONE: return true;
        case Type::INTEGER: return u_.i == o.u_.i;
        case Type::FLOAT: return u_.f == o.u_.f;
        case Type::DOUBLE: return u_.d == o.u_.d;
        case Type::BOOLEAN: return u_.b == o.u_.b;
        case Type::STRING: return textView() == o.textView();
        case Type::VECTOR: return asValueVector() == o.asValueVector();
        case Type::MAP: return asValueMap() == o.asValueMap();
    }
    return false;
}

// Recurses into nested containers. Text is not quoted, so a list of 1, "a" and a null value gives
// "[1, a, null]"; map entries come in the hash map's unspecified order.
std::string Value::getDescription() const {
    switch (type_) {
        case Type::VECTOR: {
            std::string out = "[";
            for (size_t i = 0; i < asValueVector().size(); ++i) {
                if (i) out += ", ";
                out += asValueVector()[i].getDescription();
            }
            return out + "]";
        }
        case Type::MAP: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, v] : asValueMap()) {
                if (!first) out += ", ";
                first = false;
                out += k + ": " + v.getDescription();
            }
            return out + "}";
        }
        case Type::NONE: return "null";
        default: return asString();
    }
}

}  // namespace engine
