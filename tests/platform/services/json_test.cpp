/*
 * Checks the json11-style Json class and the rapidjson-based engine::json helpers, mainly on
 * values that are absent, of another type or out of range. One sample reply feeds tables of
 * expected reads, and further tables list texts that must be read or refused, a refusal being a
 * null value together with a message. A randomised test damages sample replies and holds the Json
 * class against nlohmann::json, walking both trees with sameValue.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/Json.h"
#include "platform/Json11.h"

using json11::Json;

namespace {

// The "bignum" value is 2^53 + 1, which a double cannot hold, so it shows whether integers are
// kept exactly. "big" lies beyond the int range, and the keys of "obj" are deliberately out of
// order for the iteration test.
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

    // A read as the wrong type gives that type's zero value and no error. Numbers read as int lose
    // their fraction and are held to the int range: 12.7 gives 12, -0.5 gives 0 and 1e12 gives
    // INT_MAX.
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
        // The absent key also yields a value that can be read, of type NUL, so a lookup needs no
        // check before it.
        const Json& v = j[c.key];
        EXPECT_EQ(v.type(), c.type) << c.key;
        EXPECT_EQ(v.int_value(), c.asInt) << c.key;
        EXPECT_EQ(v.number_value(), c.asNumber) << c.key;
        EXPECT_EQ(v.bool_value(), c.asBool) << c.key;
        EXPECT_EQ(v.string_value(), c.asString) << c.key;
        EXPECT_EQ(v.array_items().empty(), c.type != Json::ARRAY) << c.key;
        EXPECT_EQ(v.object_items().empty(), c.type != Json::OBJECT) << c.key;
    }
    // Passing through a double would give 9007199254740992, one less than the text says.
    EXPECT_EQ(j["bignum"].int64_value(), 9007199254740993LL);
    EXPECT_EQ(j["real"].int64_value(), 12);
}

TEST(Json11Adapter, ChainedLookupsAndIterationOrder) {
    std::string err;
    Json j = Json::parse(kReply, err);
    EXPECT_EQ(j["list"][1].string_value(), "two");
    EXPECT_EQ(j["list"][2]["three"].int_value(), 3);
    // An index past the end gives null, and null can itself be indexed by name or position, so a
    // long chain needs no checks in between.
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
    // 1 + 2 + 0: the third id is the text "3", which int_value reads as 0.
    EXPECT_EQ(sum, 3);
}

TEST(Json11Adapter, ParseFailuresGiveNullAndAMessage) {
    for (const char* bad : {"", "   ", "{", "{\"status\":}", "OK", "{} trailing", "[1,]", "{'a':1}", "/*c*/{}"}) {
        std::string err;
        Json j = Json::parse(bad, err);
        // Null alone would not mark a failure, since the valid text "null" reads as null too; the
        // message is what tells them apart.
        EXPECT_TRUE(j.is_null()) << bad;
        EXPECT_FALSE(err.empty()) << bad;
        EXPECT_EQ(j["status"].string_value(), "") << bad;
    }
    std::string err;
    EXPECT_TRUE(Json::parse("/*c*/{\"a\":1} // end", err, json11::COMMENTS).is_object()) << err;
    EXPECT_TRUE(Json::parse(" \r\n{\"status\":0}\n", err)["status"].is_number());
    // Deep nesting is refused, not a stack overflow.
    std::string deep(100000, '[');
    // The brackets are balanced, so the text is correct JSON and can only be refused for its
    // depth.
    deep += std::string(100000, ']');
    EXPECT_TRUE(Json::parse(deep, err).is_null());
    EXPECT_FALSE(err.empty());
}

