/*
 * Implements the Json value, its compact writer and its parser. A Json is a handle on a shared
 * node that only the constructors fill in, so copying a tree shares its nodes, and an empty handle
 * stands for null. Accessors check the type first and fall back to zero, false or a shared empty
 * object, so reading never fails. Parsing runs a recursive descent over the input bytes with one
 * cursor and stops at the first error, while dump walks the finished tree and appends to a single
 * string.
 */
#include "platform/Json11.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace json11 {

void dumpString(const std::string& s, std::string& out) {
    out += '"';
    // Taking the bytes as unsigned matters: as signed chars, UTF-8 bytes from 0x80 up would be
    // negative, pass the test for values below 0x20 and be escaped.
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

// One node of the tree. The type says which of the other fields counts; the rest keep their
// defaults. A NUMBER always has number set, and integer holds a value only when isInteger is true.
// Nodes are shared between copies of a Json, so changing one after construction would show through
// every copy.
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

// The fallback objects are allocated once and never deleted, so references handed out by lookups
// stay valid even while other statics are being destroyed at exit.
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

// Converting an out-of-range double to an integer is undefined, so the limits are tested first.
// The upper literal rounds to 2^63 as a double, which is itself one too large, hence >= and not >.
// Infinities end at the limits and NaN gives 0.
long long clampInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return LLONG_MAX;
    if (d <= -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(d);
}

// The root value has depth 0 and each array or object adds one, so a value at depth 512 is read
// and one at 513 is refused. The limit bounds the reader's recursion and with it the stack it
// uses.
constexpr int kMaxDepth = 512;

}  // namespace

// Null needs no node: ptr_ stays empty, nothing is allocated, and the constructor can be noexcept.
Json::Json() noexcept {}
Json::Json(std::nullptr_t) noexcept {}

Json::Json(double value) : ptr_(std::make_shared<JsonValue>()) {
    ptr_->type = NUMBER;
    ptr_->number = value;
}

// Fills both forms, so number_value() and comparison with a double work without a conversion. The
// double may be rounded above 2^53: 9007199254740993 is exact in integer but 9007199254740992 in
// number.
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

// A null pointer becomes an empty STRING, not a JSON null.
Json::Json(const char* value) : Json(std::string(value ? value : "")) {}

// Copies the vector but not the trees below it, since each element is a handle that shares its
// node.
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

// Every other accessor relies on this: any type but NUL proves that ptr_ is set, so after an
// is_...() check it can be dereferenced without a further test.
Json::Type Json::type() const { return ptr_ ? ptr_->type : NUL; }

double Json::number_value() const { return is_number() ? ptr_->number : 0.0; }

// A double is clamped twice, first to 64 bits and then to int: 3e10 becomes 30000000000 and then
// INT_MAX, while -2.7 is cut to -2.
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
    // The int overload passes a negative index as the largest size_t, which fails this bound and
    // so also yields the shared null.
    if (!is_array() || i >= ptr_->items.size()) return nullJson();
    return ptr_->items[i];
}

// Uses find, so a lookup never adds a member. A miss returns the shared null, whose own lookups
// miss again, which is what lets root["a"]["b"] work when "a" is absent.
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
            // The longest results are 20 characters for a 64-bit integer and 24 for a double with
            // 17 significant digits, so 40 bytes hold both.
            char buf[40];
            // Seventeen significant digits are enough to read the same double back, at the price
            // of text such as 0.10000000000000001 for 0.1. JSON has no form for infinity or NaN,
            // so these are written as null and do not survive a round trip.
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

// ===================================================================================== the reader
//
// JSON text as RFC 8259 gives it (whitespace, literals, numbers, strings with their escapes, arrays
// and objects; nothing may follow the value but whitespace), read as json11 reads server replies:
// - the bytes inside a text are kept as they are: a reply whose text is not valid UTF-8 (a name in
//   another encoding) is still a reply;
// - a number beyond the double range reads as plus or minus infinity (int_value clamps it), one
//   below it as 0.
// Also: a UTF-8 byte-order mark before the value is skipped; a member named twice keeps its last
// value; nesting deeper than kMaxDepth is refused; COMMENTS takes /* */ and // comments wherever
// whitespace may stand.
namespace {

// The parsing methods share the cursor p_, which stays between begin_ and end_. Each returns true
// with p_ just past what it consumed, or false with error_ set, and callers pass the false
// straight up. The pointers refer to the caller's string, which must outlive the reader.
class Reader {
public:
    Reader(const std::string& in, bool comments)
        : begin_(in.data()), p_(in.data()), end_(in.data() + in.size()), comments_(comments) {}

