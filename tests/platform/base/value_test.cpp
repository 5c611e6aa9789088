#include <gtest/gtest.h>

#include "data/Record.h"

using engine::Value;

TEST(ValueConversions, IntegerReadings) {
    struct Case { Value v; int expected; } cases[] = {
        {Value(1.9f), 1}, {Value(-1.5f), -1}, {Value(""), 0}, {Value("abc"), 0},
        {Value("12abc"), 12}, {Value("-7"), -7}, {Value(true), 1}, {Value(), 0},
        {Value(3.99), 3}, {Value("99999999999"), 2147483647}, {Value(1e20f), 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.asInt(), c.expected) << c.v.getDescription();
}

TEST(ValueConversions, TextForms) {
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
    b.asValueVector()[0].asValueMap()["A"] = Value(2);
    EXPECT_EQ(a.asValueVector()[0].asValueMap().at("A").asInt(), 1);
    EXPECT_NE(a, b);
}
