/*
 * Measures text and turns the result into a content size. A factory or setter stores its values in
 * the label's fields, then relayout rebuilds the layout, the shrunken em and the content size from
 * them, and getLetter reads that layout to place sprites on demand. A change to anything that
 * params or getRenderingFontSize reads needs a relayout, or the size, the layout and the cached
 * letters stop agreeing. Font lookups and bitmap font sizes sit in a process-wide table, emptied
 * when the FileUtils cache generation changes.
 */
#include "platform/Label.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/Config.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace engine {

namespace {

constexpr float kDefaultBMFontSize = 24.0f;
// Slack for float rounding in the SHRINK test: a line measured at 100.0005 still fits a box 100
// wide instead of costing another point of font size.
constexpr float kFit = 1e-3f;

}  // namespace

Label::Label() = default;

Label::~Label() = default;

Label* Label::create() {
    return createWithInit<Label>();
}

bool Label::init() {
    // The base node is set up first, since the anchor point and the content size set by relayout
    // are node state.
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

namespace {

// The fonts loaded so far, one per file: where it was found and, for a bitmap font, the size its
// file gives. Shared by every label of that font and kept until the resource folders change.
struct LoadedFont {
    // Once true, loadedFont answers from the table without asking FileUtils again.
    bool found = false;
    bool missKept = false;  // found nowhere, with placeholders: not asked again
    bool logged = false;   // "not found" was said once
    float bmSize = 0.0f;   // 0: not read yet
};

// Gives the table for the current cache generation, emptying it first when the generation has
// moved on. A LoadedFont reference is therefore good only until the next call here that sees a new
// generation. There is no lock, so calls must stay on one thread.
std::unordered_map<std::string, LoadedFont>& loadedFonts() {
    // Allocated once and never destroyed, so labels made or changed while statics are torn down at
    // exit can still use it.
    static auto* fonts = new std::unordered_map<std::string, LoadedFont>();
    static unsigned generation = 0;
    const unsigned now = FileUtils::getInstance()->cacheGeneration();
    if (now != generation) {
        fonts->clear();
        generation = now;
    }
    return *fonts;
}

LoadedFont& loadedFont(const std::string& path) {
    auto& fonts = loadedFonts();
    // Creates a blank entry on first use. Adding other fonts later does not move it, as
    // unordered_map keeps references to its elements valid when it rehashes.
    LoadedFont& font = fonts[path];
    if (font.found || path.empty()) return font;
    // With placeholders a font found nowhere decides nothing (its labels are made all the same):
    // the miss is kept as a find is, until the resource folders change, so a list of rows does
    // not ask the disk for it at every label. Without them a font not found is asked for on disk
    // again, since that decides whether the label is made (fonts come with the build, so this is
    // rare): one put in place since is then found.
    if (font.missKept && Config::isPlaceholderPictures()) return font;
    FileUtils* files = FileUtils::getInstance();
    font.found = !files->fullPathForFilename(path).empty();
    font.missKept = !font.found && Config::isPlaceholderPictures();
    // The lookup missed but the file is on disk, so the cached lookups are dropped and the search
    // starts over. The result of the new call is returned rather than font: if the purge changes
    // the generation, the table is cleared and font refers to a destroyed entry.
    if (!font.found && !Config::isPlaceholderPictures() && files->isFileExist(path)) {
        files->purgeCachedEntries();
        return loadedFont(path);
    }
    return font;
}

}  // namespace

// The gate that the TTF and bitmap-font factories and setters pass before they create or change
// anything, so a refusal leaves no half-configured label. The logged flag keeps a missing font to
// one message per path until the table is emptied.
bool Label::fontFileUsable(const std::string& path) {
    LoadedFont& font = loadedFont(path);
    if (font.found) return true;
    if (Config::isPlaceholderPictures()) return true;
    if (!font.logged) engine::log("font \"%s\": not found", path.c_str());
    font.logged = true;
    return false;
}

float Label::readBMFontSize(const std::string& path) {
    LoadedFont& font = loadedFont(path);
    // The reader answers a size above 0 even for a missing or unreadable file (the default then),
    // so 0 can stand for "not read yet" and the file is parsed once per table entry.
    if (font.bmSize <= 0.0f) font.bmSize = readBMFontSizeFromFile(path);
    return font.bmSize;
}

// Finds the font size in either form of the file, told apart by the first three bytes. A size of
// 0, or none found, ends as kDefaultBMFontSize, and a negative size counts by its absolute value.
float Label::readBMFontSizeFromFile(const std::string& path) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty()) return kDefaultBMFontSize;
    std::string data = fu->getDataFromFile(full);
    float size = 0.0f;
    if (data.size() >= 4 && data.compare(0, 3, "BMF") == 0) {
        // Binary form: "BMF", version, then blocks of (type byte, 32-bit little-endian size, data);
        // block 1 (info) starts with the font size as a signed 16-bit number.
        size_t pos = 4;
        // Five bytes are the block header. Bytes 1, 14, 0, 0, 0 give type 1 and length 14; if the
        // data then starts with 0xE0 0xFF, that is 0xFFE0, or -32 as a signed number, and the size
        // is 32.
        while (pos + 5 <= data.size()) {
            unsigned char type = static_cast<unsigned char>(data[pos]);
            uint32_t len = uint32_t(static_cast<unsigned char>(data[pos + 1])) |
                           uint32_t(static_cast<unsigned char>(data[pos + 2])) << 8 |
                           uint32_t(static_cast<unsigned char>(data[pos + 3])) << 16 |
                           uint32_t(static_cast<unsigned char>(data[pos + 4])) << 24;
            pos += 5;
            if (type == 1 && len >= 2 && pos + 2 <= data.size()) {
                int16_t v = int16_t(uint16_t(static_cast<unsigned char>(data[pos])) |
                                    uint16_t(static_cast<unsigned char>(data[pos + 1])) << 8);
                size = float(std::abs(int(v)));
                break;
            }
            // Compared by subtraction, so a huge length cannot wrap the sum; pos is at most
            // data.size() here because the loop condition made room for the header. A block
            // running past the end stops the search.
            if (len > data.size() - pos) break;
            pos += len;
        }
    } else {
        size_t line = 0;
        while (line < data.size()) {
            size_t end = data.find('\n', line);
            // A last line without a newline runs to the end of the data; line then becomes size +
            // 1, which ends the loop.
            if (end == std::string::npos) end = data.size();
            std::string l = data.substr(line, end - line);
            if (l.compare(0, 5, "info ") == 0) {
                auto k = l.find(" size=");
                // The 6 skips " size=" itself. In "info size=-32" the match is at 4, so atoi
                // starts at 10, reads -32 and the size becomes 32. The leading space in the
                // pattern keeps longer keys that end in "size" from matching.
                if (k != std::string::npos) size = float(std::abs(std::atoi(l.c_str() + k + 6)));
                break;
            }
            line = end + 1;
        }
    }
    return size > 0.0f ? size : kDefaultBMFontSize;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    TTFConfig config(fontFilePath, fontSize);
    if (!fontFileUsable(fontFilePath)) return nullptr;
    // create has already run init and one relayout with the default fields. The fields are then
    // set directly rather than through the setters, so a single relayout at the end covers them
    // together.
    Label* l = create();
    l->type_ = LabelType::TTF;
    l->ttfConfig_ = config;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlignment;
    l->vAlign_ = vAlignment;
    l->text_ = text;
    l->codepoints_ = text::decodeUtf8(text);
    l->relayout();
    return l;
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    if (!fontFileUsable(ttfConfig.fontFilePath)) return nullptr;
    Label* l = create();
    l->type_ = LabelType::TTF;
    l->ttfConfig_ = ttfConfig;
    // The outline is copied out of the config because the effect getters and disableEffect work on
    // outlineSize_, not on ttfConfig_.
    l->outlineSize_ = ttfConfig.outlineSize;
    l->hAlign_ = hAlignment;
    l->maxLineWidth_ = float(maxLineWidth);
    l->text_ = text;
    l->codepoints_ = text::decodeUtf8(text);
    l->relayout();
    return l;
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    if (!fontFileUsable(bmfontPath)) return nullptr;
    Label* l = create();
    l->type_ = LabelType::BMFONT;
    l->bmFontPath_ = bmfontPath;
    // Stored even if setBMFontSize is used later, as it is what getRenderingFontSize falls back to
    // when bmFontSize_ is 0 or less.
    l->bmFileFontSize_ = readBMFontSize(bmfontPath);
    l->hAlign_ = hAlignment;
    l->maxLineWidth_ = float(maxLineWidth);
    l->text_ = text;
    l->codepoints_ = text::decodeUtf8(text);
    l->relayout();
    return l;
}

