/*
 * Builds display strings from numbers, durations and server texts, and converts colours, URL text
 * and Shift_JIS bytes. The functions share no changing state, so they can be called in any order.
 * Comma and time forms go through the private format helper, colour parsing rests on hexToUInt,
 * and the URL pair rests on ToHex and FromHex. The two formatters at the end take their format
 * string as data: they parse all of it first, copy the literal text by hand and let snprintf see
 * one checked conversion at a time.
 */
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "app/Manager.h"

// The arguments of a call are still evaluated although nothing is written, so side effects in them
// do happen.
void log_d(const char*, ...) {}

namespace {

// Declared apart from its body because GCC does not accept a trailing attribute on a function
// definition. The attribute makes the compiler check each call's arguments against its format.
std::string format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Tries a stack buffer first and formats a second time only when the result needs 256 bytes or
// more. A formatting error gives an empty text.
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    char buffer[256];
    int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    // The first vsnprintf has used up the argument list, so it must be started again before a
    // second pass.
    va_start(args, fmt);
    std::vsnprintf(out.data(), out.size(), fmt, args);
    va_end(args);
    // Drops the extra byte that was reserved for the terminator vsnprintf writes.
    out.resize(static_cast<size_t>(n));
    return out;
}

// floor() of a finite value as an int; 0 for NaN or infinities, clamped to the int range.
int floorToInt(double v) {
    // The range is settled before the cast because converting a double that does not fit into an
    // int is undefined behaviour.
    if (!std::isfinite(v)) return 0;
    v = std::floor(v);
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

}  // namespace

engine::Color4B Manager::getColor(int code) {
    static const unsigned char kColors[10][3] = {
        {230, 21, 122}, {184, 46, 22},  {222, 98, 31}, {69, 176, 37}, {26, 151, 214},
        {25, 156, 147}, {24, 136, 196}, {11, 100, 110}, {143, 14, 119}, {69, 69, 69},
    };
    // The check must precede the table access, since the code is used directly as the row index.
    if (code < 0 || code > 9) return engine::Color4B(0, 0, 0, 255);
    return engine::Color4B(kColors[code][0], kColors[code][1], kColors[code][2], 255);
}

// Alpha is on the 0 to 255 scale, not 0 to 1: 128 is about half opaque, while 0.5 is cut to 0. It
// is clamped before the cast to a byte, and NaN or an infinity gives 0.
engine::Color4B Manager::hexToColor(const std::string& hex, float alpha) {
    engine::Color3B c = hexToColor(hex);
    float a = std::isfinite(alpha) ? std::fmin(std::fmax(alpha, 0.0f), 255.0f) : 0.0f;
    return engine::Color4B(c.r, c.g, c.b, static_cast<uint8_t>(a));
}

engine::Color3B Manager::hexToColor(const std::string& hex) {
    // Reads the pair of digits at pos; a pair beyond the end counts as 0, so a short text gives no
    // exception from substr. "E6157A" gives 230, 21, 122. The pairs are taken by position, so the
    // text has to start with the first red digit, without a "#".
    auto channel = [&](size_t pos) {
        return static_cast<uint8_t>(pos < hex.size() ? hexToUInt(hex.substr(pos, 2)) : 0);
    };
    return engine::Color3B(channel(0), channel(2), channel(4));
}

std::string Manager::getDifficultyString(int difficulty) {
    switch (difficulty) {
        case 2: return "NORMAL";
        case 3: return "HARD";
        case 4: return "EXPERT";
        case 5: return "MOTHER";
        default: return "EASY";
    }
}

// Splits off three digits at a time from the right and puts each group in front of the text built
// so far. For 1234567.9 the groups are 567, then 234, then 1, which gives "1,234,567". NaN and
// infinities count as 0.
std::string Manager::getCommaFormat(double value) {
    if (!std::isfinite(value)) value = 0.0;
    // Negative amounts are written with a leading minus and grouped as their magnitude.
    if (value < 0.0) {
        std::string magnitude = getCommaFormat(-value);
        // A magnitude below 1 is written as "0", so -0.5 gives "0" and not "-0".
        return magnitude == "0" ? magnitude : "-" + magnitude;
    }
    double x = value;
    int c = static_cast<int>(std::fmod(x, 1000.0));
    x = x / 1000.0;
    std::string s;
    while (x >= 1.0) {
        // Groups written here have a higher group before them, so they are padded to three digits;
        // the leading group is written after the loop without padding. 1005 thus becomes "1,005".
        s = format(",%03d%s", c, s.c_str());
        c = static_cast<int>(std::fmod(x, 1000.0));
        x = x / 1000.0;
    }
    return format("%d%s", c, s.c_str());
}