    bool document(Json& out) {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        if (!space() || !value(out, 0) || !space()) return false;
        if (p_ != end_) return fail("unexpected text after the value");
        return true;
    }

    std::string error() const { return error_; }

private:
    // Keeps only the first message, the one nearest the cause, and returns false so that callers
    // can write return fail(...). For [1 2] the cursor stands on the 2, giving "parse error at
    // byte 3: expected , or ] in an array".
    bool fail(const char* what) {
        if (error_.empty()) error_ = std::string("parse error at byte ") + std::to_string(p_ - begin_) + ": " + what;
        return false;
    }

    // Loops because blanks and comments may alternate. It returns false only for a malformed
    // comment; without comments_ a slash is left in place, and the caller refuses it as an
    // unexpected character.
    bool space() {
        for (;;) {
            while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
            if (!comments_ || p_ == end_ || *p_ != '/') return true;
            if (end_ - p_ < 2) return fail("a comment begins with // or /*");
            if (p_[1] == '/') {
                p_ += 2;
                while (p_ != end_ && *p_ != '\n' && *p_ != '\r') ++p_;
            } else if (p_[1] == '*') {
                const char* close = nullptr;
                for (const char* q = p_ + 2; q + 1 < end_; ++q) {
                    if (q[0] == '*' && q[1] == '/') {
                        close = q;
                        break;
                    }
                }
                if (!close) return fail("a comment is not closed by */");
                p_ = close + 2;
            } else {
                return fail("a comment begins with // or /*");
            }
        }
    }

    // Does not look at what follows the word: in truex the word matches, and the caller then fails
    // on the x.
    bool literal(const char* word, Json value, Json& out) {
        const size_t n = std::strlen(word);
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return fail("invalid literal");
        p_ += n;
        out = std::move(value);
        return true;
    }

    // Expects p_ on the first character of the value, with whitespace already skipped. Any
    // character that starts no other kind goes to number(), which reports it as an invalid
    // literal.
    bool value(Json& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (p_ == end_) return fail("unexpected end of input");
        switch (*p_) {
            case '{': return object(out, depth);
            case '[': return array(out, depth);
            case '"': {
                std::string text;
                if (!string(text)) return false;
                out = Json(std::move(text));
                return true;
            }
            case 't': return literal("true", Json(true), out);
            case 'f': return literal("false", Json(false), out);
            case 'n': return literal("null", Json(), out);
            default: return number(out);
        }
    }

    bool array(Json& out, int depth) {
        ++p_;
        Json::array items;
        if (!space()) return false;
        // The empty array is handled before the loop, because after a comma the loop insists on a
        // value. So [] is accepted, while [1,] fails when value() meets the bracket.
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = Json(std::move(items));
            return true;
        }
        for (;;) {
            Json item;
            if (!value(item, depth + 1)) return false;
            items.push_back(std::move(item));
            if (!space()) return false;
            if (p_ == end_) return fail("unexpected end of input in an array");
            if (*p_ == ']') break;
            if (*p_ != ',') return fail("expected , or ] in an array");
            ++p_;
            if (!space()) return false;
        }
        ++p_;
        out = Json(std::move(items));
        return true;
    }

