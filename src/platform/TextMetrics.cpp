/*
 * Measures and wraps text with fixed character widths instead of a font. UTF-8 is decoded to code
 * points, splitUnits groups them into pieces that wrapping prefers to keep whole, and layoutText
 * hands these in text order to a single LineBuilder, which holds the pen position and writes into
 * the TextLayout being returned. Both the grouping and the placing rest on classify, so a change
 * to the width tables moves line breaks as well as widths. Indices count code points, not bytes.
 */
#include "platform/TextMetrics.h"

#include <algorithm>

namespace engine::text {

namespace {

// Both ends are inclusive, so a single character is written with lo equal to hi.
struct Range {
    char32_t lo, hi;
};

// The first range also covers tab and line feed, which classify picks out before it looks here. No
// range overlaps one in kFullWidth, so the order of the two lookups does not matter.
const Range kZeroWidth[] = {
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x0300, 0x036F}, {0x200B, 0x200F}, {0x202A, 0x202E},
    {0x2060, 0x206F}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

const Range kFullWidth[] = {
    {0x1100, 0x115F},   {0x2010, 0x2027},   {0x2030, 0x205E},   {0x2100, 0x2BFF},
    {0x2E80, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F000, 0x1FAFF},
    {0x20000, 0x3FFFD},
};

template <size_t N>
bool inRanges(const Range (&ranges)[N], char32_t c) {
    for (const auto& r : ranges)
        if (c >= r.lo && c <= r.hi) return true;
    return false;
}

// Slack in points for float rounding, so a line whose summed advances should exactly equal the
// wrap width is not broken.
constexpr float kEpsilon = 1e-3f;

}  // namespace

CharClass classify(char32_t c) {
    if (c == U'\n') return CharClass::LineBreak;
    if (c == U'\t') return CharClass::Half;
    if (inRanges(kZeroWidth, c)) return CharClass::ZeroWidth;
    if (inRanges(kFullWidth, c)) return CharClass::Full;
    return CharClass::Half;
}

float advanceEm(char32_t c) {
    switch (classify(c)) {
        case CharClass::Full: return 1.0f;
        case CharClass::Half: return 0.5f;
        default: return 0.0f;
    }
}

bool isWhitespace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000; }

// The byte count is an upper bound on the number of characters, so the reserve suffices. Example:
// E3 81 82 gives 3, then 0xC1, then U+3042.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int len = 0;
        char32_t c = 0, min = 0;
        // Stray continuation bytes, C0, C1 and F5 upwards match no case and leave len at 0, which
        // makes them malformed.
        if (b >= 0xC2 && b <= 0xDF) { len = 2; c = b & 0x1F; min = 0x80; }
        else if (b >= 0xE0 && b <= 0xEF) { len = 3; c = b & 0x0F; min = 0x800; }
        else if (b >= 0xF0 && b <= 0xF4) { len = 4; c = b & 0x07; min = 0x10000; }
        bool good = len > 0 && i + size_t(len) <= n;
        for (int k = 1; good && k < len; ++k) {
            unsigned char cb = p[i + size_t(k)];
            if ((cb & 0xC0) != 0x80) good = false;
            else c = (c << 6) | (cb & 0x3F);
        }
        // The length alone does not prove validity: E0 80 80 decodes to 0, below the three-byte
        // minimum 0x800, and F4 90 80 80 to 0x110000, above the last code point.
        if (good && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) good = false;
        if (good) {
            out.push_back(c);
            i += size_t(len);
        } else {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so decoding resumes at the very next byte: E3 81 41
            // yields two U+FFFD and then "A", and the letter is not swallowed.
            ++i;
        }
    }
    return out;
}

std::string encodeUtf8(char32_t c) {
    std::string out;
    // Values UTF-8 cannot carry are replaced first, so decodeUtf8 reads the output back as
    // well-formed.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string encodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += encodeUtf8(c);
    return out;
}

size_t utf8Length(const std::string& s) { return decodeUtf8(s).size(); }

// Text that already fits comes back byte for byte, malformed bytes included; a shortened one is
// re-encoded, so such bytes turn into U+FFFD.
std::string utf8Prefix(const std::string& s, size_t n) {
    std::u32string cps = decodeUtf8(s);
    if (cps.size() <= n) return s;
    cps.resize(n);
    return encodeUtf8(cps);
}

namespace {

enum class UnitKind { Break, Space, Full, Word };

struct Unit {
    UnitKind kind;
    size_t begin, end;  // character indices [begin, end)
};

// Units follow the text without gaps. "ab c" gives Word [0,2), Space [2,3), Word [3,4); with
// breakAnywhere, "ab" becomes two Full units instead.
std::vector<Unit> splitUnits(const std::u32string& t, bool breakAnywhere) {
    std::vector<Unit> units;
    for (size_t i = 0; i < t.size(); ++i) {
        char32_t c = t[i];
        CharClass cls = classify(c);
        if (cls == CharClass::LineBreak) {
            units.push_back({UnitKind::Break, i, i + 1});
        } else if (isWhitespace(c)) {
            units.push_back({UnitKind::Space, i, i + 1});
        } else if (cls == CharClass::ZeroWidth) {
            // Marks and controls belong to whatever precedes them on the line.
            if (!units.empty() && units.back().kind != UnitKind::Break && units.back().end == i)
                units.back().end = i + 1;
            else
                units.push_back({UnitKind::Word, i, i + 1});
        } else if (cls == CharClass::Full || breakAnywhere) {
            units.push_back({UnitKind::Full, i, i + 1});
        } else if (!units.empty() && units.back().kind == UnitKind::Word && units.back().end == i) {
            units.back().end = i + 1;
        } else {
            units.push_back({UnitKind::Word, i, i + 1});
        }
    }
    return units;
}

// Holds the state of the line being filled. It keeps references to the text, parameters and
// output, which must outlive it, and out.chars must already have the text's size because place
// writes by index.
class LineBuilder {
public:
    LineBuilder(const std::u32string& t, const LayoutParams& p, TextLayout& out)
        : text_(t), p_(p), out_(out) {}

