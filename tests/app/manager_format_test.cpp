/*
 * Checks the text helpers of Manager with tables: inputs and expected strings sit in rows, and a
 * loop compares them and names the row that fails. The first table covers times, numbers, colours,
 * URLs, splitting and Shift JIS counting. The last test covers formats that arrive as data: a
 * conversion is filled in only if its form and its argument fit, otherwise the format comes back
 * unchanged.
 */
#include <functional>
#include <string>
#include <vector>

#include "app/Manager.h"

#include "AppFixture.h"

namespace {

struct Row {
    const char* what;
    // Held back until the loop runs it, so calls with different arguments and results fit one
    // table.
    std::function<std::string()> run;
    std::string expected;
};

// The leading count tells an empty list, "0:", from a list with one empty string, "1:[]".
std::string join(const std::vector<std::string>& parts) {
    std::string out = std::to_string(parts.size()) + ":";
    for (const auto& p : parts) out += "[" + p + "]";
    return out;
}

// std::to_string widens each byte to int, so 26 prints as digits and not as a character.
std::string rgba(engine::Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

// At 3600 s type 1 still shows minutes; hours begin at 3601. 7322 s is 2 h 2 min 2 s: type 2 drops
// the seconds, type 3 keeps them and type 0 drops the hours. Fractions are cut, so 999.9 gives
// 999. Missing colour pairs count as 0. hexToUInt skips other characters: "0x1G-f" leaves 01f,
// which is 31. The Shift JIS text is two literals because the b would otherwise join the escape
// before it.
TEST(ManagerFormat, Table) {
    const std::vector<Row> rows = {
        {"hour exactly, type 1", [] { return Manager::getShortTimeFormat(3600, 1); }, "60分"},
        {"hour and a second, type 1", [] { return Manager::getShortTimeFormat(3601, 1); }, "1時間0分"},
        {"60 s type 2", [] { return Manager::getShortTimeFormat(60, 2); }, "60秒"},
        {"61 s type 2", [] { return Manager::getShortTimeFormat(61, 2); }, "1分1秒"},
        {"hours type 2", [] { return Manager::getShortTimeFormat(7322, 2); }, "2時間2分"},
        {"type 3 digits font", [] { return Manager::getShortTimeFormat(7322, 3); }, "2JK2H2B"},
        {"type 3 minutes", [] { return Manager::getShortTimeFormat(61.9, 3); }, "1H1B"},
        {"type 0 hides hours", [] { return Manager::getShortTimeFormat(7322, 0); }, "02:02"},
        {"comma 1234567.9", [] { return Manager::getCommaFormat(1234567.9); }, "1,234,567"},
        {"comma 1000", [] { return Manager::getCommaFormat(1000); }, "1,000"},
        {"comma 999.9", [] { return Manager::getCommaFormat(999.9); }, "999"},
        {"comma 0", [] { return Manager::getCommaFormat(0); }, "0"},
        {"comma 1000005", [] { return Manager::getCommaFormat(1000005); }, "1,000,005"},
        {"comma negative", [] { return Manager::getCommaFormat(-1234.5); }, "-1,234"},
        {"hex colour with alpha", [] { return rgba(Manager::hexToColor("1a2B3c", 255.0f)); }, "26,43,60,255"},
        {"hex colour short text", [] { return rgba(Manager::hexToColor("ff", 255.0f)); }, "255,0,0,255"},
        {"theme colour 4", [] { return rgba(Manager::getColor(4)); }, "26,151,214,255"},
        {"theme colour outside", [] { return rgba(Manager::getColor(10)); }, "0,0,0,255"},
        {"difficulty 5", [] { return Manager::getDifficultyString(5); }, "MOTHER"},
        {"difficulty other", [] { return Manager::getDifficultyString(0); }, "EASY"},
        {"url encode space slash e-acute", [] { return Manager::UrlEncode("a b/\xC3\xA9-._~"); }, "a+b%2F%C3%A9-._~"},
        {"url decode", [] { return Manager::UrlDecode("a+b%2F%c3%A9"); }, "a b/\xC3\xA9"},
        {"url decode short escape", [] { return Manager::UrlDecode("50%"); }, "50%"},
        {"split a,,b", [] { return join(Manager::split("a,,b", ",")); }, "3:[a][][b]"},
        {"split a,", [] { return join(Manager::split("a,", ",")); }, "2:[a][]"},
        {"split empty", [] { return join(Manager::split("", ",")); }, "1:[]"},
        {"split x_3 at _", [] { return join(Manager::split("x_3", "_")); }, "2:[x][3]"},
        {"replace resumes after insert", [] { return Manager::strReplace("aaa", "a", "aa"); }, "aaaaaa"},
        {"replace", [] { return Manager::strReplace("%name% and %name%", "%name%", "Ai"); }, "Ai and Ai"},
        {"trim", [] { return Manager::trim(" \t\r\nab c\v\n"); }, "ab c"},
        {"trim only spaces", [] { return Manager::trim(" \t \n"); }, ""},
        {"hexToUInt skips others", [] { return std::to_string(Manager::hexToUInt("0x1G-f")); }, "31"},
        {"sjis count", [] { return std::to_string(Manager::StringCount("a\x82\xA0" "b\xE0\x40")); }, "4"},
        {"sjis lead at end", [] { return std::to_string(Manager::StringCount("a\x82")); }, "2"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.run(), r.expected) << r.what;
}

// Shift JIS lead bytes run from 0x81 to 0x9F and from 0xE0 to 0xFC; the four values test the outer
// edges and the gap.
TEST(ManagerFormat, HexDigits) {
    EXPECT_EQ(Manager::ToHex(10), 'A');
    EXPECT_EQ(Manager::ToHex(9), '9');
    EXPECT_EQ(Manager::FromHex('A'), 10);
    EXPECT_EQ(Manager::FromHex('f'), 15);
    EXPECT_EQ(Manager::FromHex('7'), 7);
    EXPECT_TRUE(Manager::SJISMultiCheck(0x81));
    EXPECT_TRUE(Manager::SJISMultiCheck(0xFC));
    EXPECT_FALSE(Manager::SJISMultiCheck(0xA0));
    EXPECT_FALSE(Manager::SJISMultiCheck(0xFD));
}

}  // namespace

// Master and server texts used as formats: only the checked forms are filled in.
TEST(ManagerFormat, CheckedFormatsOfDownloadedTexts) {
    // A bare "%d" groups thousands, "%dpt" does not. Integer conversions cut the fraction: 12.9
    // gives 12 and -3.7 gives -3. Two conversions, a starred or huge width, and kinds such as %s,
    // %n or %ld leave the format as it is.
    struct Value {
        const char* format;
        double score;
        const char* text;
    } values[] = {
        {"%d", 1234567.0, "1,234,567"}, {"%.1f%%", 12.5, "12.5%"},  {"%dpt", 12.0, "12pt"},
        {"%dpt", 12.9, "12pt"},         {"%i", -3.7, "-3"},         {"%05.1f", 2.25, "002.2"},
        {"%e", 1500.0, "1.500000e+03"}, {"%g", 0.5, "0.5"},         {"x%+di", 7.0, "x+7i"},
        {"%s", 1.0, "%s"},              {"%n", 1.0, "%n"},          {"%d%d", 1.0, "%d%d"},
        {"%999d", 1.0, "%999d"},        {"%.100f", 1.0, "%.100f"},  {"%*d", 1.0, "%*d"},
        {"pt", 5.0, "pt"},              {"100%", 5.0, "100%"},      {"%ld", 1.0, "%ld"},
        {"%d", 0.0, "0"},
    };
    for (const Value& v : values)
        EXPECT_EQ(Manager::formatCategoryValue(v.format, v.score), v.text) << v.format;
    // A value beyond the 64-bit range is held at 2^63 - 1; casting such a double directly would be
    // undefined behaviour.
    EXPECT_EQ(Manager::formatCategoryValue("%dpt", 1e300), "9223372036854775807pt");

    // Surplus arguments are ignored, so "%s" gives just A, but four conversions are refused.
    const std::vector<MessageArg> three = {"A", "B", "C"};
    struct Message {
        const char* format;
        const char* text;
    } messages[] = {
        {"%s-%s-%s", "A-B-C"}, {"%s 100%%", "A 100%"}, {"%s", "A"},
        {"%s%s%s%s", "%s%s%s%s"}, {"%d %s", "%d %s"}, {"50%", "50%"}, {"", ""},
    };
    for (const Message& m : messages) EXPECT_EQ(Manager::fillMessage(m.format, three), m.text) << m.format;

    // Texts and integers: each conversion takes an argument of its own kind, or nothing is filled.
    struct Mixed {
        const char* format;
        // Matched in order and by kind. If the third is of the wrong kind, the first two are not
        // filled either. A missing text is different: "%s %s" with only A gives "A " and an empty
        // second part. Four conversions are refused even with four arguments.
        std::vector<MessageArg> args;
        const char* text;
    } mixed[] = {
        {"%sが%sさんにスタミナを%d贈りました", {"A", "B", 10}, "AがBさんにスタミナを10贈りました"},
        {"%s-%03d", {"A", 7}, "A-007"},
        {"%d", {1234}, "1234"},
        {"%i件", {-5}, "-5件"},
        {"%s %s", {"A"}, "A "},
        {"100%% %s", {"A"}, "100% A"},
        {"%s %s %s", {"A", "B", 10}, "%s %s %s"},
        {"%d", {"A"}, "%d"},
        {"%999d", {1}, "%999d"},
        {"%n", {1}, "%n"},
        {"%s%s%s%s", {"A", "B", "C", "D"}, "%s%s%s%s"},
        {"%d %d %d %d", {1, 2, 3, 4}, "%d %d %d %d"},
        {"%.2d/%-5d|", {3, 4}, "03/4    |"},
    };
    for (const Mixed& m : mixed) EXPECT_EQ(Manager::fillMessage(m.format, m.args), m.text) << m.format;
}
