#include <gtest/gtest.h>

#include <climits>

#include "platform/Json.h"
#include "platform/Json11.h"

using json11::Json;

namespace {

const char* kReply = R"({
  "status": "OK",
  "int": 12,
  "real": 12.7,
  "neg": -0.5,
  "big": 1e12,
  "bignum": 9007199254740993,
  "text": "ライブ",
  "numtext": "42",
  "yes": true,
  "nil": null,
  "list": [1, "two", {"three": 3}],
  "obj": {"b": 2, "a": 1, "c": {"deep": "x"}}
})";

TEST(Json11Adapter, ReadingRules) {
    std::string err;
    Json j = Json::parse(kReply, err);
    ASSERT_TRUE(err.empty()) << err;
    ASSERT_TRUE(j.is_object());

    struct Case {
        const char* key;
        Json::Type type;
        int asInt;
        double asNumber;
        bool asBool;
        const char* asString;
    } cases[] = {
        {"status", Json::STRING, 0, 0.0, false, "OK"},
        {"int", Json::NUMBER, 12, 12.0, false, ""},
        {"real", Json::NUMBER, 12, 12.7, false, ""},
        {"neg", Json::NUMBER, 0, -0.5, false, ""},
        {"big", Json::NUMBER, INT_MAX, 1e12, false, ""},
        {"text", Json::STRING, 0, 0.0, false, "ライブ"},
        {"numtext", Json::STRING, 0, 0.0, false, "42"},  // a number in text is no number
        {"yes", Json::BOOL, 0, 0.0, true, ""},
        {"nil", Json::NUL, 0, 0.0, false, ""},
        {"list", Json::ARRAY, 0, 0.0, false, ""},
        {"obj", Json::OBJECT, 0, 0.0, false, ""},
        {"missing", Json::NUL, 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        const Json& v = j[c.key];
        EXPECT_EQ(v.type(), c.type) << c.key;
        EXPECT_EQ(v.int_value(), c.asInt) << c.key;
        EXPECT_EQ(v.number_value(), c.asNumber) << c.key;
        EXPECT_EQ(v.bool_value(), c.asBool) << c.key;
        EXPECT_EQ(v.string_value(), c.asString) << c.key;
        EXPECT_EQ(v.array_items().empty(), c.type != Json::ARRAY) << c.key;
        EXPECT_EQ(v.object_items().empty(), c.type != Json::OBJECT) << c.key;
    }
    EXPECT_EQ(j["bignum"].int64_value(), 9007199254740993LL);
    EXPECT_EQ(j["real"].int64_value(), 12);
}

TEST(Json11Adapter, ChainedLookupsAndIterationOrder) {
    std::string err;
    Json j = Json::parse(kReply, err);
    EXPECT_EQ(j["list"][1].string_value(), "two");
    EXPECT_EQ(j["list"][2]["three"].int_value(), 3);
    EXPECT_TRUE(j["list"][9]["x"][0].is_null());
    EXPECT_TRUE(j["text"]["x"].is_null());  // a member of a non-object
    EXPECT_TRUE(j[0].is_null());            // an element of a non-array
    EXPECT_EQ(j["obj"]["c"]["deep"].string_value(), "x");
    std::string keys;
    for (const auto& [k, v] : j["obj"].object_items()) keys += k;
    EXPECT_EQ(keys, "abc");  // key order
    int sum = 0;
    Json show = Json::parse(R"({"openList":[{"id":1},{"id":2},{"id":"3"}]})", err);
    for (const auto& e : show["openList"].array_items()) sum += e["id"].int_value();
    EXPECT_EQ(sum, 3);
}

TEST(Json11Adapter, ParseFailuresGiveNullAndAMessage) {
    for (const char* bad : {"", "   ", "{", "{\"status\":}", "OK", "{} trailing", "[1,]", "{'a':1}", "/*c*/{}"}) {
        std::string err;
        Json j = Json::parse(bad, err);
        EXPECT_TRUE(j.is_null()) << bad;
        EXPECT_FALSE(err.empty()) << bad;
        EXPECT_EQ(j["status"].string_value(), "") << bad;
    }
    std::string err;
    EXPECT_TRUE(Json::parse("/*c*/{\"a\":1} // end", err, json11::COMMENTS).is_object()) << err;
    EXPECT_TRUE(Json::parse(" \r\n{\"status\":0}\n", err)["status"].is_number());
    // Deep nesting is refused, not a stack overflow.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    EXPECT_TRUE(Json::parse(deep, err).is_null());
    EXPECT_FALSE(err.empty());
}

TEST(Json11Adapter, BuildsAndDumpsCompactJson) {
    Json body = Json::object{{"token", "k+/="}, {"version", "1.0.2"}, {"mode", 0}, {"q", "a\"b\\c\n"}};
    EXPECT_EQ(body.dump(), R"({"mode":0,"q":"a\"b\\c\n","token":"k+/=","version":"1.0.2"})");
    Json list = Json::array{1, 2.5, true, nullptr, "x"};
    EXPECT_EQ(list.dump(), R"([1,2.5,true,null,"x"])");
    std::string err;
    EXPECT_EQ(Json::parse(body.dump(), err), body);
    EXPECT_NE(Json(1), Json("1"));
    EXPECT_EQ(Json(2), Json(2.0));
}

TEST(RapidJsonHelpers, ParseAndTypedReads) {
    rapidjson::Document doc;
    std::string err;
    ASSERT_TRUE(engine::json::parse(kReply, doc, &err)) << err;
    EXPECT_EQ(engine::json::getInt(doc, "int"), 12);
    EXPECT_EQ(engine::json::getInt(doc, "real"), 12);
    EXPECT_EQ(engine::json::getInt(doc, "big"), INT_MAX);
    EXPECT_EQ(engine::json::getInt(doc, "text"), 0);
    EXPECT_EQ(engine::json::getString(doc, "text"), "ライブ");
    EXPECT_EQ(engine::json::getString(doc, "int"), "");
    EXPECT_TRUE(engine::json::getBool(doc, "yes"));
    EXPECT_EQ(engine::json::getDouble(doc, "missing"), 0.0);
    engine::Value v = engine::json::toValue(doc);
    EXPECT_EQ(v.asValueMap().at("obj").asValueMap().at("b").asInt(), 2);
    EXPECT_EQ(v.asValueMap().at("list").asValueVector().size(), 3u);

    EXPECT_FALSE(engine::json::parse("[1, 2", doc, &err));
    EXPECT_NE(err.find("offset"), std::string::npos);
    std::string deep(100000, '[');
    EXPECT_FALSE(engine::json::parse(deep, doc, &err));
}

}  // namespace