// No font file is looked up here: the name is only stored, and the size alone drives the
// measuring.
Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    Label* l = create();
    l->type_ = LabelType::STRING_TEXTURE;
    l->systemFont_ = font;
    l->systemFontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlignment;
    l->vAlign_ = vAlignment;
    l->text_ = text;
    l->codepoints_ = text::decodeUtf8(text);
    l->relayout();
    return l;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    if (!fontFileUsable(config.fontFilePath)) return false;
    type_ = LabelType::TTF;
    ttfConfig_ = config;
    // A config without an outline leaves the current one in place; disableEffect is the way to
    // clear it.
    if (config.outlineSize > 0) outlineSize_ = config.outlineSize;
    relayout();
    return true;
}

bool Label::setBMFontFilePath(const std::string& path, const Vec2& imageOffset, float fontSize) {
    if (!fontFileUsable(path)) return false;
    type_ = LabelType::BMFONT;
    bmFontPath_ = path;
    bmFileFontSize_ = readBMFontSize(path);
    // With fontSize 0 an earlier setBMFontSize value stays and still wins over the size read from
    // the new file.
    if (fontSize > 0) bmFontSize_ = fontSize;
    relayout();
    return true;
}

void Label::setBMFontSize(float size) {
    bmFontSize_ = size;
    relayout();
}

