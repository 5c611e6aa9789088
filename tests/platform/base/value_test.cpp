/*
 * Checks how engine::Value converts between numbers, flags and text, and how it keeps its content
 * when copied, moved or assigned. Most tests walk a table of inputs and build their values afresh,
 * so no state passes between tests. The text tests pair short and long strings, because the two
 * are stored differently but must behave alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/Record.h"

using engine::Value;

TEST(ValueConversions, IntegerReadings) {
    // Fractions are cut toward zero (-1.5 gives -1), and a text is read up to its first character
    // that does not fit, so "12abc" gives 12 and "abc" gives 0. Numbers too large stop at
    // 2147483647, from text and float alike.
    struct Case { Value v; int expected; } cases[] = {
        {Value(1.9f), 1}, {Value(-1.5f), -1}, {Value(""), 0}, {Value("abc"), 0},
        {Value("12abc"), 12}, {Value("-7"), -7}, {Value(true), 1}, {Value(), 0},
        {Value(3.99), 3}, {Value("99999999999"), 2147483647}, {Value(1e20f), 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.asInt(), c.expected) << c.v.getDescription();
}

TEST(ValueConversions, TextForms) {
    // A float is written with 7 decimals and a double with 16, whole numbers included.
    EXPECT_EQ(Value(1.5f).asString(), "1.5000000");
    EXPECT_EQ(Value(3.0f).asString(), "3.0000000");
    EXPECT_EQ(Value(0.25).asString(), "0.2500000000000000");
    EXPECT_EQ(Value(42).asString(), "42");
    EXPECT_EQ(Value(false).asString(), "false");
    EXPECT_EQ(Value().asString(), "");
}

TEST(ValueConversions, NestedCopiesAreDeep) {
    engine::ValueMap inner{{"A", Value(1)}};
    Value a(engine::ValueVector{Value(inner)});
    Value b = a;
    // The change is made two levels down in the copy; a copy that shared its list or map would
    // change a as well.
    b.asValueVector()[0].asValueMap()["A"] = Value(2);
    EXPECT_EQ(a.asValueVector()[0].asValueMap().at("A").asInt(), 1);
    EXPECT_NE(a, b);
}

// Texts short enough to sit in the value and texts held apart, across the boundary between the
// two: every way of making, copying, moving and assigning keeps the exact bytes (a zero byte
// inside included), and the readers see the same text.
TEST(ValueText, ShortAndLongTextsKeepTheirBytesThroughCopiesMovesAndAssignments) {
    std::vector<std::string> texts;
    // Lengths lie close together around 8, 16 and 32 to hit both sides of a storage limit.
    for (size_t length : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 9u, 15u, 16u, 30u, 31u, 32u, 33u, 100u, 5000u}) {
        std::string t;
        for (size_t i = 0; i < length; ++i) t += static_cast<char>('a' + i % 26);
        texts.push_back(t);
    }
    // The length is passed because a plain literal would end at its zero byte.
    texts.push_back(std::string("12\0tail of a text longer than the inline room", 46));
    texts.push_back(std::string("7\0x", 3));

    for (const std::string& t : texts) {
        const Value made(t);
        ASSERT_EQ(made.getType(), Value::Type::STRING);
        EXPECT_EQ(made.asString(), t) << t.size();
        EXPECT_EQ(Value(std::string_view(t)).asString(), t);
        Value copy(made);
        EXPECT_EQ(copy, made);
        Value moved(std::move(copy));
        EXPECT_EQ(moved.asString(), t);
        EXPECT_TRUE(copy.isNull());  // NOLINT: a moved-from value is left empty
        // Each text is assigned over every other, so short replaces long and the reverse.
        for (const std::string& other : texts) {
            Value target(other);
            target = made;
            EXPECT_EQ(target.asString(), t) << other.size() << " <- " << t.size();
            Value source(made), into(other);
            into = std::move(source);
            EXPECT_EQ(into.asString(), t) << other.size() << " <- " << t.size();
            EXPECT_EQ(Value(other) == made, other == t) << other.size() << " vs " << t.size();
        }
        Value overNumber(5);
        overNumber = made;
        EXPECT_EQ(overNumber.asString(), t);
        overNumber = Value(2.5f);
        EXPECT_EQ(overNumber.asFloat(), 2.5f);
    }
    // A text moved in from the list the value itself holds.
    Value holder(engine::ValueVector{Value(texts[14])});
    // The source lives inside the list that the assignment discards, so its text must be taken out
    // before the list is freed.
    holder = std::move(holder.asValueVector()[0]);
    EXPECT_EQ(holder.asString(), texts[14]);
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).asString(), "");
}

TEST(ValueText, NumbersAndFlagsReadFromShortAndLongTexts) {
    const std::string longDigits = "123" + std::string(40, ' ');
    // A zero byte ends the number, so the "9" entry reads 9, not 95. Its literal is in two pieces
    // because \05 would be read as one octal escape.
    struct Case { std::string text; int i; float f; bool b; } cases[] = {
        {"42", 42, 42.0f, true},
        {longDigits, 123, 123.0f, true},
        {"  -8 and then a long tail of words after it", -8, -8.0f, true},
        {"0", 0, 0.0f, false},
        {"false", 0, 0.0f, false},
        {"", 0, 0.0f, false},
        {std::string("9\0" "5", 3), 9, 9.0f, true},
        {"2.75" + std::string(40, 'x'), 2, 2.75f, true},
    };
    for (const auto& c : cases) {
        const Value v(c.text);
        EXPECT_EQ(v.asInt(), c.i) << c.text;
        // Negative numbers wrap: -8 must read as 4294967288, not 0.
        EXPECT_EQ(v.asUnsignedInt(), static_cast<unsigned>(c.i)) << c.text;
        EXPECT_EQ(v.asFloat(), c.f) << c.text;
        EXPECT_EQ(v.asBool(), c.b) << c.text;
    }
}