// Server replies are read as json11 reads them: bytes inside a text stay as they are, and a number
// beyond the double range is infinity. Everything else strict JSON refuses stays refused.
TEST(Json11Adapter, TextBytesAndHugeNumbersAreReadAsJson11ReadsThem) {
    std::string err;
    // A lone \xE9 byte is not valid UTF-8. It must come back as the same byte, neither replaced
    // nor a reason to refuse the reply.
    Json reply = Json::parse("{\"status\":\"OK\",\"name\":\"caf\xE9\"}", err);
    ASSERT_TRUE(err.empty()) << err;
    EXPECT_EQ(reply["status"].string_value(), "OK");
    EXPECT_EQ(reply["name"].string_value(), "caf\xE9");

    // 1e400 reads as infinity, which int_value holds to INT_MAX, while 1e-400 is too small for a
    // double and reads as 0. For "-0" the comparison passes with either sign of zero, since -0.0
    // == 0.0.
    struct Number {
        const char* text;
        double value;
        int asInt;
    } numbers[] = {
        {"1e400", HUGE_VAL, INT_MAX},
        {"-1e400", -HUGE_VAL, INT_MIN},
        {"1e-400", 0.0, 0},
        {"123456789012345678901234567890", 1.2345678901234568e29, INT_MAX},
        {"-0", 0.0, 0},
    };
    for (const Number& n : numbers) {
        Json j = Json::parse(std::string("{\"status\":\"OK\",\"v\":") + n.text + "}", err);
        ASSERT_TRUE(err.empty()) << n.text << ": " << err;
        EXPECT_EQ(j["status"].string_value(), "OK") << n.text;
        EXPECT_EQ(j["v"].number_value(), n.value) << n.text;
        EXPECT_EQ(j["v"].int_value(), n.asInt) << n.text;
    }
    // The mark is skipped only when all three of its bytes are there; the cut-off "\xEF\xBB{}" is
    // in the refused list below.
    EXPECT_EQ(Json::parse("\xEF\xBB\xBF {\"v\":7}", err)["v"].int_value(), 7) << "a byte-order mark first";
    // JSON has no way to write infinity, so such a number is dumped as null and does not survive a
    // round trip.
    EXPECT_EQ(Json::parse("[1e400]", err).dump(), "[null]");

    struct Kept {
        const char* text;
        std::string value;
    } kept[] = {
        {"\"\\u00e9\\ud83c\\udfb5\"", "\xC3\xA9\xF0\x9F\x8E\xB5"},  // escapes decode to UTF-8
        {"\"\xFF\xFE\x80\"", "\xFF\xFE\x80"},                          // stray bytes kept
        {"\"\xED\xA0\x80\"", "\xED\xA0\x80"},                          // an encoded surrogate kept
        {"\"a\\/b\\\"\\\\\\t\"", "a/b\"\\\t"},
    };
    for (const Kept& k : kept) {
        Json j = Json::parse(k.text, err);
        EXPECT_TRUE(err.empty()) << k.text << ": " << err;
        EXPECT_EQ(j.string_value(), k.value) << k.text;
    }

    // Bytes from 0x80 up may stand raw in a text, but control characters such as a line feed or
    // 0x01 may not. The "caf\xE9" entry is refused because its closing quote is absent, not
    // because of the byte.
    for (const char* bad : {"\"a\nb\"", "\"\x01\"", "\"\\x41\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"",
                            "\"\\ud800\\u0041\"", "\"caf\xE9", "01", "1.", ".5", "-", "+1", "1e", "0x10", "NaN",
                            "Infinity", "tru", "nul", "[1 2]", "{\"a\" 1}", "{\"a\":1,}", "{1:2}", "[\"a\"]]",
                            "\xEF\xBB{}", "{} {}"}) {
        Json j = Json::parse(bad, err);
        EXPECT_TRUE(j.is_null()) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
    // The length 4 takes in the zero byte; without it the string would end after "[1]" and be
    // valid.
    EXPECT_TRUE(Json::parse(std::string("[1]\0", 4), err).is_null()) << "a zero byte after the value";
    EXPECT_EQ(Json::parse("{\"a\":1,\"a\":2}", err)["a"].int_value(), 2) << "the last of a name twice";
}

// The same value in both trees (numbers compared as doubles, and exactly where both are integers).
bool sameValue(const nlohmann::json& a, const Json& b) {
    switch (a.type()) {
        case nlohmann::json::value_t::null: return b.is_null();
        case nlohmann::json::value_t::boolean: return b.is_bool() && b.bool_value() == a.get<bool>();
        case nlohmann::json::value_t::number_integer: return b.is_number() && b.int64_value() == a.get<long long>();
        // nlohmann reads integers without a minus sign as unsigned. They are compared as doubles,
        // because 18446744073709551615 in the seeds does not fit the long long used for the signed
        // case.
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return b.is_number() && b.number_value() == a.get<double>();
        case nlohmann::json::value_t::string: return b.is_string() && b.string_value() == a.get<std::string>();
        case nlohmann::json::value_t::array: {
            if (!b.is_array() || b.array_items().size() != a.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!sameValue(a[i], b[i])) return false;
            return true;
        }
        case nlohmann::json::value_t::object: {
            // The sizes must agree first: the loop visits only the members of the strict tree, so
            // an extra member in the other one would go unnoticed.
            if (!b.is_object() || b.object_items().size() != a.size()) return false;
            for (auto it = a.begin(); it != a.end(); ++it)
                if (!sameValue(it.value(), b[it.key()])) return false;
            return true;
        }
        default: return false;
    }
}

// Against a strict reader, on many damaged replies: whatever it reads, ours reads alike; whatever
// it refuses, ours refuses too, unless the refusal was for the two things json11 accepts (bytes
// that are not UTF-8 inside a text, a number beyond the double range).
TEST(Json11Adapter, ReadsWhatStrictJsonReadsPlusTheTwoJson11Cases) {
    // The last seed holds 2^64 - 1 and -2^63, the outer ends of the 64-bit ranges, so that an
    // added digit soon leaves them.
    const std::string seeds[] = {
        kReply,
        R"({"status":"OK","a":[1,-2.5e3,0,{"k":"\u00e9\ud83c\udfb5\/\n"}],"b":{"":true,"x":null}})",
        R"([{"id":1,"name":"ライブ"},{"id":18446744073709551615,"v":-9223372036854775808}])",
    };
    const char alphabet[] = "{}[]\",:\\/ 0123456789eE+-.tfnrulasx\xE9\x80\xC3\xFF\xED\n\t\x01";
    // The fixed seed makes every run produce the same texts, so a failure can be repeated.
    std::mt19937 random(11);
    int compared = 0;
    int json11Only = 0;
    for (int i = 0; i < 10000; ++i) {
        std::string text = seeds[i % 3];
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
            // The position may equal the size: an insert there appends, while the erase and
            // replace cases check for it and then leave the text alone.
            const size_t at = random() % (text.size() + 1);
            // The one subtracted leaves out the literal's closing zero byte.
            const char c = alphabet[random() % (sizeof(alphabet) - 1)];
            switch (random() % 3) {
                case 0: text.insert(at, 1, c); break;
                case 1: if (at < text.size()) text.erase(at, 1); break;
                default: if (at < text.size()) text[at] = c; break;
            }
        }
        std::string err;
        Json ours = Json::parse(text, err);
        // Success is judged by the message and not by the value, since a refused text and a text
        // that says null both give null.
        const bool oursRead = err.empty();
        try {
            nlohmann::json strict = nlohmann::json::parse(text);
            ASSERT_TRUE(oursRead) << "refused what strict JSON reads: " << text << " (" << err << ")";
            ASSERT_TRUE(sameValue(strict, ours)) << text;
            ++compared;
        } catch (const nlohmann::json::exception& e) {
            const std::string why = e.what();
            const bool json11Case = why.find("UTF-8") != std::string::npos || why.find("number overflow") != std::string::npos;
            // A text in the json11 case may still be refused by ours, because more damage can
            // follow the point where the strict reader stopped.
            ASSERT_TRUE(!oursRead || json11Case) << "read what strict JSON refuses: " << text << " (" << why << ")";
            json11Only += oursRead;
        }
    }
    // Without these two floors the test could pass while nearly all the damaged texts were refused
    // by both readers and nothing was compared.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(json11Only, 10);
}