    bool object(Json& out, int depth) {
        ++p_;
        Json::object members;
        if (!space()) return false;
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = Json(std::move(members));
            return true;
        }
        for (;;) {
            // Also reached after a comma, so {"a":1,} is refused here.
            if (p_ == end_ || *p_ != '"') return fail("expected a member name");
            std::string key;
            if (!string(key) || !space()) return false;
            if (p_ == end_ || *p_ != ':') return fail("expected : after a member name");
            ++p_;
            if (!space()) return false;
            Json member;
            if (!value(member, depth + 1)) return false;
            // A plain insert would keep the first of two equal names; this replaces it, so
            // {"a":1,"a":2} yields 2.
            members.insert_or_assign(std::move(key), std::move(member));
            if (!space()) return false;
            if (p_ == end_) return fail("unexpected end of input in an object");
            if (*p_ == '}') break;
            if (*p_ != ',') return fail("expected , or } in an object");
            ++p_;
            if (!space()) return false;
        }
        ++p_;
        out = Json(std::move(members));
        return true;
    }

    // Expects p_ just after the u and moves it four digits on. Each digit shifts the earlier ones
    // by four bits: 00e9 runs through 0, 0, 14 and 233.
    bool hex4(unsigned& code) {
        if (end_ - p_ < 4) return fail("\\u needs four hexadecimal digits");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            unsigned digit = 0;
            if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
            else return fail("\\u needs four hexadecimal digits");
            code = code * 16 + digit;
        }
        return true;
    }

    // Chooses one to four bytes by the size of the code; 0xE9 becomes C3 A9. The caller has
    // already joined surrogate pairs, so code is at most 0x10FFFF and never half of a pair. Code 0
    // appends a zero byte, which the std::string keeps.
    static void appendUtf8(unsigned code, std::string& out) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A text from its opening quote; its bytes are copied as they stand, escapes decoded.
    bool string(std::string& out) {
        ++p_;
        for (;;) {
            // Ordinary bytes are collected as a run and appended together. The unsigned cast in
            // the scan keeps bytes from 0x80 up from being taken for control characters.
            const char* run = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) ++p_;
            out.append(run, p_);
            if (p_ == end_) return fail("a text is not closed");
            const char c = *p_;
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c != '\\') return fail("a control character in a text must be escaped");
            if (++p_ == end_) return fail("a text is not closed");
            // Consumes the escape letter too, so for u the cursor is already on the first
            // hexadecimal digit.
            switch (*p_++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!hex4(code)) return false;
                    if (code >= 0xDC00 && code <= 0xDFFF) return fail("a low surrogate without its high one");
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        unsigned low = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("a high surrogate without its low one");
                        p_ += 2;
                        if (!hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return fail("a high surrogate without its low one");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(code, out);
                    break;
                }
                default: return fail("invalid escape in a text");
            }
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // Checks the grammar first, moving p_ to the end of the number, and converts the characters
    // from start to p_ afterwards. The conversion therefore never sees forms JSON forbids, such as
    // a leading plus, hexadecimal or "inf".
    bool number(Json& out) {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_ || !digit(*p_)) return fail("invalid literal");
        // Nothing may follow a leading zero but a fraction or an exponent: in 01 the number ends
        // after the 0, and the caller refuses the 1.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        // Goes by the spelling, not the value: 1e3 and 1.0 are held as doubles, 1000 as an exact
        // integer.
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return fail("a digit must follow the decimal point");
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return fail("a digit must follow the exponent");
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (integral) {
            // Integers are held exactly while they fit in 64 bits.
            if (*start == '-') {
                long long v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = Json(v);
                    return true;
                }
            } else {
                // Reading as unsigned covers values up to 2^64-1; those above LLONG_MAX are then
                // stored as doubles. Longer integers make from_chars report a range error and fall
                // through to strtod_l below, as do negative ones below LLONG_MIN.
                unsigned long long v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = v <= static_cast<unsigned long long>(LLONG_MAX) ? Json(static_cast<long long>(v))
                                                                        : Json(static_cast<double>(v));
                    return true;
                }
            }
        }
        // strtod in the C locale: beyond the range it answers plus or minus HUGE_VAL (infinity),
        // below it 0 or a subnormal.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        // strtod_l needs a terminated string, and the input goes on after the number, so the
        // characters are copied. The fixed locale keeps the point as decimal separator whatever
        // the process locale is; with a comma locale 1.5 would read as 1.
        const std::string token(start, p_);
        out = Json(strtod_l(token.c_str(), nullptr, cLocale));
        return true;
    }

    // Kept only to turn the cursor into a byte offset for messages; a skipped byte-order mark
    // counts in that offset.
    const char* begin_;
    const char* p_;
    const char* end_;
    bool comments_;
    std::string error_;
};

}  // namespace

// The input null also returns a null Json, so only err tells success from failure. A partly read
// tree is dropped, never returned.
Json Json::parse(const std::string& in, std::string& err, JsonParse strategy) {
    err.clear();
    try {
        Reader reader(in, strategy == COMMENTS);
        Json out;
        if (reader.document(out)) return out;
        err = reader.error();
    } catch (const std::bad_alloc&) {
        err = "out of memory";
    }
    return Json();
}

// Types are compared first, so in the cases below both sides have a node, or both are null. Arrays
// and objects compare their contents through this same operator, in depth.
bool Json::operator==(const Json& rhs) const {
    if (type() != rhs.type()) return false;
    switch (type()) {
        case NUL: return true;
        case BOOL: return ptr_->boolean == rhs.ptr_->boolean;
        case NUMBER:
            // Two integers are compared exactly, since neighbours above 2^53 can share one double.
            // A mixed pair compares as doubles, so Json(1) equals Json(1.0), and a NaN equals
            // nothing, itself included.
            if (ptr_->isInteger && rhs.ptr_->isInteger) return ptr_->integer == rhs.ptr_->integer;
            return ptr_->number == rhs.ptr_->number;
        case STRING: return ptr_->text == rhs.ptr_->text;
        case ARRAY: return ptr_->items == rhs.ptr_->items;
        case OBJECT: return ptr_->members == rhs.ptr_->members;
    }
    return false;
}

}  // namespace json11
