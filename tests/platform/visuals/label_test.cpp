// The text metric model and the label's content size, wrapping, letters and font files.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "visuals_helpers.h"

using namespace engine;
using visualstest::VisualsTest;

namespace {
// Compares the two sides apart, with gtest's float tolerance of four units in the last place, so a
// product such as 24 * 1.2 can be checked against the literal 28.8. The text in `what` names the
// table row, since a failed EXPECT lets the caller's loop run on.
void expectSize(const Size& got, float w, float h, const char* what = "") {
    EXPECT_FLOAT_EQ(got.width, w) << what;
    EXPECT_FLOAT_EQ(got.height, h) << what;
}
}  // namespace

// Three advances exist here: a full em, half an em and nothing. Line breaks, the combining accent,
// the zero width space, the variation selector and the byte order mark take nothing. 0xFF71 is
// half an em while 0xFF05 and 0xFF10 are a whole one, so neighbouring code points of one Unicode
// block have to be told apart.
TEST(TextMetrics, ClassifiesCharacters) {
    struct Case {
        char32_t c;
        float em;
    } cases[] = {
        {U'a', 0.5f},  {U' ', 0.5f},  {U'~', 0.5f},  {0x00E9, 0.5f}, {0xFF71, 0.5f} /* half-width ｱ */,
        {0x3042, 1.0f} /* あ */,  {0x30A2, 1.0f} /* ア */, {0x4E2D, 1.0f} /* 中 */, {0x3000, 1.0f},
        {0xFF05, 1.0f} /* ％ */, {0xFF10, 1.0f} /* ０ */, {0x3001, 1.0f} /* 、 */, {0x2026, 1.0f} /* … */,
        {0x2605, 1.0f} /* ★ */,  {0x1F600, 1.0f}, {0xAC00, 1.0f}, {U'\n', 0.0f}, {U'\r', 0.0f},
        {0x0301, 0.0f}, {0x200B, 0.0f}, {0xFE0F, 0.0f}, {0xFEFF, 0.0f},
    };
    // The cast makes a failure print the code point as a hex number.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(text::advanceEm(c.c), c.em) << std::hex << uint32_t(c.c);
}

// Malformed input gives one U+FFFD for each bad byte, not one for the sequence, so decoding never
// stops early and the count of replacements equals the count of bad bytes.
TEST(TextMetrics, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(text::decodeUtf8("aあ😀"), (std::u32string{U'a', 0x3042, 0x1F600}));
    // 0xE3 announces three bytes and two are there; the lead byte and the stray continuation are
    // replaced separately.
    EXPECT_EQ(text::decodeUtf8("\xE3\x81"), (std::u32string{0xFFFD, 0xFFFD}));          // cut sequence
    // Decoded loosely these two bytes would give 0x2F, a slash, which has a one-byte form; the
    // longer spelling is refused.
    EXPECT_EQ(text::decodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));          // over-long
    // The bits spell U+D800, half of a UTF-16 pair, which is no character in UTF-8.
    EXPECT_EQ(text::decodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
    // Length and prefix count code points, not bytes: the string has 7 characters in 17 bytes, and
    // a prefix of 2 keeps the first 6 bytes, so no character is cut in the middle.
    EXPECT_EQ(text::utf8Length("ダイヤを20個"), 7u);
    EXPECT_EQ(text::utf8Prefix("あいうえ", 2), "あい");
    EXPECT_EQ(text::encodeUtf8(text::decodeUtf8("混ざったtext")), "混ざったtext");
}

