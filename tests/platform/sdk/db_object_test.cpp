// The compact objects of the database's values: a sorted array that answers as std::map does,
// holds no room it does not use while small, and serves the JSON library (parse, dump, compare).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/rtdb/RealtimeDatabase.h"

using engine::DbValue;

namespace {

using Object = DbValue::object_t;

// A long run of random adds, overwrites, lookups and erases agrees with std::map at every step,
// and iterates in the same (key) order.
TEST(DbObjectTest, AnswersAsAMapDoes) {
    Object object;
    std::map<std::string, int> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        const std::string key = "k" + std::to_string(random() % 300);
        switch (random() % 4) {
            case 0: {
                const bool added = object.emplace(key, DbValue(step)).second;
                EXPECT_EQ(added, expected.emplace(key, step).second) << key;
                break;
            }
            case 1:
                object[key] = step;
                expected[key] = step;
                break;
            case 2:
                EXPECT_EQ(object.erase(key), expected.erase(key)) << key;
                break;
            default: {
                const auto it = object.find(key);
                ASSERT_EQ(it == object.end(), expected.count(key) == 0) << key;
                if (it != object.end()) {
                    EXPECT_EQ(it->second.get<int>(), expected[key]);
                }
                EXPECT_EQ(object.count(key), expected.count(key));
            }
        }
    }
    ASSERT_EQ(object.size(), expected.size());
    auto want = expected.begin();
    for (const auto& [key, value] : object) {
        EXPECT_EQ(key, want->first);
        EXPECT_EQ(value.get<int>(), want->second);
        ++want;
    }
    EXPECT_THROW(object.at("absent"), std::out_of_range);
}

// What the database relies on of its values: keys in sorted order whatever order they were
// written in, parse and dump, equality, and a message's fields in one array of its own size.
TEST(DbObjectTest, ServesTheJsonValues) {
    DbValue message = DbValue::object();
    for (const char* key : {"u", "m", "s", "h", "tm", "lc", "ut", "t", "ls"}) message[key] = std::string(key) + "!";
    EXPECT_EQ(message.dump(),
              R"({"h":"h!","lc":"lc!","ls":"ls!","m":"m!","s":"s!","t":"t!","tm":"tm!","u":"u!","ut":"ut!"})");
    const Object& fields = message.get_ref<const Object&>();
    EXPECT_EQ(fields.capacity(), fields.size()) << "a small object holds room it does not use";

    const DbValue parsed = DbValue::parse(R"({"b":{"y":2,"x":[1,{"q":true}]},"a":"é"})");
    EXPECT_EQ(parsed.dump(), R"({"a":"é","b":{"x":[1,{"q":true}],"y":2}})");
    EXPECT_EQ(parsed, DbValue::parse(parsed.dump()));
    EXPECT_NE(parsed, DbValue::parse(R"({"a":"é","b":{"x":[1,{"q":false}],"y":2}})"));
    EXPECT_TRUE(parsed.contains("b"));
    EXPECT_EQ(parsed["b"]["y"].get<int>(), 2);
    EXPECT_EQ(DbValue::from_msgpack(DbValue::to_msgpack(parsed)), parsed);

    DbValue copy = parsed;
    copy["b"].erase("y");
    EXPECT_EQ(copy.dump(), R"({"a":"é","b":{"x":[1,{"q":true}]}})");
    EXPECT_EQ(parsed["b"].size(), 2u) << "a copy shares nothing";
}

}  // namespace
