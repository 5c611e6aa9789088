// The fixed text metric model of the headless engine.
//
// No font file is ever rasterised; every label measures its text with these rules, so layout
// figures are the same on every machine and can be pinned in tests. One em is the label's font
// size in points.
//
// Characters (the text is UTF-8; each malformed byte counts as one U+FFFD character):
//   line break   U+000A. Ends the line; no width, no letter.
//   zero width   other C0 controls U+0000-U+001F, U+007F, C1 controls U+0080-U+009F,
//                combining marks U+0300-U+036F, U+200B-U+200F, U+202A-U+202E, U+2060-U+206F,
//                variation selectors U+FE00-U+FE0F and U+E0100-U+E01EF, U+FEFF. No width, no letter.
//   full width   1 em: Hangul Jamo U+1100-U+115F; general punctuation U+2010-U+2027 and
//                U+2030-U+205E (dashes, quotes, ellipsis, reference mark); letterlike symbols,
//                arrows, maths, technical, enclosed alphanumerics, box drawing, shapes, symbols and
//                dingbats U+2100-U+2BFF; CJK radicals to Yi U+2E80-U+A4CF (CJK punctuation,
//                ideographic space U+3000, hiragana, katakana, ideographs); Hangul syllables
//                U+AC00-U+D7A3; CJK compatibility ideographs U+F900-U+FAFF; vertical and
//                compatibility forms U+FE10-U+FE19, U+FE30-U+FE6F; full-width forms U+FF00-U+FF60
//                and U+FFE0-U+FFE6; emoji U+1F000-U+1FAFF; supplementary ideographs
//                U+20000-U+3FFFD.
//   half width   0.5 em: everything else (ASCII, Latin, Greek, Cyrillic, half-width katakana
//                U+FF61-U+FF9F, U+FFFD, ...).
//   Whitespace (space U+0020, tab U+0009 counted as half width, no-break space U+00A0, ideographic
//   space U+3000) has its width but no letter sprite.
//
// Lines: a line is as wide as the advances of its characters plus the additional kerning once
// between each two neighbouring characters of non-zero width on it. The line height is 1.2 em
// unless set; a text of n lines is n line heights high (an empty text has no line; a text ending in
// a line break has an empty last line).
//
// Wrapping (only when a wrap width above 0 is given): greedy, line by line. A line may break after
// whitespace and before or after any full-width character; a run of other characters (a word)
// moves whole to the next line, and a word wider than the wrap width is split between characters.
// Whitespace that no longer fits stays at the end of its line. A character always fits on an empty
// line. On a line ended by such a wrap, trailing whitespace does not count in its width; on lines
// ended by a line break or by the end of the text it does. There are no Japanese line-breaking
// (kinsoku) rules. With breakAnywhere, every character is treated like a full-width one for breaking.
#pragma once

#include <string>
#include <vector>

namespace engine::text {

enum class CharClass { LineBreak, ZeroWidth, Half, Full };

CharClass classify(char32_t c);
// Advance in em: 0, 0.5 or 1.
float advanceEm(char32_t c);
bool isWhitespace(char32_t c);

// UTF-8 to code points; every byte that does not start a well-formed sequence (including
// over-long forms and surrogates) becomes one U+FFFD.
std::u32string decodeUtf8(const std::string& s);
std::string encodeUtf8(const std::u32string& s);
std::string encodeUtf8(char32_t c);
// Number of characters as decodeUtf8 counts them.
size_t utf8Length(const std::string& s);
// The first n characters of s (whole characters only).
std::string utf8Prefix(const std::string& s, size_t n);

struct LayoutParams {
    float fontSize = 12.0f;
    float lineHeight = 0.0f;  // <= 0: 1.2 em
    float kerning = 0.0f;     // added between neighbouring letters
    float wrapWidth = 0.0f;   // <= 0: no wrapping
    bool breakAnywhere = false;  // every character may start a new line (no whole words)
};

struct PlacedChar {
    char32_t code = 0;
    int line = 0;
    float x = 0.0f;        // left edge, from the start of its line
    float advance = 0.0f;  // width in points
    bool hasLetter = false;  // false for line breaks, whitespace and zero-width characters
};

struct TextLayout {
    std::vector<PlacedChar> chars;  // one per character of the text, in text order
    std::vector<float> lineWidths;
    float lineHeight = 0.0f;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // lines x line height
    int lineCount() const { return int(lineWidths.size()); }
};

TextLayout layoutText(const std::u32string& text, const LayoutParams& params);
TextLayout layoutText(const std::string& utf8, const LayoutParams& params);

}  // namespace engine::text