TEST(Json11Adapter, BuildsAndDumpsCompactJson) {
    Json body = Json::object{{"token", "k+/="}, {"version", "1.0.2"}, {"mode", 0}, {"q", "a\"b\\c\n"}};
    // Members come out in key order (mode, q, token, version), not in the order they were given,
    // and the slash is not escaped.
    EXPECT_EQ(body.dump(), R"({"mode":0,"q":"a\"b\\c\n","token":"k+/=","version":"1.0.2"})");
    Json list = Json::array{1, 2.5, true, nullptr, "x"};
    EXPECT_EQ(list.dump(), R"([1,2.5,true,null,"x"])");
    std::string err;
    EXPECT_EQ(Json::parse(body.dump(), err), body);
    EXPECT_NE(Json(1), Json("1"));
    // Numbers are equal by value, whether built from an int or a double; a number and a text with
    // the same digits are not.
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

    // The document of the successful parse is used again. The message has to say at which offset
    // the reading stopped.
    EXPECT_FALSE(engine::json::parse("[1, 2", doc, &err));
    EXPECT_NE(err.find("offset"), std::string::npos);
    // Left unclosed, so this is refused either way. What counts is that parse returns instead of
    // exhausting the stack.
    std::string deep(100000, '[');
    EXPECT_FALSE(engine::json::parse(deep, doc, &err));
}

}  // namespace