// Takes out whole hours, then whole minutes, and leaves the seconds. 3725 splits into 1, 2 and 5:
// type 2 gives "1時間2分", as seconds appear there only below an hour, and type 3 gives "1JK2H5B".
std::string Manager::getShortTimeFormat(double seconds, int type) {
    double x = std::isfinite(seconds) ? seconds : 0.0;
    int h = 0;
    if (x > 3600.0) {
        h = floorToInt(x / 3600.0);
        x = x - 3600.0 * h;
    }
    int m = 0;
    if (x > 60.0) {
        m = floorToInt(x / 60.0);
        x = x - 60.0 * m;
    }
    int s = floorToInt(x);
    switch (type) {
        case 1:
            return h > 0 ? format("%d時間%d分", h, m) : format("%d分", m);
        case 2:
            if (h > 0) return format("%d時間%d分", h, m);
            return m > 0 ? format("%d分%d秒", m, s) : format("%d秒", s);
        case 3:
            if (h > 0) return format("%dJK%dH%dB", h, m, s);
            return m > 0 ? format("%dH%dB", m, s) : format("%dB", s);
        default:
            return format("%02d:%02d", m, s);
    }
}

// Strips only these ASCII characters, so a full-width space stays. Once a first kept character is
// found a last one exists too, so the second search needs no check.
std::string Manager::trim(const std::string& text) {
    static const char* kSpace = " \t\v\r\n";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// Keeps empty parts: "a,,b" split at "," gives "a", "" and "b", and a separator at the end adds an
// empty last part. The result has at least one element, even for an empty text.
std::vector<std::string> Manager::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // An empty separator is found at every position without moving start on, so the loop below
    // would never end.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// Replaces from left to right. An empty search text is returned early because it would match
// everywhere.
std::string Manager::strReplace(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string out = text;
    size_t pos = 0;
    while ((pos = out.find(from, pos)) != std::string::npos) {
        out.replace(pos, from.size(), to);
        // Steps over the inserted text so that it is not searched again; replacing "a" by "aa"
        // would otherwise never finish.
        pos += to.size();
    }
    return out;
}

// Writes the form style: a space becomes "+", and a real "+" becomes "%2B", which lets UrlDecode
// tell the two apart. Bytes are encoded one by one, so a multi-byte character yields several "%XX"
// groups.
std::string Manager::UrlEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 3);
    // The unsigned type keeps bytes from 0x80 up positive, so the range tests and the shift below
    // work on 0 to 255.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += static_cast<char>(ToHex(static_cast<unsigned char>(c >> 4)));
            out += static_cast<char>(ToHex(static_cast<unsigned char>(c & 0x0F)));
        }
    }
    return out;
}

std::string Manager::UrlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size()) {
            // Two digits make one byte: "%41" gives 4 * 16 + 1 = 65, which is "A". The loop's own
            // increment steps over the "%", and the extra 2 steps over the digits.
            unsigned char high = FromHex(static_cast<unsigned char>(text[i + 1]));
            unsigned char low = FromHex(static_cast<unsigned char>(text[i + 2]));
            out += static_cast<char>(static_cast<unsigned char>(high * 16 + low));
            i += 2;
        } else {
            // Any other byte, and a "%" without two characters after it, is copied as it stands.
            out += c;
        }
    }
    return out;
}

// Characters that are not hex digits are skipped without ending the number, so "0x1F" gives 31 and
// a text with no digit gives 0. Beyond eight significant digits only the lowest 32 bits remain.
unsigned int Manager::hexToUInt(const std::string& text) {
    unsigned int value = 0;
    for (unsigned char c : text) {
        unsigned int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else continue;
        value = value * 16 + digit;
    }
    return value;
}

// Uses the low four bits only. The offsets lead to ASCII codes: 10 + 55 is "A" and 0 + 48 is "0",
// so letters come out in upper case.
unsigned char Manager::ToHex(unsigned char n) {
    n &= 0x0F;
    return static_cast<unsigned char>(n > 9 ? n + 55 : n + 48);
}

// The reverse of ToHex for hex digits, which also takes lower case: "a" is 97, and 97 - 87 is 10.
unsigned char Manager::FromHex(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 55);
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 87);
    return static_cast<unsigned char>(c - 48);
}

bool Manager::SJISMultiCheck(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Counts characters, not bytes. Half-width katakana (0xA1 to 0xDF) lie outside the lead ranges and
// count as one byte each. A null text counts as 0.
int Manager::StringCount(const char* text) {
    if (!text) return 0;
    int count = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        // A lead byte takes the byte after it, unless the text ends there.
        if (SJISMultiCheck(*p) && p[1] != 0) p += 2;
        else p += 1;
        ++count;
    }
    return count;
}

// ---- the checked formatters of downloaded texts ----