    float advance(size_t i) const { return advanceEm(text_[i]) * p_.fontSize; }

    // Width that the characters [b, e) add to the current line.
    float addedWidth(size_t b, size_t e) const {
        // Repeats the kerning rule of place without moving the pen; the two must agree or wrapping
        // decisions drift from real positions. At size 10 and kerning 1, "ab" adds 11 on an empty
        // line and 12 after another letter.
        float w = 0.0f;
        bool hasWidth = lineHasWidth_;
        for (size_t i = b; i < e; ++i) {
            float a = advance(i);
            if (a <= 0.0f) continue;
            if (hasWidth) w += p_.kerning;
            w += a;
            hasWidth = true;
        }
        return w;
    }

    bool fits(float added) const { return pen_ + added <= p_.wrapWidth + kEpsilon; }
    bool wrapping() const { return p_.wrapWidth > 0.0f; }
    bool lineEmpty() const { return !lineHasWidth_; }

    void place(size_t i) {
        PlacedChar& pc = out_.chars[i];
        pc.code = text_[i];
        pc.line = line_;
        float a = advance(i);
        if (a > 0.0f && lineHasWidth_) pen_ += p_.kerning;
        // Taken after the kerning, so x is the character's own left edge. A zero-width character
        // gets the current pen position and moves nothing.
        pc.x = pen_;
        pc.advance = a;
        CharClass cls = classify(text_[i]);
        pc.hasLetter = (cls == CharClass::Half || cls == CharClass::Full) && !isWhitespace(text_[i]);
        if (a > 0.0f) {
            pen_ += a;
            lineHasWidth_ = true;
            if (!isWhitespace(text_[i])) widthNoTrailing_ = pen_;
        }
    }

    void placeSplitting(size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) {
            float a = advance(i);
            // The lineHasWidth_ test lets a character wider than the wrap width stand alone on a
            // line instead of breaking forever. At size 10 and wrap width 12, "abcde" splits into
            // "ab", "cd", "e".
            if (a > 0.0f && lineHasWidth_ && !fits(p_.kerning + a)) softBreak();
            place(i);
        }
    }

    void endLine(bool soft) {
        out_.lineWidths.push_back(soft ? widthNoTrailing_ : pen_);
        ++line_;
        pen_ = 0.0f;
        widthNoTrailing_ = 0.0f;
        lineHasWidth_ = false;
    }
    void softBreak() { endLine(true); }

private:
    const std::u32string& text_;
    const LayoutParams& p_;
    TextLayout& out_;
    int line_ = 0;
    float pen_ = 0.0f;
    float widthNoTrailing_ = 0.0f;
    bool lineHasWidth_ = false;
};

}  // namespace

TextLayout layoutText(const std::u32string& text, const LayoutParams& params) {
    TextLayout out;
    // Size 10 gives a line height of 12.
    out.lineHeight = params.lineHeight > 0.0f ? params.lineHeight : params.fontSize * 6.0f / 5.0f;
    out.chars.resize(text.size());
    if (text.empty()) return out;
    LineBuilder lb(text, params, out);
    for (const Unit& u : splitUnits(text, params.breakAnywhere)) {
        switch (u.kind) {
            case UnitKind::Break:
                // Placed before the line ends, so the break character belongs to the line it
                // closes.
                lb.place(u.begin);
                lb.endLine(false);
                break;
            case UnitKind::Space:
                lb.place(u.begin);  // whitespace never moves to the next line
                break;
            case UnitKind::Full:
            case UnitKind::Word: {
                // At size 10 and wrap width 30, "abcd efgh" has the pen at 25 after the space;
                // "efgh" adds 20, so it wraps and the first line's width is 20, without the space.
                float added = lb.addedWidth(u.begin, u.end);
                if (!lb.wrapping() || lb.lineEmpty() || lb.fits(added)) {
                    // A new line would not help a unit too wide for an empty one, so it is split
                    // where it stands.
                    if (lb.wrapping() && lb.lineEmpty() && !lb.fits(added))
                        lb.placeSplitting(u.begin, u.end);
                    else
                        for (size_t i = u.begin; i < u.end; ++i) lb.place(i);
                } else {
                    lb.softBreak();
                    lb.placeSplitting(u.begin, u.end);
                }
                break;
            }
        }
    }
    // The last line has no break character to close it. For "a\n" this adds the empty second line.
    lb.endLine(false);
    for (float w : out.lineWidths) out.width = std::max(out.width, w);
    out.height = float(out.lineWidths.size()) * out.lineHeight;
    return out;
}

TextLayout layoutText(const std::string& utf8, const LayoutParams& params) {
    return layoutText(decodeUtf8(utf8), params);
}

}  // namespace engine::text
