#include "platform/Json11.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdio>

namespace json11 {

void dumpString(const std::string& s, std::string& out) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof(buf), "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

class JsonValue {
public:
    Json::Type type = Json::NUL;
    double number = 0.0;
    long long integer = 0;
    bool isInteger = false;
    bool boolean = false;
    std::string text;
    Json::array items;
    Json::object members;
};

namespace {

const Json& nullJson() {
    static const Json* j = new Json();
    return *j;
}
const std::string& emptyString() {
    static const std::string* s = new std::string();
    return *s;
}
const Json::array& emptyArray() {
    static const Json::array* a = new Json::array();
    return *a;
}
const Json::object& emptyObject() {
    static const Json::object* o = new Json::object();
    return *o;
}

int clampInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

long long clampInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return LLONG_MAX;
    if (d <= -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(d);
}

constexpr int kMaxDepth = 512;

struct TooDeep {};

Json fromNlohmann(const nlohmann::json& j, int depth) {
    if (depth > kMaxDepth) throw TooDeep{};
    switch (j.type()) {
        case nlohmann::json::value_t::boolean: return Json(j.get<bool>());
        case nlohmann::json::value_t::number_integer: return Json(j.get<long long>());
        case nlohmann::json::value_t::number_unsigned: {
            auto u = j.get<unsigned long long>();
            if (u <= static_cast<unsigned long long>(LLONG_MAX)) return Json(static_cast<long long>(u));
            return Json(static_cast<double>(u));
        }
        case nlohmann::json::value_t::number_float: return Json(j.get<double>());
        case nlohmann::json::value_t::string: return Json(j.get_ref<const std::string&>());
        case nlohmann::json::value_t::array: {
            Json::array items;
            items.reserve(j.size());
            for (const auto& e : j) items.push_back(fromNlohmann(e, depth + 1));
            return Json(std::move(items));
        }
        case nlohmann::json::value_t::object: {
            Json::object members;
            for (auto it = j.begin(); it != j.end(); ++it) members.emplace(it.key(), fromNlohmann(it.value(), depth + 1));
            return Json(std::move(members));
        }
        default: return Json();
    }
}

}  // namespace

Json::Json() noexcept {}
Json::Json(std::nullptr_t) noexcept {}

Json::Json(double value) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = NUMBER;
    ptr_->number = value;
}

Json::Json(IntTag, long long value) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = NUMBER;
    ptr_->number = static_cast<double>(value);
    ptr_->integer = value;
    ptr_->isInteger = true;
}

Json::Json(bool value) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = BOOL;
    ptr_->boolean = value;
}

Json::Json(const std::string& value) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = STRING;
    ptr_->text = value;
}

Json::Json(std::string&& value) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = STRING;
    ptr_->text = std::move(value);
}

Json::Json(const char* value) : Json(std::string(value ? value : "")) {}

Json::Json(const array& values) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = ARRAY;
    ptr_->items = values;
}

Json::Json(array&& values) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = ARRAY;
    ptr_->items = std::move(values);
}

Json::Json(const object& values) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = OBJECT;
    ptr_->members = values;
}

Json::Json(object&& values) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = OBJECT;
    ptr_->members = std::move(values);
}

Json::Type Json::type() const { return ptr_ ? ptr_->type : NUL; }

double Json::number_value() const { return is_number() ? ptr_->number : 0.0; }

int Json::int_value() const {
    if (!is_number()) return 0;
    if (ptr_->isInteger) return clampInt(ptr_->integer);
    return clampInt(clampInt64(ptr_->number));
}

long long Json::int64_value() const {
    if (!is_number()) return 0;
    return ptr_->isInteger ? ptr_->integer : clampInt64(ptr_->number);
}

bool Json::bool_value() const { return is_bool() && ptr_->boolean; }

const std::string& Json::string_value() const { return is_string() ? ptr_->text : emptyString(); }

const Json::array& Json::array_items() const { return is_array() ? ptr_->items : emptyArray(); }

const Json::object& Json::object_items() const { return is_object() ? ptr_->members : emptyObject(); }

const Json& Json::operator[](size_t i) const {
    if (!is_array() || i >= ptr_->items.size()) return nullJson();
    return ptr_->items[i];
}

const Json& Json::operator[](const std::string& key) const {
    if (!is_object()) return nullJson();
    auto it = ptr_->members.find(key);
    return it == ptr_->members.end() ? nullJson() : it->second;
}

void Json::dump(std::string& out) const {
    switch (type()) {
        case NUL: out += "null"; break;
        case BOOL: out += ptr_->boolean ? "true" : "false"; break;
        case NUMBER: {
            char buf[40];
            if (ptr_->isInteger) std::snprintf(buf, sizeof(buf), "%lld", ptr_->integer);
            else if (std::isfinite(ptr_->number)) std::snprintf(buf, sizeof(buf), "%.17g", ptr_->number);
            else std::snprintf(buf, sizeof(buf), "null");
            out += buf;
            break;
        }
        case STRING: dumpString(ptr_->text, out); break;
        case ARRAY: {
            out += '[';
            bool first = true;
            for (const auto& e : ptr_->items) {
                if (!first) out += ',';
                first = false;
                e.dump(out);
            }
            out += ']';
            break;
        }
        case OBJECT: {
            out += '{';
            bool first = true;
            for (const auto& [k, v] : ptr_->members) {
                if (!first) out += ',';
                first = false;
                dumpString(k, out);
                out += ':';
                v.dump(out);
            }
            out += '}';
            break;
        }
    }
}

std::string Json::dump() const {
    std::string out;
    dump(out);
    return out;
}

Json Json::parse(const std::string& in, std::string& err, JsonParse strategy) {
    err.clear();
    try {
        nlohmann::json j = nlohmann::json::parse(in, nullptr, true, strategy == COMMENTS);
        return fromNlohmann(j, 0);
    } catch (const nlohmann::json::exception& e) {
        err = e.what();
    } catch (const TooDeep&) {
        err = "nesting too deep";
    } catch (const std::bad_alloc&) {
        err = "out of memory";
    }
    return Json();
}

bool Json::operator==(const Json& rhs) const {
    if (type() != rhs.type()) return false;
    switch (type()) {
        case NUL: return true;
        case BOOL: return ptr_->boolean == rhs.ptr_->boolean;
        case NUMBER:
            if (ptr_->isInteger && rhs.ptr_->isInteger) return ptr_->integer == rhs.ptr_->integer;
            return ptr_->number == rhs.ptr_->number;
        case STRING: return ptr_->text == rhs.ptr_->text;
        case ARRAY: return ptr_->items == rhs.ptr_->items;
        case OBJECT: return ptr_->members == rhs.ptr_->members;
    }
    return false;
}

}  // namespace json11