// No relayout: the font name takes no part in the metrics.
void Label::setSystemFontName(const std::string& font) { systemFont_ = font; }

// Changes the measured size only while the label is of the system kind; for TTF and bitmap fonts
// the value is kept but getRenderingFontSize does not read it.
void Label::setSystemFontSize(float size) {
    systemFontSize_ = size;
    relayout();
}

float Label::getRenderingFontSize() const {
    // The size found by SHRINK comes before the configured one, so callers see the em the current
    // layout was made with. relayout resets it before asking for the starting size.
    if (shrunkFontSize_ > 0.0f) return shrunkFontSize_;
    switch (type_) {
        case LabelType::TTF: return ttfConfig_.fontSize;
        case LabelType::BMFONT: return bmFontSize_ > 0.0f ? bmFontSize_ : bmFileFontSize_;
        default: return systemFontSize_;
    }
}

void Label::setString(const std::string& text) {
    // The same text returns early, which spares a layout and keeps the letter sprites already
    // handed out.
    if (text == text_) return;
    text_ = text;
    codepoints_ = text::decodeUtf8(text);
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    relayout();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    maxLineWidth_ = maxLineWidth;
    relayout();
}

void Label::enableWrap(bool enable) {
    wrapEnabled_ = enable;
    relayout();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    breakWithoutSpace_ = breakWithoutSpace;
    relayout();
}

void Label::setLineHeight(float height) {
    // A negative height is stored as 0, which means 1.2 times the em in both getLineHeight and
    // params.
    lineHeight_ = height > 0.0f ? height : 0.0f;
    relayout();
}

float Label::getLineHeight() const {
    // Follows a shrunken em, and leaves out the line spacing that params adds: at 20 points with a
    // spacing of 4 this gives 24, while lines are laid out 28 apart.
    return lineHeight_ > 0.0f ? lineHeight_ : getRenderingFontSize() * 6.0f / 5.0f;
}

void Label::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    relayout();
}

void Label::setAdditionalKerning(float space) {
    kerning_ = space;
    relayout();
}

void Label::setOverflow(Overflow overflow) {
    overflow_ = overflow;
    relayout();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    outlineColor_ = outlineColor;
    // Zero or less changes the colour alone. Effects are not part of params, so no relayout is
    // needed.
    if (outlineSize > 0) outlineSize_ = outlineSize;
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    shadowEnabled_ = true;
    shadowColor_ = shadowColor;
    shadowOffset_ = offset;
    shadowBlur_ = blurRadius;
}

void Label::enableGlow(const Color4B& glowColor) {
    glowEnabled_ = true;
    glowColor_ = glowColor;
}

void Label::disableEffect() {
    // An outline has no flag of its own: a size of 0 is what turns it off. The colours and the
    // shadow offset are kept.
    outlineSize_ = 0;
    shadowEnabled_ = false;
    glowEnabled_ = false;
    bold_ = italics_ = underline_ = false;
}

void Label::disableEffect(LabelEffect effect) {
    switch (effect) {
        case LabelEffect::OUTLINE: outlineSize_ = 0; break;
        case LabelEffect::SHADOW: shadowEnabled_ = false; break;
        case LabelEffect::GLOW: glowEnabled_ = false; break;
        case LabelEffect::BOLD: bold_ = false; break;
        case LabelEffect::ITALICS: italics_ = false; break;
        case LabelEffect::UNDERLINE: underline_ = false; break;
        case LabelEffect::ALL: disableEffect(); break;
        default: break;
    }
}

LabelEffect Label::getLabelEffectType() const {
    // Only one effect can be reported, and the outline wins over the glow.
    if (outlineSize_ > 0) return LabelEffect::OUTLINE;
    if (glowEnabled_) return LabelEffect::GLOW;
    return LabelEffect::NORMAL;
}

