// The development server's gacha draw log: it takes a draw whose result names as many drawn rows
// as the draw counts (cards by id, other rows by "I" and their id) and refuses any other.
#include <gtest/gtest.h>

#include "DevServerFixture.h"

namespace {

using GachaLogServerTest = devservertest::DevServerTest;

TEST_F(GachaLogServerTest, ADrawLogIsTakenOnlyWhenItsResultHoldsTheRowsItCounts) {
    const struct {
        const char* count;
        const char* result;
        const char* status;
    } cases[] = {
        {"1", "1003", "OK"},          {"3", "1003:I4:1001", "OK"}, {"0", "", "NG_PARAM"},
        {"2", "1003", "NG_PARAM"},    {"1", "1003:1007", "NG_PARAM"}, {"1", "", "NG_PARAM"},
        {"2", "1003:", "NG_PARAM"},   {"1", "I", "NG_PARAM"},      {"1", "card", "NG_PARAM"},
        {"2", "1003::1007", "NG_PARAM"},
    };
    for (const auto& c : cases) {
        const nlohmann::json body = {{"gachaid", "2"},      {"gachatype", "2"},        {"gachaway", "1"},
                                     {"gachacount", c.count}, {"useritemtype", "3"},   {"useritemcount", "250"},
                                     {"result", c.result}};
        EXPECT_EQ(post("/userlog/gacharesult/", body.dump()).value("status", ""), c.status)
            << c.count << " " << c.result;
    }
}

}  // namespace
