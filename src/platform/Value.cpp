#include "platform/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);  // truncates toward zero
}
}  // namespace

int textToInt(const std::string& s) {
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

Value::Value(const ValueVector& v) : type_(Type::VECTOR), vec_(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : type_(Type::VECTOR), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& o) { copyFrom(o); }
Value::Value(Value&& o) noexcept
    : type_(o.type_), i_(o.i_), f_(o.f_), d_(o.d_), b_(o.b_), s_(std::move(o.s_)),
      vec_(std::move(o.vec_)), map_(std::move(o.map_)) {
    o.type_ = Type::NONE;
}
Value& Value::operator=(const Value& o) {
    if (this != &o) {
        Value tmp(o);
        *this = std::move(tmp);
    }
    return *this;
}
Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        type_ = o.type_;
        i_ = o.i_;
        f_ = o.f_;
        d_ = o.d_;
        b_ = o.b_;
        s_ = std::move(o.s_);
        vec_ = std::move(o.vec_);
        map_ = std::move(o.map_);
        o.type_ = Type::NONE;
    }
    return *this;
}
Value::~Value() = default;

void Value::reset() {
    type_ = Type::NONE;
    s_.clear();
    vec_.reset();
    map_.reset();
}

void Value::copyFrom(const Value& o) {
    type_ = o.type_;
    i_ = o.i_;
    f_ = o.f_;
    d_ = o.d_;
    b_ = o.b_;
    s_ = o.s_;
    if (o.vec_) vec_ = std::make_unique<ValueVector>(*o.vec_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
}

int Value::asInt() const {
    switch (type_) {
        case Type::INTEGER: return i_;
        case Type::FLOAT: return clampToInt(f_);
        case Type::DOUBLE: return clampToInt(d_);
        case Type::BOOLEAN: return b_ ? 1 : 0;
        case Type::STRING: return textToInt(s_);
        default: return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    if (type_ == Type::STRING) return static_cast<unsigned int>(std::strtoul(s_.c_str(), nullptr, 10));
    return static_cast<unsigned int>(asInt());
}

float Value::asFloat() const {
    switch (type_) {
        case Type::INTEGER: return static_cast<float>(i_);
        case Type::FLOAT: return f_;
        case Type::DOUBLE: return static_cast<float>(d_);
        case Type::BOOLEAN: return b_ ? 1.0f : 0.0f;
        case Type::STRING: return static_cast<float>(std::atof(s_.c_str()));
        default: return 0.0f;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::INTEGER: return i_;
        case Type::FLOAT: return f_;
        case Type::DOUBLE: return d_;
        case Type::BOOLEAN: return b_ ? 1.0 : 0.0;
        case Type::STRING: return std::atof(s_.c_str());
        default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::INTEGER: return i_ != 0;
        case Type::FLOAT: return f_ != 0.0f;
        case Type::DOUBLE: return d_ != 0.0;
        case Type::BOOLEAN: return b_;
        case Type::STRING: return !(s_.empty() || s_ == "0" || s_ == "false");
        default: return false;
    }
}

std::string Value::asString() const {
    char buf[512];
    switch (type_) {
        case Type::INTEGER: std::snprintf(buf, sizeof buf, "%d", i_); return buf;
        case Type::FLOAT: std::snprintf(buf, sizeof buf, "%.7f", static_cast<double>(f_)); return buf;
        case Type::DOUBLE: std::snprintf(buf, sizeof buf, "%.16f", d_); return buf;
        case Type::BOOLEAN: return b_ ? "true" : "false";
        case Type::STRING: return s_;
        default: return "";
    }
}

const ValueVector& Value::asValueVector() const { return vec_ ? *vec_ : kEmptyVector; }
ValueVector& Value::asValueVector() {
    if (type_ != Type::VECTOR) {
        reset();
        type_ = Type::VECTOR;
    }
    if (!vec_) vec_ = std::make_unique<ValueVector>();
    return *vec_;
}
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }
ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) {
        reset();
        type_ = Type::MAP;
    }
    if (!map_) map_ = std::make_unique<ValueMap>();
    return *map_;
}

bool Value::operator==(const Value& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::NONE: return true;
        case Type::INTEGER: return i_ == o.i_;
        case Type::FLOAT: return f_ == o.f_;
        case Type::DOUBLE: return d_ == o.d_;
        case Type::BOOLEAN: return b_ == o.b_;
        case Type::STRING: return s_ == o.s_;
        case Type::VECTOR: return asValueVector() == o.asValueVector();
        case Type::MAP: return asValueMap() == o.asValueMap();
    }
    return false;
}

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