// Takes the em as an argument because relayout tries sizes that are not yet stored in
// shrunkFontSize_. A wrap width of 0 stands for no wrapping; otherwise the box width comes before
// maxLineWidth_.
text::LayoutParams Label::params(float em) const {
    text::LayoutParams p;
    p.fontSize = em;
    p.lineHeight = (lineHeight_ > 0.0f ? lineHeight_ : em * 6.0f / 5.0f) + lineSpacing_;
    p.kerning = kerning_;
    p.wrapWidth = wrapEnabled_ ? (dimensions_.width > 0.0f ? dimensions_.width : maxLineWidth_) : 0.0f;
    p.breakAnywhere = breakWithoutSpace_;
    return p;
}

void Label::relayout() {
    // Letters go first, since their places and indices belong to the layout about to be replaced.
    discardLetters();
    // Without this reset the search would start from the last shrunken size, and a label given
    // shorter text or a larger box could never grow back.
    shrunkFontSize_ = 0.0f;
    float em = getRenderingFontSize();
    layout_ = text::layoutText(codepoints_, params(em));
    if (overflow_ == Overflow::SHRINK && dimensions_.width > 0.0f && dimensions_.height > 0.0f) {
        // One point at a time, down to 1 point, until the text fits the box.
        while (em > 1.0f && (layout_.width > dimensions_.width + kFit || layout_.height > dimensions_.height + kFit)) {
            em = std::max(1.0f, em - 1.0f);
            layout_ = text::layoutText(codepoints_, params(em));
            shrunkFontSize_ = em;
        }
    }
    float w = dimensions_.width > 0.0f ? dimensions_.width : layout_.width;
    float h = (overflow_ == Overflow::RESIZE_HEIGHT || dimensions_.height <= 0.0f) ? layout_.height
                                                                                   : dimensions_.height;
    setContentSize(Size(w, h));
}

void Label::discardLetters() {
    // The map is emptied before any child is removed, so letters_ holds no half-removed entries
    // meanwhile, and the local copy keeps its references until the end. Sprites since moved to
    // another parent are left alone.
    auto letters = std::move(letters_);
    letters_.clear();
    for (auto& kv : letters)
        if (kv.second && kv.second->getParent() == this) removeChild(kv.second.get(), true);
}

Sprite* Label::getLetter(int letterIndex) {
    if (letterIndex < 0 || size_t(letterIndex) >= layout_.chars.size()) return nullptr;
    const text::PlacedChar& pc = layout_.chars[size_t(letterIndex)];
    if (!pc.hasLetter) return nullptr;
    auto it = letters_.find(letterIndex);
    // A cached sprite counts only while it is still a child of this label; one that was removed is
    // replaced by a new sprite below.
    if (it != letters_.end() && it->second && it->second->getParent() == this) return it->second.get();

    const Size box = getContentSize();
    const float lineW = size_t(pc.line) < layout_.lineWidths.size() ? layout_.lineWidths[size_t(pc.line)] : 0.0f;
    float xOffset = 0.0f;
    // Text wider than its box gives a negative offset: centred text then sticks out on both sides,
    // right-aligned text on the left.
    if (hAlign_ == TextHAlignment::CENTER) xOffset = (box.width - lineW) * 0.5f;
    else if (hAlign_ == TextHAlignment::RIGHT) xOffset = box.width - lineW;
    float yOffset = 0.0f;
    if (vAlign_ == TextVAlignment::CENTER) yOffset = (box.height - layout_.height) * 0.5f;
    else if (vAlign_ == TextVAlignment::BOTTOM) yOffset = box.height - layout_.height;

    Sprite* letter = Sprite::create();
    letter->setTextureRect(Rect(0.0f, 0.0f, pc.advance, layout_.lineHeight));
    // Lines count from the top while y grows upwards, hence the subtraction from the box height.
    // In a centred 240 x 30 box, a 100-wide line of height 24 has offsets 70 and 3, so a first
    // letter with advance 10 is centred at (75, 15).
    letter->setPosition(Vec2(xOffset + pc.x + pc.advance * 0.5f,
                             box.height - yOffset - (float(pc.line) + 0.5f) * layout_.lineHeight));
    letter->setColor(Color3B(textColor_));
    addChild(letter);
    letters_[letterIndex] = RefPtr<Sprite>(letter);
    return letter;
}

// Quotes the text and escapes line breaks and quotes, so a label with several lines still dumps as
// one.
std::string Label::getDumpText() const {
    std::string out = "\"";
    for (char c : text_) {
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

}  // namespace engine
