// Text labels: TTF, bitmap-font (".fnt") and system-font labels.
//
// Nothing is rasterised. A label measures its text with the fixed metric model of
// platform/TextMetrics.h: half-width characters 0.5 em, full-width 1 em (one em = the font size),
// the additional kerning once between neighbouring letters, line height 1.2 em unless set (plus any
// line spacing), wrapping at the dimensions' width (or the maximum line width).
//
// Content size: the dimensions' width when above 0, else the widest line; the dimensions' height
// when above 0, else the number of lines times the line height (Overflow::RESIZE_HEIGHT always
// takes the text's height). So a label made with a 240 x 30 box is 240 x 30 whatever its text,
// and one whose dimensions are (0, h) is as wide as its text.
//
// Font size: TTF and system labels use their font size. A bitmap font's em is the size given by
// setBMFontSize, else the "size" of the .fnt file's info line (text or binary form, absolute
// value), else 24.
//
// Font files: createWithTTF and createWithBMFont resolve the font through FileUtils and answer
// null when it is missing, as the engine does, unless Config::setPlaceholderPictures(true) is on
// (then the label measures with the model above all the same). The TTF file's content is never
// read. System-font labels never fail.
//
// Letters: getLetter(i) gives a sprite for the character at position i (code points counted from
// 0 over the whole string, line breaks included), placed at the centre of its cell (advance x line
// height) in label space; null for line breaks, whitespace, zero-width characters and positions
// out of range. Letter sprites are children of the label; changing the text, font or layout
// discards them.
//
// Outline, shadow and glow are kept as set and do not change the metrics.
#pragma once

#include <map>
#include <string>

#include "platform/Node.h"
#include "platform/Sprite.h"
#include "platform/TextMetrics.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false;
    int outlineSize = 0;
    bool italics = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;

    TTFConfig() = default;
    TTFConfig(const std::string& path, float size = 12.0f, GlyphCollection g = GlyphCollection::DYNAMIC,
              const char* custom = nullptr, bool distanceField = false, int outline = 0)
        : fontFilePath(path), fontSize(size), glyphs(g), customGlyphs(custom),
          distanceFieldEnabled(distanceField), outlineSize(outline) {}
};

enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW, ITALICS, BOLD, UNDERLINE, STRIKETHROUGH, ALL };

class Label : public Node {
public:
    enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };
    enum class LabelType { TTF, BMFONT, CHARMAP, STRING_TEXTURE };

    // An empty system-font label (size 12).
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    bool init() override;

    // ---- fonts --------------------------------------------------------------------------------
    LabelType getLabelType() const { return type_; }
    // False (and no change) when the font file is missing and placeholders are off.
    virtual bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return ttfConfig_; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO,
                                   float fontSize = 0);
    const std::string& getBMFontFilePath() const { return bmFontPath_; }
    void setBMFontSize(float size);
    float getBMFontSize() const { return bmFontSize_; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return systemFont_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return systemFontSize_; }
    // The em the metrics use for the current font kind.
    float getRenderingFontSize() const;

    // ---- text ---------------------------------------------------------------------------------
    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return text_; }
    // Characters (code points) of the text.
    int getStringLength() const { return int(codepoints_.size()); }
    int getStringNumLines() const { return layout_.lineCount(); }

    // ---- layout -------------------------------------------------------------------------------
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getTextAlignment() const { return hAlign_; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    float getWidth() const { return dimensions_.width; }
    float getHeight() const { return dimensions_.height; }
    // Wrap width used when the dimensions have no width.
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // Wrapping on (the default) or off (lines end only at line breaks).
    void enableWrap(bool enable);
    bool isWrapEnabled() const { return wrapEnabled_; }
    // When set, a line may break between any two characters (not only at spaces and full-width ones).
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    bool isLineBreakWithoutSpace() const { return breakWithoutSpace_; }

    // Points; 0 restores the default 1.2 em.
    void setLineHeight(float height);
    float getLineHeight() const;
    // Added to the line height.
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return kerning_; }

    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }

    // ---- colour and effects -------------------------------------------------------------------
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    // Outline of the given width in points (negative keeps the current width).
    void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableGlow(const Color4B& glowColor);
    void enableBold() { bold_ = true; }
    void enableItalics() { italics_ = true; }
    void enableUnderline() { underline_ = true; }
    void disableEffect();
    void disableEffect(LabelEffect effect);
    bool isOutlineEnabled() const { return outlineSize_ > 0; }
    int getOutlineSize() const { return outlineSize_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }
    bool isGlowEnabled() const { return glowEnabled_; }
    const Color4B& getGlowColor() const { return glowColor_; }
    LabelEffect getLabelEffectType() const;

    // ---- letters ------------------------------------------------------------------------------
    // The sprite of the letter at position i; null when the position has no visible letter.
    virtual Sprite* getLetter(int letterIndex);
    // The measured text (lines, per-character places).
    const text::TextLayout& getTextLayout() const { return layout_; }
    // The width and height of the text itself (without the dimensions).
    Size getTextSize() const { return Size(layout_.width, layout_.height); }

    std::string getDumpText() const override;

    Label();

private:
    static bool fontFileUsable(const std::string& path);
    static float readBMFontSize(const std::string& path);  // read once per font file
    static float readBMFontSizeFromFile(const std::string& path);
    void relayout();
    void discardLetters();
    text::LayoutParams params(float em) const;

    LabelType type_ = LabelType::STRING_TEXTURE;
    TTFConfig ttfConfig_;
    std::string bmFontPath_;
    float bmFontSize_ = 0.0f;      // as set; 0: from the file
    float bmFileFontSize_ = 24.0f;  // from the file
    std::string systemFont_;
    float systemFontSize_ = 12.0f;

    std::string text_;
    std::u32string codepoints_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0.0f;
    bool wrapEnabled_ = true;
    bool breakWithoutSpace_ = false;
    float lineHeight_ = 0.0f;
    float lineSpacing_ = 0.0f;
    float kerning_ = 0.0f;
    Overflow overflow_ = Overflow::NONE;
    float shrunkFontSize_ = 0.0f;  // em after SHRINK (0: not shrunk)

    Color4B textColor_ = Color4B::WHITE;
    int outlineSize_ = 0;
    Color4B outlineColor_ = Color4B::BLACK;
    bool shadowEnabled_ = false;
    Color4B shadowColor_ = Color4B::BLACK;
    Size shadowOffset_;
    int shadowBlur_ = 0;
    bool glowEnabled_ = false;
    Color4B glowColor_ = Color4B::BLACK;
    bool bold_ = false, italics_ = false, underline_ = false;

    text::TextLayout layout_;
    std::map<int, RefPtr<Sprite>> letters_;
};

}  // namespace engine