std::string Manager::fillMessage(const std::string& format, const std::vector<MessageArg>& args) {
    // Checked first: "%%" anywhere, at most three conversions, each "%s" or an integer one.
    struct Slot {
        // Byte range of one conversion in the format, with end one past its last letter.
        size_t start, end;
        bool integer;
    };
    // First pass: finds the slots and writes no output, so a bad format can still be returned
    // whole.
    std::vector<Slot> slots;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        // Only the bare "%s" is taken; with a flag or width it falls to the integer parse below
        // and is refused there.
        if (i + 1 < format.size() && format[i + 1] == 's') {
            slots.push_back({i, i + 2, false});
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::string("-+ #0").find(format[j]) != std::string::npos) ++j;
        size_t digits = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j, ++digits;
        // With width and precision at most 99, one filled integer fits the 128-byte buffer used
        // below.
        if (digits > 2) return format;
        if (j < format.size() && format[j] == '.') {
            ++j;
            digits = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j, ++digits;
            if (digits > 2) return format;
        }
        if (j >= format.size() || (format[j] != 'd' && format[j] != 'i')) return format;
        slots.push_back({i, j + 1, true});
        i = j;
    }
    if (slots.size() > 3) return format;
    // Only slots that have an argument are compared; surplus arguments are ignored.
    for (size_t k = 0; k < slots.size() && k < args.size(); ++k)
        if (slots[k].integer != args[k].isInteger) return format;

    std::string out;
    size_t at = 0;
    // Copies text between slots and turns "%%" into "%". Any "%" left there belongs to such a
    // pair, because the first pass has refused the rest.
    auto literal = [&out](const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
        }
    };
    // Second pass. "%s got %3d%%" with "A" and 7 has slots 0 to 2 and 7 to 10, and gives "A got
    // 7%".
    for (size_t k = 0; k < slots.size(); ++k) {
        literal(format.substr(at, slots[k].start - at));
        at = slots[k].end;
        if (k >= args.size()) continue;  // no argument for this slot: it stays empty
        if (!slots[k].integer) {
            // Appended directly, so a "%" inside an argument is never read as a conversion.
            out += args[k].text;
            continue;
        }
        std::string one = format.substr(slots[k].start, slots[k].end - slots[k].start);
        // The number is a long long, so the length goes in before the conversion letter: "%3d"
        // becomes "%3lld".
        one.insert(one.size() - 1, "ll");
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, one.c_str(), args[k].number);
        out += buffer;
    }
    literal(format.substr(at));
    return out;
}

std::string Manager::formatCategoryValue(const std::string& valueType, double score) {
    // Only the exact text "%d" gets commas; "%d pt" takes the way below, and 1234.9 gives "1234
    // pt".
    if (valueType == "%d") return Manager::getCommaFormat(score);
    // Literal text and "%%" around exactly one numeric conversion with optional flags, width
    // and precision (each at most two digits, so a downloaded format cannot ask for a huge text).
    std::string spec;
    char conversion = 0;
    size_t start = 0, end = 0;
    for (size_t i = 0; i < valueType.size(); ++i) {
        if (valueType[i] != '%') continue;
        if (i + 1 < valueType.size() && valueType[i + 1] == '%') {
            ++i;
            continue;
        }
        // A non-zero conversion also records that one was already found.
        if (conversion) return valueType;  // a second conversion
        size_t j = i + 1;
        while (j < valueType.size() && std::string("-+ #0").find(valueType[j]) != std::string::npos) ++j;
        size_t digits = 0;
        while (j < valueType.size() && std::isdigit(static_cast<unsigned char>(valueType[j]))) ++j, ++digits;
        if (digits > 2) return valueType;
        if (j < valueType.size() && valueType[j] == '.') {
            ++j;
            digits = 0;
            while (j < valueType.size() && std::isdigit(static_cast<unsigned char>(valueType[j]))) ++j, ++digits;
            if (digits > 2) return valueType;
        }
        if (j >= valueType.size() || std::string("difeg").find(valueType[j]) == std::string::npos) return valueType;
        conversion = valueType[j];
        start = i;
        end = j + 1;
        i = j;
    }
    // Returned untouched, so a "%%" in a text without a conversion stays doubled.
    if (!conversion) return valueType;

    auto literal = [](const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
        }
        return out;
    };
    char buffer[256];
    std::string one = valueType.substr(start, end - start);
    if (conversion == 'd' || conversion == 'i') {
        // The score cut to a whole number, held inside the range of the conversion.
        double whole = std::trunc(score);
        // NaN is the one value unequal to itself; it is written as 0.
        if (!(whole == whole)) whole = 0.0;
        const double lo = double(std::numeric_limits<long long>::min());
        // The largest long long rounds up to 2^63 as a double, which no longer fits the type. That
        // is why the test below uses >= and answers the limit without a cast.
        const double hi = double(std::numeric_limits<long long>::max());
        const long long value = whole <= lo ? std::numeric_limits<long long>::min()
                                : whole >= hi ? std::numeric_limits<long long>::max()
                                              : static_cast<long long>(whole);
        one.insert(one.size() - 1, "ll");
        std::snprintf(buffer, sizeof buffer, one.c_str(), value);
    } else {
        // A very large score under "%f" can need over 300 characters; snprintf then keeps the
        // first 255.
        std::snprintf(buffer, sizeof buffer, one.c_str(), score);
    }
    // "%.1f%%" with 98.76 joins an empty front, "98.8" and "%".
    return literal(valueType.substr(0, start)) + buffer + literal(valueType.substr(end));
}
