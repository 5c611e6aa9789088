// The development server's registration and the account's id asked for with its keys
// ("/user/uidget/"): the id of the player whose token the header carries, the same pair as the
// registration's; a token of an earlier run a player of its own; the body and the header checked.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "DevServerFixture.h"
#include "data/master/DataPair.h"

namespace {

using RegistrationTest = devservertest::DevServerTest;

TEST_F(RegistrationTest, TheAccountsIdIsAnsweredForTheTokenItsHeaderCarries) {
    const nlohmann::json registered = post("/user/reg/", R"({"key":"k","username":"Player","userrank":"1"})");
    ASSERT_EQ(registered["status"], "OK");
    const DataPairResult id = decryptDataPairChecked(registered["key"], registered["uid"]);
    ASSERT_TRUE(id.ok);
    const nlohmann::json token = post("/token/get/", R"({"key":"k","userid":")" + id.text + R"("})");
    ASSERT_EQ(token["status"], "OK");
    const DataPairResult access = decryptDataPairChecked(token["token_key"], token["token"]);
    ASSERT_TRUE(access.ok);

    auto ask = [&](const std::string& accessToken, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        httplib::Headers headers;
        if (!accessToken.empty())
            headers.emplace("AuthorizationOAuth", "oauth_consumer_key=\"k\",oauth_token=\"" + accessToken + "\"");
        auto reply = client.Post("/api/v1/user/uidget/", headers, body, "application/json");
        return reply && reply->status == 200 ? nlohmann::json::parse(reply->body, nullptr, false)
                                             : nlohmann::json{{"status", "HTTP failure"}};
    };
    const nlohmann::json kept = ask(access.text, R"({"os":"2"})");
    ASSERT_EQ(kept["status"], "OK");
    const DataPairResult same = decryptDataPairChecked(kept["key"], kept["uid"]);
    ASSERT_TRUE(same.ok);
    EXPECT_EQ(same.text, id.text);

    // A token of an earlier run: a player of this run, asked again under the same id.
    const nlohmann::json earlier = ask("dev-access-of-an-earlier-run", R"({"os":"2"})");
    ASSERT_EQ(earlier["status"], "OK");
    const DataPairResult other = decryptDataPairChecked(earlier["key"], earlier["uid"]);
    ASSERT_TRUE(other.ok);
    EXPECT_NE(other.text, id.text);
    const nlohmann::json again = ask("dev-access-of-an-earlier-run", R"({"os":"2"})");
    EXPECT_EQ(decryptDataPairChecked(again["key"], again["uid"]).text, other.text);

    for (const char* body : {"", "[]", "{}", R"({"os":2})", R"({"os":"two"})"})
        EXPECT_EQ(ask(access.text, body)["status"], "NG_PARAM") << body;
    EXPECT_EQ(ask("", R"({"os":"2"})")["status"], "NG_TOKEN");
}

}  // namespace
