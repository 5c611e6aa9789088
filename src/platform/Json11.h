// A JSON value with json11's reading rules and its own reader and writer. Used for server
// replies, the purchase-record service and the player-database restore.
//
// The reader takes strict JSON as json11 reads it: the bytes inside a text are kept as they are
// (valid UTF-8 or not), and a number beyond the double range reads as plus or minus infinity.
//
// Reading rules: a member or element that is missing, or of another type than asked for, reads as
// 0, 0.0, false, "" or an empty list/map; int_value() cuts a number toward zero (clamped to the int
// range); objects iterate in key order. Lookups return references into the tree (a shared null
// value for anything missing), so chained lookups are safe; keep the parsed root in a variable
// while references into it are in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace json11 {

enum JsonParse { STANDARD, COMMENTS };

class JsonValue;

class Json final {
public:
    enum Type { NUL, NUMBER, BOOL, STRING, ARRAY, OBJECT };

    typedef std::vector<Json> array;
    typedef std::map<std::string, Json> object;

    Json() noexcept;
    Json(std::nullptr_t) noexcept;
    Json(double value);
    Json(float value) : Json(static_cast<double>(value)) {}
    // Any integer type (bool excluded): held exactly as a 64-bit integer.
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Json(T value) : Json(IntTag{}, static_cast<long long>(value)) {}
    Json(bool value);
    Json(const std::string& value);
    Json(std::string&& value);
    Json(const char* value);
    Json(const array& values);
    Json(array&& values);
    Json(const object& values);
    Json(object&& values);
    // No implicit conversion from pointers other than const char* (it would pick bool).
    Json(void*) = delete;

    Type type() const;
    bool is_null() const { return type() == NUL; }
    bool is_number() const { return type() == NUMBER; }
    bool is_bool() const { return type() == BOOL; }
    bool is_string() const { return type() == STRING; }
    bool is_array() const { return type() == ARRAY; }
    bool is_object() const { return type() == OBJECT; }

    double number_value() const;
    int int_value() const;
    // The number as a 64-bit integer (cut toward zero, clamped); exact for integers up to 2^63.
    long long int64_value() const;
    bool bool_value() const;
    const std::string& string_value() const;
    const array& array_items() const;
    const object& object_items() const;

    const Json& operator[](size_t i) const;
    const Json& operator[](const std::string& key) const;
    const Json& operator[](const char* key) const { return (*this)[std::string(key ? key : "")]; }
    // Resolves the ambiguity of a literal 0 between size_t and const char*.
    const Json& operator[](int i) const { return i < 0 ? (*this)[static_cast<size_t>(-1)] : (*this)[static_cast<size_t>(i)]; }

    // Compact JSON text (members in key order).
    std::string dump() const;
    void dump(std::string& out) const;

    // Parses one JSON text. On failure returns null and sets err to a message (err is emptied on
    // success). COMMENTS also accepts /* */ and // comments.
    static Json parse(const std::string& in, std::string& err, JsonParse strategy = STANDARD);
    static Json parse(const char* in, std::string& err, JsonParse strategy = STANDARD) {
        return in ? parse(std::string(in), err, strategy) : (err = "null input", Json());
    }

    bool operator==(const Json& rhs) const;
    bool operator!=(const Json& rhs) const { return !(*this == rhs); }

private:
    struct IntTag {};
    Json(IntTag, long long value);
    std::shared_ptr<JsonValue> ptr_;
};

// Appends the text as a JSON string literal: quote, backslash and control characters escaped
// (\b \f \n \r \t, others as \u00XX); every other byte, UTF-8 and '/' included, unchanged.
void dumpString(const std::string& text, std::string& out);

}  // namespace json11