// One table for the layout rules: size 20 unless said, so half width = 10, full width = 20, line = 24.
TEST(TextMetrics, LayoutTable) {
    // A zero lineHeight means 1.2 times the size (24 gives 28.8), and a zero wrap means no
    // wrapping. `lines` holds line widths from top to bottom; the height is their count times the
    // line height. Kerning goes between letters, so "abcd" is 4 * 10 - 3 * 0.5 = 38.5, and it adds
    // nothing for a zero width mark. A space at a wrap is dropped from the width: "abc def" counts
    // 70, not 80. A break at the end still opens a line of width 0.
    struct Case {
        const char* what;
        const char* text;
        float size, lineHeight, kerning, wrap;
        float width, height;
        std::vector<float> lines;
    } cases[] = {
        {"ASCII", "Hello", 20, 0, 0, 0, 50, 24, {50}},
        {"Japanese", "ダウンロード中", 24, 0, 0, 0, 168, 28.8f, {168}},
        {"mixed", "ダウンロード中 50％", 20, 0, 0, 0, 190, 24, {190}},
        {"empty", "", 20, 0, 0, 0, 0, 0, {}},
        {"line break", "ab\ncdef", 20, 0, 0, 0, 40, 48, {20, 40}},
        {"trailing break", "ab\n", 20, 0, 0, 0, 20, 48, {20, 0}},
        {"explicit line height", "a\nb", 20, 28, 0, 0, 10, 56, {10, 10}},
        {"kerning between letters", "abcd", 20, 0, -0.5f, 0, 38.5f, 24, {38.5f}},
        {"kerning full width", "あいう", 20, 0, 2, 0, 64, 24, {64}},
        {"kerning per line", "ab\ncd", 20, 0, 1, 0, 21, 48, {21, 21}},
        {"wrap at a space", "abc def ghi", 20, 0, 0, 80, 70, 48, {70, 30}},
        {"wrap full width", "あいうえおかきくけこ", 20, 0, 0, 90, 80, 72, {80, 80, 40}},
        {"long word split", "abcdefghij", 20, 0, 0, 45, 40, 72, {40, 40, 20}},
        {"Japanese then word", "あいabc", 20, 0, 0, 50, 40, 48, {40, 30}},
        {"kerning counts for the fit", "あいう", 20, 0, 5, 65, 45, 48, {45, 20}},
        {"zero width mark", "e\xCC\x81", 20, 0, 3, 0, 10, 24, {10}},
    };
    // Two rows on wrapping are worth tracing. In "あいabc" at 50 the letter a would still fit after
    // 40, but the word moves down whole, giving 40 and 30. With kerning 5 and wrap 65, three
    // full-width letters need 20 + 5 + 20 + 5 + 20 = 70, so the third starts a new line although
    // the letters alone are 60.
    for (const auto& c : cases) {
        text::LayoutParams p;
        p.fontSize = c.size;
        p.lineHeight = c.lineHeight;
        p.kerning = c.kerning;
        p.wrapWidth = c.wrap;
        text::TextLayout l = text::layoutText(std::string(c.text), p);
        EXPECT_FLOAT_EQ(l.width, c.width) << c.what;
        EXPECT_FLOAT_EQ(l.height, c.height) << c.what;
        // This has to be an ASSERT: with fewer lines than expected, the loop below would read past
        // the end of lineWidths.
        ASSERT_EQ(l.lineWidths.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_FLOAT_EQ(l.lineWidths[i], c.lines[i]) << c.what << " line " << i;
    }
}

TEST_F(VisualsTest, LabelContentSizeFollowsBoxOrText) {
    // A zero in `dims` frees that side to follow the text; a side that is set wins even over
    // longer text. With Size(80, 0) the text wraps into 70 and 30, yet the width stays 80 and just
    // the height grows, to two lines of 24.
    struct Case {
        const char* what;
        const char* text;
        Size dims;
        Size expected;
    } cases[] = {
        {"fixed box", "Loading...", Size(240, 30), Size(240, 30)},
        {"fixed box, long text", "ダウンロード中 100％ (3/5)", Size(240, 30), Size(240, 30)},
        {"width follows text", "abc", Size(0, 30), Size(30, 30)},
        {"height free", "abc def ghi", Size(80, 0), Size(80, 48)},
        {"no box", "あa", Size(0, 0), Size(30, 24)},
    };
    for (const auto& c : cases) {
        Label* l = Label::createWithSystemFont(c.text, "", 20, c.dims);
        ASSERT_NE(l, nullptr);
        expectSize(l->getContentSize(), c.expected.width, c.expected.height, c.what);
    }
    // The row layout of the game: release the box width so the width follows the text.
    Label* l = Label::createWithSystemFont("", "", 20, Size(240, 30));
    l->setString("12345");
    // The height is read while the box is still 240 by 30, so 30 is kept and the freed width
    // becomes 5 * 10 = 50.
    l->setDimensions(0, l->getContentSize().height);
    EXPECT_EQ(l->getContentSize(), Size(50, 30));
    // An explicit line height replaces the derived 24, which is why the two lines below measure
    // 56.
    l->setLineHeight(28);
    l->setDimensions(100, 0);
    l->setString("abcdefghijkl");  // 12 letters of 10: two lines at a width of 100
    EXPECT_EQ(l->getStringNumLines(), 2);
    EXPECT_EQ(l->getContentSize(), Size(100, 56));
    // The 11 gaps take away 5.5, leaving 114.5, still more than 100, so the text stays on two
    // lines.
    l->setAdditionalKerning(-0.5f);
    EXPECT_EQ(l->getStringNumLines(), 2);
    l->setMaxLineWidth(0);
    l->setDimensions(0, 0);
    EXPECT_FLOAT_EQ(l->getContentSize().width, 120 - 11 * 0.5f);
    // The line limit wraps even with no box: six letters measure 60 - 2.5 = 57.5 and fit, a
    // seventh would make 67.
    l->setMaxLineWidth(60);
    EXPECT_EQ(l->getStringNumLines(), 2);
}

// Without placeholders a font must exist as a file, and creation gives null otherwise. The same
// two paths succeed below once the files are written, so a failed creation must not be remembered
// in this mode.
TEST_F(VisualsTest, LabelFontsMustExistUnlessPlaceholders) {
    EXPECT_EQ(Label::createWithTTF("x", "font/A-OTF-ShinMGoPro-Medium.otf", 24), nullptr);
    EXPECT_EQ(Label::createWithBMFont("font/disc_num.fnt", "1"), nullptr);
    writeFile("font/A-OTF-ShinMGoPro-Medium.otf", "");  // the content is never read
    // The sign of size is dropped, giving 32. The file's lineHeight of 40 plays no part in the
    // metrics: the label is 32 * 1.2 = 38.4 high.
    writeFile("font/disc_num.fnt", "info face=\"disc\" size=-32 bold=0\ncommon lineHeight=40 base=30\n");
    Label* ttf = Label::createWithTTF("", "font/A-OTF-ShinMGoPro-Medium.otf", 24, Size(240, 30),
                                      TextHAlignment::LEFT, TextVAlignment::TOP);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(ttf->getContentSize(), Size(240, 30));
    ttf->setDimensions(0, 0);
    ttf->setString("あいう");
    expectSize(ttf->getContentSize(), 72, 28.8f);

    Label* bm = Label::createWithBMFont("font/disc_num.fnt", "123");
    ASSERT_NE(bm, nullptr);
    EXPECT_FLOAT_EQ(bm->getRenderingFontSize(), 32);
    expectSize(bm->getContentSize(), 48, 38.4f);
    // Three digits have two gaps, so -6 takes 12 off the width.
    bm->setAdditionalKerning(-6);
    EXPECT_FLOAT_EQ(bm->getContentSize().width, 48 - 12);
    // The new size replaces the one from the file, making the digits 3 * 10 = 30 wide, while the
    // kerning stays at -6 and does not scale with it.
    bm->setBMFontSize(20);
    EXPECT_FLOAT_EQ(bm->getContentSize().width, 30 - 12);

    // With placeholders on, a missing TTF font still measures text at the requested size, here 2 *
    // 5 wide and 12 high. A missing bitmap font has no file to give a size, so 24 stands in.
    Config::setPlaceholderPictures(true);
    Label* missing = Label::createWithTTF("ab", "font/none.otf", 10);
    ASSERT_NE(missing, nullptr);
    expectSize(missing->getContentSize(), 10, 12);
    Label* missingBm = Label::createWithBMFont("font/none.fnt", "ab");
    ASSERT_NE(missingBm, nullptr);
    EXPECT_FLOAT_EQ(missingBm->getRenderingFontSize(), 24);
}

// With placeholders, a font found nowhere is looked up on disk once: the labels after it ask
// nothing, a file put beside the utilities' back is not seen, and a change of the resource
// folders has it looked up (and found) again.
TEST_F(VisualsTest, AMissingFontIsLookedUpOnceUntilTheFoldersChange) {
    Config::setPlaceholderPictures(true);
    FileUtils* files = FileUtils::getInstance();
    ASSERT_NE(Label::createWithTTF("a", "font/kept.otf", 10), nullptr);
    ASSERT_NE(Label::createWithBMFont("font/kept.fnt", "1"), nullptr);
    // Taken after the first two misses, so any later rise means that a label asked the disk again.
    const unsigned long looked = files->diskLookups();
    for (int i = 0; i < 3; ++i) {
        // Text, size and box differ from the first label, so a miss has to be kept by font path
        // and not by the label's arguments.
        EXPECT_NE(Label::createWithTTF("b", "font/kept.otf", 12, Size(100, 30)), nullptr);
        EXPECT_NE(Label::createWithBMFont("font/kept.fnt", "2"), nullptr);
    }
    EXPECT_EQ(files->diskLookups(), looked) << "the misses are kept";

    writeFile("font/kept.fnt", "info face=\"k\" size=-30 bold=0\n");
    EXPECT_NE(Label::createWithBMFont("font/kept.fnt", "3"), nullptr);
    EXPECT_EQ(files->diskLookups(), looked);
    // Dropping the kept entries is what lets the file written above be seen.
    files->purgeCachedEntries();
    Label* found = Label::createWithBMFont("font/kept.fnt", "4");
    ASSERT_NE(found, nullptr);
    EXPECT_GT(files->diskLookups(), looked) << "asked again after the folders changed";
    // 30 comes from the file; a label still on the placeholder would report 24.
    EXPECT_FLOAT_EQ(found->getRenderingFontSize(), 30);
}

TEST_F(VisualsTest, LettersArePlacedAndHideable) {
    Label* l = Label::createWithSystemFont("ab\ncd e", "", 20, Size(100, 60), TextHAlignment::CENTER,
                                           TextVAlignment::TOP);
    // The break and the space count, so index 3 is the c after the break.
    EXPECT_EQ(l->getStringLength(), 7);
    Sprite* a = l->getLetter(0);
    ASSERT_NE(a, nullptr);
    // Line 0 "ab" is 20 wide, centred in 100: starts at 40; the first cell's centre is 5 further.
    EXPECT_EQ(a->getPosition(), Vec2(45, 60 - 12));
    EXPECT_EQ(a->getContentSize(), Size(10, 24));
    EXPECT_EQ(l->getLetter(0), a) << "the same sprite each time";
    // Line 1 "cd e" is 40 wide: starts at 30.
    EXPECT_EQ(l->getLetter(3)->getPosition(), Vec2(35, 60 - 36));
    // The space has no sprite but keeps its width: three cells of 10 after the start at 30, then
    // half a cell, give 65.
    EXPECT_EQ(l->getLetter(6)->getPosition(), Vec2(65, 60 - 36));
    for (int i : {2, 5, -1, 7, 100}) EXPECT_EQ(l->getLetter(i), nullptr) << i;  // break, space, out of range

    // The game's two-colour trick: hide letters by position.
    Label* msg = Label::createWithSystemFont("ダイヤを20個使用して", "", 18);
    for (int i = 0; i < msg->getStringLength(); ++i) {
        Sprite* letter = msg->getLetter(i);
        // Spaces and breaks have no sprite, so the pointer is tested first. Indexes count
        // characters, not bytes: four kana come before the 2 and the 0, which are 4 and 5.
        if (letter && (i == 4 || i == 5)) {
            letter->setVisible(false);
            letter->setTextureRect(Rect(0, 0, 0, 0));
        }
    }
    EXPECT_FALSE(msg->getLetter(4)->isVisible());
    EXPECT_TRUE(msg->getLetter(3)->isVisible());
    // New text drops the old letter sprites.
    msg->setString("別の文");
    // Zero children right after setString shows that letter sprites are made on demand; the
    // getLetter below makes a new one, visible although earlier letters were hidden.
    EXPECT_EQ(msg->getChildrenCount(), 0);
    EXPECT_TRUE(msg->getLetter(0)->isVisible());
    EXPECT_EQ(msg->getDumpText(), "\"別の文\"");
}

TEST_F(VisualsTest, LabelKeepsEffectsAndShrinks) {
    Label* l = Label::createWithSystemFont("abcdefgh", "", 20, Size(40, 24));
    l->enableOutline(Color4B(0x55, 0x98, 0xf7, 255), 2);
    l->enableShadow(Color4B(0x33, 0x33, 0x33, 255), Size(1, -1), 2);
    l->setTextColor(Color4B(0x33, 0x33, 0x33, 255));
    EXPECT_EQ(l->getOutlineSize(), 2);
    EXPECT_TRUE(l->isShadowEnabled());
    EXPECT_EQ(l->getShadowOffset(), Size(1, -1));
    EXPECT_EQ(l->getTextColor(), Color4B(0x33, 0x33, 0x33, 255));
    EXPECT_EQ(l->getContentSize(), Size(40, 24)) << "effects leave the metrics alone";
    l->setOverflow(Label::Overflow::SHRINK);
    // At 11 the text would be 44 wide and need two lines of 13.2, which is 26.4 in a box 24 high;
    // 10 is the size at which it fits.
    EXPECT_FLOAT_EQ(l->getRenderingFontSize(), 10);  // 8 letters of 5 fill the 40 wide box on one line
    EXPECT_EQ(l->getStringNumLines(), 1);
    l->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    // Leaving SHRINK brings the size back to 20: four letters fill the width of 40, and two lines
    // of 24 stretch the height past the box.
    EXPECT_EQ(l->getContentSize(), Size(40, 48));
    // Called without an argument, it clears outline and shadow together.
    l->disableEffect();
    EXPECT_FALSE(l->isOutlineEnabled());
    EXPECT_FALSE(l->isShadowEnabled());
}
